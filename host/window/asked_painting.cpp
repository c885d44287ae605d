/*
 * Splits a text at its breaks, measures and fills, and pairs a bitmap with a context set up to
 * draw the system face.
 */
#include "host/window/asked_painting.h"

#include "platform/gfx/gfx.h"

namespace window::asked {

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  // An empty text gives one empty line, and a break at the end adds an empty last one: "A\r\n"
  // gives "A" and "".
  for (;;) {
    const size_t end = text.find_first_of("\xFE\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == text.npos) break;
    // A CR LF pair is one break.
    const size_t next = text.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
  return lines;
}

void fill(dc_handle dc, const rectangle& area, COLORREF colour) {
  const gdi_handle brush = gfx::CreateSolidBrush(colour);
  gfx::FillRect(dc, &area, brush);
  gfx::DeleteObject(brush);
}

int32_t text_width(std::string_view text) {
  // Measures on a short-lived context with the stock face that make_canvas selects too, so that
  // the width holds for the painted line. A failed measurement counts as 0.
  const dc_handle measure = gfx::CreateCompatibleDC(dc_handle::none);
  gfx::SelectObject(measure, gfx::GetStockObject(gfx::SYSTEM_FONT));
  gfx::SIZE extent_of{};
  const bool measured =
      gfx::GetTextExtentPoint32A(measure, text.data(), static_cast<int>(text.size()), &extent_of);
  gfx::DeleteDC(measure);
  return measured ? extent_of.cx : 0;
}

canvas make_canvas(extent size) {
  canvas made;
  made.bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, static_cast<int32_t>(size.width),
                                            static_cast<int32_t>(size.height));
  made.dc = gfx::create_surface_dc(made.bitmap);
  // Without a context the settings are skipped; the canvas still carries its bitmap handle for
  // free_canvas.
  if (made.dc != dc_handle::none) {
    gfx::SetBkMode(made.dc, gfx::TRANSPARENT);
    gfx::SelectObject(made.dc, gfx::GetStockObject(gfx::SYSTEM_FONT));
    gfx::SetTextColor(made.dc, ink);
  }
  return made;
}

void free_canvas(canvas& made) {
  if (made.dc != dc_handle::none) gfx::DeleteDC(made.dc);
  if (made.bitmap != gdi_handle::none) gfx::DeleteObject(made.bitmap);
  made = {};
}

}  // namespace window::asked
