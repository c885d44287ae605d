// A font object: the LOGFONT it was made from, the face it resolved to and its sizes in pixels.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx {

// A character drawn upright once, kept with its font: hinting a glyph costs far more than drawing
// it. Filled and read under the font engine's lock.
struct cached_glyph {
  bool known = false, loaded = false;
  int32_t advance = 0, left = 0, top = 0, width = 0, rows = 0, pitch = 0;
  std::vector<uint8_t> bits;
};

struct font_object {
  LOGFONTA logfont;
  std::string family;      // the family drawn
  std::string name;        // what `GetTextFaceA` reports: the face asked for when it is present
  FT_Face face = nullptr;  // kept open by the font engine for the life of the process
  std::string file;        // where the face is: its file, and its number in the file
  int index = 0;
  bool synthetic_bold = false, synthetic_italic = false;
  FT_F26Dot6 em_x = 0, em_y = 0;  // the em, in 1/64 pixels
  // The cell: `ascent` rows above the baseline, `descent` below; all in pixels.
  int32_t cell = 0, ascent = 0, descent = 0, internal_leading = 0, external_leading = 0;
  int32_t average_width = 0, max_width = 0;
  int32_t underline_top = 0, underline_rows = 1;  // rows from the top of the cell
  int32_t strikeout_top = 0, strikeout_rows = 1;
  bool fixed_pitch = false;
  // By character, rendered and not; only for text without escapement.
  mutable std::array<std::array<cached_glyph, 256>, 2> glyphs;
};

// Resolves the face and works out the sizes; a face that is missing gives the nearest family.
// None only when no font at all can be loaded.
std::shared_ptr<font_object> make_font(const LOGFONTA& logfont);
LOGFONTA stock_font(int which);

// One character of a text as the font draws it: its advance and, when rendered, its monochrome
// bitmap (a row of `pitch` bytes, the high bit first) placed `left` and `top` from the origin on
// the baseline (`top` counts up). With an escapement the bitmap is rotated.
struct glyph {
  int32_t advance = 0;
  int32_t left = 0, top = 0;
  int32_t width = 0, rows = 0, pitch = 0;
  const uint8_t* bits = nullptr;
};

// Calls `visit` for each character of the text (bytes of the Windows-1252 set), under the font
// engine's lock.
void for_each_glyph(const font_object& font, std::string_view text, bool render,
                    const std::function<void(const glyph&)>& visit);

// The glyph of each character of a text (bytes of the Windows-1252 set) and the character it
// stands for.
struct character_glyph {
  uint32_t index;
  char32_t code;
};
std::vector<character_glyph> glyphs_of(const font_object& font, std::string_view text);

// Families installed, with the faces for which a metric-compatible family is installed, each with
// whether its pitch is fixed.
struct font_family {
  std::string name;
  bool fixed_pitch;
};
std::vector<font_family> installed_families();

}  // namespace gfx
