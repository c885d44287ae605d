/*
 * Handles the runtime's window commands in the calling thread, passes them to a display when there
 * is one, and logs calls for later collection. The work space, its buffer and the global block are
 * updated before the display is told. One mutex guards both logs and another both observers;
 * observers are copied out under theirs and called after it is released. Task windows and the
 * host's own windows draw their handles from one counter.
 */
#include "platform/host/host.h"

#include <mutex>
#include <unordered_map>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/host/window_buffer.h"
#include "platform/host/window_host.h"

namespace host {
namespace {

std::mutex log_mutex;
std::vector<logged_call> call_log;
std::vector<window_handle> closed_log;
reentrant_spin_lock task_lock;
// Raised before use, so the first handle is 1; atomic because tasks of several threads may make
// windows at once.
std::atomic<uint32_t> last_handle{0};
std::mutex observer_mutex;
screen_observer observer;
paint_observer paints;

// Gives a copy, so that an observer runs without the mutex held and may itself set a new observer.
screen_observer current_observer() {
  const std::scoped_lock guard(observer_mutex);
  return observer;
}

void log(const char* call, const PWS* pws, uint32_t value) {
  const std::scoped_lock guard(log_mutex);
  call_log.push_back({call, pws, value});
}

}  // namespace

std::mutex& window_title_mutex() {
  static std::mutex title;
  return title;
}

int host_send_command(window_handle, PWS* sender, uint32_t message, uint32_t code,
                      const void* argument) {
  if (message != WM_COMMAND || !sender) return 0;
  log("command", sender, code);
  window_host* const shown = current_window_host();
  switch (code) {
    case show_window: {
      // A repeated show keeps the handle it has and takes the branch below that sets the flag at
      // once.
      const bool made = sender->host_window == window_handle::none;
      if (made) sender->host_window = window_handle{++last_handle};
      open_window_buffer(*sender);
      // With a display, the window is ready once the display has made it.
      if (shown && made) {
        std::string title;
        {
          // The title is copied so that the display is called without the title lock held.
          const std::scoped_lock guard(window_title_mutex());
          title = gbl().window_title;
        }
        shown->window_made(*sender, sender->host_window, host_client_size(*sender), title);
      } else {
        set_flag(*sender, window_ready);
      }
      return 1;
    }
    case close_window: {
      // Kept in a local because the work space's handle is cleared before the display is told
      // which window closed.
      const window_handle window = sender->host_window;
      {
        const std::scoped_lock guard(log_mutex);
        closed_log.push_back(window);
      }
      close_window_buffer(*sender);
      forget_marks(*sender);
      sender->host_window = window_handle::none;
      if (shown && window != window_handle::none) shown->window_closed(window);
      return 1;
    }
    case activate_window:
      if (shown) shown->window_activated(sender->host_window);
      return 1;
    case show_cursor: {
      // The windows show the cursor asked for; the log keeps its handle.
      const cursor_handle cursor = cursor_of_argument(argument);
      gbl().shown_cursor = cursor;
      log("cursor", sender, static_cast<uint32_t>(cursor));
      if (shown) shown->cursor_shown(sender->host_window, static_cast<uint32_t>(cursor));
      return 1;
    }
    case force_display:
      mark_window(*sender, nullptr);
      present_window(*sender);
      return 1;
    default: return 0;
  }
}

int host_post_command(window_handle window, PWS* sender, uint32_t message, uint32_t code,
                      const void* argument) {
  // Handled in place like a send, so nothing is queued and the result is the command's own.
  return host_send_command(window, sender, message, code, argument);
}

void host_task_lock(int take) { take ? task_lock.lock() : task_lock.unlock(); }

void host_screen_starting(int worker_slot) {
  PWS* const pws = find_pws();
  log("screen_starting", pws, static_cast<uint32_t>(worker_slot));
  const screen_observer heard = current_observer();
  // The observer is tested too, because calling an empty std::function throws.
  if (pws && heard.starting) heard.starting(*pws, worker_slot);
}

void observe_screens(screen_observer given) {
  const std::scoped_lock guard(observer_mutex);
  observer = std::move(given);
}

void observe_full_paints(paint_observer given) {
  const std::scoped_lock guard(observer_mutex);
  paints = std::move(given);
}

void host_screen_painted(PWS* task) {
  paint_observer heard;
  {
    const std::scoped_lock guard(observer_mutex);
    heard = paints;
  }
  if (task && heard) heard(*task);
}

void make_host_windows(extent area) {
  // The three slots get rising handles in this order; only window 0 is given an area here.
  for (const size_t window : {size_t{0}, frame_window, size_t{8}}) {
    gbl().host_windows[window] = window_handle{++last_handle};
  }
  set_host_window_area(0,
                       {0, 0, static_cast<int32_t>(area.width), static_cast<int32_t>(area.height)});
}

void host_screen_ending() {
  PWS* pws = find_pws();
  log("screen_ending", pws, 0);
  const screen_observer heard = current_observer();
  if (pws && heard.ending) heard.ending(*pws);
  // Cleared only after the observer has returned.
  if (pws) clear_flag(*pws, host_ending_screen);
}

void host_renew_dc(PWS* pws) {
  log("renew_dc", pws, 0);
  if (pws) renew_window_dc(*pws);
}

void host_prepare_dc(dc_handle dc) { log("prepare_dc", nullptr, static_cast<uint32_t>(dc)); }

void host_release_pws(PWS* pws, int later) {
  log("release_pws", pws, later);
  if (!pws) return;
  // The display hears of the release before the task's buffer is closed and its marks are dropped.
  if (window_host* const shown = current_window_host()) shown->task_released(*pws);
  close_window_buffer(*pws);
  forget_marks(*pws);
}

void advance_stamp(int64_t seconds) { gbl().now_stamp += seconds; }

std::vector<logged_call> take_log() {
  const std::scoped_lock guard(log_mutex);
  // Taking and emptying under one lock means that a call logged meanwhile lands either in this
  // batch or in the next.
  return std::exchange(call_log, {});
}

std::vector<window_handle> take_closed_windows() {
  const std::scoped_lock guard(log_mutex);
  return std::exchange(closed_log, {});
}

}  // namespace host
