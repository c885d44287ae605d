// X errors of the display's connection, which Xlib's default would end the program on.
#pragma once

namespace window {

// An X request about a window that is already gone (X errors come after the call that caused
// them) is noted on standard error instead of ending the program. Only for SDL's X11 driver.
void note_x_errors();

}  // namespace window
