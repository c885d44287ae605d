/*
 * Lays the box out once, in the constructor: the text is split, freed of its mark-up and wrapped,
 * the size follows from the lines and buttons, and the canvas is made and painted. After that,
 * input either moves the focus, which paints everything again, or ends in press, which sets the
 * answer and reports it. Painting and clicks take their rectangles from button_area, so what is
 * drawn is what can be hit.
 */
#include "host/window/box_window.h"

#include <algorithm>

#include "host/window/asked_painting.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/paint_text.h"

namespace window {
namespace {

using namespace asked;

constexpr int32_t least_width = 300;
constexpr int32_t most_text_width = 640;  // wider lines are wrapped
constexpr int32_t button_width = 80, button_height = 26, button_gap = 12;
constexpr int32_t focus_inset = 3;  // the focus frame inside a button
constexpr size_t most_lines = 40;   // a longer text ends in a line of dots
constexpr char more_lines[] = "...";
constexpr char yes_answer[] = "Y", no_answer[] = "N";

namespace key = keyentry::key_code;
// Offsets from line_down, so they hold only while the key codes keep their order; the menu window
// reaches Up and Down the same way.
constexpr uint16_t up = key::line_down + 1, down = key::line_down + 3, left = key::line_down + 5,
                   right = key::line_down + 6, shift_tab = key::line_down + 9;

// A line as wide as it may be, else broken at its last blank that fits (or cut where none does).
void wrap_into(std::string_view line, std::vector<std::string>& lines) {
  while (asked::text_width(line) > most_text_width) {
    // Starting at 1 takes at least one character off in each round, so the loop ends however wide
    // a character is.
    size_t fits = 1;
    while (fits < line.size() && asked::text_width(line.substr(0, fits + 1)) <= most_text_width) {
      ++fits;
    }
    // One character past the fit is searched too, since a blank there need not be shown: where 5
    // characters fit, "hello world" gives "hello" and "world", the blank dropped, while "abcdefgh"
    // is cut into "abcde" and "fgh" with nothing lost.
    const size_t blank = line.substr(0, fits + 1).rfind(' ');
    const size_t cut = blank != line.npos && blank > 0 ? blank : fits;
    lines.emplace_back(line.substr(0, cut));
    line.remove_prefix(std::min(line.size(), cut + (blank == cut ? 1 : 0)));
  }
  lines.emplace_back(line);
}

// Right and bottom are exclusive, so the strips on those sides start one pixel short of them.
void frame(dc_handle dc, const rectangle& area, COLORREF colour) {
  fill(dc, {area.left, area.top, area.right, area.top + 1}, colour);
  fill(dc, {area.left, area.bottom - 1, area.right, area.bottom}, colour);
  fill(dc, {area.left, area.top, area.left + 1, area.bottom}, colour);
  fill(dc, {area.right - 1, area.top, area.right, area.bottom}, colour);
}

}  // namespace

box_window::box_window(std::string_view text, bool question)
    : captions_(question ? std::vector<std::string>{"Yes", "No"} : std::vector<std::string>{"OK"}) {
  for (const std::string& line : asked::split_lines(text)) {
    // Going one line past the limit is what tells a text that is too long from one of exactly 40
    // lines, which stays whole.
    if (lines_.size() > most_lines) break;
    wrap_into(keyentry::text_without_markup(line), lines_);
  }
  if (lines_.size() > most_lines) {
    // Leaves 39 lines of the text and the dots as the 40th.
    lines_.resize(most_lines);
    lines_.back() = more_lines;
  }
  int32_t widest = least_width - 2 * margin;
  for (const std::string& line : lines_) widest = std::max(widest, asked::text_width(line));
  const auto buttons = static_cast<int32_t>(captions_.size());
  widest = std::max(widest, buttons * button_width + (buttons - 1) * button_gap);
  // Two lines of text give 10 + 36 + 10 + 26 + 10 = 92 pixels; button_area counts back from this
  // height.
  const int32_t height =
      margin + static_cast<int32_t>(lines_.size()) * line_height + margin + button_height + margin;
  size_ = {static_cast<uint32_t>(widest + 2 * margin), static_cast<uint32_t>(height)};
  const asked::canvas made = asked::make_canvas(size_);
  canvas_bitmap_ = made.bitmap;
  dc_ = made.dc;
  paint();
}

box_window::~box_window() {
  asked::canvas made{canvas_bitmap_, dc_};
  asked::free_canvas(made);
}

rectangle box_window::button_area(size_t button) const {
  const auto buttons = static_cast<int32_t>(captions_.size());
  const int32_t row = buttons * button_width + (buttons - 1) * button_gap;
  // The row is centred: in a box 300 wide, Yes and No take 172, so Yes covers 64 to 144 and No 156
  // to 236.
  const int32_t left = (static_cast<int32_t>(size_.width) - row) / 2 +
                       static_cast<int32_t>(button) * (button_width + button_gap);
  const int32_t top = static_cast<int32_t>(size_.height) - margin - button_height;
  return {left, top, left + button_width, top + button_height};
}

box_window::outcome box_window::press(size_t button) {
  answer_ = captions_.size() == 2 && button == 1 ? no_answer : yes_answer;
  return outcome::answered;
}

box_window::outcome box_window::type(std::string_view bytes) {
  if (captions_.size() != 2) return outcome::waiting;
  // The first y or n decides, and the rest of the run is dropped.
  for (const char byte : bytes) {
    if (byte == 'y' || byte == 'Y') return press(0);
    if (byte == 'n' || byte == 'N') return press(1);
  }
  return outcome::waiting;
}

box_window::outcome box_window::key(uint16_t code) {
  const size_t buttons = captions_.size();
  switch (code) {
    case key::enter: return press(focused_);
    // The last button is No in a question and the only one, OK, in a message.
    case key::esc: return press(buttons - 1);
    case key::tab:
    case right:
    case down: focused_ = (focused_ + 1) % buttons; break;
    // Adding the count first keeps the unsigned sum from going below zero: from 0 of 2 it gives (0
    // + 2 - 1) % 2 = 1.
    case shift_tab:
    case left:
    case up: focused_ = (focused_ + buttons - 1) % buttons; break;
    default: return outcome::waiting;
  }
  paint();
  return outcome::waiting;
}

box_window::outcome box_window::click(int32_t x, int32_t y) {
  for (size_t button = 0; button < captions_.size(); ++button) {
    const rectangle area = button_area(button);
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) return press(button);
  }
  return outcome::waiting;
}

void box_window::paint() {
  if (dc_ == dc_handle::none) return;
  fill(dc_, {0, 0, static_cast<int32_t>(size_.width), static_cast<int32_t>(size_.height)},
       background);
  int32_t top = margin;
  for (const std::string& line : lines_) {
    gfx::TextOutA(dc_, margin, top, line.c_str(), static_cast<int>(line.size()));
    top += line_height;
  }
  for (size_t button = 0; button < captions_.size(); ++button) {
    const rectangle area = button_area(button);
    fill(dc_, area, edge_colour);
    // One pixel smaller on each side, which leaves the fill before it showing as the edge.
    fill(dc_, {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1}, box_colour);
    if (button == focused_) {
      frame(dc_,
            {area.left + focus_inset, area.top + focus_inset, area.right - focus_inset,
             area.bottom - focus_inset},
            ink);
    }
    const std::string& caption = captions_[button];
    const int32_t x = area.left + (button_width - asked::text_width(caption)) / 2;
    const int32_t y = area.top + (button_height - line_height) / 2;
    gfx::TextOutA(dc_, x, y, caption.c_str(), static_cast<int>(caption.size()));
  }
}

}  // namespace window
