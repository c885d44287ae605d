#include "screen/task/menu_thread.h"

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "platform/basecore/wait.h"
#include "platform/host/host.h"
#include "platform/host/thread_messages.h"
#include "platform/menu/menu.h"
#include "screen/prompt/function_lists.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint32_t pump_ms = 100;
constexpr uint16_t waiting_step = 0xFFFF;  // -1
// The host's windows that the menu thread closes when it ends, in this order.
constexpr size_t closed_at_end[] = {7, 6, 2, 3, 4, 5, 8};

}  // namespace

void run_menu_thread(PWS& pws, const std::function<void()>& release_start) {
  GBL& global = gbl();
  set_flag(pws, menu_loaded);
  loadscrfuncs(pws.screen_record);
  menu::menu_start();
  unlock_DC(&pws);
  release_start();
  // The thread keeps its priority: the workers wait on events, not on the processor.
  global.run_flags.set(menu_running);
  trace_cell& cell = basecore::own_trace_cell();
  while (!global.run_flags.has(run_end) && global.run_state != run_state_shutdown) {
    const uint16_t step = cell.step;
    cell.step = waiting_step;
    basecore::wait_input(pump_ms);
    cell.step = step;
    host::host_pump_messages();
  }
  for (const size_t window : closed_at_end) {
    pws.host_window = global.host_windows[window].load();
    host::host_send_command(global.host_windows[frame_window], &pws, host::WM_COMMAND,
                            host::close_window, &pws);
  }
  global.run_flags.clear(run_end);
}

}  // namespace screen
