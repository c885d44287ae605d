// The pick-list block of a work space: a look-up describes its columns and posts one entry at a
// time through it to the list window of `dbselect`, which leaves the choice in it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr size_t max_pick_columns = 10;

// `pick_flags`
inline constexpr uint32_t pick_list_open = 0x20000;
inline constexpr uint32_t pick_end_post = 0x100;  // with value 0: the last post
// `pick_state`
inline constexpr uint16_t pick_closed_early = 0x2;  // by the user, before the filling ended
inline constexpr uint16_t pick_filled = 0x4;
inline constexpr uint16_t pick_chosen = 0x8;  // `pick_value` holds the choice, 0 for none

inline constexpr uint32_t pick_text_format = 18;

struct pick_list_definition {
  uint32_t pick_flags;
  int64_t pick_reserved;
  uint16_t pick_columns;
  uint16_t pick_state;
  uint16_t pick_rows;
  std::array<uint16_t, 2> pick_layout;  // width and height words of the window
  std::array<const char*, max_pick_columns> pick_titles;
  std::array<const char*, max_pick_columns> pick_texts;  // of the entry being posted
  std::array<uint16_t, max_pick_columns> pick_widths;
  std::array<uint32_t, max_pick_columns> pick_formats;
  int64_t pick_value;
  int64_t pick_serial, pick_lot, pick_location;  // sub-row links of the entry
  char pick_heading[80];
};
