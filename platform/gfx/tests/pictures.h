// Small buffers to draw into, and their pixels as rows of letters.
#pragma once

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx::testing {

using rows = std::vector<std::string>;
using legend = std::map<char, COLORREF>;

inline constexpr COLORREF white = RGB(255, 255, 255), black = 0, red = RGB(255, 0, 0),
                          green = RGB(0, 255, 0), blue = RGB(0, 0, 255);

// "." white, "#" black, "r" red, "g" green, "b" blue.
const legend& basic_colours();

// A memory context with a compatible bitmap of its own, filled with one colour.
class canvas {
 public:
  canvas(int32_t width, int32_t height, COLORREF fill = white);
  ~canvas();
  canvas(const canvas&) = delete;
  canvas& operator=(const canvas&) = delete;

  dc_handle dc() const { return dc_; }
  gdi_handle bitmap() const { return bitmap_; }
  // Each row's pixels, a letter of the legend for each, "?" for a colour it lacks.
  rows picture(const legend& colours = basic_colours()) const;

 private:
  int32_t width_, height_;
  dc_handle dc_;
  gdi_handle bitmap_, old_bitmap_;
};

// A packed DIB with an info header: the colour table (0x00RRGGBB entries), then `pixels` as
// stored, each row padded to 4 bytes by the caller.
std::vector<uint8_t> packed_dib(int32_t width, int32_t height, int bits,
                                const std::vector<uint32_t>& table,
                                const std::vector<uint8_t>& pixels);

// A font of the face with this cell height.
LOGFONTA font_of(const char* face, int32_t height, int32_t weight = FW_NORMAL);

// Fills with a new solid brush of this colour, which it deletes again.
void fill(dc_handle dc, const rectangle& area, COLORREF colour);

// Selects a brush or pen for as long as it lives, and deletes it after.
class selected {
 public:
  selected(dc_handle dc, gdi_handle object)
      : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
  ~selected() {
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }
  selected(const selected&) = delete;
  selected& operator=(const selected&) = delete;

 private:
  dc_handle dc_;
  gdi_handle object_, previous_;
};

}  // namespace gfx::testing
