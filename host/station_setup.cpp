/*
 * Tests the frame window and the default drawing context separately, so that either is made when
 * it alone is lacking.
 */
#include "host/station_setup.h"

#include "common/find_pws.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"

namespace host {

void set_up_station_windows() {
  GBL& global = gbl();
  if (global.host_windows[frame_window] == window_handle::none) {
    make_host_windows(global.design_size);
  }
  if (global.default_dc == dc_handle{}) global.default_dc = gfx::CreateCompatibleDC(dc_handle{});
}

}  // namespace host
