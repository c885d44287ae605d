// What the mouse handling asks of a target: prompt, button or free area, and the kinds of prompt
// that act differently under the mouse.
#pragma once

#include <cstdint>

#include "common/prompt_item.h"
#include "common/pws.h"
#include "screen/mouse/hit_test.h"
#include "screen/prompt/prompt_items.h"

namespace screen {

inline constexpr uint64_t rows_type_bit = 0x4000;  // the list follows the rows, and opens held
inline constexpr uint64_t pressed_style_bits = 0x80000001;
inline constexpr uint64_t drop_down_bit = attribute::no_default;  // the prompt has an arrow
inline constexpr uint32_t hover_mode_bit = 0x8000;                // of the high attribute word

inline uint32_t high_word(uint64_t word) { return static_cast<uint32_t>(word >> 32); }
inline uint32_t low_word(uint64_t word) { return static_cast<uint32_t>(word); }

// The item of an ordinary prompt target (1 to `prompt_count`), else null.
inline const prompt_item* prompt_target(const PWS& pws, uint16_t target) {
  return target != 0 && target <= pws.prompt_count ? item_of(pws, target) : nullptr;
}
inline bool is_button_target(uint16_t target) {
  return target >= first_button_target && target < first_free_area_target;
}
inline bool is_rows_type(const PWS& pws, uint16_t target) {
  const prompt_item* const item = prompt_target(pws, target);
  return item && (item->attribute_word & rows_type_bit);
}
inline bool is_scroll_bar(const PWS& pws, uint16_t target) {
  const prompt_item* const item = prompt_target(pws, target);
  return item && attribute::is_scroll_prompt(item->attribute_word);
}
inline bool is_pressed_style(const PWS& pws, uint16_t target) {
  const prompt_item* const item = prompt_target(pws, target);
  return item && (item->attribute_word & pressed_style_bits) == pressed_style_bits;
}
// The first prompt of the target's linked group; 0 when it has none.
inline uint16_t group_of(const PWS& pws, uint16_t target) {
  const prompt_item* const item = prompt_target(pws, target);
  return item ? item->link_leader : 0;
}
inline bool same_group(const PWS& pws, uint16_t a, uint16_t b) {
  const uint16_t group = group_of(pws, a);
  return group != 0 && group == group_of(pws, b);
}
// The shown row of a line of the prompt: the line less the group's first shown line, plus 1.
inline uint16_t shown_row(const PWS& pws, uint16_t prompt, uint16_t line) {
  const prompt_item* const item = prompt_target(pws, prompt);
  if (!item) return line;
  const prompt_item* const leader = item->link_leader ? item_of(pws, item->link_leader) : item;
  const uint16_t top = leader ? leader->top_line : 0;
  return top == 0 ? line : static_cast<uint16_t>(line - top + 1);
}

}  // namespace screen
