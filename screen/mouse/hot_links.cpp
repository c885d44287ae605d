/*
 * Finds the link under the mouse in a line of prompt text, underlines it and, on a press, runs its
 * command or opens its screen. `scan_line` measures the marks of the line and passes a hit to
 * `underline_link`, which leaves the link's kind and data in the task's PWS. A later press reads
 * them from there, so a link has to be scanned before it can be followed. A record link borrows
 * much of the task's state while the linked screen runs, and `follow_record_link` puts it back in
 * a fixed order. Record links are also logged in a recorder shared by the whole process, which can
 * hold back the start of the screens.
 */
#include "screen/mouse/hot_links.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "common/shared_block.h"
#include "common/task_flags.h"
#include "platform/acctutil/link_commands.h"
#include "platform/basecore/data_files.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/keyentry.h"
#include "platform/keyentry/markup_text.h"
#include "platform/keyentry/paint_text.h"
#include "platform/string/text.h"
#include "screen/graphics/colour_text.h"
#include "screen/mouse/link_kinds.h"
#include "screen/mouse/link_marks.h"
#include "screen/paint/area_geometry.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/task_prompt.h"
#include "screen/task/screen_start.h"

namespace screen {
namespace {

constexpr uint16_t event_press = 501;

constexpr task_flag links_off{&PWS::flag_word_8, 0x400000};  // no scan and no erase
// Guards both ends: without it a press follows nothing and `erase_underline` returns at once.
constexpr task_flag underline_drawn{&PWS::flag_word_2, 0x2000000};
constexpr task_flag underline_shown{&PWS::flag_word_1, 0x4000000};
constexpr task_flag erase_unclipped{&PWS::flag_word_8, 0x10000};
constexpr task_flag keep_cursor{&PWS::flag_word_5, 0x1000};
constexpr uint32_t unlinked_bits_2 = 0x2000000 | 0x200;  // of `flag_word_2` while a screen opens
constexpr uint32_t unlinked_bits_1 = 0x10;               // of `flag_word_1`
constexpr uint32_t hover_back_bits_2 = 0x2400200;        // of `flag_word_2` after the screen
constexpr uint32_t hover_cleared_3 = 0x4, hover_set_3 = 0x400;  // of `flag_word_3`
constexpr uint64_t hover_back_attribute = 0x20004000;
constexpr uint64_t link_lookup_code = 4;

constexpr int underline_limit = 602;  // right of `text_offset_x`
// Tall enough that the erase clip in practice limits only the horizontal range.
constexpr int erase_clip_height = 10000;
// The block is larger than the longest saved text, which leaves room for the terminator at index
// 1024.
constexpr size_t saved_text_block = 1028, saved_text_length = 1024;
// `underline_link` cuts the shown text to this length before comparing it with `underline_text`;
// uncut, a longer text would never equal its stored copy and would be redrawn on every mouse move.
constexpr size_t shown_text_length = sizeof PWS::underline_text - 1;
constexpr uint32_t data_set_message_flags = 0;

// Fields of a display style: the patch, the frame, the plain and the text colour.
constexpr size_t patch_field = 0, second_field = 1, third_field = 2, text_field = 3;
constexpr size_t plain_patch = 14, display_only_patch = 15;

// `lock` guards `calls` only; `starting` is atomic, so it is read and set without the lock.
struct link_recorder {
  std::mutex lock;
  std::vector<link_screen_call> calls;
  std::atomic<bool> starting{true};
};

link_recorder& recorder() {
  static link_recorder calls;
  return calls;
}

// Cuts the text to N - 1 characters and always terminates it: a `char[8]` keeps at most 7. The
// copy is a `memcpy`, so `text` must not point into `to`.
template <size_t N>
void put_text(char (&to)[N], std::string_view text) {
  const size_t length = std::min(text.size(), N - 1);
  std::memcpy(to, text.data(), length);
  to[length] = '\0';
}

// The slot may be empty, so callers test the result for null.
shared_block* shared_of(PWS& pws) {
  return static_cast<shared_block*>(pws.lib_slots[lib_slot::shared_block]);
}

// The row of a prompt at a line: the line less its group's first shown line, plus 1.
uint16_t row_of(const PWS& pws, const prompt_item& item, uint16_t line) {
  const prompt_item* const leader = item.link_leader ? item_of(pws, item.link_leader) : &item;
  const uint16_t top = leader ? leader->top_line : 0;
  if (top == 0 || line < top) return line;
  return static_cast<uint16_t>(line - top + 1);
}

// The row of the line as the text is drawn in it, with the value area's own text offsets.
display_area row_rectangle(const PWS& pws, const prompt_item& item, uint16_t line) {
  display_area row{};
  get_display_xywd(0, 0, &item.value_area, item.rows, row_of(pws, item, line), &row);
  row.offset_x = item.value_area.offset_x;
  row.offset_y = item.value_area.offset_y;
  return row;
}

struct link_colours {
  COLORREF ink, patch;
};

// The order matters: hover mode overrides everything, then the current prompt takes the hot style,
// and the rest take the value style.
link_colours colours_of(const PWS& pws, uint16_t prompt) {
  if (has_flag(pws, hover_mode)) {
    return {screen::named_colour(colour_entry::black), screen::named_colour(colour_entry::white)};
  }
  if (prompt == pws.cur_prompt) {
    return {pws.style_value_hot[text_field], pws.style_value_hot[patch_field]};
  }
  // Between paints the value style keeps the patches of plain and display-only prompts apart.
  const prompt_item* const item = item_of(pws, prompt);
  const bool display_only = item && (item->attribute_word & attribute::display_only);
  return {pws.style_value[text_field],
          pws.style_value[display_only ? display_only_patch : plain_patch]};
}

// Draws a line of a prompt into the window and its back buffer, clipped to `clip` when given.
// Skipped when another drawing of an underline holds `mouse_busy`.
void draw_link_line(PWS& pws, uint16_t prompt, uint16_t line, std::string_view text,
                    std::optional<rectangle> clip) {
  const prompt_item* const item = item_of(pws, prompt);
  if (!item || pws.draw_dc == dc_handle::none) return;
  // Waiting here instead of trying could block the thread on a drawing already in progress; a
  // missed line is simply not drawn.
  std::unique_lock busy(pws.mouse_busy, std::try_to_lock);
  if (!busy.owns_lock()) return;
  // The colours are chosen before `cur_prompt` is replaced below; afterwards every prompt would
  // compare as the current one and take the hot colours.
  const link_colours colours = colours_of(pws, prompt);
  const uint16_t current = std::exchange(pws.cur_prompt, prompt);
  const display_area row = row_rectangle(pws, *item, line);
  for (const dc_handle dc : {pws.draw_dc, pws.back_dc}) {
    // The back buffer gets its copy only while `draw_dc` is the window itself.
    if (dc == dc_handle::none || (dc == pws.back_dc && pws.draw_dc != pws.window_dc)) continue;
    if (clip) {
      const gdi_handle region =
          gfx::CreateRectRgn(clip->left, clip->top, clip->right, clip->bottom);
      gfx::SelectClipRgn(dc, region);
      // As in GDI, selecting a clip region copies it, so the handle can be deleted at once.
      gfx::DeleteObject(region);
    }
    keyentry::draw_markup_text(dc, row, text, colours.ink, colours.patch);
    // Goes back to the task's own clip region, not to an unclipped context, because later painting
    // relies on it.
    if (clip) gfx::SelectClipRgn(dc, pws.clip_region);
  }
  pws.cur_prompt = current;
}

// Takes the underline away: the underlined line drawn plainly over it. `forget` clears the
// record of it as well.
void erase_underline(PWS& pws, bool forget) {
  // Nothing drawn means nothing to take away; the record is then left as it is, even with
  // `forget`.
  if (!has_flag(pws, underline_drawn) || pws.underline_x == 0) return;
  clear_flag(pws, underline_drawn);
  std::optional<rectangle> clip;
  if (!has_flag(pws, erase_unclipped)) {
    clip = rectangle{pws.underline_x, 0, pws.underline_x + pws.underline_width, erase_clip_height};
  }
  // The text is read afresh from the screen data, where no hot link mark was ever written, so
  // drawing it again gives the plain line.
  const std::string text =
      field::fld_text(field::screen_data, pws.underline_prompt, pws.underline_line);
  draw_link_line(pws, pws.underline_prompt, pws.underline_line, text, clip);
  if (!forget) return;
  clear_flag(pws, underline_shown);
  pws.underline_prompt = 0;
  pws.underline_x = 0;
}

// A hit: the link becomes the one under the mouse, and is underlined unless it already is.
void underline_link(PWS& pws, const prompt_item& item, uint16_t target, uint16_t line,
                    std::string text, const link_mark& mark) {
  pws.link_text[0] = '\0';
  // Stored even when the underline is already there, so that a press follows the link last
  // scanned.
  put_text(pws.link_kind, mark.kind);
  put_text(pws.link_text, mark.data);
  const std::string shown = mark.shown.substr(0, std::min(mark.shown.size(), shown_text_length));
  const display_area row = row_rectangle(pws, item, line);
  // `underline_x` is the left edge of the row, not of the link, so two links in the same row are
  // told apart by their shown text.
  if (pws.underline_x != 0 && row.x == pws.underline_x && row.y == pws.underline_y &&
      shown == pws.underline_text) {
    return;
  }
  // The record is kept because the fields are overwritten just below.
  erase_underline(pws, false);
  set_flag(pws, underline_drawn);
  // The width ends at `underline_limit` right of `text_offset_x`. With an offset of 0, a row at
  // 500 that is 200 wide gets 102; a row at 700 has a room of -98 and gets 0.
  const int32_t room = int32_t{pws.text_offset_x} + underline_limit - row.x;
  pws.underline_width = static_cast<int16_t>(std::clamp<int32_t>(row.width, 0, std::max(room, 0)));
  pws.underline_x = static_cast<int16_t>(row.x);
  pws.underline_y = static_cast<int16_t>(row.y);
  pws.underline_line = line;
  pws.underline_prompt = target;
  put_text(pws.underline_text, shown);
  set_flag(pws, underline_shown);
  if (mark.data == "0") return;  // an inert link is not shown as one
  // `text` is this function's own copy, so the mark changes what is drawn and not the prompt's
  // data.
  text[mark.last_open] = keyentry::hot_link_mark;
  draw_link_line(pws, target, line, text, std::nullopt);
}

// The drill-down scan of the line under the mouse.
void scan_line(PWS& pws, uint16_t target, uint16_t line) {
  if (has_flag(pws, links_off)) return;
  const prompt_item* const item = item_of(pws, target);
  if (line == 0 || !item) {
    erase_underline(pws, true);
    return;
  }
  const std::string text = field::fld_text(field::screen_data, target, line);
  const display_area& area = item->value_area;
  // Left edge of the text in mouse coordinates. The offset is read as signed, so 0xFFFB moves it 5
  // to the left. An area at 100 with offset 5 and `text_offset_x` 20 starts at 85.
  const int32_t x0 = area.x + static_cast<int16_t>(area.offset_x) - pws.text_offset_x;
  // Measures the whole text up to `end`, so both edges of a link are taken from the same origin.
  const auto width_to = [&](size_t end) {
    return keyentry::text_width(std::string_view(text).substr(0, end), &area) + area.e3;
  };
  for (const link_mark& mark : link_marks(text)) {
    if (mark.brace == std::string_view::npos) break;
    // A mark without an end reaches to the end of the line.
    const size_t shown_end = mark.end == std::string_view::npos ? text.size() : mark.end;
    int32_t start = width_to(mark.brace);
    const int32_t end = width_to(shown_end);
    // If both edges measure the same, the range would be empty and could never be hit, so the
    // start is moved left by the width of the link's own text.
    if (start == end) {
      start -= keyentry::text_width(
          std::string_view(text).substr(mark.brace, shown_end - mark.brace), &area);
    }
    // The left edge is excluded and the right one included, so links that touch never both match.
    // With `x0` 85, start 40 and end 90, the hits are 126 to 175.
    if (x0 + start < pws.mouse_x && pws.mouse_x <= x0 + end) {
      underline_link(pws, *item, target, line, text, mark);
      return;
    }
    if (mark.end == std::string_view::npos && pws.mouse_x > x0 + end) return;
  }
  // `link_text` stays filled, but with `underline_drawn` cleared a press no longer follows it.
  erase_underline(pws, true);
}

// The record holds the word as decimal text; text that does not begin with a number reads as 0.
uint64_t attribute_in_record(const PWS& pws, uint16_t prompt) {
  const std::string word = field::fld_text(pws.screen_record, screen_field::attribute_word, prompt);
  return std::strtoull(word.c_str(), nullptr, 10);
}

void put_attribute(PWS& pws, uint16_t prompt, uint64_t word) {
  field::fld_put(pws.screen_record, screen_field::attribute_word, prompt, std::to_string(word));
}

void open_link_screen(PWS& pws, const std::string& name, uint16_t prompt) {
  link_recorder& calls = recorder();
  {
    // The lock is released before the screen starts; held for the whole run, it would block
    // `take_link_screen_calls` and any link followed inside that screen.
    const std::scoped_lock guard(calls.lock);
    calls.calls.push_back({name, pws.dataset, pws.handover_record, pws.opener_prompt,
                           attribute_in_record(pws, prompt)});
  }
  if (calls.starting) screen(start_flag::by_name, 1, 0, name);
}

// The task's own data set, put back however the link ends.
struct data_set_scope {
  // Must be created before `dataset` is changed, since the constructor notes the value to go back
  // to. A value of 0 is put back but not selected as a database.
  PWS& pws;
  uint16_t own;
  explicit data_set_scope(PWS& task) : pws(task), own(task.dataset) {}
  ~data_set_scope() {
    pws.dataset = own;
    if (own != 0) dbselect::select_database(own);
  }
};

// Hover mode: the task's value colours take the places of the styles' frame, plain and text
// colours while the linked screen runs.
void take_value_colours(PWS& pws) {
  gfx::SetBkMode(pws.draw_dc, gfx::TRANSPARENT);
  // The first two and the fifth colour go to the hot style, the others to the value style. The
  // patch colours stay untouched, and `hover_look_back` later overwrites all the fields set here.
  const auto& c = pws.value_colours;
  pws.style_value_hot[second_field] = c[0];
  pws.style_value_hot[third_field] = c[1];
  pws.style_value[second_field] = c[2];
  pws.style_value[third_field] = c[3];
  pws.style_value_hot[text_field] = c[4];
  pws.style_value[text_field] = c[5];
}

// Hover mode after the linked screen: black on white, the arrow cursor.
void hover_look_back(PWS& pws) {
  const COLORREF white = screen::named_colour(colour_entry::white);
  gfx::SetBkColor(pws.draw_dc, white);
  if (!has_flag(pws, keep_cursor)) keyentry::set_cursor(keyentry::cursor_shape::arrow);
  pws.flag_word_3.clear(hover_cleared_3);
  pws.flag_word_3.set(hover_set_3);
  for (display_style* style : {&pws.style_value, &pws.style_value_hot}) {
    (*style)[second_field] = (*style)[third_field] = white;
    (*style)[text_field] = screen::named_colour(colour_entry::black);
  }
  pws.flag_word_2.set(hover_back_bits_2);
}

// The value areas of the underlined prompt and of the one before it, and the rows of the first,
// which the linked screen's start may change; put back, with the caret at the prompt's text.
struct underlined_areas {
  uint16_t prompt;
  prompt_item* item;
  prompt_item* before;
  display_area area{}, before_area{};
  uint16_t rows = 0;

  // Copies the areas at construction, so the object has to exist before the linked screen starts.
  // Prompt 1 has no prompt before it.
  underlined_areas(const PWS& pws, uint16_t n)
      : prompt(n), item(item_of(pws, n)), before(n > 1 ? item_of(pws, n - 1) : nullptr) {
    if (item) {
      area = item->value_area;
      rows = item->rows;
    }
    if (before) before_area = before->value_area;
  }

  void put_back(PWS& pws) const {
    if (item) {
      item->rows = rows;
      item->value_area = area;
    }
    if (before) before->value_area = before_area;
    if (prompt > 1) screen::prompt(prompt_flag::not_current, prompt - 1);
    if (item) {
      // The caret is worked out from the saved area, so changes made by the linked screen do not
      // move it.
      pws.caret_x = static_cast<int16_t>(area.x + area.e3 + static_cast<int16_t>(area.offset_x));
      pws.caret_y = static_cast<int16_t>(area.y + area.e1 + static_cast<int16_t>(area.offset_y));
    }
  }
};

void follow_record_link(PWS& pws, uint16_t target, uint16_t line, const std::string& kind,
                        const std::string& data) {
  const record_link link = parse_record_link(data);
  // Without a record address there is nothing to open, and the task is still unchanged here.
  if (link.address == 0) return;
  // Link marks come from record text: only a user who may go on to another screen goes there.
  if (!may_restart(pws)) return;
  const data_set_scope own_data_set(pws);
  int db = dbselect::current_database();
  if (link.dataset != 0) {
    db = basecore::data_file_at("", link.dataset, 0);
    // Any other answer than the requested number means the data set is not open; `dataset` has not
    // been changed yet.
    if (db != link.dataset) {
      error::msg_show(data_set_message_flags,
                      text::join("?Data set ", link.dataset, " of the link is not open"));
      return;
    }
    pws.dataset = static_cast<uint16_t>(db);
    dbselect::select_database(db);
  }
  pws.handover_record = link.address;
  pws.opener_prompt = {link.prompt, link.line};
  put_text(pws.link_rest, link.rest);
  const uint8_t input_state = std::exchange(pws.input_state, 0);
  // Emptied so that a further press cannot follow the same link again; `data` is the caller's copy
  // and stays valid.
  pws.link_text[0] = '\0';
  gbl().lookup_code = link_lookup_code;

  dma address = link.address;
  const std::string name = link_screen_name(kind, db, address);
  // Stored a second time so that the linked screen gets the address as it stands after the name
  // lookup.
  pws.handover_record = address;

  // If the allocation fails the link is still followed, but `input_text` is not put back
  // afterwards.
  const unique_buf saved_text(basecore::buf_alloc(saved_text_block));
  if (saved_text) {
    const size_t length = std::min(std::strlen(pws.input_text), saved_text_length);
    std::memcpy(saved_text->data, pws.input_text, length);
    saved_text->data[length] = '\0';
  }
  pws.cur_prompt = 0;
  pws.cur_line = 1;
  pws.button_held = 0;
  const uint64_t attribute = attribute_in_record(pws, target);
  // The clicked prompt is hidden in the screen record while the linked screen runs; the recorded
  // call therefore shows the hidden bit as well.
  put_attribute(pws, target, attribute | attribute::hidden);
  // `was_quiet` keeps the earlier state, so the flag is cleared later only if it was set here.
  const bool was_quiet = set_flag(pws, quiet_search);

  // Read once, so that the steps before and after the linked screen agree even if the flag changes
  // meanwhile.
  const bool hover = has_flag(pws, hover_mode);
  if (hover) {
    take_value_colours(pws);
    if (shared_block* const shared = shared_of(pws)) note_visited_link(*shared, link.address);
  }
  pws.flag_word_2.clear(unlinked_bits_2);
  // `flag_word_1` is saved whole and stored back later. `flag_word_2` is not saved; the steps
  // after the screen set the bits they need.
  const uint32_t word_1 = pws.flag_word_1.bits();
  pws.flag_word_1.clear(unlinked_bits_1);
  if (pws.underline_prompt == 0) pws.underline_prompt = target;
  const underlined_areas areas(pws, pws.underline_prompt);
  // Possibly the link's data set. The task's own one returns only when `own_data_set` goes out of
  // scope.
  const uint16_t kept_dataset = pws.dataset;

  open_link_screen(pws, name, target);

  pws.dataset = kept_dataset;
  areas.put_back(pws);
  // A zero `underline_x` marks the old position as void, so the next scan draws the underline anew
  // instead of taking it as present.
  pws.underline_x = pws.underline_y = 0;
  pws.flag_word_1.store(word_1);
  pws.mouse_target = 1;
  pws.entry_arg[0] = '\0';
  // Read again from the record, so other attribute changes made meanwhile survive and only the
  // hidden bit is dropped.
  uint64_t restored = attribute_in_record(pws, target) & ~attribute::hidden;
  if (hover) {
    hover_look_back(pws);
    restored |= hover_back_attribute;
  } else {
    set_flag(pws, underline_drawn);
  }
  put_attribute(pws, target, restored);
  if (!was_quiet) clear_flag(pws, quiet_search);
  // The record, the item and `cur_attribute` must all hold the same word before the prompt is made
  // current again.
  if (prompt_item* const clicked = item_of(pws, target)) clicked->attribute_word = restored;
  pws.cur_attribute = restored;
  pws.cur_prompt = target;
  pws.cur_line = line;
  vanish(target, -1);
  prompt(prompt_flag::current, target);
  // Comes after `prompt`, so the saved input wins over whatever that call leaves in the buffer.
  if (saved_text) put_text(pws.input_text, reinterpret_cast<const char*>(saved_text->data));
  pws.input_state = input_state;
}

void follow_link(PWS& pws, uint16_t target, uint16_t line) {
  clear_flag(pws, underline_shown);
  pws.link_rest[0] = '\0';
  if (pws.link_text[0] == '\0') return;
  // Copies, because following a record link empties `link_text` and the linked screen may scan
  // links of its own.
  const std::string kind = pws.link_kind, data = pws.link_text;
  if (kind == "DO") {
    shared_block* const shared = shared_of(pws);
    // A command link counts as visited only if its data yields a nonzero id.
    if (const int64_t id = link_id_of(data); shared && id != 0) note_visited_link(*shared, id);
    acctutil::do_link_command(data);
    return;
  }
  follow_record_link(pws, target, line, kind, data);
}

}  // namespace

void hot_link_mouse(uint16_t target, uint16_t line, uint16_t event) {
  PWS* const pws = find_pws();
  if (!pws) return;
  // The press acts on the link an earlier scan underlined. The scan comes second, so it works on
  // the prompt as it is after the return.
  if (event == event_press && has_flag(*pws, underline_drawn)) follow_link(*pws, target, line);
  scan_line(*pws, target, line);
}

// The underline itself stays drawn; a press then finds an empty text and follows nothing.
void clear_link_text() {
  if (PWS* const pws = find_pws()) pws->link_text[0] = '\0';
}

void start_link_screens(bool on) { recorder().starting = on; }

std::vector<link_screen_call> take_link_screen_calls() {
  link_recorder& calls = recorder();
  // Reading and emptying under one lock means no call is lost or handed out twice.
  const std::scoped_lock guard(calls.lock);
  return std::exchange(calls.calls, {});
}

}  // namespace screen
