/*
 * Runs the printer-directory service on a detached thread and lets other tasks ask it for a new
 * list. Request and answer pass through flags in the global block: the requester stores its
 * parameters, clears the done flag, raises the request and signals, then waits for done.
 * `printer_open` uses this for the default printer and selects named printers directly.
 */
#include "platform/printout/directory.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "common/find_pws.h"
#include "platform/basecore/wait.h"
#include "platform/error/messages.h"
#include "platform/printout/printout.h"
#include "printers/printer_list.h"
#include "printers/select_lock.h"
#include "printers/selection.h"
#include "screen/task/work_space.h"

namespace printout {
namespace {

constexpr uint32_t poll_ms = 100;
constexpr const char* task_name = "directory";

std::atomic<int> requested_db{0};
std::atomic<bool> requester_holds_lock{false};

void serve() {
  PWS* pws = find_pws();
  if (!pws || !screen::use_pws(pws)) return;  // the task lives as long as the process
  std::strcpy(pws->screen_name, task_name);
  GBL& g = gbl();
  while (g.run_state != run_state_shutdown) {
    // The time limit lets the loop notice a shutdown that comes without a signal.
    g.printer_dir_event.wait(poll_ms);
    // Taking the flag in one step tells a request from a mere timeout and serves it once.
    if (g.printer_dir_request.exchange(0) == 0) continue;
    int32_t default_id = 0;
    if (buf_block* list = printers::build_printer_directory(requested_db, &default_id)) {
      printers::swap_printer_list(list, default_id, requester_holds_lock);
    }
    g.printer_dir_done = 1;
  }
}

void start_service() {
  static std::once_flag started;
  std::call_once(started, [] { std::thread(serve).detach(); });
}

}  // namespace

bool request_printer_directory(int db) {
  start_service();
  GBL& g = gbl();
  requested_db = db;
  // Asked here because it concerns the requester's thread; the service hands the answer to
  // `swap_printer_list`. It must be stored before the request flag is raised.
  requester_holds_lock = printers::selection_lock_held_here();
  g.printer_dir_done = 0;
  g.printer_dir_request = 1;
  g.printer_dir_event.signal();
  // Counts waits of 1 ms each, so the limit is about ten seconds.
  for (uint32_t waited = 0; g.printer_dir_done == 0; ++waited) {
    if (g.run_state != run_state_running) return false;
    if (waited >= directory_wait_ms) {
      error::msg_show(4, "The printer directory did not answer.");
      return false;
    }
    basecore::wait_ms(1);
  }
  return true;
}

int printer_open(std::string_view how) {
  PWS* pws = find_pws();
  if (!pws) return 0;
  char spec[printers::spec_capacity + 1] = {};
  if (how == "D") {
    request_printer_directory(pws->dataset);
    return printers::ptr_select(spec, printers::select_last_or_default, 0, 0);
  }
  if (how.starts_with("P;")) {
    // Cut to one less than `spec_capacity`; the zeroed buffer supplies the closing NUL.
    const std::string_view name = how.substr(2, printers::spec_capacity - 1);
    std::memcpy(spec, name.data(), name.size());
    return printers::ptr_select(spec, printers::select_by_name | printers::select_report_missing, 0,
                                0);
  }
  return 0;
}

}  // namespace printout
