// The text entry of a message in a window of its own: the question, line under line, over a box
// that shows what the user typed, with the caret at its end. Typing adds to the text, Backspace
// takes its last character back, Enter gives the text, Esc (or closing the window) gives nothing.
// A password shows as stars. The UI thread owns it and paints it into a buffer of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/display_types.h"
#include "host/window/asked_window.h"

namespace window {

class entry_window : public asked_window {
 public:
  // `question` in the system's characters (0xFE breaks a line).
  entry_window(std::string_view question, bool secret);
  ~entry_window() override;
  entry_window(const entry_window&) = delete;
  entry_window& operator=(const entry_window&) = delete;

  gdi_handle bitmap() const override { return bitmap_; }
  extent size() const override { return size_; }
  const std::string& text() const { return text_; }
  std::string answer() const override { return text_; }

  // Bytes of the station's character set typed at the end of the text.
  outcome type(std::string_view bytes) override;
  // A key of the system: Enter answers, Esc cancels, Backspace takes back; others do nothing.
  outcome key(uint16_t code) override;
  outcome click(int32_t, int32_t) override { return outcome::waiting; }

 private:
  void paint();

  std::vector<std::string> lines_;
  bool secret_;
  std::string text_;
  extent size_;
  gdi_handle bitmap_{};
  dc_handle dc_{};
};

}  // namespace window
