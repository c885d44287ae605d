// What the host gives the screens before the first one runs: the windows and the drawing context
// that a screen on a worker of the pool waits for.
#pragma once

namespace host {

// The host's windows (the frame, and the window of a screen started before the menu thread) and
// the default drawing context. Both runs call it, so that a screen started from a running one, as
// a report screen printing from a handler, gets a worker that can take it up. Made once.
void set_up_station_windows();

}  // namespace host
