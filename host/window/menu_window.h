// The main menu in a window of its own: the entries of the company's menu one under the other,
// the chosen one highlighted; Up, Down and Enter, or a click, choose. The UI thread owns it and
// paints it into a buffer of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/display_types.h"

namespace window {

class menu_window {
 public:
  explicit menu_window(std::vector<std::string> entries);
  ~menu_window();
  menu_window(const menu_window&) = delete;
  menu_window& operator=(const menu_window&) = delete;

  gdi_handle bitmap() const { return bitmap_; }
  extent size() const { return size_; }
  int chosen() const { return chosen_; }  // the highlighted row, from 0

  // A key of the system (Up, Down, Home, End, Enter): the entry Enter takes, if any. The view is
  // painted again when the highlight moved.
  std::optional<std::string> key(uint16_t code);
  // A click at this position: the entry of the row, if any.
  std::optional<std::string> click(int32_t x, int32_t y);

  // The row at this height; nothing outside the rows.
  std::optional<int> row_at(int32_t y) const;

 private:
  void paint();
  void choose(int row);

  std::vector<std::string> entries_;  // empty ones are gaps: never chosen
  extent size_;
  int chosen_ = 0;
  gdi_handle bitmap_{};
  dc_handle dc_{};
};

}  // namespace window
