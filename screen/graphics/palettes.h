// Colour palettes stored in the databases: one-of-a-kind record 9, palette i in occurrence i of
// its fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

namespace screen {

inline constexpr int colour_palettes_record = 9;
namespace palette_field {
inline constexpr int name = 1;
inline constexpr int format = 2;         // "V2" is the only format read
inline constexpr int first_element = 3;  // fields 3 to 28: elements 1 to 26
}  // namespace palette_field
inline constexpr std::string_view palette_format = "V2";

// Loads the palette that `GBL::palette_name` names, or, with the list key or a pattern typed,
// lists the stored palettes for the user to choose one. Answers 1 when nothing was loaded or
// listed, else 0.
OMBRIX_EXPORT uint16_t getcolor();

// The names of the palettes that match `pattern` ("?" any character, "*" any ending) in the
// databases that `getcolor` reads, sorted, each once, without names that begin with a byte of
// 0x80 or above.
OMBRIX_EXPORT std::vector<std::string> palette_names(std::string_view pattern);

}  // namespace screen
