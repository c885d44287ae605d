#include "screen/mouse/mouse_frames.h"

#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/choice_list.h"
#include "screen/mouse/frame_sides.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/paint/area_geometry.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/display.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t prompt_mouse_turnon_id = 334;
constexpr uint16_t mouse_highlight_id = 335;
constexpr uint16_t unhot_bitmap_id = 327;

// Flags of `prompt_mouse_turnon`.
constexpr uint32_t hot_colours = 0x1, line_style = 0x2, display_only_too = 0x4, current = 0x8,
                   box_colours = 0x2000;

constexpr uint32_t waiting_for_dc = 0x8;        // `flag_word_12`
constexpr uint32_t frame_drawn = 0x4000;        // `flag_word_10`
constexpr uint32_t frames_off = 0x200;          // `flag_word_2`
constexpr uint32_t no_area_frames = 0x200000;   // `flag_word_2`
constexpr uint32_t no_value_box = 0x100000;     // `flag_word_2`
constexpr uint32_t frames_kept_high = 0x40000;  // label style value, high half
constexpr uint32_t frameless = 0x8000000;       // style value, low half
constexpr uint32_t patch_base_high = 0x1;       // label's first style value, high half
constexpr uint32_t light_right_high = 0x2;      // value's first style value, high half
constexpr uint32_t full_box = 0x40000000;       // a button's second style value, low half
constexpr int16_t list_inset = 4;
constexpr uint16_t moved_event = 510;
constexpr uint32_t plain_repaint = 3;

// The task's device-context lock for one frame: the owner may come back in; while another
// thread holds it the call waits in 1 ms steps, marked in `flag_word_12`, until the run ends.
class frame_lock {
 public:
  explicit frame_lock(PWS& pws) : pws_(pws) {
    while ((result_ = lock_DC(&pws_)) == dc_lock_result::busy &&
           gbl().run_state == run_state_running) {
      pws_.flag_word_12.set(waiting_for_dc);
      basecore::wait_ms(1);
    }
    pws_.flag_word_12.clear(waiting_for_dc);
  }
  ~frame_lock() {
    if (result_ == dc_lock_result::taken) unlock_DC(&pws_);
  }
  frame_lock(const frame_lock&) = delete;
  frame_lock& operator=(const frame_lock&) = delete;

 private:
  PWS& pws_;
  dc_lock_result result_ = dc_lock_result::bypassed;
};

bool is_button(uint16_t prompt) {
  return prompt >= first_button_handle && prompt <= last_button_handle;
}

// Whether the prompt's frame may be drawn at all (buttons always).
bool frame_allowed(const PWS& pws, uint32_t flags, uint16_t prompt, const prompt_item* item) {
  if (!item) return is_button(prompt);
  const size_t chosen = (flags & current) || prompt == pws.cur_prompt ? 1 : 0;
  const uint64_t label = item->label_area.style_values[chosen];
  const uint64_t value = item->value_area.style_values[chosen];
  if (pws.flag_word_2.has(frames_off) && !(high_word(label) & frames_kept_high)) return false;
  if ((low_word(label) | low_word(value)) & frameless) return false;
  const uint64_t word = shown_attribute_word(*item);
  return item->page_state != page_state_hidden && !(word & attribute::hidden) &&
         (!(word & attribute::display_only) || (flags & display_only_too));
}

// The members of the prompt's linked group that get a frame: from the first shown ordinary member
// to the last one; the prompt alone when it has no group.
std::vector<uint16_t> framed_members(const PWS& pws, uint16_t prompt, const prompt_item& item) {
  if (item.link_leader == 0) return {prompt};
  std::vector<uint16_t> members;
  for (uint16_t k = item.link_leader; const prompt_item* m = item_of(pws, k); ++k) {
    if (m->link_leader != item.link_leader) break;
    const bool plain = !(shown_attribute_word(*m) & attribute::hidden) &&
                       !attribute::is_scroll_prompt(m->attribute_word) &&
                       !(m->attribute_word & rows_type_bit);
    if (plain) members.push_back(k);
  }
  return members;
}

// One area of a member: the hot sides drawn and recorded, or the recorded ones taken away.
void frame_area(PWS& pws, uint32_t flags, prompt_item& member, bool label, bool first, bool last) {
  display_area& area = label ? member.label_area : member.value_area;
  buf_block** const entries = &member.item_objects[label ? size_t{0} : size_t{side_count}];
  if (!(flags & current)) {
    for (size_t side = 0; side < side_count; ++side) take_side(pws, entries[side]);
    return;
  }
  const display_style& style = label ? pws.style_label_hot : pws.style_value_hot;
  const uint32_t selected = low_word(area.style_values[1]);
  for (size_t s = 0; s < side_count; ++s) {
    const auto side = static_cast<frame_side>(s);
    if ((side == side_left && !first) || (side == side_right && !last)) continue;
    COLORREF colour = 0;
    if (side_colour(side, selected, 0, 1, style, style[style_field::line_3], colour)) {
      draw_side(pws, area, side, colour, entries[s]);
    }
  }
}

// The box around the prompt's own value area, drawn with the hot frame and recorded with it.
void value_box(PWS& pws, uint32_t flags, uint16_t prompt, prompt_item& item) {
  const display_style& style = pws.style_value_hot;
  const bool light_bit = high_word(item.value_area.style_values[0]) & light_right_high;
  const bool own = prompt == pws.cur_prompt || prompt == pws.hot_prompt;
  const bool light_right = (light_bit || (flags & box_colours)) && !own;
  buf_block** const entries = &item.item_objects[side_count];
  for (size_t s = 0; s < side_count; ++s) {
    const auto side = static_cast<frame_side>(s);
    const COLORREF colour = side == side_right && light_right
                                ? lighter_colour(style[style_field::patch])
                                : style[style_field::plain];
    draw_side(pws, item.value_area, side, colour, entries[s]);
  }
}

// Whatever hot sides the prompt's group has recorded are taken away, whether or not a frame may
// be drawn now.
void erase_frames(PWS& pws, uint16_t prompt, prompt_item& item) {
  for (const uint16_t member : framed_members(pws, prompt, item)) {
    for (buf_block*& side : item_of(pws, member)->item_objects) take_side(pws, side);
  }
}

void frame_prompt(PWS& pws, uint32_t flags, uint16_t prompt, prompt_item& item) {
  const std::vector<uint16_t> members = framed_members(pws, prompt, item);
  if (members.empty()) return;
  if (!pws.flag_word_2.has(no_area_frames)) {
    for (size_t i = 0; i < members.size(); ++i) {
      prompt_item& member = *item_of(pws, members[i]);
      const bool first = i == 0, last = i + 1 == members.size();
      frame_area(pws, flags, member, true, first, last);
      frame_area(pws, flags, member, false, first, last);
    }
  }
  if (!pws.flag_word_2.has(no_value_box) && (flags & current)) value_box(pws, flags, prompt, item);
  pws.frame_mode = (flags & (hot_colours | line_style)) ? 1 : 0;
  if (flags & (line_style | current)) return;
  const uint16_t cur = pws.cur_prompt;
  const prompt_item* const current_item = prompt_target(pws, cur);
  if (current_item && cur != prompt && !same_group(pws, cur, prompt) &&
      !(shown_attribute_word(*current_item) & attribute::hidden)) {
    prompt_mouse_turnon(current, cur);
  }
  if (pws.frame_return_prompt && pws.frame_return_prompt != prompt) {
    prompt_mouse_turnon(current, pws.frame_return_prompt);
  }
}

void frame_button(PWS& pws, uint32_t flags, uint16_t handle, button_record& button) {
  const display_area& area = button.area;
  if (area.width == 0 || area.height == 0) return;
  if ((button.flags & button_flag::rows_by_select) && button.level == pws.cur_level &&
      (button.flags & button_flag::list_button)) {
    const display_style* const rows = (flags & line_style)     ? &gbl().style_line_hot
                                      : !(flags & hot_colours) ? &pws.style_value
                                                               : &pws.style_value_hot;
    dbselect::list_hover(handle, rows, &pws.style_value, pws.button_row);
    button.shown_row = static_cast<uint8_t>(pws.button_row);
  }
  const display_style& style = (flags & hot_colours) ? pws.style_label_hot : pws.style_label;
  const uint32_t low = low_word(area.style_values[1]);
  for (size_t s = 0; s < side_count; ++s) {
    const auto side = static_cast<frame_side>(s);
    COLORREF colour = style[(flags & hot_colours) ? style_field::line_3 : style_field::line_4];
    if ((low & full_box) || side_colour(side, low, 0, (flags & hot_colours) ? 1 : 3, style,
                                        style[style_field::line_3], colour)) {
      paint_side(pws, area, side, colour);
    }
  }
  if ((button.flags & button_flag::list_button) && !pws.flag_word_2.has(no_value_box)) {
    display_area inner = area;
    inner.x = static_cast<uint16_t>(inner.x + list_inset);
    inner.y = static_cast<uint16_t>(inner.y + list_inset);
    inner.width =
        static_cast<uint16_t>(inner.width > 2 * list_inset ? inner.width - 2 * list_inset : 0);
    inner.height =
        static_cast<uint16_t>(inner.height > 2 * list_inset ? inner.height - 2 * list_inset : 0);
    for (size_t s = 0; s < side_count; ++s) {
      paint_side(pws, inner, static_cast<frame_side>(s), style[style_field::plain]);
    }
  }
}

}  // namespace

void prompt_mouse_turnon(uint32_t flags, uint16_t prompt) {
  const basecore::trace_scope trace(prompt_mouse_turnon_id);
  PWS* const found = find_pws();
  if (!found || prompt == 0) return;
  PWS& pws = *found;
  const frame_lock lock(pws);
  prompt_item* const item = prompt <= pws.prompt_count ? item_of(pws, prompt) : nullptr;
  if (!item && !is_button(prompt)) return;
  if (item && !(flags & current)) erase_frames(pws, prompt, *item);
  if (!frame_allowed(pws, flags, prompt, item)) return;
  pws.flag_word_10.set(frame_drawn);
  if (item) {
    if (item->prompt_style_byte == pws.cur_level) frame_prompt(pws, flags, prompt, *item);
    return;
  }
  if (button_record* const button = pws.buttons[prompt - first_button_handle]) {
    frame_button(pws, flags, prompt, *button);
  }
}

void take_mouse_frames(uint16_t prompt) {
  PWS* const found = find_pws();
  if (!found || prompt == 0 || prompt > found->prompt_count) return;
  PWS& pws = *found;
  prompt_item* const item = item_of(pws, prompt);
  if (!item) return;
  const frame_lock lock(pws);
  erase_frames(pws, prompt, *item);
}

void mouse_highlight(int on) {
  const basecore::trace_scope trace(mouse_highlight_id);
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  if (on) {
    const uint16_t event = pws.mouse_event;
    pws.mouse_event = moved_event;
    uint16_t zone = 0;
    const auto target = static_cast<uint16_t>(mouse_hit_test(&zone));
    pws.mouse_event = event;
    if (prompt_target(pws, target)) prompt_mouse_turnon(current, target);
    return;
  }
  if (pws.hot_prompt) prompt_mouse_turnon(0, pws.hot_prompt);
  if (prompt_target(pws, pws.pressed_prompt)) {
    const uint16_t prompt = pws.cur_prompt, line = pws.cur_line;
    pws.cur_prompt = pws.pressed_prompt;
    pws.cur_line = 1;
    display_prompt(plain_repaint);
    pws.cur_prompt = prompt;
    pws.cur_line = line;
  }
  pws.hot_prompt = pws.pressed_prompt = 0;
}

int unhot_bitmap() {
  const basecore::trace_scope trace(unhot_bitmap_id);
  PWS* const pws = find_pws();
  if (!pws || pws->hot_picture_prompt == 0) return 0;
  const uint16_t prompt = std::exchange(pws->hot_picture_prompt, 0);
  if (buf_block* const rect = std::exchange(pws->hot_picture_rect, nullptr)) {
    if (rect->flags & buf_tags::gdi_object) basecore::object_op(basecore::release_gdi_entry, rect);
  }
  return is_rows_type(*pws, prompt) ? 0 : 1;
}

}  // namespace screen
