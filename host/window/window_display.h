// The interactive host: one SDL window for each task window, on the thread that made the display
// (the process's main thread). Screen workers never touch SDL: the host's commands reach this
// thread through a queue with a wake-up event, and what the tasks painted is copied out of their
// window buffers here, under the buffer's own lock.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "host/window/asked_window.h"
#include "host/window/menu_window.h"
#include "host/window/window_mouse.h"
#include "platform/host/window_host.h"

struct PWS;

namespace window {

// Why the display stopped.
enum class stop_reason { none, program_ended, user_quit };

class display : public host::window_host {
 public:
  // Opens SDL's video; `ready()` tells whether it could.
  display();
  ~display() override;
  display(const display&) = delete;
  display& operator=(const display&) = delete;

  bool ready() const { return ready_; }
  const std::string& failure() const { return failure_; }

  // The UI loop: handles SDL's events and the tasks' commands until `stop` is called or the user
  // quits (Ctrl+Q, or the last window closed), which sets `run_state` 3. Answers why it ended.
  stop_reason run();
  // From any thread: ends `run` (the program's run is over).
  void stop();

  // One round of the loop without waiting, for tests that drive the display themselves: the
  // queued commands, the events SDL has, the presentations.
  void pump();
  // Handles one event as the loop would (tests push synthetic ones through here).
  void handle(const SDL_Event& event);

  // The SDL window of a task window; null when there is none (yet).
  SDL_Window* sdl_window(window_handle window);
  // The task of an SDL window; null when there is none, or it was released.
  PWS* task_of(uint32_t sdl_window_id);
  // The presentations made so far (a count, for tests and the benchmark).
  uint64_t presents() const { return presents_; }

  // Copies the changed area of the window's buffer into its texture and shows it, on the UI
  // thread. Answers whether there was a window to show.
  bool present_now(window_handle window, const rectangle& area);

  // window_host, on the tasks' threads.
  void window_made(PWS& task, window_handle window, extent size, std::string_view title) override;
  void window_closed(window_handle window) override;
  void window_activated(window_handle window) override;
  void cursor_shown(window_handle window, uint32_t cursor) override;
  void window_changed(window_handle window, const rectangle& area) override;
  std::optional<std::string> ask(const error::message& message) override;
  void task_released(const PWS& task) override;
  void menu_started(uint32_t menu_thread, std::vector<std::string> entries) override;

  // The main menu's window; none until the menu runs.
  static constexpr window_handle menu_handle{0xFFFFFF00};
  // The windows that ask the user (text entries, message boxes), from this one down.
  static constexpr uint32_t first_asked_handle = 0xFFFFFEFF;
  static constexpr uint32_t asked_handles = 0x100;
  // The titles of their windows.
  static constexpr char entry_title[] = "OMBRIX", message_title[] = "OMBRIX message",
                        question_title[] = "OMBRIX question";
  // The entries chosen in the menu window so far (for tests).
  std::vector<std::string> chosen_entries();
  // The SDL window id of the text entry or box opened last, while it is open; 0 otherwise (UI
  // thread).
  uint32_t asked_window_id();
  // That window, while it is open; null otherwise (UI thread).
  const asked_window* newest_asked();

 private:
  struct shown_window {
    window_handle handle;
    PWS* task;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int32_t width = 0, height = 0;
    uint32_t cursor = host::arrow_cursor;
    gdi_handle own_bitmap{};  // the menu's buffer, which the display paints itself
    std::optional<rectangle> pending;  // changed, not yet shown
  };

  void post(std::function<void()> work);
  void wake();
  void run_posted();
  void present_pending();
  void make_window(PWS& task, window_handle handle, extent size, const std::string& title,
                   rectangle placed);
  void drop_window(window_handle handle);
  void apply_cursor(const shown_window& shown);
  void quit_by_user();
  bool texture_fits(shown_window& shown, int32_t width, int32_t height);
  // The task of an SDL window, alive, under `lock_`; null otherwise.
  PWS* live_task(uint32_t sdl_window_id);
  void to_task(uint32_t sdl_window_id, const std::function<void(PWS&)>& give);
  bool is_menu_window(uint32_t sdl_window_id);
  void show_menu(uint32_t menu_thread, std::vector<std::string> entries);
  // A window that shows a buffer the display paints itself (the menu, a text entry, a box),
  // registered as `handle`; null, with the reason on stderr, when SDL gives none.
  SDL_Window* open_own_window(window_handle handle, gdi_handle bitmap, extent size, int position,
                              uint32_t cursor, const char* what, const char* title);
  // A key or click in the menu window; true when the event was the menu's.
  bool menu_event(const SDL_Event& event);
  void run_entry(const std::string& entry);
  // A text entry, message or question of `error` for the asking task, in a window of its own. A
  // window that cannot be had leaves the message on standard error.
  using answer_promise = std::promise<std::optional<std::string>>;
  void open_asked(const error::message& message, std::shared_ptr<answer_promise> answered,
                  window_handle parent);
  // A key, text, click or close of an asked window; true when the event was one's.
  bool asked_event(const SDL_Event& event);
  void end_asked(window_handle handle, std::optional<std::string> answer);
  // The asked window of an SDL window; none when it is no asked window's.
  std::optional<window_handle> asked_of(uint32_t sdl_window_id);

  bool ready_ = false;
  std::string failure_;
  uint32_t wake_event_ = 0;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* ibeam_ = nullptr;
  mouse_feed mouse_;
  std::unique_ptr<menu_window> menu_;  // the UI thread's alone
  uint32_t menu_thread_ = 0;
  struct asked_entry {
    std::unique_ptr<asked_window> window;
    std::shared_ptr<answer_promise> answered;
  };
  std::map<window_handle, asked_entry> asked_;  // the UI thread's alone
  uint32_t asked_made_ = 0;
  window_handle newest_asked_{};

  // Guards what follows; never held while SDL waits.
  std::mutex lock_;
  std::deque<std::function<void()>> posted_;
  std::map<window_handle, shown_window> windows_;
  std::set<const PWS*> released_;
  std::vector<std::string> chosen_;
  bool woken_ = false;

  std::atomic<bool> stopping_{false};
  std::atomic<bool> user_quit_{false};
  std::atomic<uint64_t> presents_{0};
};

}  // namespace window
