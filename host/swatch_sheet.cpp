/*
 * Draws the colours with the screen layer's own pens, brushes and fonts onto a bitmap in memory,
 * which is then written as a PNG. The drawing runs while a sheet_context has put the sheet's
 * context into the task's work space, and the former contexts are back before the sheet's is
 * deleted. From the top down come the element rows, the gradients and the checker strip, each
 * placed by the height of those above it.
 */
#include "host/swatch_sheet.h"

#include <string>
#include <utility>

#include "common/find_pws.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/font_names.h"
#include "screen/graphics/font_selection.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/graphics/screen_elements.h"

namespace host {
namespace {

constexpr int margin = 10, row_height = 20, swatch_width = 60, text_size = 14;
constexpr int gradient_width = 80, gradient_height = 40;
constexpr int checker_height = 24;
constexpr COLORREF checker_colour = 0x800000;  // DkBlue, as a COLORREF

// Draws into the sheet as the task's window context for as long as it lives.
class sheet_context {
 public:
  // Each exchange saves the old handle while the new one goes in, so the destructor can restore
  // all three however the block is left.
  sheet_context(PWS& pws, dc_handle dc)
      : pws_(pws),
        window_(std::exchange(pws.window_dc, dc)),
        draw_(std::exchange(pws.draw_dc, dc)),
        back_(std::exchange(pws.back_dc, dc_handle::none)) {
    screen::zap_current_pen();
  }
  ~sheet_context() {
    pws_.window_dc = window_;
    pws_.draw_dc = draw_;
    pws_.back_dc = back_;
    screen::zap_current_pen();
  }
  sheet_context(const sheet_context&) = delete;
  sheet_context& operator=(const sheet_context&) = delete;

 private:
  PWS& pws_;
  dc_handle window_, draw_, back_;
};

void fill(dc_handle dc, rectangle area, COLORREF colour) {
  // The brush lives for this one fill and is deleted here, so the caller owns nothing.
  const gdi_handle brush = gfx::CreateSolidBrush(colour);
  gfx::FillRect(dc, &area, brush);
  gfx::DeleteObject(brush);
}

void text(dc_handle dc, int x, int y, const std::string& line) {
  gfx::TextOutA(dc, x, y, line.c_str(), static_cast<int>(line.size()));
}

void draw_elements(dc_handle dc, uint8_t face) {
  for (int element = 1; element <= screen::element_count; ++element) {
    // Element 1 has its top at 10 and its swatch from 12 to 28, so swatch_y(1) = 20 falls inside;
    // element 2 fills 32 to 48 around 40. Changing the margin or row height means changing
    // swatch_y too.
    const int top = margin + (element - 1) * row_height;
    const COLORREF colour = screen::current_element_colour(element);
    screen::want_pen(0, 1);  // a black frame, so that a white swatch shows
    screen::want_brush(static_cast<int32_t>(colour));
    gfx::Rectangle(dc, margin, top + 2, margin + swatch_width, top + row_height - 2);
    screen::want_font(dc, 0, face, 0, text_size, 0);
    text(dc, 2 * margin + swatch_width, top + 2, std::string(screen::element_name(element)));
    // The name is looked up by the three colour bytes alone, without the top byte.
    text(dc, 2 * margin + swatch_width + 200, top + 2, screen::colour_name(colour & 0xFFFFFF));
  }
}

void draw_gradients(dc_handle dc, int top) {
  const auto& pairs = screen::gradient_vertices();
  for (size_t n = 0; n < pairs.size(); ++n) {
    // Gradients stand 90 pixels apart: at 10, 100, 190 and so on.
    const int left = margin + static_cast<int>(n) * (gradient_width + margin);
    const auto& [upper, lower] = pairs[n];
    const gfx::TRIVERTEX vertices[]{
        {left, top, upper[0], upper[1], upper[2], 0},
        {left + gradient_width, top + gradient_height, lower[0], lower[1], lower[2], 0}};
    // The mesh names the two vertices by index, upper left and lower right; the vertical mode
    // blends from the first colour at the top to the second at the bottom.
    const gfx::GRADIENT_RECT mesh{0, 1};
    gfx::GradientFill(dc, vertices, 2, &mesh, 1, gfx::GRADIENT_FILL_RECT_V);
  }
}

}  // namespace

std::string write_swatch_sheet(const std::string& path) {
  PWS* const pws = find_pws();
  if (!pws) return "the station has no work space";
  const gdi_handle bitmap =
      gfx::CreateCompatibleBitmap(dc_handle::none, swatch_sheet_width, swatch_sheet_height);
  const dc_handle dc = gfx::create_surface_dc(bitmap);
  if (dc == dc_handle::none) {
    gfx::DeleteObject(bitmap);
    return "no room for the sheet";
  }
  {
    const sheet_context context(*pws, dc);
    fill(dc, {0, 0, swatch_sheet_width, swatch_sheet_height}, 0xFFFFFF);
    gfx::SetBkMode(dc, gfx::TRANSPARENT);
    draw_elements(dc, screen::add_font("ARIAL"));
    const int below = margin + screen::element_count * row_height + margin;
    draw_gradients(dc, below);
    // The negated colour, -8388608 here, asks for the checker brush, where draw_elements passes
    // the plain colour for a solid one.
    screen::want_brush(-static_cast<int32_t>(checker_colour));
    gfx::PatBlt(dc, margin, below + gradient_height + margin, swatch_sheet_width - 2 * margin,
                checker_height, gfx::PATCOPY);
    // Stock objects replace the screen layer's brush, pen and font, so that none of those is still
    // selected when the context is deleted.
    gfx::SelectObject(dc, gfx::GetStockObject(gfx::WHITE_BRUSH));
    gfx::SelectObject(dc, gfx::GetStockObject(gfx::BLACK_PEN));
    gfx::SelectObject(dc, gfx::GetStockObject(gfx::SYSTEM_FONT));
  }
  gfx::DeleteDC(dc);
  // The bitmap is deleted whether or not the writing succeeded; the reason, if there is one, is
  // kept for the caller.
  const std::string failed = gfx::write_png(bitmap, path);
  gfx::DeleteObject(bitmap);
  return failed;
}

}  // namespace host
