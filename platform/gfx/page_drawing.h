// What is drawn on a printer page, in order, as fills, lines, text and pictures in the page's
// dots: a page context keeps it beside its pixels, so that a page can be written as a document of
// text and paths rather than as a picture of itself.
//
// The page's pixels are made only when something reads them (`GetPixel`, `with_page_pixels`, a
// copy from the page to another context, a raster operation that reads the page); a page that is
// only drawn on never holds a buffer of its size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx {

struct font_object;  // the graphics layer's own

// A picture, top-down: 0xAARRGGBB with the colour premultiplied by the alpha when `alpha`, else
// 0x00RRGGBB.
struct page_image {
  int32_t width = 0, height = 0;
  bool alpha = false;
  std::vector<uint32_t> pixels;
};

// What a fill lays down: one colour, a tile repeated from the page's origin (its pixel (0, 0) at
// the page's (0, 0)), or a gradient from `from` at (x0, y0) to `to` at (x1, y1) that keeps the end
// colours beyond the ends.
struct page_paint {
  enum class kind { colour, tile, gradient };
  kind type = kind::colour;
  uint32_t argb = 0xFF000000;  // not premultiplied
  std::shared_ptr<const page_image> tile;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint16_t from[3] = {}, to[3] = {};  // red, green, blue of 16 bits
};

// The union of the boxes, filled.
struct page_fill {
  std::vector<rectangle> boxes;
  page_paint paint;
};

struct page_point {
  double x, y;
};

// A line through the points (`closed`: back to the first), `width` wide, with square ends and
// corners, of one colour (0x00RRGGBB).
struct page_stroke {
  std::vector<page_point> points;
  bool closed = false;
  double width = 1;
  uint32_t colour = 0;
};

// A glyph of the face, its origin on the baseline.
struct page_glyph {
  uint32_t index;
  double x, y;
};

// A run of text in one face: the glyphs where the page's own drawing puts them, and what they say.
struct page_text {
  std::string face_file;  // the face the graphics layer chose, by file and index in it
  int face_index = 0;
  double em_x = 0, em_y = 0;  // the em, in dots
  bool synthetic_bold = false;
  double slant = 0;  // a synthetic italic: across by this much for each dot up
  double angle = 0;  // the escapement, in radians counter-clockwise
  uint32_t colour = 0;
  std::string utf8;                // the characters of the run
  std::vector<int> cluster_bytes;  // for each glyph, the bytes of its character in `utf8`
  std::vector<page_glyph> glyphs;
  // What the run was drawn from, for its picture (`text_run_picture`).
  std::shared_ptr<const font_object> font;
  std::string bytes;
  int32_t x = 0, y = 0;
  int extra = 0;
};

// `image` laid on `to`, mirrored across and down as the flags say; `smooth` interpolates when it
// is scaled (else the nearest pixel), `opacity` scales its alpha.
struct page_picture {
  std::shared_ptr<const page_image> image;
  rectangle to{};
  bool flip_x = false, flip_y = false;
  bool smooth = false;
  uint8_t opacity = 255;
};

struct page_item {
  // Where the item may draw: the union of the boxes (the page within its clip region).
  std::shared_ptr<const std::vector<rectangle>> clip;
  std::variant<page_fill, page_stroke, page_text, page_picture> what;
};

struct page_drawing {
  int32_t width = 0, height = 0;
  std::vector<page_item> items;
};

// What has been drawn on a page context since it was made or cleared; none for another context.
OMBRIX_EXPORT std::optional<page_drawing> drawing_of_page(dc_handle dc);
// Forgets what was drawn: the page is white again, and holds no pixels until they are read.
OMBRIX_EXPORT bool clear_page(dc_handle dc);
// Whether the page's pixels have been made; false for another context.
OMBRIX_EXPORT bool page_pixels_made(dc_handle dc);

// The run as the page's pixels have it: its ink in its colour (alpha 255) on nothing (alpha 0),
// placed where the page has it; none for a run without ink. For a face that cannot be used as the
// run's own font.
OMBRIX_EXPORT std::optional<page_picture> text_run_picture(const page_text& run);

}  // namespace gfx
