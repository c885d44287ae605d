#include "screen/paint/screen_paint.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "platform/basecore/wait.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "platform/host/window_host.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/paint_text.h"
#include "platform/string/text.h"
#include "screen/graphics/font_selection.h"
#include "screen/graphics/font_zoom.h"
#include "screen/graphics/outline_option.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/graphics/picture_painting.h"
#include "screen/graphics/wallpaper.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/screen_start.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t scrndspl_id = 281;
constexpr uint16_t scr_disply_id = 283;

constexpr int menu_text_field = 8, menu_action_field = 23;
constexpr size_t menu_kind_width = 8;
constexpr size_t title_length = 59;
constexpr int band = 2;
constexpr int pause_rounds = 10;
constexpr uint32_t pause_round_ms = 10;
constexpr uint32_t pause_settle_ms = 5;
constexpr size_t longest_label = 1219;
constexpr size_t design_fill = 299;
constexpr uint32_t draw_low_mask = 0x10000004, draw_high_mask = 0x280008;
constexpr uint64_t label_flag_style = 0x40000000;
constexpr uint64_t label_bang_low = 0x1E0000, label_bang_high = 0x40001;
constexpr uint64_t label_mark_high = 0x40000;
constexpr uint64_t wallpaper_prompt = 0x80000016;
constexpr uint64_t picture_prompt = 0x4000;
constexpr uint64_t marked_values_high = 0x40;
constexpr uint32_t bang_value_flag = 0x80000, caret_flag = 0x100000, bang_label_flag = 0x40000;
constexpr uint32_t display_only_flag = 0x10000;
constexpr uint32_t value_text_flag = 0x1000, value_area_flag = 0x2000;
constexpr uint16_t scale_as_parent = 0x2;  // of the header's flag word

std::mutex hook_mutex;
paint_hook hook;

void call_hook(PWS& pws, int prompt, int round) {
  paint_hook copy;
  {
    const std::scoped_lock guard(hook_mutex);
    copy = hook;
  }
  if (copy) copy(pws, prompt, round);
}

bool stopped(const PWS& pws) {
  return gbl().run_state != run_state_running || has_flag(pws, screen_ending);
}

// Every occurrence of a field of the screen record, copied once.
std::vector<std::string> field_copy(buf_block* record, int field) {
  std::vector<std::string> all;
  occurrences walk(record, field);
  while (const auto text = walk.next()) {
    all.emplace_back(*text);
    if (all.size() >= max_painted_prompts) break;
  }
  return all;
}

const std::string& nth(const std::vector<std::string>& all, int prompt) {
  static const std::string empty;
  return prompt >= 1 && static_cast<size_t>(prompt) <= all.size() ? all[prompt - 1] : empty;
}

bool code_has(const std::string& code, char c) {
  return (!code.empty() && code[0] == c) || (code.size() > 1 && code[1] == c);
}

// Waits for the lock in 1 ms steps as long as another thread holds it.
dc_lock_result take_lock(PWS& pws) {
  dc_lock_result result;
  while ((result = lock_DC(&pws)) == dc_lock_result::busy) basecore::wait_ms(1);
  return result;
}

// The lock of one full paint, let go while the host makes the window or a pause is honoured.
struct paint_lock {
  PWS& pws;
  bool held = false;
  explicit paint_lock(PWS& p) : pws(p) { take(); }
  ~paint_lock() { release(); }
  void take() { held = take_lock(pws) == dc_lock_result::taken; }
  void release() {
    if (std::exchange(held, false)) unlock_DC(&pws);
  }
};

void make_back_buffer(PWS& pws) {
  rectangle client{};
  host::GetClientRect(pws.host_window, &client);
  pws.back_dc = gfx::CreateCompatibleDC(dc_handle::none);
  pws.back_bitmap = gfx::CreateCompatibleBitmap(pws.draw_dc, client.right, client.bottom);
  pws.back_old_bitmap = gfx::SelectObject(pws.back_dc, pws.back_bitmap);
  gfx::SetBkMode(pws.back_dc, gfx::TRANSPARENT);
  gfx::SetStretchBltMode(pws.back_dc, gfx::COLORONCOLOR);
  // It starts as what the window shows, so that the window can always be restored from it.
  gfx::BitBlt(pws.back_dc, 0, 0, client.right, client.bottom, pws.draw_dc, 0, 0, gfx::SRCCOPY);
}

// The window: made by the host the first time (the paint waits for it, letting the lock go),
// activated later. False when the paint is to end.
bool attach_window(PWS& pws, paint_lock& lock) {
  const window_handle frame = gbl().host_windows[frame_window];
  if (pws.host_window != window_handle::none) {
    if (text::text_upper(pws.screen_name) != "LOGIN") {
      host::host_post_command(frame, &pws, host::WM_COMMAND, host::activate_window, &pws);
    }
    if (pws.back_dc == dc_handle::none && pws.draw_dc != dc_handle::none) make_back_buffer(pws);
    return true;
  }
  GBL& global = gbl();
  if (global.run_state == run_state_shutdown) return false;
  {
    // Tasks of several threads may make their windows at once.
    const std::scoped_lock guard(host::window_title_mutex());
    if (const buf_block* const menu = global.menu_record.load()) {
      const std::string title = window_title_for(menu, get_screen_name(0));
      if (!title.empty()) {
        std::snprintf(global.window_title, sizeof global.window_title, "%s", title.c_str());
      }
    }
    if (global.window_title[0] == 0) {
      std::snprintf(global.window_title, sizeof global.window_title, "%.59s", pws.screen_name);
    }
  }
  if (!pws.screen_record) return false;
  const auto header = static_cast<uint16_t>(field::fld_num(
      pws.screen_record, screen_header::flags, screen_header::width));
  PWS* const parent = pws.pws_parent.load();
  if ((header & scale_as_parent) && parent) {
    set_flag(pws, scaled_as_parent);
    pws.h_scale = parent->h_scale;
    pws.v_scale = parent->v_scale;
  } else {
    clear_flag(pws, scaled_as_parent);
  }
  clear_flag(pws, window_ready);
  lock.release();
  host::host_post_command(frame, &pws, host::WM_COMMAND, host::show_window, &pws);
  // Both waits end when the run ends, so that shut-down never hangs on a window that will not
  // come.
  while (!has_flag(pws, window_ready)) {
    if (global.run_state != run_state_running) return false;
    basecore::wait_ms(1);
  }
  while (global.resize_busy) {
    if (global.run_state != run_state_running) return false;
    basecore::wait_ms(1);
  }
  lock.take();
  if (pws.draw_dc == dc_handle::none) pws.draw_dc = global.default_dc;
  if (pws.back_dc == dc_handle::none && pws.draw_dc != dc_handle::none) make_back_buffer(pws);
  return true;
}

void frame_bands(PWS& pws) {
  font_adjust();
  rectangle client{};
  if (!host::GetClientRect(pws.host_window, &client)) return;
  const gdi_handle brush = want_brush(static_cast<int32_t>(pws.style_label[0]));
  const rectangle bands[]{{1, 0, client.right, client.top + band},
                          {client.right - band, 0, client.right, client.bottom},
                          {0, client.bottom - band, client.right, client.bottom}};
  for (const rectangle& r : bands) {
    gfx::FillRect(pws.draw_dc, &r, brush);
    if (pws.draw_dc == pws.window_dc && pws.back_dc != dc_handle::none) {
      gfx::FillRect(pws.back_dc, &r, brush);
    }
  }
}

bool meets(const display_area& area, const rectangle& r) {
  return area.x <= r.right && area.x + area.width >= r.left && area.y <= r.bottom &&
         area.y + area.height >= r.top;
}

// One text through the field engine's paint mode.
void draw_text(PWS& pws, const char* mask, std::string& value, const display_area& area,
               const display_style& style, uint16_t rows, uint16_t line, const prompt_item& item,
               uint32_t low, uint32_t high, uint16_t prompt) {
  field_request& request = pws.paint_block;
  request.mask = mask;
  request.text = value.data();
  request.capacity = value.size() + 1;
  request.area = &area;
  request.style = style.data();
  request.rows = rows;
  request.line = line;
  request.width = item.area_width2;
  request.fill_char = item.fill_char;
  request.draw_flags = low;
  request.high_draw_flags = high;
  request.prompt = prompt;
  keyentry::get_key(request);
  request.text = nullptr;
  request.capacity = 0;
}

struct pass {
  PWS& pws;
  uint32_t flags;
  uint16_t start_prompt;
  bool device_noted;
  std::vector<std::string> labels, masks, defaults, codes, label_attributes;
  display_style value_colours;
  bool area_painted = false;  // a list's area stands already: its rows only are drawn
};

// The design view's value: the prompt number (or its label code) over fill characters.
std::string design_text(const pass& p, int i, const prompt_item& item) {
  const std::string& mask = nth(p.masks, i);
  const char fill = item.area_width2                                      ? '|'
                    : (mask.starts_with(">") || mask.starts_with("#")) ? '9'
                                                                        : 'X';
  std::string shown(design_fill, fill);
  const std::string head =
      (p.flags & paint_flag_bits::label_codes) ? nth(p.codes, i) : std::to_string(i);
  shown.replace(0, std::min(head.size(), shown.size()), head);
  return shown;
}

void paint_label(pass& p, int i, const prompt_item& item, uint64_t a, uint32_t& lf) {
  PWS& pws = p.pws;
  const std::string& label = nth(p.labels, i);
  const auto first = static_cast<unsigned char>(label.empty() ? 0 : label[0]);
  // A scroll bar is painted without a label text: the screen's own have none in the record.
  if ((first < 1 || first > 127) && !attribute::is_scroll_prompt(a)) return;
  const std::string& code = nth(p.codes, i);
  const uint64_t la = static_cast<uint64_t>(number_of(nth(p.label_attributes, i)));
  const GBL& global = gbl();
  display_style* style = &pws.style_label;
  if (la & label_flag_style) {
    style = const_cast<display_style*>(&global.style_flag_label);
  } else if (code_has(code, '!') ||
             ((la & label_bang_low) == label_bang_low &&
              ((la >> 32) & label_bang_high) == label_bang_high)) {
    style = const_cast<display_style*>(&global.style_bang_label);
    lf |= bang_label_flag;
  } else if (code_has(code, '^')) {
    style = const_cast<display_style*>(&global.style_caret_label);
    lf |= caret_flag;
    pws.caret_labels = 1;
  } else if ((la >> 32) & label_mark_high) {
    style = const_cast<display_style*>(&global.style_mark_label);
  } else if (attribute::is_scroll_prompt(a)) {
    style = const_cast<display_style*>(&global.style_scroll_label);
  } else {
    if (p.start_prompt && has_flag(pws, keep_current_prompt) &&
        (i == p.start_prompt ||
         (item.link_leader && item_of(pws, p.start_prompt) &&
          item_of(pws, p.start_prompt)->link_leader == item.link_leader))) {
      lf |= paint_flag_bits::highlight;
    }
    if ((p.flags | lf) & (paint_flag_bits::highlight | paint_flag_bits::line_hot)) {
      style = &pws.style_label_hot;
    }
  }
  display_style used = *style;
  if (pws.popup_mode && !code_has(code, '0') && !code_has(code, '!')) {
    used[0] = used[1] = global.style_bang_label[1];
  }
  const flag_scope labelling(pws, painting_label);
  if (label.starts_with("{{co")) parse_outline_option(label, pws);
  DisplayPrompt((p.flags & 0xFFFF) | lf, &item.label_area, &used, "", static_cast<uint16_t>(i), 0);
  clear_flag(pws, painting_label);
  if ((a & wallpaper_prompt) == wallpaper_prompt) {
    display_wallpaper(static_cast<uint16_t>(i), 0);
    if (i == pmtlbl("!B") && global.wallpapers[1].bitmap != gdi_handle::none) {
      gbl().wallpaper_prompt_shown = 1;
    }
  }
  if (a & picture_prompt) display_bitmap(static_cast<uint16_t>(i), 1);
  const flag_scope picture(pws, picture_in_area);
  std::string shown = label.substr(0, longest_label);
  std::string value;
  pws.label_text_width = static_cast<int16_t>(item.label_area.width - 4);
  pws.label_text = shown.c_str();
  const uint16_t anchor = std::exchange(pws.anchor_prompt, 0);
  draw_text(pws, shown.c_str(), value, item.label_area, used, 1, 1, item,
            pws.paint_block.draw_flags, pws.paint_block.high_draw_flags, static_cast<uint16_t>(i));
  pws.anchor_prompt = anchor;
  pws.label_text = nullptr;
  if (!(a & picture_prompt)) display_bitmap(static_cast<uint16_t>(i), 1);
}

void paint_list(pass& p, int i, const prompt_item& item, uint64_t a, uint32_t lf) {
  PWS& pws = p.pws;
  const uint16_t rows = item.rows;
  int g = item.link_leader ? item.link_leader : i;
  if (pws.saved_prompt) {
    if (const prompt_item* const saved = item_of(pws, pws.saved_prompt)) {
      pws.cur_line = g == saved->link_leader ? pws.saved_line : 1;
    } else {
      pws.saved_prompt = 0;
    }
  }
  const prompt_item* const leader = item_of(pws, g);
  const uint16_t top = leader && leader->top_line ? leader->top_line : 1;
  if (pws.cur_line < top || pws.cur_line > top + rows - 1) pws.cur_line = top;
  if (!(p.flags & paint_flag_bits::leader_values)) g = i;
  display_style& style = (p.flags & 0x818) ? pws.style_value_hot : pws.style_value;
  const uint32_t line_colour = style[5];
  if (has_flag(pws, bar_repaint)) style[5] = pws.style_value[9];
  const std::string& mask = nth(p.masks, i);
  if (mask.starts_with("{{co")) parse_outline_option(mask, pws);
  if (!p.area_painted) {
    // Behind the rows the area has the rows' own patch, so that what the rows leave uncovered
    // (the pixels left over below the last row) matches them; a hot list shows by its frame.
    const uint32_t patch = std::exchange(style[style_field::patch],
                                         pws.style_value[style_field::patch]);
    DisplayPrompt((((p.flags & 0xFFFF) | lf) & ~1u) | value_area_flag, &item.value_area, &style,
                  "", static_cast<uint16_t>(i), 0);
    style[style_field::patch] = patch;
  }
  style[5] = line_colour;
  const bool papered = (a & wallpaper_prompt) == wallpaper_prompt;
  if (papered) {
    display_wallpaper(static_cast<uint16_t>(i), 1);
    set_flag(pws, picture_in_area);
  }
  const uint32_t plain = pws.style_value[2];
  pws.style_value[2] = pws.style_value[1];
  if ((a >> 32) & marked_values_high) set_flag(pws, marked_lines);
  const bool design = (p.flags & paint_flag_bits::design_view) != 0;
  for (int step = 0; step < rows; ++step) {
    const int r = design ? step + 1 : rows - step;
    const int line = top + r - 1;
    std::string value = field::fld_text(0, g, line);
    if (design) value = design_text(p, i, item);
    const display_style* row_style = &pws.style_value;
    if ((p.flags & 0x808) && line == pws.cur_line) {
      row_style = (p.flags & paint_flag_bits::highlight) ? &pws.style_value_hot
                                                          : &gbl().style_line_hot;
    }
    pws.paint_block.list_words[0] = pws.paint_block.list_words[1] = 1;
    draw_text(pws, mask.c_str(), value, item.value_area, *row_style, rows,
              static_cast<uint16_t>(r), item, pws.paint_block.draw_flags,
              pws.paint_block.high_draw_flags, static_cast<uint16_t>(i));
  }
  pws.style_value[2] = plain;
  clear_flag(pws, marked_lines);
  if (papered) clear_flag(pws, picture_in_area);
}

void paint_single(pass& p, int i, const prompt_item& item, uint64_t a, uint32_t lf,
                  uint16_t line) {
  PWS& pws = p.pws;
  const std::string& code = nth(p.codes, i);
  const GBL& global = gbl();
  const display_style* style = &pws.style_value;
  if (code_has(code, '!')) {
    style = &global.style_bang_value;
    lf |= bang_value_flag;
  } else if (code_has(code, '^')) {
    style = &global.style_bang_value;
    lf |= caret_flag;
    pws.caret_labels = 1;
  } else if (p.flags & 0x808) {
    style = (p.flags & paint_flag_bits::highlight) ? &pws.style_value_hot : &global.style_line_hot;
  }
  const uint32_t t = code_has(code, '%') ? 0 : value_text_flag;
  const std::string& mask = nth(p.masks, i);
  if (attribute::is_scroll_prompt(a)) {
    set_thumb_position(static_cast<uint16_t>(i), get_thumb_position(static_cast<uint16_t>(i)),
                       keep_stored);
    return;
  }
  if (mask.starts_with("{{co")) parse_outline_option(mask, pws);
  DisplayPrompt(((p.flags & 0xFFFF) & ~1u) | t | lf, &item.value_area, style, "",
                static_cast<uint16_t>(i), 0);
  const bool papered = (a & wallpaper_prompt) == wallpaper_prompt;
  if (papered) display_wallpaper(static_cast<uint16_t>(i), 1);
  const flag_scope picture(pws, picture_in_area, papered || t == 0);
  std::string value;
  if (p.flags & paint_flag_bits::design_view) {
    value = design_text(p, i, item);
  } else {
    value = field::fld_text(0, i, line);
  }
  draw_text(pws, mask.c_str(), value, item.value_area, *style, 1, 1, item,
            pws.paint_block.draw_flags, pws.paint_block.high_draw_flags, static_cast<uint16_t>(i));
}

enum class prompt_end { next, stop };

prompt_end paint_prompt(pass& p, int i) {
  PWS& pws = p.pws;
  prompt_item& item = *pws.prompt_items[i];
  if (p.device_noted) {
    assign_flag(pws, device_font_prompts, i == pws.device_prompts[1]);
  }
  std::optional<gdi_handle> clip;
  if ((pws.paint_rect.top || pws.paint_rect.bottom) && !has_flag(pws, ignore_paint_rect)) {
    if (!meets(item.label_area, pws.paint_rect) && !meets(item.value_area, pws.paint_rect)) {
      return prompt_end::next;
    }
    const gdi_handle region = gfx::CreateRectRgn(pws.paint_rect.left, pws.paint_rect.top,
                                                 pws.paint_rect.right, pws.paint_rect.bottom);
    gfx::SelectClipRgn(pws.draw_dc, region);
    if (pws.draw_dc == pws.window_dc && pws.back_dc != dc_handle::none) {
      gfx::SelectClipRgn(pws.back_dc, region);
    }
    gfx::DeleteObject(region);
  }
  pws.paint_block.list_words[0] = pws.paint_block.list_words[1] = 0;
  pws.cur_prompt = static_cast<uint16_t>(i);
  uint64_t a = item.attribute_word;
  uint32_t lf = 0;
  if (a & attribute::display_only) {
    pws.style_value[0] = p.value_colours[15];
    pws.style_value[1] = p.value_colours[13];
    lf = display_only_flag;
  } else {
    pws.style_value[0] = p.value_colours[14];
    pws.style_value[1] = p.value_colours[12];
  }
  int page = item.page_number;
  if (page == page_listed && on_page(pws, i, pws.cur_page)) page = pws.cur_page;
  if (page != 0) {
    if (page != page_listed && page > pws.max_page) pws.max_page = static_cast<uint8_t>(page);
    if (page != pws.cur_page) {
      a |= attribute::hidden;
      item.page_state = page_state_hidden;
    } else if (!(a & attribute::hidden)) {
      item.page_state = page_state_shown;
    }
  } else if (item.page_state == page_state_hidden) {
    a |= attribute::hidden;
  } else if (item.page_state == page_state_shown) {
    a &= ~attribute::hidden;
  }
  if ((p.flags & paint_flag_bits::one_shot) && clear_flag(pws, drop_display_only_once)) {
    a &= ~attribute::display_only;
  }
  if ((p.flags & paint_flag_bits::defaults) && !(a & attribute::no_default) && pws.cur_line == 1) {
    std::string given = nth(p.defaults, i);
    if (!given.empty() && static_cast<unsigned char>(given[0]) != 0xFF &&
        field::fld_text(0, i, 0).empty()) {
      std::replace(given.begin(), given.end(), '\xFE', '\xFF');
      field::fld_store(0, i, 0, given);
    }
  }
  const bool both = (p.flags & 3) == 3;
  if ((a & attribute::hidden) || (!both && (a & 0x100) && (a & attribute::display_only))) {
    gfx::SelectClipRgn(pws.draw_dc, gdi_handle::none);
    return prompt_end::next;
  }
  pws.paint_block.draw_flags = (static_cast<uint32_t>(a) & draw_low_mask) | draw_flag::draw;
  pws.paint_block.high_draw_flags = static_cast<uint32_t>(a >> 32) & draw_high_mask;

  if (p.flags & display_flag::labels) paint_label(p, i, item, a, lf);
  if ((p.flags & display_flag::values) &&
      (!nth(p.masks, i).empty() || attribute::is_scroll_prompt(a))) {
    uint16_t line = 1;
    if (item.rows > 1) {
      paint_list(p, i, item, a, lf);
      line = (p.flags & paint_flag_bits::one_shot) ? pws.cur_line : 0;
    }
    if (line) paint_single(p, i, item, a, lf, line);
  }
  gfx::SelectClipRgn(pws.draw_dc, gdi_handle::none);
  if (pws.back_dc != dc_handle::none) gfx::SelectClipRgn(pws.back_dc, gdi_handle::none);
  return prompt_end::next;
}

void end_of_pass(PWS& pws, const pass& p) {
  host::host_send_command(gbl().host_windows[frame_window], &pws, host::WM_COMMAND,
                          host::force_display, nullptr);
  pws.style_value[0] = p.value_colours[0];
  pws.style_value[1] = p.value_colours[1];
  if (!has_flag(pws, keep_pass_flag)) clear_flag(pws, pass_running);
  if (p.device_noted) set_flag(pws, device_font_prompts);
  clear_flag(pws, picture_in_area);
  clear_flag(pws, painting);
  set_flag(pws, full_paint_ended);
  clear_flag(pws, paint_owed);
  pws.screen_painted = 1;
}

// The pause: another party wants the context. Answers true when the pass is to end.
bool honour_pause(PWS& pws, pass& p, paint_lock& lock, int i, int& count) {
  if (!has_flag(pws, paint_pause)) return false;
  pws.screen_painted = 1;
  if (p.flags & paint_flag_bits::defaults) set_flag(pws, pause_met_defaults);
  pws.cur_prompt = 0;
  lock.release();
  for (int round = 1; round <= pause_rounds && has_flag(pws, paint_pause); ++round) {
    basecore::wait_ms(pause_round_ms);
    call_hook(pws, i, round);
  }
  if (!has_flag(pws, paint_pause)) {
    end_of_pass(pws, p);
    pws.cur_prompt = static_cast<uint16_t>(count);
    basecore::wait_ms(pause_settle_ms);
    lock.take();
    return true;
  }
  lock.take();
  clear_flag(pws, paint_pause);
  return false;
}

uint16_t full_paint(PWS& pws, uint32_t flags) {
  paint_lock lock(pws);
  pws.screen_painted = 0;
  if (!attach_window(pws, lock)) return 0;
  pws.painted_window = pws.host_window;
  if (!pws.screen_record) return pws.prompt_count;
  if (pws.draw_dc == dc_handle::none) return pws.prompt_count;
  frame_bands(pws);
  clear_flag(pws, thumb_repaint);
  pass p{pws, flags, 0, false, {}, {}, {}, {}, {}, pws.style_value};
  set_flag(pws, pass_running);
  p.device_noted = clear_flag(pws, device_font_prompts);
  if (pws.big_prompt) shrink_big_prompt();
  pws.caret_labels = 0;
  if (has_flag(pws, painting)) {
    const int occurrences =
        std::max(field::fld_count(pws.screen_record, screen_field::label_text),
                 field::fld_count(pws.screen_record, screen_field::mask));
    return static_cast<uint16_t>(
        std::max<int>(std::min(max_painted_prompts, occurrences), pws.prompt_count));
  }
  if (stopped(pws)) return 0;
  pws.cur_line = 1;
  p.labels = field_copy(pws.screen_record, screen_field::label_text);
  p.masks = field_copy(pws.screen_record, screen_field::mask);
  p.defaults = field_copy(pws.screen_record, screen_field::default_value);
  p.codes = field_copy(pws.screen_record, screen_field::label_code);
  p.label_attributes = field_copy(pws.screen_record, screen_field::label_style_values);
  for (const std::string& code : p.codes) {
    if (code.find('^') != std::string::npos) pws.caret_labels = 1;
  }
  int count = static_cast<int>(std::max(p.labels.size(), p.masks.size()));
  count = std::min(count, max_painted_prompts);
  if (pws.cur_page == 0) pws.cur_page = 1;
  set_flag(pws, painting);
  gbl().wallpaper_prompt_shown = 0;
  p.start_prompt = pws.cur_prompt;
  if (!has_flag(pws, keep_highlight) && !has_flag(pws, keep_button_held)) pws.button_held = 0;
  // The prompts beyond the record's count (the screen's own scroll bars) are painted too.
  count = std::max<int>(count, pws.prompt_count);
  count = std::min(count, max_painted_prompts);
  for (int i = 1; i <= count; ++i) {
    if (stopped(pws)) {
      clear_flag(pws, painting);
      return 0;
    }
    call_hook(pws, i, 0);
    if (honour_pause(pws, p, lock, i, count)) return static_cast<uint16_t>(count);
    if (!item_of(pws, i)) {
      count = i - 1;
      pws.prompt_count = static_cast<uint16_t>(count);
      break;
    }
    paint_prompt(p, i);
  }
  end_of_pass(pws, p);
  host::host_screen_painted(&pws);
  return static_cast<uint16_t>(std::max<int>(count, pws.prompt_count));
}

// One prompt's fields, read where they lie, at its place in the pass's copies.
void copy_one(std::vector<std::string>& all, buf_block* record, int field, int prompt) {
  all.assign(static_cast<size_t>(prompt), std::string());
  all[prompt - 1] = std::string(occurrence_of(record, field, prompt));
}

}  // namespace

uint16_t paint_one_prompt(PWS& pws, int prompt, uint32_t flags, const prompt_texts& texts) {
  if (prompt < 1 || prompt > max_painted_prompts || !item_of(pws, prompt)) return 0;
  if (!pws.screen_record || pws.draw_dc == dc_handle::none) return 0;
  pass p{pws, flags & ~area_already_painted, 0, false, {}, {}, {}, {}, {}, pws.style_value};
  p.area_painted = (flags & area_already_painted) != 0;
  buf_block* const record = pws.screen_record;
  copy_one(p.labels, record, screen_field::label_text, prompt);
  copy_one(p.masks, record, screen_field::mask, prompt);
  if (!texts.label.empty()) p.labels[prompt - 1] = std::string(texts.label);
  if (!texts.mask.empty()) p.masks[prompt - 1] = std::string(texts.mask);
  copy_one(p.defaults, record, screen_field::default_value, prompt);
  copy_one(p.codes, record, screen_field::label_code, prompt);
  copy_one(p.label_attributes, record, screen_field::label_style_values, prompt);
  const uint16_t current = pws.cur_prompt;
  paint_prompt(p, prompt);
  pws.cur_prompt = current;
  pws.style_value[0] = p.value_colours[0];
  pws.style_value[1] = p.value_colours[1];
  return p.masks[prompt - 1].empty() ? 0 : 1;
}

display_style bar_style(const PWS& pws) {
  display_style bar = gbl().style_line_hot;
  bar[style_field::text] = pws.style_value_hot[style_field::text];
  return bar;
}

void erase_prompt(PWS& pws, int prompt) {
  const prompt_item* const item = item_of(pws, prompt);
  if (!item || pws.draw_dc == dc_handle::none) return;
  const gdi_handle brush = want_brush(static_cast<int32_t>(pws.style_label[0]));
  for (const display_area* area : {&item->label_area, &item->value_area}) {
    if (area->width == 0 || area->height == 0) continue;
    const rectangle r{area->x, area->y, area->x + area->width, area->y + area->height};
    gfx::FillRect(pws.draw_dc, &r, brush);
    if (pws.draw_dc == pws.window_dc && pws.back_dc != dc_handle::none) {
      gfx::FillRect(pws.back_dc, &r, brush);
    }
  }
}

bool paint_value_row(PWS& pws, uint16_t prompt, uint16_t line, const display_style& style) {
  const prompt_item* const item = item_of(pws, prompt);
  if (!item || !pws.screen_record || line == 0) return false;
  const uint16_t rows = item->rows > 1 ? item->rows : 1;
  const uint16_t group = item->link_leader ? item->link_leader : prompt;
  const prompt_item* const leader = item_of(pws, group);
  const uint16_t top = rows > 1 && leader && leader->top_line ? leader->top_line : 1;
  if (line < top || line > top + rows - 1) return false;
  const std::string mask(occurrence_of(pws.screen_record, screen_field::mask, prompt));
  if (mask.empty()) return false;
  std::string value = field::fld_text(0, prompt, line);
  // The plain value style holds the patch of the prompt being painted only during a paint: a row
  // drawn alone takes it by the prompt's display-only bit, as the full paint does.
  display_style used = style;
  if (&style == &pws.style_value) {
    const bool shown_only = (item->attribute_word & attribute::display_only) != 0;
    used[0] = style[shown_only ? 15 : 14];
    used[1] = style[shown_only ? 13 : 12];
  }
  field_request request{};
  request.text = value.data();
  request.capacity = value.size() + 1;
  request.prompt = prompt;
  request.mask = mask.c_str();
  request.area = &item->value_area;
  request.style = used.data();
  request.rows = rows;
  request.line = static_cast<uint16_t>(line - top + 1);
  request.width = item->area_width2;
  request.fill_char = item->fill_char;
  request.draw_flags = draw_flag::draw;
  keyentry::paint_line(pws, request, 0);
  return true;
}

std::string window_title_for(const buf_block* menu_record, std::string_view name) {
  if (!menu_record) return {};
  auto* const record = const_cast<buf_block*>(menu_record);
  const std::string untrimmed(name);
  const std::string trimmed(text::text_trim(name));
  for (int m = 1;; ++m) {
    const std::string entry = field::fld_text(record, menu_text_field, m);
    if (entry.empty()) break;
    std::string action = field::fld_text(record, menu_action_field, m);
    if (action.empty() || static_cast<signed char>(action[0]) <= 0) continue;
    std::string_view rest(action);
    rest.remove_prefix(std::min(rest.size(), menu_kind_width));
    if (rest.starts_with(")")) rest.remove_prefix(1);
    if (rest.starts_with(" ")) rest.remove_prefix(1);
    for (const std::string& candidate : {untrimmed, trimmed}) {
      if (candidate.empty() || !rest.starts_with(candidate)) continue;
      const std::string_view after = rest.substr(candidate.size());
      if (text::text_upper(rest) == text::text_upper(candidate) || after.starts_with("/") ||
          after.starts_with(",") || after.starts_with(" /")) {
        return entry.substr(0, title_length);
      }
    }
  }
  return {};
}

void set_paint_hook(paint_hook given) {
  const std::scoped_lock guard(hook_mutex);
  hook = std::move(given);
}

uint16_t scr_disply(uint32_t flags) {
  const basecore::trace_scope trace(scr_disply_id);
  PWS* const pws = find_pws();
  if (!pws) return 0;
  log_display(*pws, "scr_disply", flags);
  uint16_t count = 0;
  if (!stopped(*pws)) {
    set_flag(*pws, full_paint_running);
    clear_flag(*pws, paint_pause);
    count = full_paint(*pws, flags);
    if (pws->screen_painted == 0) pws->screen_painted = 1;
  }
  clear_flag(*pws, full_paint_running);
  set_flag(*pws, display_returned);
  host::present_window(*pws);
  return count;
}

void scrndspl(uint32_t flags) {
  const basecore::trace_scope trace(scrndspl_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  log_display(*pws, "scrndspl", flags);
  const uint16_t prompt = pws->cur_prompt, line = pws->cur_line;
  if (pws->display_off) return;
  const dc_lock_result lock = take_lock(*pws);
  if (pws->draw_dc != dc_handle::none) {
    want_font(pws->draw_dc, gbl().named_colours[0], font_selector::process_default, 0, 0, 0);
  }
  if (!has_flag(*pws, keep_dirty_marks)) pws->dirty_prompts.fill(0);
  pws->saved_prompt = prompt;
  pws->saved_line = line;
  if (!has_flag(*pws, keep_current_prompt)) pws->cur_prompt = 1;
  pws->cur_line = 1;
  const uint16_t count = scr_disply(flags);
  set_flag(*pws, screen_shown);
  if (count != 0) pws->prompt_count = count;
  pws->cur_line = line;
  pws->saved_prompt = pws->saved_line = 0;
  if (lock == dc_lock_result::taken) unlock_DC(pws);
  pws->cur_prompt = prompt;
  gbl().screen_redrawn = 1;
}

}  // namespace screen
