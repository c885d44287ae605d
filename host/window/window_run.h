// A run of the program with a display: the calling thread (the process's main thread) becomes the
// display's UI thread, and the program's own run goes on a thread of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace window {

// Whether a display is there to show windows on (X11, or Wayland through XWayland).
bool display_present();

// Runs `program` with the windows shown, and answers its status: 0 when the user ended it
// (Ctrl+Q, or the last window closed). Without a display that SDL can open, `program` does not
// run: nothing, and `failure` says why.
std::optional<int> run_windowed(const std::function<int()>& program, std::string& failure);

}  // namespace window
