/*
 * Turns single record fields into the bytes and words a prompt item holds, and adjusts sizes that
 * depend on the item's attribute bits. `set_rows` and `fit_scroll_bar_edges` read
 * `attribute_word`, so it must be filled in before they run; the second also needs the value
 * area's width and height.
 */
#include "screen/prompt/item_rules.h"

#include "common/pws.h"
#include "screen/graphics/font_names.h"
#include "screen/prompt/occurrences.h"

namespace screen {
namespace {

constexpr uint16_t scroll_bar_margin = 4;
constexpr size_t shortest_list = 3;  // "1,3"

uint16_t less_margin(uint16_t length) {
  return length > scroll_bar_margin ? length - scroll_bar_margin : 0;
}

}  // namespace

uint8_t page_state_of(std::string_view text) {
  if (text.starts_with('1')) return page_state_hidden;
  if (text.starts_with('-')) return page_state_shown;
  return page_state_undecided;
}

// The comma is at index 1 in "1,3" and at index 2 in "12,14"; the length test comes first so that
// neither index runs past the text.
uint8_t page_number_of(std::string_view text) {
  const bool is_list = text.size() >= shortest_list && (text[1] == ',' || text[2] == ',');
  return is_list ? page_listed : static_cast<uint8_t>(number_of(text));
}

// A leading digit means a code, so "42" fills with '*', and the digit 0 itself has to be written
// as "48".
uint8_t fill_char_of(std::string_view text) {
  if (text.empty()) return 0;
  if (text.front() >= '0' && text.front() <= '9') return static_cast<uint8_t>(number_of(text));
  return static_cast<uint8_t>(text.front());
}

// At a `v_scale` of 150, 10 rows become 15; at 50, 1 row is cut to 0 and raised to 1 again.
void set_rows(prompt_item& item, int64_t rows, uint16_t v_scale) {
  if (rows == 0) rows = 1;
  if ((item.attribute_word & attribute::rows_follow_window) != 0) {
    rows = rows * v_scale / 100;
    for (uint32_t& word : item.value_area.style_words) word |= style_rows_follow_window;
  }
  item.rows = static_cast<uint16_t>(rows);
  if (item.rows == 0) item.rows = 1;
}

void fit_scroll_bar_edges(prompt_item& item) {
  display_area& value = item.value_area;
  if (attribute::is_horizontal_bar(item.attribute_word)) {
    value.e3 = value.e4 = less_margin(value.width);
  } else if (attribute::is_block_bar(item.attribute_word)) {
    value.e1 = value.e2 = less_margin(value.height);
  }
}

uint8_t face_number(std::string_view face, uint8_t default_number) {
  return is_empty(face) ? default_number : add_font(face.substr(0, face_input));
}

// With a default of 20, "12" gives 12 * 20 / 16 = 15. A text of "0" is not empty, so it gives 0
// and does not fall back.
uint8_t scaled_font_size(std::string_view text, std::string_view first, uint16_t default_size) {
  const auto scaled = [&](std::string_view v) {
    return is_empty(v) ? 0 : number_of(v) * default_size / 16;
  };
  if (!is_empty(text)) return static_cast<uint8_t>(scaled(text));
  const int64_t from_first = scaled(first);
  return static_cast<uint8_t>(from_first != 0 ? from_first : default_size);
}

void make_reserved_scrollbars(PWS& pws, size_t first) {
  prompt_item& horizontal = *pws.prompt_items[first];
  horizontal.attribute_word = attribute::horizontal_bar;
  horizontal.rows = 1;
  prompt_item& vertical = *pws.prompt_items[first + 1];
  vertical.attribute_word = attribute::vertical_bar;
  vertical.rows = 1;
}

}  // namespace screen
