// Word wrapping of message texts.
//
// Mark-up takes no room: "{{...}}" is a command, and in "{shown;link}" only the shown text counts,
// as in "{bold}" the text between the braces. A line breaks after the last blank (outside braces)
// that lets it fit; a line without such a blank breaks where it stops fitting, never inside braces.
#pragma once

#include <string>
#include <string_view>

#include "common/export.h"

namespace pictures {

// The pixels of one character of the message font. Texts are measured by their characters, at
// this width each, since messages are laid out by the message window, which is not drawn here.
inline constexpr int message_char_pixels = 7;

// Takes the first line of `text` off it: at most `width` characters (mode 0) or `width` pixels of
// the message font (mode 1). Blanks at the break are dropped. Returns the line; `text` keeps the
// rest.
OMBRIX_EXPORT std::string wrap_text_mode(std::string& text, int width, int mode);
OMBRIX_EXPORT std::string wrap_text_mode1(std::string& text, int width, int mode);

}  // namespace pictures
