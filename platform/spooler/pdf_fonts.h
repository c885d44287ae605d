// The faces that PDF pages write their text in: cairo's faces over FreeType faces of the files
// that the graphics layer chose.
#pragma once

#include <cairo.h>

#include <string>

namespace spooler {

// cairo's face for the face at `index` in `file`, emboldened when `bold`; kept for the life of the
// process. Null when FreeType cannot open the file or cairo cannot use the face.
cairo_font_face_t* pdf_face(const std::string& file, int index, bool bold);

}  // namespace spooler
