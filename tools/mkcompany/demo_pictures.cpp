/*
 * Draws a logo in two sizes and stores both in the database together with a generated photograph.
 * Each logo is painted into a 24-bit image, whose pixels are then copied behind a bitmap header
 * into one block of bytes for the picture store.
 */
#include "tools/mkcompany/demo_pictures.h"

#include <cstring>

#include "platform/gfx/gfx.h"
#include "screen/graphics/picture_images.h"
#include "screen/graphics/picture_record.h"
#include "screen/graphics/stored_pictures.h"
#include "tools/mkcompany/photograph.h"
#include "tools/mkcompany/record_editor.h"

namespace mkcompany {
namespace {

constexpr int photograph_width = 400, photograph_height = 300;

// The firm's mark as a packed 24-bit DIB: three ears of grain on a cream field, framed.
std::vector<uint8_t> logo(int width, int height) {
  const gdi_handle section = screen::make_image(width, height, 24);
  const gfx::BITMAP shape = screen::image_shape(section);
  // The pixels are read straight from memory further down, so an image without a bits pointer is
  // of no use.
  require(section != gdi_handle::none && shape.bmBits);
  const dc_handle dc = gfx::CreateCompatibleDC(dc_handle::none);
  const gdi_handle before = gfx::SelectObject(dc, section);
  const auto paint = [&](COLORREF colour, int x, int y, int w, int h) {
    const gdi_handle brush = gfx::CreateSolidBrush(colour);
    // FillRect leaves out the right and bottom edges, so the area is exactly w by h pixels.
    const rectangle area{x, y, x + w, y + h};
    gfx::FillRect(dc, &area, brush);
    gfx::DeleteObject(brush);
  };
  paint(gfx::RGB(90, 60, 20), 0, 0, width, height);
  paint(gfx::RGB(255, 248, 220), 2, 2, width - 4, height - 4);
  // Width 96 gives 2 and width 48 gives 1; narrower logos still get a stalk of one pixel.
  const int stalk = std::max(1, width / 48);
  for (int ear = 0; ear < 3; ++ear) {
    const int x = width * (ear + 1) / 4;
    paint(gfx::RGB(120, 140, 40), x - stalk / 2, height / 3, stalk, height / 2);
    for (int grain = 0; grain < 4; ++grain) {
      // At height 48 the grains start at 8, 12, 16 and 20 and are 4 high, so they join into a
      // column on either side of the stalk.
      const int y = height / 6 + grain * height / 12;
      paint(gfx::RGB(214, 160, 40), x - 3 * stalk, y, 2 * stalk, height / 14 + 1);
      paint(gfx::RGB(214, 160, 40), x + stalk, y, 2 * stalk, height / 14 + 1);
    }
  }
  // The image must be out of the device context before it can be deleted.
  gfx::SelectObject(dc, before);
  gfx::DeleteDC(dc);
  gfx::BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  // Rows count with their padding to four bytes: 96 pixels take 288 bytes, so 48 rows take 13824.
  const size_t pixels = screen::dib_row_bytes(width) * height;
  std::vector<uint8_t> packed(sizeof header + pixels);
  std::memcpy(packed.data(), &header, sizeof header);
  std::memcpy(packed.data() + sizeof header, shape.bmBits, pixels);
  // The bits belong to the image, so it is deleted after the copy.
  gfx::DeleteObject(section);
  return packed;
}

}  // namespace

void write_demo_pictures(int db) {
  require(screen::write_stored_picture(db, {.name = "LOGO", .number = 1, .data = logo(96, 48)}));
  require(screen::write_stored_picture(db, {.name = "LOGO", .number = 2, .data = logo(48, 24)}));
  const std::vector<uint8_t> photograph =
      harvest_photograph(photograph_width, photograph_height);
  require(!photograph.empty());
  require(screen::write_stored_picture(
      db, {.name = "HARVEST", .kind = screen::picture_compressed, .data = photograph}));
}

}  // namespace mkcompany
