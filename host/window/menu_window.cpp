/*
 * Shows entries as rows of equal height, one of them highlighted, and turns keys and clicks into
 * the entry taken. Moves of the highlight go through choose, which paints again only on a change;
 * Enter and a click give the entry's text back. An empty entry takes up its row but is passed
 * over, and choose, Enter and click each check for it.
 */
#include "host/window/menu_window.h"

#include <algorithm>

#include "platform/gfx/gfx.h"
#include "platform/keyentry/key_codes.h"

namespace window {
namespace {

constexpr int32_t row_height = 22;
constexpr int32_t margin = 8;
constexpr int32_t menu_width = 360;
constexpr COLORREF background = 0xC0C0C0;  // the screens' light grey
constexpr COLORREF highlight = 0x800000;   // navy, under white text
constexpr COLORREF plain_text = 0x000000, highlight_text = 0xFFFFFF;

namespace key = keyentry::key_code;
constexpr uint16_t up = key::line_down + 1, down = key::line_down + 3, home = key::line_down + 7,
                   end = key::line_down + 8;

}  // namespace

// entries_ is declared before size_, so it is filled by the time the height is worked out from it.
// At least one row is counted, which gives a menu without entries 2 * 8 + 22 = 38 pixels instead
// of margins alone.
menu_window::menu_window(std::vector<std::string> entries)
    : entries_(std::move(entries)),
      size_{static_cast<uint32_t>(menu_width),
            static_cast<uint32_t>(2 * margin +
                                  row_height * std::max<int32_t>(1, static_cast<int32_t>(entries_.size())))} {
  bitmap_ = gfx::CreateCompatibleBitmap(dc_handle::none, static_cast<int32_t>(size_.width),
                                        static_cast<int32_t>(size_.height));
  dc_ = gfx::create_surface_dc(bitmap_);
  while (chosen_ < static_cast<int>(entries_.size()) && entries_[chosen_].empty()) ++chosen_;
  // When there are only gaps, the loop has left chosen_ at entries_.size(), a row that does not
  // exist: no bar is painted and Enter gives nothing.
  paint();
}

menu_window::~menu_window() {
  gfx::DeleteDC(dc_);
  gfx::DeleteObject(bitmap_);
}

void menu_window::paint() {
  if (dc_ == dc_handle::none) return;
  const rectangle whole{0, 0, static_cast<int32_t>(size_.width), static_cast<int32_t>(size_.height)};
  const gdi_handle plain = gfx::CreateSolidBrush(background);
  gfx::FillRect(dc_, &whole, plain);
  gfx::DeleteObject(plain);
  // Transparent, or each text would lay its own background over the bar.
  gfx::SetBkMode(dc_, gfx::TRANSPARENT);
  gfx::SelectObject(dc_, gfx::GetStockObject(gfx::SYSTEM_FONT));
  for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
    const int32_t top = margin + row * row_height;
    if (row == chosen_) {
      const rectangle bar{margin / 2, top, whole.right - margin / 2, top + row_height};
      const gdi_handle marked = gfx::CreateSolidBrush(highlight);
      gfx::FillRect(dc_, &bar, marked);
      gfx::DeleteObject(marked);
    }
    gfx::SetTextColor(dc_, row == chosen_ ? highlight_text : plain_text);
    const std::string& text = entries_[row];
    gfx::TextOutA(dc_, margin, top + 3, text.c_str(), static_cast<int>(text.size()));
  }
}

void menu_window::choose(int row) {
  if (row == chosen_ || row < 0 || row >= static_cast<int>(entries_.size()) ||
      entries_[row].empty()) {
    return;
  }
  chosen_ = row;
  paint();
}

std::optional<std::string> menu_window::key(uint16_t code) {
  const int last = static_cast<int>(entries_.size()) - 1;
  // Looks from the row after `from` for one that is not a gap, and gives the current row when it
  // meets none, which choose ignores. With "A", "", "B" and A chosen, Down lands on B. Home and
  // End start one row outside the list, so that the first and last rows are looked at too.
  const auto step = [&](int from, int by) {
    for (int row = from + by; row >= 0 && row <= last; row += by) {
      if (!entries_[row].empty()) return row;
    }
    return chosen_;
  };
  switch (code) {
    case up: choose(step(chosen_, -1)); return std::nullopt;
    case down: choose(step(chosen_, 1)); return std::nullopt;
    case home: choose(step(-1, 1)); return std::nullopt;
    case end: choose(step(last + 1, -1)); return std::nullopt;
    case key::enter:
      // The range check comes first, as chosen_ can be one past the last row.
      if (chosen_ <= last && !entries_[chosen_].empty()) return entries_[chosen_];
      return std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<int> menu_window::row_at(int32_t y) const {
  // Division rounds towards zero, so without this check y = 0 would give row 0. From the margin
  // on, 8 to 29 is row 0 and 30 starts row 1.
  if (y < margin) return std::nullopt;
  const int row = (y - margin) / row_height;
  if (row >= static_cast<int>(entries_.size())) return std::nullopt;
  return row;
}

std::optional<std::string> menu_window::click(int32_t, int32_t y) {
  const std::optional<int> row = row_at(y);
  if (!row || entries_[*row].empty()) return std::nullopt;
  choose(*row);
  return entries_[*row];
}

}  // namespace window
