// Pens and brushes, and a brush as the pixels it lays down.
#include "platform/gfx/dib.h"
#include "platform/gfx/paint.h"

namespace gfx {
namespace {

constexpr int tile_side = 8;

// Whether (x, y), each from 0 to 7, lies on a hatch line. The backward diagonal holds the cells
// whose sum is 7, such as (0, 7) and (1, 6).
bool hatch_line(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == tile_side - 1;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == tile_side - 1;
    default: return false;
  }
}

constexpr uint32_t opaque = 0xFF000000;

}  // namespace

uint32_t pattern::at(int32_t x, int32_t y) const {
  if (solid) return pixel;
  // The remainder of a negative number is negative or zero in C++, so n is added and the remainder
  // taken again: -3 in a tile of 8 becomes 5.
  const auto wrap = [](int32_t v, int32_t n) { return (v % n + n) % n; };
  // The top byte is dropped, so a hole reads as 0, just like black. Code that must tell them apart
  // has to look at the tile itself.
  return tile.at(wrap(x, tile.width), wrap(y, tile.height)) & 0xFFFFFF;
}

// No value means that nothing is painted. A hatch takes its background from the context at this
// moment, so its pattern is out of date once the background mode or colour changes.
std::optional<pattern> brush_pattern(const context& dc, const brush_object& brush) {
  switch (brush.style) {
    case brush_style::hollow: return std::nullopt;
    case brush_style::solid: return pattern{true, to_pixel(brush.colour), {}, false};
    case brush_style::pattern: return pattern{false, 0, brush.pattern, false};
    case brush_style::hatch: {
      pattern out{false, 0, image32(tile_side, tile_side), dc.bk_mode == TRANSPARENT};
      const uint32_t line = to_pixel(brush.colour) | opaque;
      // Lines and filled background carry a full top byte; a hole is 0 throughout, which keeps a
      // black line distinct from a hole.
      const uint32_t background = out.holes ? 0 : to_pixel(dc.bk_colour) | opaque;
      for (int y = 0; y < tile_side; ++y) {
        for (int x = 0; x < tile_side; ++x) {
          out.tile.at(x, y) = hatch_line(brush.hatch, x, y) ? line : background;
        }
      }
      return out;
    }
  }
  return std::nullopt;
}

std::optional<pattern> selected_pattern(const context& dc) {
  return brush_pattern(dc, dc.brush_value());
}

gdi_handle CreatePen(int style, int width, COLORREF colour) {
  if ((style != PS_SOLID && style != PS_NULL) || fault_here("CreatePen", dc_handle::none)) {
    return gdi_handle::none;
  }
  // A width of 0 or less becomes one pixel.
  return add_object({pen_object{style, std::max(width, 1), colour}});
}

gdi_handle CreateSolidBrush(COLORREF colour) {
  if (fault_here("CreateSolidBrush", dc_handle::none)) return gdi_handle::none;
  return add_object({brush_object{brush_style::solid, colour, 0, {}}});
}

gdi_handle CreateHatchBrush(int hatch, COLORREF colour) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS ||
      fault_here("CreateHatchBrush", dc_handle::none)) {
    return gdi_handle::none;
  }
  return add_object({brush_object{brush_style::hatch, colour, hatch, {}}});
}

// Null `bits` makes `decode_dib` find the pixels behind the header and colour table. No length is
// passed on, so `packed` must hold the whole bitmap. The brush keeps the decoded tile, not the
// pointer.
gdi_handle CreateDIBPatternBrushPt(const void* packed, uint32_t usage) {
  if (fault_here("CreateDIBPatternBrushPt", dc_handle::none)) return gdi_handle::none;
  const auto* info = static_cast<const BITMAPINFO*>(packed);
  auto tile = decode_dib(info, nullptr, usage);
  if (!tile) return gdi_handle::none;
  return add_object({brush_object{brush_style::pattern, 0, 0, std::move(*tile)}});
}

}  // namespace gfx
