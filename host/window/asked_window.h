// A window that asks the user something for a task that waits for the answer: a text entry or a
// message box. The UI thread owns it and paints it into a buffer of its own, which the display
// shows; the display hands it the user's keys, text and clicks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/display_types.h"

namespace window {

class asked_window {
 public:
  // Whether the user has answered (the task gets `answer`), has cancelled (the task gets what a
  // run without a user gets), or is still at it.
  enum class outcome { waiting, answered, cancelled };

  virtual ~asked_window() = default;

  virtual gdi_handle bitmap() const = 0;
  virtual extent size() const = 0;
  // Bytes of the station's character set, typed.
  virtual outcome type(std::string_view bytes) = 0;
  // A key of the system.
  virtual outcome key(uint16_t code) = 0;
  // A click of the left button at this point of the window.
  virtual outcome click(int32_t x, int32_t y) = 0;
  // What the task gets once the user has answered.
  virtual std::string answer() const = 0;
};

}  // namespace window
