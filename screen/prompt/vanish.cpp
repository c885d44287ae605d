// Hiding and showing prompts, and erasing one from the window.
#include <algorithm>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "platform/field/field.h"
#include "screen/paint/dc_hold.h"
#include "screen/prompt/attribute_bits.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr uint16_t vanish_id = 1362;
constexpr uint16_t vanish_prompt_id = 1363;
constexpr int hide_mode = 1, show_mode = -1;

rectangle area_rectangle(const display_area& area) {
  return {area.x, area.y, area.x + area.width, area.y + area.height};
}

bool is_empty(const rectangle& r) { return r.right <= r.left || r.bottom <= r.top; }

rectangle union_of(const rectangle& a, const rectangle& b) {
  if (is_empty(a)) return b;
  if (is_empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The repaint of the screen over `area`, into the back buffer, which is then copied to the
// window. Until the painters draw, the back buffer, the clip region and the copy are the display
// calls' business; what shows here is the repaint limited to `paint_rect`.
void repaint_over(PWS& pws, const rectangle& area, dc_hold& lock) {
  const uint32_t erase_bits = no_prompt_build.mask | erasing_area.mask;
  pws.flag_word_9.set(erase_bits);
  pws.paint_rect = area;
  pws.erasing = 1;
  lock.release();
  const auto dirty = pws.dirty_prompts;
  prompt(prompt_flag::whole, 0);
  pws.dirty_prompts = dirty;
  pws.flag_word_9.clear(erase_bits);
  pws.paint_rect = {};
  pws.erasing = 0;
  lock.retake();
}

}  // namespace

void VanishPrompt(uint16_t n) {
  const basecore::trace_scope trace(vanish_prompt_id);
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  prompt_item* const item = item_of(pws, n);
  if (!item || pws.host_window == window_handle::none) return;
  dc_hold lock(pws);
  if (pws.vanish_guard == 0 && has_flag(pws, overlay_excluded)) pws.vanish_guard = 1;

  item->attribute_word |= attribute::hidden;
  item->page_state = page_state_hidden;
  const bool one_area = has_flag(pws, erase_label_only) || has_flag(pws, erase_value_only);
  rectangle area = union_of(area_rectangle(item->label_area), area_rectangle(item->value_area));
  if (has_flag(pws, erase_label_only)) {
    area = area_rectangle(item->label_area);
  } else if (has_flag(pws, erase_value_only)) {
    area = area_rectangle(item->value_area);
  }
  if (!is_empty(area) && !has_flag(pws, painting_held)) repaint_over(pws, area, lock);
  if (one_area) {
    // The painter clears one area of a prompt that stays.
    item->attribute_word &= ~attribute::hidden;
    item->page_state = page_state_undecided;
  }
}

void vanish(uint16_t n, int mode) {
  const basecore::trace_scope trace(vanish_id);
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  prompt_item* const item = item_of(pws, n);
  if (!item || mode == item->page_state) return;
  if (mode == hide_mode) {
    field::fld_put(pws.screen_record, screen_field::page_state, n, "1");
    change_stored_attribute_word(pws, n, attribute::hidden, 0);
    prompt(prompt_flag::hide, n);
  } else if (mode == show_mode) {
    field::fld_put(pws.screen_record, screen_field::page_state, n, "0");
    change_stored_attribute_word(pws, n, 0, attribute::hidden);
    prompt(prompt_flag::show, n);
  }
  if (prompt_item* const after = item_of(pws, n)) after->page_state = static_cast<uint8_t>(mode);
}

}  // namespace screen
