/*
 * Shows the tasks' screen buffers, the asked messages and the menu in SDL windows, and turns SDL
 * events into keys, text and mouse gestures for the tasks. One thread makes the windows and runs
 * the loop; other threads hand it work through `post` or merge changed areas into `pending`, then
 * wake it. Each round handles the events, and `pump` then runs the posted work and presents what
 * is pending. `lock_` guards the window map, the posted work and the released tasks; `asked_` and
 * `menu_` are used without it and so belong to the loop's thread.
 */
#include "host/window/window_display.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <future>
#include <vector>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "host/window/asked_painting.h"
#include "host/window/box_window.h"
#include "host/window/entry_window.h"
#include "host/window/window_keys.h"
#include "host/window/x11_errors.h"
#include "platform/error/messages.h"
#include "platform/error/transcript.h"
#include "platform/gfx/gfx.h"
#include "platform/host/thread_messages.h"
#include "platform/host/window_buffer.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/mouse_input.h"
#include "platform/keyentry/paint_text.h"
#include "platform/menu/menu.h"

namespace window {
namespace {

// Also the slowest pace of the mouse ticks and of the look for a stopped run, neither of which
// sends an event.
constexpr int loop_wait_ms = 20;            // the longest the loop sleeps without an event
constexpr uint32_t answer_poll_ms = 50;     // an asking task looks for shut-down this often
constexpr uint32_t pixel_format = SDL_PIXELFORMAT_RGB888;  // the buffers' 0x00RRGGBB
constexpr int bytes_per_pixel = 4;

// Right and bottom are exclusive, so equal edges already mean no area.
bool is_empty(const rectangle& r) { return r.right <= r.left || r.bottom <= r.top; }

// The smallest rectangle around both, which may cover more than the two: {0, 0, 10, 10} and {20,
// 20, 30, 30} give {0, 0, 30, 30}. An absent or empty `a` is left out, so that it does not stretch
// the result.
rectangle united(const std::optional<rectangle>& a, const rectangle& b) {
  if (!a || is_empty(*a)) return b;
  return {std::min(a->left, b.left), std::min(a->top, b.top), std::max(a->right, b.right),
          std::max(a->bottom, b.bottom)};
}

bool shutting_down() { return gbl().run_state == run_state_shutdown; }

// A run that its time-out stops: a task that waits for its user's answer waits no longer.
bool run_stopped() { return shutting_down() || gbl().stop_screens != 0; }

// What the copy out of a buffer needs: the texture and the area.
struct texture_copy {
  SDL_Texture* texture;
  SDL_Rect area;
  int32_t width, height;
  // Set by the copy: whether the bitmap still had the size that the texture was made for.
  bool fits;
};

// Called by `gfx::with_bitmap_pixels` with the bitmap's pixels. The size is compared again because
// `present_now` read it in an earlier call; after a change in between, the area could reach
// outside the new buffer.
void copy_into_texture(void* user, uint8_t* top, int32_t width, int32_t height, int32_t stride) {
  auto& copy = *static_cast<texture_copy*>(user);
  copy.fits = width == copy.width && height == copy.height;
  if (!copy.fits) return;
  // The first byte of the area: with a stride of 400, x 5 and y 2 it lies at 2 * 400 + 5 * 4 =
  // 820. The upload then steps by the buffer's stride, so it reads the area's part of each row.
  const uint8_t* const first = top + static_cast<ptrdiff_t>(copy.area.y) * stride +
                               static_cast<ptrdiff_t>(copy.area.x) * bytes_per_pixel;
  SDL_UpdateTexture(copy.texture, &copy.area, first, stride);
}

// A message that no window can show is told on standard error instead, never dropped: its text
// on one line, without mark-up.
void tell_on_stderr(const error::message& message) {
  std::string text;
  for (const std::string& line : asked::split_lines(message.text)) {
    if (!text.empty()) text += ' ';
    text += keyentry::text_without_markup(line);
  }
  std::fprintf(stderr, "ombrix: %s\n", text.c_str());
}

constexpr int video_tries = 20;         // a display that is still starting gets two seconds
constexpr uint32_t video_retry_ms = 100;

// Whether SDL drew nowhere: a driver without a screen that nobody asked for.
bool stands_in(const char* driver) {
  // A driver named by the user is taken as wanted, even one without a screen. An empty variable
  // counts as unset.
  const char* const asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

// Opens SDL's video on a real display. SDL falls back to a driver without a screen when the
// display does not answer at once; that is no window for a person, so it is tried again for a
// while and then refused.
bool open_video(std::string& failure) {
  // The return value alone tells the outcome: a failed try before the one that succeeds leaves its
  // text in `failure`.
  for (int attempt = 0; attempt < video_tries; ++attempt) {
    // No wait before the first try, so 20 tries make 19 waits, 1.9 seconds besides the time of the
    // tries.
    if (attempt > 0) SDL_Delay(video_retry_ms);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      failure = SDL_GetError();
      continue;
    }
    if (!stands_in(SDL_GetCurrentVideoDriver())) return true;
    failure = std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " driver started";
    // Closed again so that the next try chooses a driver anew; with the subsystem still open, SDL
    // would merely count one more user of it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return false;
}

}  // namespace

display::display() : mouse_(task_mouse_feed()) {
  // SDL reads these hints when it makes windows and renderers, so they are set before there are
  // any.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // The software renderer draws into the window's own surface, which no GPU renderer stands
  // behind: the window shows the buffer's pixels as they are.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // By default SDL asks the compositor to step aside for its windows; "0" withdraws that request.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SDL's X11 driver keeps the handler it finds and puts it back before it closes the display,
  // whose last errors (an event sent to a window that has just gone) then reach that handler:
  // it must be ours, not Xlib's, which ends the process.
  note_x_errors();
  if (!open_video(failure_)) return;
  // While the driver runs, its own handler stands in place of the one it found, so ours is set a
  // second time.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) note_x_errors();
  wake_event_ = SDL_RegisterEvents(1);
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  ibeam_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
  // Turns on the SDL_TEXTINPUT events from which typed characters are taken.
  SDL_StartTextInput();
  ready_ = wake_event_ != static_cast<uint32_t>(-1);
  if (!ready_) failure_ = "no SDL event is free for the wake-up";
}

display::~display() {
  // Without video the constructor gave up before it made anything.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  std::map<window_handle, shown_window> left;
  {
    const std::scoped_lock guard(lock_);
    // Emptied under the lock, so other threads find no window from here on, and destroyed outside
    // it.
    left.swap(windows_);
    posted_.clear();
  }
  for (auto& [handle, shown] : left) {
    // Texture, renderer, window: each depends on the next, and a renderer destroyed first would
    // take its textures with it.
    if (shown.texture) SDL_DestroyTexture(shown.texture);
    if (shown.renderer) SDL_DestroyRenderer(shown.renderer);
    if (shown.window) SDL_DestroyWindow(shown.window);
  }
  if (arrow_) SDL_FreeCursor(arrow_);
  if (ibeam_) SDL_FreeCursor(ibeam_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Queues work for the loop's thread; pieces run in the order they were posted. The lock is let go
// before `wake`, which takes it itself.
void display::post(std::function<void()> work) {
  {
    const std::scoped_lock guard(lock_);
    posted_.push_back(std::move(work));
  }
  wake();
}

// One event is enough for a round: `woken_` stays set until `pump` clears it, so a hundred changes
// in between push a single event instead of filling SDL's queue.
void display::wake() {
  {
    const std::scoped_lock guard(lock_);
    if (woken_) return;
    woken_ = true;
  }
  SDL_Event event{};
  event.type = wake_event_;
  SDL_PushEvent(&event);
}

// Sets the flag before it pushes the event, so that the loop finds it when it wakes. It does not
// ask `woken_` and takes no lock. A display that is not ready has no event number to push.
void display::stop() {
  stopping_ = true;
  if (ready_) {
    SDL_Event event{};
    event.type = wake_event_;
    SDL_PushEvent(&event);
  }
}

stop_reason display::run() {
  // All events that are waiting are handled before one `pump`, so a burst of them leads to one
  // round of presenting. A stop during the round still gets its `pump`, which ends the asked
  // windows.
  while (!stopping_) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, loop_wait_ms)) {
      handle(event);
      while (!stopping_ && SDL_PollEvent(&event)) handle(event);
    }
    pump();
  }
  return user_quit_ ? stop_reason::user_quit : stop_reason::program_ended;
}

void display::pump() {
  {
    const std::scoped_lock guard(lock_);
    // Cleared before the work is taken and not after: work posted from here on pushes a new event,
    // while a later clearing would leave work that came in between waiting for the loop's
    // time-out.
    woken_ = false;
  }
  // Runs before the presenting, so that a window made in this round is also painted in it.
  run_posted();
  // Asked windows still open at shut-down, or when the run stops, answer nothing; their tasks
  // have stopped waiting.
  if ((stopping_ || run_stopped()) && !asked_.empty()) {
    while (!asked_.empty()) end_asked(asked_.begin()->first, std::nullopt);
  }
  present_pending();
  if (mouse_.tick) {
    const uint32_t now = SDL_GetTicks();
    // The ids are gathered first, and `to_task` then locks and looks up anew for each: a window
    // whose task has been released is passed over. So are the menu and the asked windows, which
    // have no task.
    std::vector<uint32_t> ids;
    {
      const std::scoped_lock guard(lock_);
      for (const auto& [handle, shown] : windows_)
        if (shown.window) ids.push_back(SDL_GetWindowID(shown.window));
    }
    for (const uint32_t id : ids) to_task(id, [&](PWS& task) { mouse_.tick(task, now); });
  }
}

void display::run_posted() {
  // Takes one piece at a time and runs it without the lock, because the work takes `lock_` itself.
  // What a piece posts is run in this same call.
  for (;;) {
    std::function<void()> work;
    {
      const std::scoped_lock guard(lock_);
      if (posted_.empty()) return;
      work = std::move(posted_.front());
      posted_.pop_front();
    }
    work();
  }
}

void display::present_pending() {
  // The areas are moved out under the lock and presented without it, as `present_now` locks for
  // itself. An area reported meanwhile starts a new `pending` and is shown in the next round.
  std::vector<std::pair<window_handle, rectangle>> due;
  {
    const std::scoped_lock guard(lock_);
    for (auto& [handle, shown] : windows_) {
      if (shown.pending && shown.window) due.emplace_back(handle, *shown.pending);
      shown.pending.reset();
    }
  }
  for (const auto& [handle, area] : due) present_now(handle, area);
}

// Keeps a texture of the right size and replaces any other; false when none could be made. The
// caller holds `lock_`, and it must be the loop's thread, as this calls SDL.
bool display::texture_fits(shown_window& shown, int32_t width, int32_t height) {
  if (shown.texture && shown.width == width && shown.height == height) return true;
  if (shown.texture) SDL_DestroyTexture(shown.texture);
  shown.texture =
      SDL_CreateTexture(shown.renderer, pixel_format, SDL_TEXTUREACCESS_STREAMING, width, height);
  // Noted even when no texture was made; the null texture makes the next call try again.
  shown.width = width;
  shown.height = height;
  // The window is the size of its buffer, so that it shows the buffer's pixels exactly.
  int now_width = 0, now_height = 0;
  SDL_GetWindowSize(shown.window, &now_width, &now_height);
  if (now_width != width || now_height != height) SDL_SetWindowSize(shown.window, width, height);
  return shown.texture != nullptr;
}

// Uploads one area of the window's bitmap and draws it. False means that nothing was shown; an
// area that lies wholly outside the bitmap counts as done. The lock is held for the look-ups and
// the texture, and not during the calls into gfx.
bool display::present_now(window_handle window, const rectangle& area) {
  // A task's window shows the bitmap the host keeps for it; the menu and the asked windows bring
  // their own, which takes precedence.
  gdi_handle bitmap = host::window_bitmap(window);
  {
    const std::scoped_lock guard(lock_);
    const auto found = windows_.find(window);
    if (found != windows_.end() && found->second.own_bitmap != gdi_handle::none) {
      bitmap = found->second.own_bitmap;
    }
  }
  gfx::BITMAP shape{};
  if (bitmap == gdi_handle::none || !gfx::GetObjectA(bitmap, sizeof shape, &shape)) return false;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  {
    const std::scoped_lock guard(lock_);
    const auto found = windows_.find(window);
    if (found == windows_.end() || !found->second.window) return false;
    shown_window& shown = found->second;
    if (!texture_fits(shown, shape.bmWidth, shape.bmHeight)) return false;
    // Both are used after the lock is gone. That holds because `drop_window`, which destroys them,
    // runs on this same thread.
    renderer = shown.renderer;
    texture = shown.texture;
  }
  // A buffer that changed size since is shown whole.
  const bool whole = area.left <= 0 && area.top <= 0 && area.right >= shape.bmWidth &&
                     area.bottom >= shape.bmHeight;
  // Clipped to the bitmap, since an exposed window may ask up to INT32_MAX and a buffer may have
  // shrunk after the change was reported. In 640 by 480 pixels, {-5, 10, 700, 50} becomes {0, 10,
  // 640, 50}.
  rectangle inside{std::max(area.left, 0), std::max(area.top, 0),
                   std::min(area.right, shape.bmWidth), std::min(area.bottom, shape.bmHeight)};
  if (is_empty(inside)) return true;
  texture_copy copy{texture,
                    {inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top},
                    shape.bmWidth,
                    shape.bmHeight,
                    false};
  if (!gfx::with_bitmap_pixels(bitmap, copy_into_texture, &copy)) return false;
  // The bitmap changed size between GetObjectA and the copy, so nothing was uploaded. The call
  // starts over and reads the new size; when the area was whole already, it gives up instead.
  if (!copy.fits) {
    const rectangle all{0, 0, shape.bmWidth, shape.bmHeight};
    return !whole && present_now(window, all);
  }
  // Source and target are the same rectangle, so nothing is scaled. The rest of the window keeps
  // what earlier calls drew, which rests on the software renderer drawing into the window's own
  // surface.
  SDL_RenderCopy(renderer, texture, &copy.area, &copy.area);
  SDL_RenderPresent(renderer);
  ++presents_;
  return true;
}

void display::make_window(PWS& task, window_handle handle, extent size, const std::string& title,
                          rectangle placed) {
  // An empty side of `placed` means that no place is asked for, and the window manager chooses.
  // Only its corner is used; the size comes from `size`.
  const int x = placed.right > placed.left ? placed.left : SDL_WINDOWPOS_UNDEFINED;
  const int y = placed.bottom > placed.top ? placed.top : SDL_WINDOWPOS_UNDEFINED;
  const std::string shown_title = to_utf8(title);
  SDL_Window* const made =
      SDL_CreateWindow(shown_title.c_str(), x, y, static_cast<int>(size.width),
                       static_cast<int>(size.height), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* const renderer =
      made ? SDL_CreateRenderer(made, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  bool live = false;
  {
    const std::scoped_lock guard(lock_);
    // The task may have been released after `window_made` posted this. Its address must then be
    // neither stored nor used, and the new window is destroyed below.
    live = !released_.contains(&task);
    if (live && made && renderer) {
      shown_window& shown = windows_[handle];
      shown.handle = handle;
      shown.task = &task;
      shown.window = made;
      shown.renderer = renderer;
      // The whole buffer is due at once, as changes reported before the window was in the map were
      // not kept.
      shown.pending = rectangle{0, 0, static_cast<int32_t>(size.width),
                                static_cast<int32_t>(size.height)};
      // A failure may be ignored here, because `present_now` asks again.
      texture_fits(shown, static_cast<int32_t>(size.width), static_cast<int32_t>(size.height));
      // The task waits for this before it paints.
      set_flag(task, window_ready);
      return;
    }
  }
  if (!made || !renderer) {
    std::fprintf(stderr, "ombrix: no window for %s: %s\n", shown_title.c_str(), SDL_GetError());
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (made) SDL_DestroyWindow(made);
  // A task that cannot have its window goes on without one rather than wait.
  if (live) set_flag(task, window_ready);
}

// Takes the entry out under the lock and destroys the SDL objects from a copy after it. A handle
// without an entry, as when its window could not be made, is ignored.
void display::drop_window(window_handle handle) {
  shown_window gone;
  {
    const std::scoped_lock guard(lock_);
    const auto found = windows_.find(handle);
    if (found == windows_.end()) return;
    gone = found->second;
    windows_.erase(found);
  }
  if (gone.texture) SDL_DestroyTexture(gone.texture);
  if (gone.renderer) SDL_DestroyRenderer(gone.renderer);
  if (gone.window) SDL_DestroyWindow(gone.window);
}

// SDL has one cursor for all windows, so it is changed only while the pointer is in this one.
// Otherwise the window's next enter event sets it.
void display::apply_cursor(const shown_window& shown) {
  if (SDL_GetMouseFocus() != shown.window) return;
  SDL_SetCursor(shown.cursor == host::ibeam_cursor ? ibeam_ : arrow_);
}

void display::window_made(PWS& task, window_handle window, extent size, std::string_view title) {
  {
    const std::scoped_lock guard(lock_);
    // The set holds addresses, and a new task may lie where a released one was. The address must
    // leave the set before the work is posted, or `make_window` would take the new task for the
    // old one.
    released_.erase(&task);
  }
  // What the UI thread needs of the task is taken here, on the task's own thread.
  std::string shown_title(title.empty() ? std::string_view(task.screen_name) : title);
  post([this, &task, window, size, shown_title = std::move(shown_title),
        placed = task.window_rect] { make_window(task, window, size, shown_title, placed); });
}

void display::window_closed(window_handle window) {
  // Posted work keeps its order, so a close that follows directly on `window_made` still finds the
  // window made.
  post([this, window] { drop_window(window); });
}

void display::window_activated(window_handle window) {
  post([this, window] {
    // Looked up when the work runs and not when it is posted, so a window closed meanwhile is
    // passed over.
    if (SDL_Window* const shown = sdl_window(window)) SDL_RaiseWindow(shown);
  });
}

void display::cursor_shown(window_handle window, uint32_t cursor) {
  post([this, window, cursor] {
    shown_window copy;
    {
      const std::scoped_lock guard(lock_);
      const auto found = windows_.find(window);
      if (found == windows_.end()) return;
      // Kept in the entry for the times the pointer enters the window later; the copy lets
      // `apply_cursor` run without the lock.
      found->second.cursor = cursor;
      copy = found->second;
    }
    apply_cursor(copy);
  });
}

void display::window_changed(window_handle window, const rectangle& area) {
  {
    const std::scoped_lock guard(lock_);
    const auto found = windows_.find(window);
    // A window not made yet is shown whole when it is.
    if (found == windows_.end()) return;
    // Only merged here, as drawing belongs to the loop's thread. Several changes between two
    // rounds become one area and one present.
    found->second.pending = united(found->second.pending, area);
  }
  wake();
}

// Waits for `lock_`, which `to_task` holds while it uses a task, so once this returns no event or
// tick reaches the task any more. The window stays open until `window_closed`.
void display::task_released(const PWS& task) {
  const std::scoped_lock guard(lock_);
  // Covers a window that is posted but not made yet and so has no entry to clear.
  released_.insert(&task);
  for (auto& [handle, shown] : windows_)
    if (shown.task == &task) shown.task = nullptr;
}

// Runs on the asking task's thread and blocks it until the loop's thread has an answer. Nothing
// comes back for a note, a cancelled window, a message that could not be shown, and a run that
// stops.
std::optional<std::string> display::ask(const error::message& message) {
  if (message.kind == error::message_kind::note) return std::nullopt;
  if (stopping_ || shutting_down()) {
    tell_on_stderr(message);
    return std::nullopt;
  }
  // Shared, because this call may give up and return while the window is still open: the promise
  // must live until `end_asked` sets it.
  auto answered = std::make_shared<answer_promise>();
  std::future<std::optional<std::string>> answer = answered->get_future();
  PWS* const task = find_pws();
  // The work takes the window's handle and not the task, so a task that ends before the work runs
  // leaves no pointer behind; its handle is simply not found.
  const window_handle parent = task ? task->host_window.load() : window_handle::none;
  post([this, message, answered, parent] {
    // Asked again, since the shut-down may have begun after the check in the calling thread.
    if (shutting_down()) {
      tell_on_stderr(message);
      answered->set_value(std::nullopt);
      return;
    }
    open_asked(message, answered, parent);
  });
  // The task waits for the answer, but never past shut-down or the run's time-out.
  while (answer.wait_for(std::chrono::milliseconds(answer_poll_ms)) != std::future_status::ready) {
    if (stopping_ || run_stopped()) return std::nullopt;
  }
  return answer.get();
}

void display::open_asked(const error::message& message, std::shared_ptr<answer_promise> answered,
                         window_handle parent) {
  std::unique_ptr<asked_window> asked;
  const char* title = entry_title;
  if (message.kind == error::message_kind::input) {
    asked = std::make_unique<entry_window>(message.text,
                                           (message.flags & msg_flags::password_entry) != 0);
  } else {
    const bool question = message.kind == error::message_kind::question;
    asked = std::make_unique<box_window>(message.text, question);
    title = question ? question_title : message_title;
  }
  // Handles count down from `first_asked_handle` and start over after `asked_handles` of them: the
  // first window gets that handle itself, the second the one below it.
  const window_handle handle{first_asked_handle - asked_made_++ % asked_handles};
  // A message without a bitmap takes the same way out as a window that SDL cannot make.
  SDL_Window* const made =
      asked->bitmap() == gdi_handle::none
          ? nullptr
          : open_own_window(handle, asked->bitmap(), asked->size(), SDL_WINDOWPOS_CENTERED,
                            message.kind == error::message_kind::input ? host::ibeam_cursor
                                                                       : host::arrow_cursor,
                            "a message", title);
  if (!made) {
    // No window to show it in: the message goes to standard error, and the task gets what it
    // gets without a user.
    tell_on_stderr(message);
    answered->set_value(std::nullopt);
    return;
  }
  // Over the asking task's window, where the window manager allows it.
  if (SDL_Window* const over = sdl_window(parent)) SDL_SetWindowModalFor(made, over);
  SDL_RaiseWindow(made);
  // From here on `end_asked` alone settles the promise.
  asked_[handle] = {std::move(asked), std::move(answered)};
  newest_asked_ = handle;
}

// A promise can be set only once, so the entry leaves `asked_` here and a second call for the
// handle does nothing. The window is dropped before the entry is erased, so that no `own_bitmap`
// in the map outlasts the `asked_window` it came from.
void display::end_asked(window_handle handle, std::optional<std::string> answer) {
  const auto found = asked_.find(handle);
  if (found == asked_.end()) return;
  found->second.answered->set_value(std::move(answer));
  drop_window(handle);
  asked_.erase(found);
}

std::optional<window_handle> display::asked_of(uint32_t sdl_window_id) {
  if (asked_.empty()) return std::nullopt;
  SDL_Window* const window = SDL_GetWindowFromID(sdl_window_id);
  // An id whose window has gone gives null. Without this test it would match an asked handle that
  // is missing from the map, for which `sdl_window` gives null too.
  if (!window) return std::nullopt;
  for (const auto& [handle, asked] : asked_)
    if (sdl_window(handle) == window) return handle;
  return std::nullopt;
}

// Looks at the window opened last and no other: once that one has ended this gives 0, which is no
// SDL window's id, even while older ones are open.
uint32_t display::asked_window_id() {
  if (!asked_.contains(newest_asked_)) return 0;
  SDL_Window* const window = sdl_window(newest_asked_);
  return window ? SDL_GetWindowID(window) : 0;
}

// The pointer is good until `end_asked` erases the window.
const asked_window* display::newest_asked() {
  const auto found = asked_.find(newest_asked_);
  return found == asked_.end() ? nullptr : found->second.window.get();
}

// True means that the event is used up and reaches neither the menu nor a task. Quit keys, and
// window events other than a close, are left to the rest of `handle` even when they belong to an
// asked window.
bool display::asked_event(const SDL_Event& event) {
  std::optional<window_handle> handle;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (is_quit_key(event.key)) return false;
      handle = asked_of(event.key.windowID);
      break;
    case SDL_TEXTINPUT: handle = asked_of(event.text.windowID); break;
    case SDL_MOUSEBUTTONDOWN:
      handle = asked_of(event.button.windowID);
      // Another button is used up without effect over an asked window, and passed on elsewhere.
      if (!handle || event.button.button != SDL_BUTTON_LEFT) return handle.has_value();
      break;
    case SDL_MOUSEBUTTONUP: return asked_of(event.button.windowID).has_value();
    case SDL_MOUSEMOTION: return asked_of(event.motion.windowID).has_value();
    case SDL_MOUSEWHEEL: return asked_of(event.wheel.windowID).has_value();
    case SDL_WINDOWEVENT:
      // Closing the window is Esc; the rest (exposure, focus) is any window's.
      if (event.window.event != SDL_WINDOWEVENT_CLOSE) return false;
      handle = asked_of(event.window.windowID);
      break;
    default: return false;
  }
  if (!handle) return false;
  asked_window& asked = *asked_.at(*handle).window;
  using outcome = asked_window::outcome;
  outcome result = outcome::waiting;
  if (event.type == SDL_TEXTINPUT) {
    // Entries that stand for keys and not for characters are left out, save the star.
    std::string typed;
    // The look-up key's star is a plain character here.
    for (const key_entry& each : text_entries(event.text.text))
      if (each.typed || each.code == keyentry::key_code::star) typed += static_cast<char>(each.code);
    result = asked.type(typed);
  } else if (event.type == SDL_MOUSEBUTTONDOWN) {
    result = asked.click(event.button.x, event.button.y);
  } else if (event.type == SDL_WINDOWEVENT) {
    result = asked.key(keyentry::key_code::esc);
  } else {
    // One key event may give several entries. The first that answers or cancels ends the loop, so
    // the rest do not reach a window that is already done.
    for (const key_entry& each : key_entries(event.key)) {
      result = asked.key(each.code);
      if (result != outcome::waiting) break;
    }
  }
  switch (result) {
    // `end_asked` destroys what `asked` refers to, so nothing may follow it but the return.
    case outcome::answered: end_asked(*handle, asked.answer()); return true;
    case outcome::cancelled: end_asked(*handle, std::nullopt); return true;
    case outcome::waiting: break;
  }
  {
    const std::scoped_lock guard(lock_);
    const extent size = asked.size();
    // Still waiting: the window is shown whole again, since nothing reports which part the input
    // changed. The `pump` of this round presents it.
    windows_[*handle].pending =
        rectangle{0, 0, static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)};
  }
  return true;
}

SDL_Window* display::sdl_window(window_handle window) {
  const std::scoped_lock guard(lock_);
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.window;
}

// The caller holds `lock_`: it protects the walk through the map and keeps `task_released` waiting
// while the pointer is in use. Null for the menu, for asked windows and for a window whose task
// has been released.
PWS* display::live_task(uint32_t sdl_window_id) {
  SDL_Window* const window = SDL_GetWindowFromID(sdl_window_id);
  if (!window) return nullptr;
  for (const auto& [handle, shown] : windows_)
    if (shown.window == window) return shown.task;
  return nullptr;
}

// The lock ends with this call; `to_task` is the way to use a task while it must not be released.
PWS* display::task_of(uint32_t sdl_window_id) {
  const std::scoped_lock guard(lock_);
  return live_task(sdl_window_id);
}

// Gives the task of the window something, while it cannot be released.
void display::to_task(uint32_t sdl_window_id, const std::function<void(PWS&)>& give) {
  // `give` runs with the lock held, so it must be short and must not wait for another thread that
  // needs the lock, as one in `window_changed` does.
  const std::scoped_lock guard(lock_);
  if (PWS* const task = live_task(sdl_window_id)) give(*task);
}

// Only marks the run as shutting down. The loop goes on until `stop` is called, and `run` then
// returns `user_quit` because of the flag.
void display::quit_by_user() {
  user_quit_ = true;
  gbl().run_state = run_state_shutdown;
}

void display::menu_started(uint32_t menu_thread, std::vector<std::string> entries) {
  post([this, menu_thread, entries = std::move(entries)]() mutable {
    show_menu(menu_thread, std::move(entries));
  });
}

void display::show_menu(uint32_t menu_thread, std::vector<std::string> entries) {
  // The first menu stays: a later start changes neither its entries nor the thread they run on.
  if (menu_) return;
  menu_ = std::make_unique<menu_window>(std::move(entries));
  menu_thread_ = menu_thread;
  open_own_window(menu_handle, menu_->bitmap(), menu_->size(), SDL_WINDOWPOS_UNDEFINED,
                  host::arrow_cursor, "the menu", entry_title);
}

// Makes a window whose pixels come from a bitmap of its own and not from a task, for the menu and
// the asked windows. `position` serves for x and y alike, as callers pass SDL's centred or
// undefined constants. The user cannot resize it, unlike a task's window. Null, after a line on
// standard error, when SDL cannot make it.
SDL_Window* display::open_own_window(window_handle handle, gdi_handle bitmap, extent size,
                                     int position, uint32_t cursor, const char* what,
                                     const char* title) {
  SDL_Window* const made = SDL_CreateWindow(title, position, position, static_cast<int>(size.width),
                                            static_cast<int>(size.height), SDL_WINDOW_SHOWN);
  SDL_Renderer* const renderer =
      made ? SDL_CreateRenderer(made, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!made || !renderer) {
    std::fprintf(stderr, "ombrix: no window for %s: %s\n", what, SDL_GetError());
    if (made) SDL_DestroyWindow(made);
    return nullptr;
  }
  const std::scoped_lock guard(lock_);
  shown_window& shown = windows_[handle];
  shown.handle = handle;
  // No task, so `to_task` gives nothing to this window and the mouse ticks pass it over.
  shown.task = nullptr;
  shown.window = made;
  shown.renderer = renderer;
  shown.cursor = cursor;
  shown.own_bitmap = bitmap;
  // The texture is left to the first present, where `texture_fits` finds none and makes it.
  shown.pending = rectangle{0, 0, static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)};
  return made;
}

std::vector<std::string> display::chosen_entries() {
  const std::scoped_lock guard(lock_);
  // A copy made under the lock, so the caller can read it while `run_entry` adds more.
  return chosen_;
}

bool display::is_menu_window(uint32_t sdl_window_id) {
  const std::scoped_lock guard(lock_);
  const auto found = windows_.find(menu_handle);
  return found != windows_.end() && found->second.window &&
         SDL_GetWindowID(found->second.window) == sdl_window_id;
}

// The entry runs on the menu thread, as a choice of the script's `menu` step does.
void display::run_entry(const std::string& entry) {
  {
    const std::scoped_lock guard(lock_);
    chosen_.push_back(entry);
  }
  // The entry is captured by value, because the menu thread runs this after the event has gone.
  host::post_thread_message(menu_thread_, [entry] { menu::menu_choose(entry); });
}

// Follows the rule of `asked_event`: true means used up. Text and mouse events over the menu are
// taken even when they do nothing there.
bool display::menu_event(const SDL_Event& event) {
  if (!menu_) return false;
  std::optional<std::string> entry;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (!is_menu_window(event.key.windowID) || is_quit_key(event.key)) return false;
      for (const key_entry& each : key_entries(event.key)) entry = menu_->key(each.code);
      break;
    case SDL_TEXTINPUT: return is_menu_window(event.text.windowID);
    case SDL_MOUSEBUTTONDOWN:
      if (!is_menu_window(event.button.windowID)) return false;
      if (event.button.button == SDL_BUTTON_LEFT) entry = menu_->click(event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP: return is_menu_window(event.button.windowID);
    case SDL_MOUSEMOTION: return is_menu_window(event.motion.windowID);
    case SDL_MOUSEWHEEL: return is_menu_window(event.wheel.windowID);
    case SDL_WINDOWEVENT:
      if (!is_menu_window(event.window.windowID)) return false;
      // Closing the menu ends the program.
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_by_user();
        return true;
      }
      // Exposure, focus and the pointer's entering are handled for the menu as for any window.
      return false;
    default: return false;
  }
  {
    const std::scoped_lock guard(lock_);
    const extent size = menu_->size();
    // Shown whole after each key or button press, as the menu reports no changed area.
    windows_[menu_handle].pending =
        rectangle{0, 0, static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)};
  }
  if (entry) run_entry(*entry);
  return true;
}

void display::handle(const SDL_Event& event) {
  // Carries nothing: it ends the loop's wait, and the `pump` that follows does the work.
  if (event.type == wake_event_) return;
  // Asked windows come first, then the menu; what neither uses is meant for a task or for the
  // program.
  if (asked_event(event) || menu_event(event)) return;
  switch (event.type) {
    case SDL_QUIT: quit_by_user(); return;
    case SDL_KEYDOWN: {
      if (is_quit_key(event.key)) {
        quit_by_user();
        return;
      }
      const std::vector<key_entry> entries = key_entries(event.key);
      if (entries.empty()) return;
      // The entries of one event go in under one lock, in their order, so the task cannot be
      // released between them.
      to_task(event.key.windowID, [&](PWS& task) {
        for (const key_entry& entry : entries) keyentry::press_key(task, entry.code);
      });
      return;
    }
    case SDL_TEXTINPUT: {
      const std::vector<key_entry> entries = text_entries(event.text.text);
      to_task(event.text.windowID, [&](PWS& task) {
        for (const key_entry& entry : entries) {
          // A typed entry is a character and goes in as one byte of text; any other is a key's
          // code. The view on `byte` lasts for this call only.
          if (entry.typed) {
            const char byte = static_cast<char>(entry.code);
            keyentry::type_text(task, {&byte, 1});
          } else {
            keyentry::press_key(task, entry.code);
          }
        }
      });
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: {
      const std::optional<mouse_gesture> gesture = gesture_of(event);
      // The feed may come without a gesture function, and some events make no gesture; both are
      // dropped.
      if (!gesture || !mouse_.gesture) return;
      // Each event type keeps its window id in its own member of SDL's union, so the type decides
      // which one may be read.
      const uint32_t id = event.type == SDL_MOUSEMOTION ? event.motion.windowID
                          : event.type == SDL_MOUSEWHEEL ? event.wheel.windowID
                                                         : event.button.windowID;
      to_task(id, [&](PWS& task) { mouse_.gesture(task, *gesture); });
      return;
    }
    case SDL_WINDOWEVENT: break;
    default: return;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: {
      // Closing a window ends its screen as Esc does.
      to_task(event.window.windowID,
              [](PWS& task) { keyentry::press_key(task, keyentry::key_code::esc); });
      return;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The task rebuilds its screen for the new size on its own thread.
      const extent size{static_cast<uint32_t>(std::max(event.window.data1, 1)),
                        static_cast<uint32_t>(std::max(event.window.data2, 1))};
      to_task(event.window.windowID, [size](PWS& task) {
        rectangle client{};
        // SDL also reports the sizes that `texture_fits` sets. When a buffer of 800 by 600 has
        // made its window 800 by 600, the event brings that size back; asking for it again would
        // have the task rebuild its screen for nothing.
        if (host::GetClientRect(task.host_window.load(), &client) &&
            client.right == static_cast<int32_t>(size.width) &&
            client.bottom == static_cast<int32_t>(size.height)) {
          return;
        }
        host::request_resize(task, size);
      });
      return;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
      const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      to_task(event.window.windowID,
              [focused](PWS& task) { keyentry::input_focus_update(task, focused); });
      return;
    }
    case SDL_WINDOWEVENT_EXPOSED: {
      std::optional<window_handle> exposed;
      {
        const std::scoped_lock guard(lock_);
        SDL_Window* const window = SDL_GetWindowFromID(event.window.windowID);
        for (auto& [handle, shown] : windows_) {
          if (shown.window != window) continue;
          // A width or height of 0 means that no texture was made yet. INT32_MAX then stands for
          // "to the edge", which `present_now` clips to the bitmap.
          shown.pending = rectangle{0, 0, shown.width ? shown.width : INT32_MAX,
                                    shown.height ? shown.height : INT32_MAX};
          exposed = handle;
        }
      }
      // After the block, as `wake` takes the lock itself.
      if (exposed) wake();
      return;
    }
    case SDL_WINDOWEVENT_ENTER: {
      std::optional<shown_window> entered;
      {
        const std::scoped_lock guard(lock_);
        SDL_Window* const window = SDL_GetWindowFromID(event.window.windowID);
        for (const auto& [handle, shown] : windows_)
          if (shown.window == window) entered = shown;
      }
      // The cursor may still be that of the window the pointer came from. The copy lets it be set
      // without the lock.
      if (entered) apply_cursor(*entered);
      return;
    }
    default: return;
  }
}

}  // namespace window
