// What the host does for the screen runtime. It runs headless, so every command is handled before
// the call returns and no wait for the host can hang.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/display_types.h"
#include "common/export.h"

struct PWS;

namespace host {

inline constexpr uint32_t WM_COMMAND = 273;

enum command : uint32_t {
  show_window = 200,   // gives the task a window and sets `window_ready`
  close_window = 202,  // clears the task's `host_window`
  activate_window = 206,
  show_cursor = 207,
  force_display = 212,
};

// The argument of `show_cursor`: the cursor handle carried in the pointer.
inline const void* cursor_argument(cursor_handle cursor) {
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(cursor));
}
inline cursor_handle cursor_of_argument(const void* argument) {
  return static_cast<cursor_handle>(reinterpret_cast<uintptr_t>(argument));
}

// `argument` is a work space, a cursor or 0, as the command has it. Both give 1 for a command that
// was handled.
OMBRIX_EXPORT int host_send_command(window_handle window, PWS* sender, uint32_t message,
                                    uint32_t code, const void* argument);
OMBRIX_EXPORT int host_post_command(window_handle window, PWS* sender, uint32_t message,
                                    uint32_t code, const void* argument);

// Taken around every use of `GBL` `window_title`: the tasks of several threads may make their
// windows at once.
OMBRIX_EXPORT std::mutex& window_title_mutex();

// Takes (1) or releases (0) the bracket around handing a screen to a worker.
OMBRIX_EXPORT void host_task_lock(int take);
OMBRIX_EXPORT void host_screen_ending();
// The pool's worker of this slot is about to run the calling task's screen.
OMBRIX_EXPORT void host_screen_starting(int worker_slot);

// What a run of the host hears of the screens of the pool, on each screen's own thread.
struct screen_observer {
  std::function<void(PWS& task, int worker_slot)> starting;
  std::function<void(PWS& task)> ending;
};
OMBRIX_EXPORT void observe_screens(screen_observer observer);

// A full paint of the task has ended. The program that wants pictures of the screens (its
// `--png-dir`) hears of it through `observe_full_paints`; headless and without one, nothing.
using paint_observer = std::function<void(PWS& task)>;
OMBRIX_EXPORT void observe_full_paints(paint_observer observer);
OMBRIX_EXPORT void host_screen_painted(PWS* task);

// Gives the host its windows 0 (the frame's client area of `area` at 0, 0), 1 (the frame, which
// takes the host commands) and 8 (where a screen goes before the menu thread runs).
OMBRIX_EXPORT void make_host_windows(extent area);
// Makes a new context on the buffer of the task's window and stores it in `draw_dc` (and in
// `window_dc` when painting went to the window).
OMBRIX_EXPORT void host_renew_dc(PWS* pws);
OMBRIX_EXPORT void host_prepare_dc(dc_handle dc);

// `pws` is about to be freed; `later` is 0 for the first one of a clean-up pass.
OMBRIX_EXPORT void host_release_pws(PWS* pws, int later);

// Raises `now_stamp`, in the host's unit (a hundredth of a second while the host program runs
// screens).
OMBRIX_EXPORT void advance_stamp(int64_t seconds);

struct logged_call {
  std::string call;  // "command", "cursor" (after command 207: the cursor's handle),
                     // "screen_ending", "renew_dc", "prepare_dc" or "release_pws"
  const PWS* pws;
  uint32_t value;  // the command's code, the device context, or `later`

  bool operator==(const logged_call&) const = default;
};

// The calls since the last time.
OMBRIX_EXPORT std::vector<logged_call> take_log();

// The `host_window` of each work space whose window was closed (command 202) since the last time.
OMBRIX_EXPORT std::vector<window_handle> take_closed_windows();

}  // namespace host
