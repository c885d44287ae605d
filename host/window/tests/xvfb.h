// An X server of the tests' own (Xvfb), and what they read of it with Xlib.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace window_tests {

// Starts Xvfb on a free display and points DISPLAY at it for as long as it lives. `reason` tells
// why it could not start; the tests skip then.
class xvfb {
 public:
  xvfb();
  ~xvfb();
  xvfb(const xvfb&) = delete;
  xvfb& operator=(const xvfb&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& reason() const { return reason_; }
  const std::string& name() const { return name_; }  // ":N"

 private:
  pid_t pid_ = 0;
  std::string name_, reason_, before_;
  bool had_display_ = false;
};

struct window_pixels {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top-down
};

// The window of this title on the display (the first found), as XGetImage reads it; nothing when
// there is none.
std::optional<window_pixels> read_window(const std::string& title);
// Whether a window of this title is mapped.
bool window_shown(const std::string& title);
// The titles of the windows on the display (for a failure's message).
std::vector<std::string> window_titles();
// Asks the window of this title to close, as a window manager's close button does.
bool close_window(const std::string& title);

// Runs xdotool with these arguments; its exit status.
int xdotool(const std::vector<std::string>& arguments);

}  // namespace window_tests
