// The font list's own steps, for `want_font`: finding or making the record for a key, evicting,
// selecting it into a context and checking that the device drew the face. All run with the task's
// device-context lock and `font_list_lock` held.
#pragma once

#include <cstdint>
#include <string>

#include "common/export.h"
#include "common/pws.h"
#include "screen/graphics/font_list.h"

namespace screen {

namespace font_style {
inline constexpr uint32_t bold = 0x1, underline = 0x2, italic = 0x4;
inline constexpr uint32_t fixed_pitch = 0x8000;
inline constexpr uint32_t request_bits = 0x800F;  // what a request takes into the style
}  // namespace font_style

// The slot of the record for `wanted`, made when none matches. `from_start` scans from slot 0
// without trying the current slot first. `dc` is the context it is made for.
uint16_t find_or_make_font(PWS& pws, font_key& wanted, bool from_start, dc_handle dc);

// Selects the record's font into `dc` (and its companions) unless it holds it already.
void select_font(PWS& pws, dc_handle dc, gdi_handle font);

// Makes the font again from what the device knows of the face when `dc` does not report it.
void check_face(PWS& pws, dc_handle dc, font_record& record);

// The faces that the enumeration did not find, each after a blank; and how often it was asked.
OMBRIX_EXPORT std::string missing_faces();
OMBRIX_EXPORT int face_lookups();

}  // namespace screen
