// `ombrix --sample card OUT.png`: a picture of what the graphics layer draws, for a person to look
// at: fills, frames, lines, a checker, a clipped area, a colour-keyed picture, a gradient,
// translucency, and text in the faces screens name at three sizes, bold, italic and underlined.
#pragma once

#include <string>

namespace host {

inline constexpr int sample_card_width = 640, sample_card_height = 480;

// Answers "" or why the card could not be written.
std::string write_sample_card(const std::string& path);

}  // namespace host
