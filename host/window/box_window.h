// A message or a question of the system in a window of its own, drawn with the screens' own
// fonts, so that no font of the desktop is needed: the text line under line, its mark-up taken
// out and long lines wrapped at blanks, and the buttons under it, OK for a message, Yes and No for
// a question, the first one focused. Enter presses the focused button, Tab, Shift+Tab and the
// arrows move the focus, Y and N answer a question, Esc gives No (or OK); a click on a button
// presses it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/display_types.h"
#include "host/window/asked_window.h"

namespace window {

class box_window : public asked_window {
 public:
  // `text` in the system's characters (0xFE breaks a line), with its mark-up.
  box_window(std::string_view text, bool question);
  ~box_window() override;
  box_window(const box_window&) = delete;
  box_window& operator=(const box_window&) = delete;

  gdi_handle bitmap() const override { return canvas_bitmap_; }
  extent size() const override { return size_; }
  // "Y" for Yes (and for a message's OK), "N" for No.
  std::string answer() const override { return answer_; }

  outcome type(std::string_view bytes) override;
  outcome key(uint16_t code) override;
  outcome click(int32_t x, int32_t y) override;

  // The lines shown, and the buttons' captions and areas, left to right.
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& captions() const { return captions_; }
  rectangle button_area(size_t button) const;
  size_t focused() const { return focused_; }

 private:
  outcome press(size_t button);
  void paint();

  std::vector<std::string> lines_;
  std::vector<std::string> captions_;
  size_t focused_ = 0;
  std::string answer_;
  extent size_;
  gdi_handle canvas_bitmap_{};
  dc_handle dc_{};
};

}  // namespace window
