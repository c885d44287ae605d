/*
 * Hands out pens and brushes from arrays in the task, searched by value from the first slot. A
 * miss creates the object in the next slot; when the array is full, its objects are deleted
 * together and filling restarts at slot 0. A lock scope on the task covers search, creation and
 * selection. The chosen object then goes through select_with_companions, and the task records it
 * together with the handle it replaced.
 */
#include "screen/graphics/pens_brushes.h"

#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/overlay.h"
#include "screen/task/dc_lock_scope.h"

namespace screen {
namespace {

constexpr uint16_t want_pen_id = 341;
constexpr uint16_t want_brush_id = 342;

constexpr int checker_side = 8;
constexpr size_t checker_pixels = checker_side * checker_side;
constexpr size_t header_words = sizeof(gfx::BITMAPINFOHEADER) / sizeof(uint32_t);

// Selects the stock object into the contexts that may hold cached ones, before they are deleted.
void select_stock(PWS& pws, int stock) {
  // GDI does not delete a pen or brush that is still selected into a context, so a stock object
  // has to displace it first.
  const gdi_handle object = gfx::GetStockObject(stock);
  for (const dc_handle dc : {pws.back_dc, pws.window_dc, gbl().bitmap_dc}) {
    if (dc != dc_handle::none) gfx::SelectObject(dc, object);
  }
}

// 0x00RRGGBB, as the pixels of a 32-bit DIB hold a colour.
uint32_t dib_pixel(COLORREF colour) {
  // A COLORREF holds red in its low byte, so red and blue change places: 0x0000FF becomes
  // 0xFF0000.
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

gdi_handle checker_brush(PWS& pws, COLORREF colour) {
  // A packed DIB: the header, then the 64 pixels directly after it, as a 32-bit RGB bitmap needs
  // no colour table.
  pws.pattern_dib = std::make_unique<uint32_t[]>(header_words + checker_pixels);
  gfx::BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = checker_side;
  header.biHeight = checker_side;
  header.biPlanes = 1;
  header.biBitCount = 32;
  std::memcpy(pws.pattern_dib.get(), &header, sizeof header);
  uint32_t* const pixels = pws.pattern_dib.get() + header_words;
  const uint32_t ink = dib_pixel(colour), paper = dib_pixel(named_colour(white));
  for (int row = 0; row < checker_side; ++row) {
    for (int column = 0; column < checker_side; ++column) {
      pixels[row * checker_side + column] = (row + column) % 2 == 0 ? ink : paper;
    }
  }
  return gfx::CreateDIBPatternBrushPt(pws.pattern_dib.get(), gfx::DIB_RGB_COLORS);
}

gdi_handle new_brush(PWS& pws, int32_t colour) {
  // This test looks at the low 24 bits only and comes before the sign test, so a match gives the
  // hollow brush whatever the top byte holds.
  if ((static_cast<uint32_t>(colour) & 0xFFFFFF) == hollow_colour) {
    return gfx::GetStockObject(gfx::HOLLOW_BRUSH);
  }
  // Negating in 64 bits avoids the overflow that the lowest int32_t would cause. For example, -255
  // gives a checker of 0x0000FF and white.
  if (colour < 0) return checker_brush(pws, static_cast<COLORREF>(-static_cast<int64_t>(colour)));
  return gfx::CreateSolidBrush(static_cast<COLORREF>(colour));
}

}  // namespace

// The handles replaced in the companion contexts are dropped; only the one from `draw_dc` is
// returned.
gdi_handle select_with_companions(PWS& pws, gdi_handle object) {
  const gdi_handle replaced = gfx::SelectObject(pws.draw_dc, object);
  if (pws.draw_dc != dc_handle::none && pws.draw_dc == pws.window_dc) {
    for (const dc_handle dc : {pws.back_dc, overlay_dc(pws)}) {
      if (dc != dc_handle::none) gfx::SelectObject(dc, object);
    }
  }
  return replaced;
}

gdi_handle want_pen(COLORREF colour, uint16_t width) {
  const basecore::trace_scope trace(want_pen_id);
  PWS* const pws = find_pws();
  if (!pws) return gdi_handle::none;
  const dc_lock_scope lock(*pws);

  size_t slot = 0;
  // Widths are stored in one byte, so a request above 255 never matches and creates a new pen.
  while (slot < pws->pen_count &&
         !(pws->pen_colours[slot] == colour && width <= 0xFF && pws->pen_widths[slot] == width)) {
    ++slot;
  }
  if (slot == pws->pen_count) {
    if (slot == max_pens) {
      // The order matters: stock object in, cached pens deleted, handles cleared, then slot 0
      // reused. The count becomes 1 below, which hides the stale colours and widths in the later
      // slots from the search.
      select_stock(*pws, gfx::BLACK_PEN);
      for (size_t n = 0; n < max_pens; ++n) gfx::DeleteObject(pws->pen_handles[n]);
      pws->pen_handles.fill(gdi_handle::none);
      slot = 0;
    }
    pws->pen_count = static_cast<uint16_t>(slot + 1);
    pws->pen_colours[slot] = colour;
    pws->pen_widths[slot] = static_cast<uint8_t>(width);
    pws->pen_handles[slot] = width != 0 ? gfx::CreatePen(gfx::PS_SOLID, width, colour)
                                        : gfx::CreateHatchBrush(gfx::HS_VERTICAL, colour);
  }
  const gdi_handle pen = pws->pen_handles[slot];
  pws->current_pen = {pen, select_with_companions(*pws, pen)};
  return pen;
}

gdi_handle want_brush(int32_t colour) {
  const basecore::trace_scope trace(want_brush_id);
  PWS* const pws = find_pws();
  if (!pws) return gdi_handle::none;
  const dc_lock_scope lock(*pws);

  const auto end = pws->brush_colours.begin() + pws->brush_count;
  // The signed value is the key, so C and -C take separate slots, one solid and one checkered.
  size_t slot = std::find(pws->brush_colours.begin(), end, colour) - pws->brush_colours.begin();
  if (slot == pws->brush_count) {
    if (slot == max_brushes) {
      select_stock(*pws, gfx::BLACK_BRUSH);
      for (size_t n = 0; n < max_brushes; ++n) gfx::DeleteObject(pws->brush_handles[n]);
      pws->brush_handles.fill(gdi_handle::none);
      slot = 0;
    }
    pws->brush_count = static_cast<uint16_t>(slot + 1);
    pws->brush_colours[slot] = colour;
    pws->brush_handles[slot] = new_brush(*pws, colour);
  }
  const gdi_handle brush = pws->brush_handles[slot];
  pws->current_brush = {brush, select_with_companions(*pws, brush)};
  return brush;
}

}  // namespace screen
