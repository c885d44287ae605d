// The process's list of printers (`GBL` `printer_list`, one occurrence per printer) and the
// stored profiles (one-of-a-kind record 11, one occurrence per profile).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"
#include "platform/basecore/object_table.h"

namespace printers {

inline constexpr int printer_profiles_record = 11;
inline constexpr int defaults_record = 10;

namespace profile_field {
inline constexpr int printer = 10, attributes = 11, top = 12, left = 13, description = 14,
                     station = 15, copies = 16, length = 17, width = 18, bin = 19, font = 20,
                     font_size = 21, lpi = 22, pitch = 23, id = 24, save_stamp = 25, bottom = 27,
                     right = 28, quality = 29, font_width = 30, font_weight = 31;
}

namespace list_field {
inline constexpr int description = 1, listed_name = 2, device = 3, spec_2 = 4, spec_3 = 5,
                     station = 6, attributes = 7, top = 8, left = 9, bottom = 10, right = 11,
                     copies = 12, length = 13, width = 14, bin = 15, font = 16, font_size = 17,
                     lpi = 18, pitch = 19, own_settings = 20, unused = 21, present = 22,
                     cached_dc = 23, id = 24, quality = 25, font_width = 26, font_weight = 27;
}

// `attributes`
inline constexpr uint32_t attr_portrait = 0x8;
inline constexpr uint32_t attr_pitch_12 = 0x20, attr_pitch_15 = 0x40, attr_pitch_17 = 0x80;
inline constexpr uint32_t attr_pitch_bits = 0xE0;
inline constexpr uint32_t attr_default = 0x100;
inline constexpr uint32_t attr_lpi_8 = 0x200, attr_lpi_10 = 0x400, attr_lpi_bits = 0x600;
inline constexpr uint32_t attr_landscape = 0x800;

// A text field read as a decimal number; anything that is not one reads 0.
OMBRIX_EXPORT int64_t text_number(buf_block* record, int field, int occurrence);

// The bit of a printer type; 0x100 (the default printer) for a number outside 2 to 13.
OMBRIX_EXPORT uint32_t type_bit(int64_t type);

// The name cut where a session suffix starts (a printer redirected into a remote session). The
// list matching of selection also cuts at " IN SESSION" without a blank after it.
OMBRIX_EXPORT std::string_view cut_session_suffix(std::string_view name, bool selection_form);

// A new profile id: the hash of the user name plus the low 32 bits of the time, as a signed
// 32-bit number.
OMBRIX_EXPORT int32_t new_profile_id(std::string_view user_name, int64_t time);

// An id for a new profile that no stored profile holds yet: raised by 1 until unique.
OMBRIX_EXPORT int32_t unique_profile_id(const buf_block* profiles, int32_t id);

// Orders the list by name, descending, equal names in their old order; fields 4, 5 and 21 are
// not carried over. Sets `printer_list_sorted`.
OMBRIX_EXPORT void sort_printer_list();

// The list of every stored profile of the database, each marked present here or not.
OMBRIX_EXPORT void build_show_all_list(int db);

// The name of the spooler's default printer; empty when it has none.
OMBRIX_EXPORT std::string spooler_default_printer();

// The list's entry count (occurrences of field 2).
OMBRIX_EXPORT int list_count();

// Writes profile k as list entry `entry`, present on this workstation.
OMBRIX_EXPORT void store_profile_entry(buf_block* profiles, int k, buf_block* list, int entry);

// This station's list: its unhidden profiles on printers found here, then every printer found
// here that is not hidden. Null when the profile record cannot be read.
OMBRIX_EXPORT buf_block* build_printer_directory(int db, int32_t* default_id);

// The id of this station's default profile: the setting "DEFAULT PRINTER", else the user's
// entry of the record, else the profile of the spooler's default printer; 0 none.
OMBRIX_EXPORT int32_t read_default_profile(buf_block* profiles);

// Puts a new list in place under the selection lock; the old one is freed. A list made for a
// selection that holds the lock while it waits enters by the directory rule.
OMBRIX_EXPORT void swap_printer_list(buf_block* list, int32_t default_id,
                                     bool for_waiting_selection);

}  // namespace printers
