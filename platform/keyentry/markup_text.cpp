#include "platform/keyentry/markup_text.h"

#include <algorithm>
#include <string>

#include "platform/gfx/gfx.h"
#include "platform/keyentry/paint_text.h"
#include "screen/graphics/font_selection.h"

namespace keyentry {
namespace {

int32_t width_in(dc_handle dc, const std::string& text) {
  gfx::SIZE size{};
  gfx::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void fill(dc_handle dc, const rectangle& box, COLORREF colour) {
  const gdi_handle brush = gfx::CreateSolidBrush(colour);
  gfx::FillRect(dc, &box, brush);
  gfx::DeleteObject(brush);
}

}  // namespace

void draw_markup_text(dc_handle dc, const display_area& rect, std::string_view text,
                      COLORREF colour1, COLORREF colour2) {
  if (dc == dc_handle::none || rect.width == 0 || rect.height == 0) return;
  fill(dc, {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}, colour2);

  // The text is drawn whole, as the field engine draws it, the mark as its brace; the underline
  // runs below the link from where its text begins to where it ends.
  const size_t mark = text.find(hot_link_mark);
  std::string shown, before, link;
  if (mark == std::string_view::npos) {
    shown = text_without_markup(text);
  } else {
    const std::string_view rest = text.substr(mark + 1);
    before = text_without_markup(text.substr(0, mark)) + '{';
    link = text_without_markup(rest.substr(0, rest.find('}')));
    shown = before + text_without_markup(rest);
  }

  const uint16_t height =
      screen::want_font(dc, colour1, rect.font_index, rect.style_words[0], rect.font_size, 0);
  gfx::SetTextColor(dc, colour1);
  gfx::SetBkMode(dc, gfx::TRANSPARENT);
  const int32_t top = rect.y + std::max<int32_t>(0, (int32_t{rect.height} - height) / 2) +
                      static_cast<int16_t>(rect.offset_y);
  const int32_t x = rect.x + static_cast<int16_t>(rect.offset_x);
  if (!shown.empty()) gfx::TextOutA(dc, x, top, shown.c_str(), static_cast<int>(shown.size()));
  if (link.empty()) return;
  const int32_t from = x + width_in(dc, before), to = x + width_in(dc, before + link);
  const int32_t base = top + std::max<int32_t>(height, 1) - 1;
  fill(dc, {from, base, to, base + 1}, colour1);
}

}  // namespace keyentry
