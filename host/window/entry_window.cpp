#include "host/window/entry_window.h"

#include <algorithm>

#include "platform/gfx/gfx.h"
#include "platform/keyentry/key_codes.h"

namespace window {
namespace {

constexpr int32_t margin = 10;
constexpr int32_t line_height = 18;
constexpr int32_t box_height = 24;
constexpr int32_t box_inset = 4;    // of the text inside the box
constexpr int32_t least_width = 360;
constexpr int32_t most_width = 800;
constexpr int32_t caret_width = 2;
constexpr size_t longest_text = 255;  // a message's answer is one line of a record
constexpr char line_break = '\xFE';
constexpr char password_shown = '*';
constexpr COLORREF background = 0xC0C0C0;  // the screens' light grey
constexpr COLORREF box_colour = 0xFFFFFF, edge_colour = 0x808080, ink = 0x000000;

std::vector<std::string> split_lines(std::string_view question) {
  std::vector<std::string> lines;
  for (;;) {
    const size_t end = question.find_first_of("\xFE\r\n");
    lines.emplace_back(question.substr(0, end));
    if (end == question.npos) break;
    // A CR LF pair is one break.
    const size_t next = question.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
    question.remove_prefix(next);
  }
  return lines;
}

void fill(dc_handle dc, const rectangle& area, COLORREF colour) {
  const gdi_handle brush = gfx::CreateSolidBrush(colour);
  gfx::FillRect(dc, &area, brush);
  gfx::DeleteObject(brush);
}

}  // namespace

entry_window::entry_window(std::string_view question, bool secret)
    : lines_(split_lines(question)), secret_(secret) {
  // The width of the longest line, measured in the font it is painted in.
  int32_t widest = least_width - 2 * margin;
  const dc_handle measure = gfx::CreateCompatibleDC(dc_handle::none);
  gfx::SelectObject(measure, gfx::GetStockObject(gfx::SYSTEM_FONT));
  for (const std::string& line : lines_) {
    gfx::SIZE extent_of{};
    if (gfx::GetTextExtentPoint32A(measure, line.c_str(), static_cast<int>(line.size()),
                                   &extent_of)) {
      widest = std::max<int32_t>(widest, extent_of.cx);
    }
  }
  gfx::DeleteDC(measure);
  const int32_t width = std::min(most_width, widest + 2 * margin);
  const int32_t height =
      margin + static_cast<int32_t>(lines_.size()) * line_height + margin + box_height + margin;
  size_ = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  bitmap_ = gfx::CreateCompatibleBitmap(dc_handle::none, width, height);
  dc_ = gfx::create_surface_dc(bitmap_);
  paint();
}

entry_window::~entry_window() {
  gfx::DeleteDC(dc_);
  gfx::DeleteObject(bitmap_);
}

void entry_window::type(std::string_view bytes) {
  for (const char byte : bytes) {
    if (text_.size() >= longest_text) break;
    if (keyentry::is_typable(static_cast<unsigned char>(byte)) && byte != line_break) {
      text_ += byte;
    }
  }
  paint();
}

entry_window::outcome entry_window::key(uint16_t code) {
  switch (code) {
    case keyentry::key_code::enter: return outcome::answered;
    case keyentry::key_code::esc: return outcome::cancelled;
    case keyentry::key_code::backspace:
      if (!text_.empty()) {
        text_.pop_back();
        paint();
      }
      return outcome::editing;
    default: return outcome::editing;
  }
}

void entry_window::paint() {
  if (dc_ == dc_handle::none) return;
  const auto width = static_cast<int32_t>(size_.width);
  const auto height = static_cast<int32_t>(size_.height);
  fill(dc_, {0, 0, width, height}, background);
  gfx::SetBkMode(dc_, gfx::TRANSPARENT);
  gfx::SelectObject(dc_, gfx::GetStockObject(gfx::SYSTEM_FONT));
  gfx::SetTextColor(dc_, ink);
  int32_t top = margin;
  for (const std::string& line : lines_) {
    gfx::TextOutA(dc_, margin, top, line.c_str(), static_cast<int>(line.size()));
    top += line_height;
  }
  top += margin;
  const rectangle box{margin, top, width - margin, top + box_height};
  fill(dc_, box, edge_colour);
  fill(dc_, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, box_colour);
  const std::string shown = secret_ ? std::string(text_.size(), password_shown) : text_;
  const int32_t text_top = box.top + (box_height - line_height) / 2;
  gfx::TextOutA(dc_, box.left + box_inset, text_top, shown.c_str(), static_cast<int>(shown.size()));
  gfx::SIZE typed{};
  gfx::GetTextExtentPoint32A(dc_, shown.c_str(), static_cast<int>(shown.size()), &typed);
  const int32_t caret = std::min<int32_t>(box.left + box_inset + typed.cx, box.right - box_inset);
  fill(dc_, {caret, box.top + 3, caret + caret_width, box.bottom - 3}, ink);
}

}  // namespace window
