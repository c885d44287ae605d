/*
 * Gives tests a bitmap to draw into and turns its pixels back into letters that can be compared as
 * strings. A canvas keeps its bitmap selected in its own context for its whole life, so whatever
 * is drawn through that context is what picture() later reads. The other functions build inputs
 * for the code under test: fonts, packed bitmaps in memory and plain filled areas.
 */
#include "platform/gfx/tests/pictures.h"

#include <cstring>

namespace gfx::testing {

const legend& basic_colours() {
  static const legend colours{{'.', white}, {'#', black}, {'r', red}, {'g', green}, {'b', blue}};
  return colours;
}

LOGFONTA font_of(const char* face, int32_t height, int32_t weight) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  // The struct starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a longer name is cut
  // but still terminated.
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

canvas::canvas(int32_t width, int32_t height, COLORREF colour)
    : width_(width),
      height_(height),
      dc_(CreateCompatibleDC(dc_handle::none)),
      bitmap_(CreateCompatibleBitmap(dc_, width, height)),
      old_bitmap_(SelectObject(dc_, bitmap_)) {
  fill(dc_, {0, 0, width, height}, colour);
}

canvas::~canvas() {
  // The bitmap is selected out before it is deleted, and the context goes last because this call
  // still needs it.
  SelectObject(dc_, old_bitmap_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

rows canvas::picture(const legend& colours) const {
  // Read through a context of its own, which has no clip region.
  const dc_handle reader = create_surface_dc(bitmap_);
  rows out;
  for (int32_t y = 0; y < height_; ++y) {
    std::string row;
    for (int32_t x = 0; x < width_; ++x) {
      const COLORREF pixel = GetPixel(reader, x, y);
      char letter = '?';
      for (const auto& [name, colour] : colours) {
        // There is no break, so of two letters with the same colour the later one in the map's
        // order wins.
        if (colour == pixel) letter = name;
      }
      row += letter;
    }
    out.push_back(row);
  }
  DeleteDC(reader);
  return out;
}

std::vector<uint8_t> packed_dib(int32_t width, int32_t height, int bits,
                                const std::vector<uint32_t>& table,
                                const std::vector<uint8_t>& pixels) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<uint16_t>(bits);
  header.biClrUsed = static_cast<uint32_t>(table.size());
  std::vector<uint8_t> packed(sizeof header + 4 * table.size());
  std::memcpy(packed.data(), &header, sizeof header);
  // Without a table the index would be one past the end of the vector, hence the test.
  if (!table.empty()) std::memcpy(&packed[sizeof header], table.data(), 4 * table.size());
  packed.insert(packed.end(), pixels.begin(), pixels.end());
  return packed;
}

void fill(dc_handle dc, const rectangle& area, COLORREF colour) {
  const gdi_handle brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

}  // namespace gfx::testing
