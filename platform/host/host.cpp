#include "platform/host/host.h"

#include <mutex>
#include <unordered_map>

#include "common/find_pws.h"
#include "common/task_flags.h"

namespace host {
namespace {

std::mutex log_mutex;
std::vector<logged_call> call_log;
reentrant_spin_lock task_lock;
std::atomic<uint32_t> last_handle{0};

// The task of each window, and the size a script set. Both under `windows_mutex`.
std::mutex windows_mutex;
std::unordered_map<window_handle, PWS*> window_tasks;
extent resized{0, 0};

void forget_windows_of(const PWS* pws) {
  const std::scoped_lock guard(windows_mutex);
  std::erase_if(window_tasks, [&](const auto& entry) { return entry.second == pws; });
}

void log(const char* call, const PWS* pws, uint32_t value) {
  const std::scoped_lock guard(log_mutex);
  call_log.push_back({call, pws, value});
}

}  // namespace

int host_send_command(window_handle, PWS* sender, uint32_t message, uint32_t code, const void*) {
  if (message != WM_COMMAND || !sender) return 0;
  log("command", sender, code);
  switch (code) {
    case show_window:
      if (sender->host_window == window_handle::none) {
        const window_handle window{++last_handle};
        const std::scoped_lock guard(windows_mutex);
        window_tasks[window] = sender;
        sender->host_window = window;
      }
      set_flag(*sender, window_ready);
      return 1;
    case close_window:
      forget_windows_of(sender);
      sender->host_window = window_handle::none;
      return 1;
    case activate_window:
    case show_cursor:
    case force_display: return 1;
    default: return 0;
  }
}

int host_post_command(window_handle window, PWS* sender, uint32_t message, uint32_t code,
                      const void* argument) {
  return host_send_command(window, sender, message, code, argument);
}

void host_task_lock(int take) { take ? task_lock.lock() : task_lock.unlock(); }

void host_screen_ending() {
  PWS* pws = find_pws();
  log("screen_ending", pws, 0);
  if (pws) clear_flag(*pws, host_ending_screen);
}

void host_renew_dc(PWS* pws) {
  log("renew_dc", pws, 0);
  pws->draw_dc = dc_handle{++last_handle};
}

void host_prepare_dc(dc_handle dc) { log("prepare_dc", nullptr, static_cast<uint32_t>(dc)); }

void host_release_pws(PWS* pws, int later) {
  forget_windows_of(pws);
  log("release_pws", pws, later);
}

extent host_client_size(window_handle window) {
  const std::scoped_lock guard(windows_mutex);
  if (const auto found = window_tasks.find(window); found != window_tasks.end()) {
    const rectangle& placed = found->second->window_rect;
    if (placed.right > placed.left && placed.bottom > placed.top) {
      return {static_cast<uint32_t>(placed.right - placed.left),
              static_cast<uint32_t>(placed.bottom - placed.top)};
    }
  }
  if (resized.width != 0 && resized.height != 0) return resized;
  return gbl().design_size;
}

void set_client_size(extent size) {
  const std::scoped_lock guard(windows_mutex);
  resized = size;
}

void advance_stamp(int64_t seconds) { gbl().now_stamp += seconds; }

std::vector<logged_call> take_log() {
  const std::scoped_lock guard(log_mutex);
  return std::exchange(call_log, {});
}

}  // namespace host
