// The pick-list block of a work space: what a look-up fills for the list window of `dbselect`,
// one entry at a time, and what the window answers.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

inline constexpr size_t max_pick_columns = 16;

// `pick_flags`
inline constexpr uint32_t pick_standard = 0x20000;
inline constexpr uint32_t pick_closing = 0x100;  // the post that ends the entries
inline constexpr uint32_t pick_directory = 0x200;
inline constexpr uint32_t pick_marks_taken = 0x40000000;  // set by the window: marks became "1"

// `pick_flags2`
inline constexpr uint32_t pick_several = 0x80000000;  // rows are marked, each with a quantity

// `pick_state`
inline constexpr uint16_t pick_closed_early = 0x2;  // set by the window
inline constexpr uint16_t pick_filled = 0x4;        // set by the filler
inline constexpr uint16_t pick_chosen = 0x8;        // set by the window
inline constexpr uint16_t pick_marks_changed = 0x10;  // set by the window of a several-row list

// Column formats.
inline constexpr uint32_t pick_text_column = 18;
inline constexpr uint32_t pick_id_column = 2066;
inline constexpr uint32_t pick_quantity_column = 18562;

inline constexpr uint16_t pick_standard_rows = 22;

struct pick_list_definition {
  uint32_t pick_flags;
  int64_t pick_extra;
  uint16_t pick_columns;
  std::atomic<uint16_t> pick_state;
  uint16_t pick_rows;
  std::array<const char*, max_pick_columns> pick_titles;
  std::array<const char*, max_pick_columns> pick_texts;  // of the entry being posted
  std::array<uint16_t, max_pick_columns> pick_widths;
  std::array<uint32_t, max_pick_columns> pick_formats;
  int64_t pick_value;  // of the entry being posted; after the choice, the chosen one's
  // The record of a serial, lot or location row posted under an item.
  int64_t pick_serial, pick_lot, pick_location;
  // The kind of directory that a DIRECTORY screen lists; its tool tips come from the tool-tip
  // library's "get_" KIND "_tooltip". Empty for none.
  char directory_kind[32];
  // A list of several rows: the second flags word and the list's mode word.
  uint32_t pick_flags2;
  uint16_t pick_mode;
};

// Empties the block for a new list.
inline void clear_pick_list(pick_list_definition& list) {
  list.pick_flags = 0;
  list.pick_extra = 0;
  list.pick_columns = 0;
  list.pick_state = 0;
  list.pick_rows = 0;
  list.pick_titles.fill(nullptr);
  list.pick_texts.fill(nullptr);
  list.pick_widths.fill(0);
  list.pick_formats.fill(0);
  list.pick_value = 0;
  list.pick_serial = list.pick_lot = list.pick_location = 0;
  list.pick_flags2 = 0;
  list.pick_mode = 0;
}
