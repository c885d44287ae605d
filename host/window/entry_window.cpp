/*
 * Lays the question's lines out over a text box, once, in the constructor, and paints them into a
 * canvas that the object owns. Typing and Backspace change the text and paint the whole view
 * again, since paint starts from the background each time. Only key ends the entry, as answered or
 * cancelled.
 */
#include "host/window/entry_window.h"

#include <algorithm>

#include "host/window/asked_painting.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/key_codes.h"

namespace window {
namespace {

using namespace asked;

constexpr int32_t box_height = 24;
constexpr int32_t box_inset = 4;    // of the text inside the box
constexpr int32_t least_width = 360;
constexpr int32_t most_width = 800;
constexpr int32_t caret_width = 2;
constexpr size_t longest_text = 255;  // a message's answer is one line of a record
constexpr char line_break = '\xFE';
constexpr char password_shown = '*';

}  // namespace

entry_window::entry_window(std::string_view question, bool secret)
    : lines_(asked::split_lines(question)), secret_(secret) {
  // The width of the longest line, measured in the font it is painted in.
  int32_t widest = least_width - 2 * margin;
  for (const std::string& line : lines_) widest = std::max(widest, asked::text_width(line));
  const int32_t width = std::min(most_width, widest + 2 * margin);
  // One line of question gives 10 + 18 + 10 + 24 + 10 = 72 pixels.
  const int32_t height =
      margin + static_cast<int32_t>(lines_.size()) * line_height + margin + box_height + margin;
  size_ = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  const asked::canvas made = asked::make_canvas(size_);
  bitmap_ = made.bitmap;
  dc_ = made.dc;
  paint();
}

entry_window::~entry_window() {
  gfx::DeleteDC(dc_);
  gfx::DeleteObject(bitmap_);
}

entry_window::outcome entry_window::type(std::string_view bytes) {
  for (const char byte : bytes) {
    // The limit counts bytes; what a run holds beyond it is dropped.
    if (text_.size() >= longest_text) break;
    // The cast keeps bytes from 0x80 up from arriving as negative numbers. 0xFE is kept out
    // because it would break the answer into lines.
    if (keyentry::is_typable(static_cast<unsigned char>(byte)) && byte != line_break) {
      text_ += byte;
    }
  }
  paint();
  return outcome::waiting;
}

entry_window::outcome entry_window::key(uint16_t code) {
  switch (code) {
    case keyentry::key_code::enter: return outcome::answered;
    case keyentry::key_code::esc: return outcome::cancelled;
    case keyentry::key_code::backspace:
      // pop_back on an empty string is undefined, so the check has to stay.
      if (!text_.empty()) {
        text_.pop_back();
        paint();
      }
      return outcome::waiting;
    default: return outcome::waiting;
  }
}

void entry_window::paint() {
  if (dc_ == dc_handle::none) return;
  const auto width = static_cast<int32_t>(size_.width);
  const auto height = static_cast<int32_t>(size_.height);
  fill(dc_, {0, 0, width, height}, background);
  int32_t top = margin;
  for (const std::string& line : lines_) {
    gfx::TextOutA(dc_, margin, top, line.c_str(), static_cast<int>(line.size()));
    top += line_height;
  }
  top += margin;
  const rectangle box{margin, top, width - margin, top + box_height};
  fill(dc_, box, edge_colour);
  fill(dc_, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, box_colour);
  // One star for each byte, so the caret still moves with the typing.
  const std::string shown = secret_ ? std::string(text_.size(), password_shown) : text_;
  const int32_t text_top = box.top + (box_height - line_height) / 2;
  gfx::TextOutA(dc_, box.left + box_inset, text_top, shown.c_str(), static_cast<int>(shown.size()));
  gfx::SIZE typed{};
  gfx::GetTextExtentPoint32A(dc_, shown.c_str(), static_cast<int>(shown.size()), &typed);
  // A long text holds the caret at the box's inner right edge: in a window 360 wide the text
  // starts at 14 and the caret goes no further than 346.
  const int32_t caret = std::min<int32_t>(box.left + box_inset + typed.cx, box.right - box_inset);
  fill(dc_, {caret, box.top + 3, caret + caret_width, box.bottom - 3}, ink);
}

}  // namespace window
