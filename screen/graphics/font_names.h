// The table of the faces a screen uses, by number: `PWS::font_names`.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"

namespace screen {

inline constexpr int max_fonts = 64;
inline constexpr size_t face_length = 31;  // characters kept of a face
inline constexpr size_t face_input = 39;   // characters read of a face

// The number, 0 to 63, of `face` in the calling task's table; a face not there yet takes the
// first empty entry. The global block's default faces are put into entries 0 and 1 first. An
// empty face gives 0, and so does a full table, after "Only 64 fonts may be used at once.".
OMBRIX_EXPORT uint8_t add_font(std::string_view face);

}  // namespace screen
