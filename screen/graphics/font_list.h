// The process-wide list of font objects that all tasks share, under `GBL::font_list_lock`.
#pragma once

#include <cstdint>
#include <mutex>

#include "common/gbl.h"
#include "common/pws.h"

// One font object of the list (declared in common/gbl.h).
struct font_record {
  font_key key;
  uint8_t only_plain;  // nonzero: serves only requests without a style (kept 0 by the system)
  uint32_t use_stamp;  // `font_use_clock` at its last use
  uint32_t serial;     // tells a record from the one that filled its slot before
  gdi_handle font;
};

namespace screen {

inline constexpr uint16_t max_font_count = font_slots - 1;  // 63: one slot stays free

// The record in `slot` when it is still the one with `serial`; null otherwise. Under the lock.
inline font_record* font_at(uint16_t slot, uint32_t serial) {
  if (slot >= font_slots) return nullptr;
  font_record* const record = gbl().font_list[slot];
  return record && record->serial == serial ? record : nullptr;
}

inline std::unique_lock<spin_lock> lock_font_list() {
  return std::unique_lock<spin_lock>(gbl().font_list_lock);
}

}  // namespace screen
