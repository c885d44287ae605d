// `ombrix --company DIR --sample swatches OUT.png`: the colours of the screen elements as the
// calling task has them, each with its name and colour name, the gradients of the scheme and a
// checker strip.
#pragma once

#include <string>

namespace host {

inline constexpr int swatch_sheet_width = 560, swatch_sheet_height = 640;
// Where the sheet shows element n (from 1): a pixel inside its swatch.
inline constexpr int swatch_x = 20;
inline constexpr int swatch_y(int element) { return 20 * element; }

// Answers "" or why the sheet could not be written.
std::string write_swatch_sheet(const std::string& path);

}  // namespace host
