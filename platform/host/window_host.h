// The interactive side of the host, which a program installs when a display is there. Without
// one the host stays headless: the commands only keep the window buffers, and nothing waits for a
// display. With one, the task windows are shown: the commands are handed to it on the task's own
// thread, and it does the rest on the thread that owns the display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/display_types.h"
#include "common/export.h"

struct PWS;

namespace error {
struct message;
}

namespace host {

class window_host {
 public:
  virtual ~window_host() = default;

  // Command 200: the task's buffer exists; the display shows the window of this size and title
  // and then sets the task's `window_ready`.
  virtual void window_made(PWS& task, window_handle window, extent size, std::string_view title) = 0;
  // Command 202: the buffer is gone already; the display drops the window.
  virtual void window_closed(window_handle window) = 0;
  virtual void window_activated(window_handle window) = 0;  // 206
  virtual void cursor_shown(window_handle window, uint32_t cursor) = 0;  // 207
  // These pixels of the window's buffer changed: show them. Never waits for the display.
  virtual void window_changed(window_handle window, const rectangle& area) = 0;
  // A message or question of `error` for the task on the calling thread, which waits for the
  // answer ("Y" or "N" for a question, the text of a text entry); nothing when the display cannot
  // ask, as after shut-down.
  virtual std::optional<std::string> ask(const error::message& message) = 0;
  // The task is about to be freed: nothing may reach it any more.
  virtual void task_released(const PWS& task) = 0;
  // The main menu runs on this thread with these entries (`menu::menu_entries`): the display
  // offers them, and the entry chosen runs on that thread.
  virtual void menu_started(uint32_t menu_thread, std::vector<std::string> entries) = 0;
};

// Installs the interactive host (null: headless again). The program keeps it alive while any task
// runs.
OMBRIX_EXPORT void set_window_host(window_host* shown);
OMBRIX_EXPORT window_host* current_window_host();

// The task painted into its window here (the whole window when `area` is null). Nothing happens
// without an interactive host.
OMBRIX_EXPORT void mark_window(const PWS& task, const rectangle* area);
// Hands what was marked since the last time to the interactive host, to be shown; the end of a
// paint pass, a keystroke's redraw, command 212 and the wait for input present.
OMBRIX_EXPORT void present_window(const PWS& task);

// The user gave the task's window a new client size. The task takes it on its own thread when it
// next waits for input (`take_resize`), and repaints itself for it as a script's `resize` does.
OMBRIX_EXPORT void request_resize(const PWS& task, extent size);
OMBRIX_EXPORT std::optional<extent> take_resize(const PWS& task);

// The host's own step: a closed window or a freed task has nothing left to show.
void forget_marks(const PWS& task);

// The cursor handles of command 207.
inline constexpr uint32_t arrow_cursor = 32512;
inline constexpr uint32_t ibeam_cursor = 32513;

}  // namespace host
