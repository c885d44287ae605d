/*
 * Runs a screen or a report for the task that `find_pws` gives, and does nothing when there is
 * none.
 */
#include "screen/task/launch.h"

#include <algorithm>

#include "common/find_pws.h"
#include "platform/host/host.h"
#include "platform/run/run.h"
#include "screen/task/screen_start.h"

namespace screen {

int launch(std::string_view name, int16_t kind, int16_t wait) {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  if (kind == 0) {
    screen(wait != 0 ? start_flag::by_name | start_flag::modal : start_flag::by_name, 1, 0, name);
    return 0;
  }
  // A longer name is cut so that the closing zero still fits in `entry_arg`.
  const size_t length = std::min(name.size(), sizeof pws->entry_arg - 1);
  std::copy_n(name.data(), length, pws->entry_arg);
  pws->entry_arg[length] = '\0';
  pws->report_running = wait != 0 ? 0 : 1;
  return run::run_report(pws->entry_arg);
}

int force_display(PWS* pws) {
  if (!pws) return 0;
  return host::host_post_command(pws->host_window, pws, host::WM_COMMAND, host::force_display, pws);
}

}  // namespace screen
