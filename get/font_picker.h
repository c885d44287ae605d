// The font picker: the installed font faces in the pick list, the chosen face into the prompt.
#pragma once

#include <string>
#include <vector>

#include "common/export.h"

namespace get {

struct face_entry {
  std::string face;   // at most 31 characters
  std::string style;  // at most 13 characters
  char kind;          // 'T' outline (TrueType or CFF), 'R' bitmap, 'V' any other
};

// Lists the faces whose upper-cased names match the typed text (with the list key's text kept,
// `input_flags` 0x4) or all of them, highest name first, and writes the chosen face's name into
// the current prompt.
OMBRIX_EXPORT void getfont();

// The font families installed, one entry each.
OMBRIX_EXPORT std::vector<face_entry> installed_faces();

// For tests: the faces are taken from this directory alone; empty: the installed fonts again.
OMBRIX_EXPORT void use_font_directory(const std::string& directory);

}  // namespace get
