// Which field of the screen record fills which member of a prompt item, and how an empty
// occurrence is filled in. The builder of all items and the rebuild of one share this table.
#pragma once

#include <cstdint>
#include <array>
#include <type_traits>

#include "common/prompt_item.h"
#include "screen/prompt/screen_record.h"

namespace screen {

enum class fill_rule : uint8_t {
  none,               // what the occurrence says; past the field's end the member stays 0
  empty_takes_first,  // an empty occurrence takes occurrence 1's value
  zero_takes_first,   // a value of 0 takes occurrence 1's value
};

struct item_member {
  int field;
  fill_rule rule;
  bool read_on_rebuild;  // the rebuild of one item reads it again
  void (*put)(prompt_item& item, int64_t value);
};

// Stores a value cut to the member's width, as the record's numbers are.
template <auto member>
void put(prompt_item& item, int64_t value) {
  using type = std::remove_reference_t<decltype(item.*member)>;
  item.*member = static_cast<type>(value);
}
template <auto area, auto member>
void put_area(prompt_item& item, int64_t value) {
  using type = std::remove_reference_t<decltype(item.*area.*member)>;
  item.*area.*member = static_cast<type>(value);
}
template <auto area, auto member, size_t n>
void put_area_element(prompt_item& item, int64_t value) {
  auto& element = (item.*area.*member)[n];
  element = static_cast<std::remove_reference_t<decltype(element)>>(value);
}

// The numeric members of one area, in the order of its fields.
template <auto area>
constexpr std::array<item_member, 14> area_members(const area_fields& f) {
  constexpr fill_rule empty = fill_rule::empty_takes_first;
  constexpr fill_rule zero = fill_rule::zero_takes_first;
  return {{
      {f.y, fill_rule::none, true, put_area<area, &display_area::y>},
      {f.x, fill_rule::none, true, put_area<area, &display_area::x>},
      {f.width, empty, true, put_area<area, &display_area::width>},
      {f.width + 1, empty, true, put_area<area, &display_area::height>},
      {f.width + 2, empty, true, put_area<area, &display_area::e1>},
      {f.width + 3, empty, true, put_area<area, &display_area::e2>},
      {f.width + 4, empty, true, put_area<area, &display_area::e3>},
      {f.width + 5, empty, true, put_area<area, &display_area::e4>},
      {f.offsets, fill_rule::none, true, put_area<area, &display_area::offset_x>},
      {f.offsets + 1, fill_rule::none, true, put_area<area, &display_area::offset_y>},
      {f.style_values, zero, true, put_area_element<area, &display_area::style_values, 0>},
      {f.style_values + 1, zero, true, put_area_element<area, &display_area::style_values, 1>},
      {f.style_words, zero, false, put_area_element<area, &display_area::style_words, 0>},
      {f.style_words + 1, zero, false, put_area_element<area, &display_area::style_words, 1>},
  }};
}

inline constexpr auto label_members = area_members<&prompt_item::label_area>(label_fields);
inline constexpr auto value_members = area_members<&prompt_item::value_area>(value_fields);

// The members of the item itself that are plain numbers. `max_lines`, `rows`, `fill_char` and the
// two words of fields 95 and 96 have rules of their own.
inline constexpr std::array<item_member, 4> plain_members{{
    {screen_field::link_leader, fill_rule::none, true, put<&prompt_item::link_leader>},
    {screen_field::top_line, fill_rule::none, true, put<&prompt_item::top_line>},
    {screen_field::area_width2, fill_rule::none, true, put<&prompt_item::area_width2>},
    {screen_field::next_prompt, fill_rule::none, false, put<&prompt_item::next_prompt>},
}};

}  // namespace screen
