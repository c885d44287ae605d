// The per-task block of the look-up library, and the settings it reads once per process.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/export.h"
#include "common/index_descriptor.h"
#include "common/pws.h"

struct buf_block;

namespace get {

inline constexpr size_t search_index_count = 5;
inline constexpr size_t face_pattern_size = 32;

struct task_block {
  buf_block* item_buffer;  // the record a resolution read last; released before the look-up ends
  std::array<index_handle, search_index_count> search_indexes;  // of the last search, in order
  uint16_t role_forced;  // names of the looked-up role are searched and listed first
  uint16_t name_type;    // the type of the current name look-up; also `item_flags`
  uint16_t centre_lookup;
  int16_t percent_cost;
  int64_t aux_item;
  int64_t item_found;
  int64_t item_step_values[2];
  uint32_t main_account_flags;
  int16_t aux_mode;
  int16_t composing;
  uint16_t employee_box;  // the name box shows employee data
  uint16_t item_switch;
  uint16_t showing_name;  // the name box never waits
  buf_block* face_list;
  uint16_t face_count, face_cursor;
  char face_pattern[face_pattern_size];

  // look-ups: kept per task, not per process, so that one task's look-up cannot change what
  // another's finds. Starts from "HIDE DORMANT".
  uint16_t show_dormant;  // dormant and "INACTIVE" names are found and listed without notice
};

// The block of the calling task's work space; null when it has none.
inline task_block* block_of(const PWS& pws) {
  return static_cast<task_block*>(pws.lib_slots[lib_slot::get.position]);
}

inline constexpr size_t category_key_size = 40;  // 39 characters and the end

// The settings, read once per process.
struct settings {
  std::string inventory_category_key;  // at most 39 characters
  bool dir_zero_on_hand;
  bool dir_flower;
  bool hide_dormant;
  bool zero_lot_dormant;
  bool cve_only;  // the name pick list lists only names of the looked-up role
};

// Reads them on the first call of the process that finds a company open; until then they are
// all off.
OMBRIX_EXPORT settings get_settings();

// For tests: the next look-up reads the settings again, and the category filter with them; the
// count of reads starts again.
OMBRIX_EXPORT void forget_settings();

// How many times the settings have been read in this process; for tests.
OMBRIX_EXPORT int settings_reads();

}  // namespace get
