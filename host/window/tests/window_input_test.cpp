// The display in-process, on SDL's offscreen driver: what the user's keys and mouse give the task,
// and what the window shows.
#include <SDL.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include <utility>

#include "common/task_flags.h"
#include "host/key_script.h"
#include "host/script_run.h"
#include "host/window/box_window.h"
#include "host/window/window_display.h"
#include "host/window/window_keys.h"
#include "platform/error/messages.h"
#include "platform/error/transcript.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/mouse_input.h"
#include "screen/task/work_space.h"
#include "tests/support/fixtures.h"

namespace keyentry {

// Stands in the events' own namespace, so that the comparison of two vectors finds it by the type
// of its arguments.
bool operator==(const input_event& a, const input_event& b) {
  return a.kind == b.kind && a.number == b.number && a.code == b.code && a.text == b.text &&
         a.x == b.x && a.y == b.y && a.double_click == b.double_click;
}

// GoogleTest prints a mismatch through this. The code is compared but not printed, so two events
// that differ only in it look alike in the output.
void PrintTo(const input_event& e, std::ostream* out) {
  *out << "{" << static_cast<int>(e.kind) << " " << e.number << " \"" << e.text << "\" " << e.x
       << "," << e.y << (e.double_click ? " double" : "") << "}";
}

}  // namespace keyentry

namespace {

using keyentry::input_event;
using keyentry::input_kind;

// A task with a window on the offscreen display.
struct OffscreenWindow : task_test {
  // The driver has to be named before the display is made, since SDL reads the variable when its
  // video starts. Where the display is not ready, the constructor stops with id still 0, and each
  // test skips itself on the same check.
  OffscreenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    shown.emplace();
    if (!shown->ready()) return;
    host::set_window_host(&*shown);
    host::host_send_command(gbl().host_windows[frame_window], &task, host::WM_COMMAND,
                            host::show_window, &task);
    shown->pump();
    // Taken after the pump, because the command only asks for the window and the display has to
    // have handled it.
    id = SDL_GetWindowID(shown->sdl_window(task.host_window));
  }
  // The host still points into `shown`, so it is withdrawn before the display is destroyed. The
  // window is closed first, while both are there to handle the command.
  ~OffscreenWindow() override {
    if (shown && shown->ready()) {
      host::host_send_command(task.host_window, &task, host::WM_COMMAND, host::close_window,
                              &task);
      shown->pump();
    }
    host::set_window_host(nullptr);
    shown.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  // The task's queue as the inputs `get_key` takes, a run of typed bytes as one text.
  std::vector<input_event> taken() {
    // Takes inputs until the queue is empty, so the next call sees only what came after this one.
    std::vector<input_event> inputs;
    while (auto next = keyentry::take_queued_input(task)) {
      // Where a run of typing is cut must not matter: "Seed " and "12" from two events become
      // "Seed 12", as the script gives it.
      if (next->kind == input_kind::text && !inputs.empty() &&
          inputs.back().kind == input_kind::text) {
        inputs.back().text += next->text;
      } else {
        inputs.push_back(*next);
      }
    }
    return inputs;
  }

  // Only the press is built; the tests send no release of a key.
  SDL_Event key(SDL_Keycode code, uint16_t modifiers = KMOD_NONE) const {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = id;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = code;
    event.key.keysym.mod = modifiers;
    return event;
  }
  SDL_Event text(const char* typed) const {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = id;
    // Copies no more than the event's fixed array holds, with the closing zero.
    SDL_strlcpy(event.text.text, typed, sizeof event.text.text);
    return event;
  }

  std::optional<window::display> shown;
  uint32_t id = 0;
};

// What a script's steps give the screen asking, a run of text as one text.
std::vector<input_event> scripted(std::string_view steps) {
  // A step that does not parse is reported here by its own error, before it can show up as a
  // mismatch of inputs.
  const host::key_script script = host::parse_key_script("pairs", steps);
  EXPECT_EQ(script.error, "");
  host::script_run run(script, "");
  std::vector<input_event> inputs;
  while (auto next = run.next()) {
    // Joined in the same way as in taken(), or the two lists could not be compared.
    if (next->kind == input_kind::text && !inputs.empty() &&
        inputs.back().kind == input_kind::text) {
      inputs.back().text += next->text;
    } else {
      inputs.push_back(*next);
    }
  }
  return inputs;
}

// Feeds the same input twice, as SDL events through the display and as steps through the script
// reader, and expects equal lists. The script's side is the measure, so the table holds no event
// codes of its own.
TEST_F(OffscreenWindow, KeysAndTextGiveWhatTheScriptsStepsGive) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  ASSERT_NE(id, 0u);
  struct pair {
    std::string_view steps;
    std::vector<SDL_Event> events;
  };
  // SDL gives text in UTF-8, so the two bytes C3 A9 have to arrive as the single byte E9. In the
  // last row the press of `a` adds nothing to its text, and the other three keys leave no trace,
  // so one "a" is all that remains.
  const std::vector<pair> pairs = {
      {"type \"Seed 12\"", {text("Seed "), text("12")}},
      {"type \"Caf\\xE9\"", {text("Caf\xC3\xA9")}},
      {"key Enter", {key(SDLK_RETURN)}},
      {"key Enter", {key(SDLK_KP_ENTER)}},
      {"key Tab", {key(SDLK_TAB)}},
      {"key ShiftTab", {key(SDLK_TAB, KMOD_LSHIFT)}},
      {"key Esc", {key(SDLK_ESCAPE)}},
      {"key Backspace", {key(SDLK_BACKSPACE)}},
      {"key Star", {text("*")}},
      {"key Up Down Left Right Home End PgUp PgDn",
       {key(SDLK_UP), key(SDLK_DOWN), key(SDLK_LEFT), key(SDLK_RIGHT), key(SDLK_HOME),
        key(SDLK_END), key(SDLK_PAGEUP), key(SDLK_PAGEDOWN)}},
      {"key F1 F5 F9 F10", {key(SDLK_F1), key(SDLK_F5), key(SDLK_F9), key(SDLK_F10)}},
      // A key that types gives its text only; keys with Ctrl, and keys without a name, nothing.
      {"type a", {key(SDLK_a), text("a"), key(SDLK_s, KMOD_LCTRL), key(SDLK_F12), key(SDLK_INSERT)}},
  };
  for (const pair& each : pairs) {
    // The events go in without a pump; handle alone has to put the input into the queue.
    for (const SDL_Event& event : each.events) shown->handle(event);
    EXPECT_EQ(taken(), scripted(each.steps)) << each.steps;
  }
}

// The time stamp is handed in, so the test sets the gaps between events whatever its own speed.
SDL_Event button(uint32_t window, bool down, uint8_t which, int32_t x, int32_t y, uint32_t ms,
                 uint8_t clicks = 1) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  // Filled in the order of SDL's fields: the 0 after the window is the mouse's number and the one
  // after the clicks is padding. The parameter `which` is the button, not the SDL field of that
  // name.
  event.button = {event.type, ms, window, 0, which, static_cast<uint8_t>(down ? SDL_PRESSED : SDL_RELEASED),
                  clicks, 0, x, y};
  return event;
}

SDL_Event motion(uint32_t window, int32_t x, int32_t y, uint32_t ms) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.timestamp = ms;
  event.motion.windowID = window;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// Here the expected side is made by queue_gesture on a second work space: the display must turn
// SDL's events into the same inputs as the plain gestures give, whatever those are.
TEST_F(OffscreenWindow, MouseGesturesGiveWhatTheGestureEntryGivesTheScriptsSteps) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  using keyentry::gesture;
  using kind = keyentry::gesture_kind;
  struct pair {
    std::string_view what;
    std::vector<SDL_Event> events;
    std::vector<gesture> gestures;  // as the steps of a script feed them
  };
  constexpr uint8_t left = SDL_BUTTON_LEFT, right = SDL_BUTTON_RIGHT;
  // The rows start 2000 ms apart, so that no press pairs with one of the row before. The held
  // press gets its move 300 ms after it went down; the second press of the double click comes 90
  // ms after the first release and one pixel off.
  const std::vector<pair> pairs = {
      {"a click",
       {button(id, true, left, 10, 20, 1000), button(id, false, left, 10, 20, 1050)},
       {{kind::left_down, 10, 20, 1000}, {kind::left_up, 10, 20, 1050}}},
      {"a press held past 250 ms",
       {button(id, true, left, 30, 40, 3000), motion(id, 30, 40, 3300),
        button(id, false, left, 30, 40, 3320)},
       {{kind::left_down, 30, 40, 3000}, {kind::move, 30, 40, 3300}, {kind::left_up, 30, 40, 3320}}},
      {"a drag",
       {button(id, true, left, 50, 50, 5000), motion(id, 60, 50, 5010), motion(id, 70, 55, 5020),
        button(id, false, left, 70, 55, 5030)},
       {{kind::left_down, 50, 50, 5000},
        {kind::move, 60, 50, 5010},
        {kind::move, 70, 55, 5020},
        {kind::left_up, 70, 55, 5030}}},
      {"a double click",
       {button(id, true, left, 80, 90, 7000), button(id, false, left, 80, 90, 7010),
        button(id, true, left, 81, 90, 7100, 2), button(id, false, left, 81, 90, 7110)},
       {{kind::left_down, 80, 90, 7000},
        {kind::left_up, 80, 90, 7010},
        {kind::left_down, 81, 90, 7100},
        {kind::left_up, 81, 90, 7110}}},
      {"a right click",
       {button(id, true, right, 5, 6, 9000), button(id, false, right, 5, 6, 9010)},
       {{kind::right_down, 5, 6, 9000}, {kind::right_up, 5, 6, 9010}}},
      // Moves that the task has not taken yet: the last one stands for them all.
      {"moves",
       {motion(id, 1, 1, 11000), motion(id, 2, 2, 11010), motion(id, 3, 4, 11020)},
       {{kind::move, 3, 4, 11020}}},
  };
  PWS* other = nullptr;
  // The thread is joined at once, which makes it fine to capture `other` by reference and to read
  // it on the next line. The work space is given back the same way at the end.
  std::thread([&] { other = screen::CreatePWS(&task); }).join();
  ASSERT_NE(other, nullptr);
  for (const pair& each : pairs) {
    // Both queues are emptied in each round, so a row starts with nothing left from the one
    // before.
    for (const SDL_Event& event : each.events) shown->handle(event);
    for (const gesture& done : each.gestures) keyentry::queue_gesture(*other, done);
    std::vector<input_event> given;
    while (auto next = keyentry::take_queued_input(*other)) given.push_back(*next);
    EXPECT_EQ(taken(), given) << each.what;
  }
  std::thread([&] { screen::release_pws(other); }).join();
}

// Closing the window reaches the task as a key and leaves the run going, while Ctrl+Q changes the
// run state and gives the task no input at all.
TEST_F(OffscreenWindow, CtrlQEndsTheRunAndClosingAWindowIsEsc) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = id;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  shown->handle(close);
  EXPECT_EQ(taken(), scripted("key Esc"));
  EXPECT_EQ(gbl().run_state, run_state_running);
  shown->handle(key(SDLK_q, KMOD_LCTRL));
  EXPECT_EQ(gbl().run_state, run_state_shutdown);
  EXPECT_TRUE(taken().empty());
  // Put back before the fixture's tear-down, which still sends a command and pumps the display.
  gbl().run_state = run_state_running;
}

// The window's pixels as the renderer holds them.
std::vector<uint32_t> rendered(SDL_Window* window, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  SDL_Renderer* const renderer = SDL_GetRenderer(window);
  // The last argument is the length of a row in bytes, four to a pixel. Without a renderer or
  // after a failed read the result is empty, which equals no picture of a real window.
  if (!renderer || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                        width * 4) != 0) {
    return {};
  }
  // The top byte of this format carries no colour, so it is cleared before pixels are compared.
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

// The window's buffer, read through its own context.
std::vector<uint32_t> buffer_pixels(dc_handle window_dc, int width, int height) {
  std::vector<uint32_t> pixels;
  // Row by row from the top left, the order in which rendered() has its pixels.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = gfx::GetPixel(window_dc, x, y);
      // A COLORREF has red in its lowest byte and the rendered pixel has it in the highest of
      // three, so the two change places: 0x0000FF becomes 0xFF0000, and green stays where it is.
      pixels.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    }
  return pixels;
}

// Goes through three states by comparing the rendered picture with the task's buffer: equal after
// the window is made, different while a painted line is only marked, and equal again once it is
// presented.
TEST_F(OffscreenWindow, ShowsWhatTheTaskPaintedOnceItIsPresented) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  SDL_Window* const window = shown->sdl_window(task.host_window);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(task.flag_word_2.has(0x40000)) << "the window is ready once the display made it";
  rectangle client{};
  ASSERT_TRUE(host::GetClientRect(task.host_window, &client));
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, client.right);
  EXPECT_EQ(height, client.bottom);
  EXPECT_EQ(rendered(window, width, height), buffer_pixels(task.window_dc, width, height));

  // A keystroke's line: painted and marked, it shows only once presented.
  const gdi_handle red = gfx::CreateSolidBrush(0x0000FF);
  // Only part of the window, so that the rest stays equal and the difference below comes from this
  // line.
  const rectangle line{40, 30, 240, 50};
  gfx::FillRect(task.window_dc, &line, red);
  gfx::DeleteObject(red);
  host::mark_window(task, &line);
  shown->pump();
  EXPECT_NE(rendered(window, width, height), buffer_pixels(task.window_dc, width, height));
  // Counted just before, so the check proves exactly one present for the request and none for the
  // mark.
  const uint64_t before = shown->presents();
  host::present_window(task);
  shown->pump();
  EXPECT_EQ(shown->presents(), before + 1);
  EXPECT_EQ(rendered(window, width, height), buffer_pixels(task.window_dc, width, height));

  // Command 212 shows the whole window.
  const gdi_handle blue = gfx::CreateSolidBrush(0xFF0000);
  // This corner is painted without a mark and without a request to present it, so only the command
  // can bring it to the screen.
  const rectangle corner{0, 0, 10, 10};
  gfx::FillRect(task.window_dc, &corner, blue);
  gfx::DeleteObject(blue);
  host::host_post_command(task.host_window, &task, host::WM_COMMAND, host::force_display, &task);
  shown->pump();
  EXPECT_EQ(rendered(window, width, height), buffer_pixels(task.window_dc, width, height));
}

TEST_F(OffscreenWindow, ClosingTheWindowDropsItAndTheTaskNoLongerGetsInput) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  // Copied first, to look the window up by it after the close.
  const window_handle window = task.host_window;
  host::host_send_command(window, &task, host::WM_COMMAND, host::close_window, &task);
  shown->pump();
  EXPECT_EQ(shown->sdl_window(window), nullptr);
  // The event still carries the id of the closed window; it has to be dropped and not handed to
  // the task.
  shown->handle(text("x"));
  EXPECT_TRUE(taken().empty());
}

// A text entry of `error`, asked on a task's own thread while the test is the UI thread: the
// entry's window comes up, takes the synthetic events, and the task gets the answer.
struct TextEntry : OffscreenWindow {
  TextEntry() {
    if (shown->ready())
      error::set_asker([this](const error::message& message) { return shown->ask(message); });
    // The result is thrown away on purpose: it empties the transcript, and the tests count on one
    // entry for each question they ask.
    error::take_transcript();
  }
  // The asker holds `this`, so it is taken out here, before the base's destructor destroys the
  // display it would call.
  ~TextEntry() override { error::set_asker({}); }

  // The fixture's member `shown` hides the free function of the same name, which the tests reach
  // through this.
  static texts shown_texts() { return ::shown(); }

  // Asks on a thread of its own; the answer comes once the entry is answered.
  std::future<std::string> ask(uint32_t flags, std::string question, std::string allowed) {
    // Launched as async and not deferred: a deferred call would run only in get, on the thread
    // that has to pump for it. The lambda copies its values because it outlives this call.
    return std::async(std::launch::async, [=] {
      PWS* const own = find_pws();
      std::string answer = error::msg_input(flags, question, 0, 0, allowed);
      screen::release_pws(own);
      return answer;
    });
  }
  // The UI loop runs until the entry's window is there: its SDL id.
  uint32_t entry_opened() {
    // A window that never comes gives 0 after ten seconds, which the tests assert against before
    // they use the id.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      shown->pump();
      if (const uint32_t entry = shown->asked_window_id()) return entry;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
  }
  // The UI loop runs until the task has its answer.
  std::string answered(std::future<std::string>& answer) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The short wait is also the pause between two pumps. Pumping has to go on here, since the
    // asking thread waits for work that is done on this one.
    while (answer.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < until) {
      shown->pump();
    }
    return answer.get();
  }
};

// Works on a copy, so the table's events keep the id they were built with. Other kinds of event
// pass unchanged; a close gets its id in the loop that sends it.
SDL_Event to_window(SDL_Event event, uint32_t window) {
  if (event.type == SDL_TEXTINPUT) event.text.windowID = window;
  if (event.type == SDL_KEYDOWN) event.key.windowID = window;
  return event;
}

// Each case asks once and checks both what the task got and what the transcript kept, as the two
// can differ.
TEST_F(TextEntry, TheUserTypesTheAnswerAndEnterGivesItEscTheDefault) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  struct entry_case {
    std::string_view what;
    uint32_t flags;
    std::string allowed;
    std::vector<SDL_Event> events;
    std::string answer, shown_answer;
    bool unexpected;
  };
  // With digits allowed, "12ab3" reaches the task as "123" while the transcript keeps it as typed.
  // The password reaches the task whole and is kept as three stars, though it has six characters.
  // Esc after a typed N gives Y, the first allowed, and counts as unexpected.
  const std::vector<entry_case> cases = {
      {"text and Enter", 0, "", {text("Lot "), text("L2401"), key(SDLK_RETURN)}, "Lot L2401",
       "Lot L2401", false},
      {"Backspace takes back", 0, "",
       {text("L24x"), key(SDLK_BACKSPACE), text("01*"), key(SDLK_KP_ENTER)}, "L2401*", "L2401*",
       false},
      {"the allowed characters only", 0, "0123456789", {text("12ab3"), key(SDLK_RETURN)}, "123",
       "12ab3", false},
      {"a password is not kept", msg_flags::password_entry, "",
       {text("s3cret"), key(SDLK_RETURN)}, "s3cret", "***", false},
      {"Esc: the first allowed, as without a user", 0, "YN", {text("N"), key(SDLK_ESCAPE)}, "Y",
       "Y", true},
      {"closing the window is Esc", 0, "", {text("gone"), close}, "", "", true},
  };
  for (const entry_case& each : cases) {
    SCOPED_TRACE(each.what);
    std::future<std::string> answer = ask(each.flags, "Lot number of the seed?", each.allowed);
    const uint32_t entry = entry_opened();
    ASSERT_NE(entry, 0u);
    // Taken by value, because the window's id is only known now and the table is const.
    for (SDL_Event event : each.events) {
      if (event.type == SDL_WINDOWEVENT) event.window.windowID = entry;
      shown->handle(to_window(event, entry));
    }
    EXPECT_EQ(answered(answer), each.answer);
    // One more round of the loop comes before the check that the window is gone.
    shown->pump();
    EXPECT_EQ(shown->asked_window_id(), 0u) << "the entry's window is gone";
    EXPECT_EQ(SDL_GetWindowFromID(entry), nullptr);
    const std::vector<error::message> transcript = error::take_transcript();
    // take_transcript empties what it gives, so one entry here means that this case alone added
    // it.
    ASSERT_EQ(transcript.size(), 1u);
    EXPECT_EQ(transcript[0].kind, error::message_kind::input);
    EXPECT_EQ(transcript[0].text, "Lot number of the seed?");
    EXPECT_EQ(transcript[0].answer, each.shown_answer);
    EXPECT_EQ(transcript[0].unexpected, each.unexpected);
  }
  EXPECT_TRUE(taken().empty()) << "the task's own window got none of the entry's keys";
}

// Reads the entry's own pixels before and after typing, and sends a key to each window in between
// to show that they do not mix.
TEST_F(TextEntry, ShowsTheQuestionAndTheTypedTextAndTheTaskWindowKeepsItsKeys) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  std::future<std::string> answer = ask(0, "Lot number?\xFEOf the seed", "");
  const uint32_t entry = entry_opened();
  ASSERT_NE(entry, 0u);
  SDL_Window* const window = SDL_GetWindowFromID(entry);
  ASSERT_NE(window, nullptr);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const std::vector<uint32_t> empty = rendered(window, width, height);
  ASSERT_FALSE(empty.empty());
  // The question's two lines are ink on the grey; the box below them is white.
  const auto dark = [&](const std::vector<uint32_t>& pixels, int top, int bottom) {
    int count = 0;
    // Counts pure black, the ink of the text and the caret. The first line of text covers rows 10
    // to 28 and the second 28 to 46, by a margin of 10 and lines of 18.
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < width; ++x) count += pixels[static_cast<size_t>(y) * width + x] == 0;
    return count;
  };
  EXPECT_GT(dark(empty, 8, 28), 20) << "the first line";
  EXPECT_GT(dark(empty, 28, 46), 20) << "the second line";
  // The box is 24 high over a margin of 10, so its middle lies 10 + 12 = 22 above the bottom. Half
  // the width is clear of the caret, which stands at the left while nothing is typed.
  const int box_middle = height - 22;
  EXPECT_EQ(empty[static_cast<size_t>(box_middle) * width + width / 2], 0xFFFFFFu);
  // What is typed shows in the box; a key for the task's window goes to the task.
  shown->handle(to_window(text("L2401"), entry));
  shown->handle(text("x"));
  shown->pump();
  const std::vector<uint32_t> typed = rendered(window, width, height);
  // The caret is black too, 2 by 18 pixels, and is in both counts, so only a growth beyond the
  // empty box shows that text was drawn.
  EXPECT_GT(dark(typed, height - 34, height - 10), dark(empty, height - 34, height - 10) + 20);
  EXPECT_EQ(taken(), scripted("type x"));
  shown->handle(to_window(key(SDLK_RETURN), entry));
  EXPECT_EQ(answered(answer), "L2401");
  EXPECT_THAT(shown_texts(), testing::ElementsAre("0 Lot number?\xFEOf the seed"));
}

// The asking thread has to notice the shutdown by itself: nothing is pumped between the change of
// the run state and its answer.
TEST_F(TextEntry, ShutDownEndsTheWaitOfTheAskingTask) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  std::future<std::string> answer = ask(0, "Lot number?", "AB");
  const uint32_t entry = entry_opened();
  ASSERT_NE(entry, 0u);
  // Typed but not confirmed, so the B must not become the answer, although it is allowed.
  shown->handle(to_window(text("B"), entry));
  gbl().run_state = run_state_shutdown;
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(answer.get(), "A") << "what a task without a user gets";
  const std::vector<error::message> transcript = error::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].answer, "A");
  EXPECT_TRUE(transcript[0].unexpected);
  // The thread has its answer already; the window itself goes in this pump.
  shown->pump();
  EXPECT_EQ(shown->asked_window_id(), 0u);
  EXPECT_EQ(SDL_GetWindowFromID(entry), nullptr);
  gbl().run_state = run_state_running;
}

// Messages and questions in a box of the display's own, drawn with the screens' fonts: the task
// waits until the user answers in it.
struct MessageBox : TextEntry {
  // Asks a question on a thread of its own: whether the answer is yes.
  std::future<bool> question(std::string text) {
    // Runs on its own thread for the same reason as ask: msg_ask returns only once there is an
    // answer, and this thread has to pump meanwhile.
    return std::async(std::launch::async, [=] {
      PWS* const own = find_pws();
      const bool yes = error::msg_ask(msg_flags::question, text, 0, 0);
      screen::release_pws(own);
      return yes;
    });
  }
  // Shows a message on a thread of its own; ready once the user has taken it.
  std::future<void> message(std::string text) {
    return std::async(std::launch::async, [=] {
      PWS* const own = find_pws();
      error::msg_show(0x30, text);
      screen::release_pws(own);
    });
  }
  // Hides the base's taken(), which then has to be called as OffscreenWindow::taken(). It only
  // tells whether the answer came in time and leaves get to the caller.
  template <typename T>
  bool taken(std::future<T>& answer) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answer.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < until) {
      shown->pump();
    }
    return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
};

// Looks at the box from both sides, the object with its lines and captions and the pixels of its
// window, and then shows that a letter leaves it open while Enter closes it.
TEST_F(MessageBox, AMessageShowsItsLinesAndOkTakesIt) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  std::future<void> taken_message = message("{{c=red}}?Can't find screen\xFEKEYDEMO2");
  const uint32_t box = entry_opened();
  ASSERT_NE(box, 0u);
  const window::asked_window* const asked = shown->newest_asked();
  ASSERT_NE(asked, nullptr);
  // The cast fails if the display chose another kind of window. The pointer is good only while the
  // box is open, so all that needs it comes before Enter.
  const auto* const message_box = dynamic_cast<const window::box_window*>(asked);
  ASSERT_NE(message_box, nullptr);
  EXPECT_THAT(message_box->lines(), ElementsAre("?Can't find screen", "KEYDEMO2"))
      << "the mark-up is taken out";
  EXPECT_THAT(message_box->captions(), ElementsAre("OK"));
  SDL_Window* const window = SDL_GetWindowFromID(box);
  EXPECT_STREQ(SDL_GetWindowTitle(window), window::display::message_title);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const std::vector<uint32_t> pixels = rendered(window, width, height);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height);
  const auto ink = [&](int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < width; ++x) count += pixels[static_cast<size_t>(y) * width + x] == 0;
    return count;
  };
  EXPECT_GT(ink(8, 28), 20) << "the first line, drawn in the screens' font";
  EXPECT_GT(ink(28, 46), 20) << "the second line";
  const rectangle ok = message_box->button_area(0);
  // Two pixels in lies between the edge, which is one pixel wide, and the focus frame, which
  // starts at three, so the button's white has to show there.
  EXPECT_EQ(pixels[static_cast<size_t>(ok.top + 2) * width + ok.left + 2], 0xFFFFFFu)
      << "the OK button";
  // A box with a single button ignores typing; only Yes and No have letters.
  shown->handle(to_window(text("x"), box));
  shown->pump();
  EXPECT_EQ(taken_message.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
      << "typing takes no message";
  shown->handle(to_window(key(SDLK_RETURN), box));
  EXPECT_TRUE(taken(taken_message));
  shown->pump();
  EXPECT_EQ(shown->asked_window_id(), 0u);
  // The text is kept as it was given, mark-up and break included, after its flags in hexadecimal:
  // 0x30 is written as 30.
  EXPECT_THAT(shown_texts(), ElementsAre("30 {{c=red}}?Can't find screen\xFEKEYDEMO2"));
  EXPECT_TRUE(OffscreenWindow::taken().empty()) << "the task's window got none of the box's keys";
}

// Opens a new box for each way to answer, so the focus starts on Yes every time. Right and then
// Left bring it back there, so the Enter that follows gives yes.
TEST_F(MessageBox, AQuestionIsAnsweredByKeysLettersAndClicks) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  struct answer_case {
    std::string_view what;
    std::vector<SDL_Event> events;  // window ids filled in; a click gives its button
    // Kept apart from the events because the point to click is known only once the box has been
    // laid out.
    int click = -1;                 // the button clicked, when not -1
    bool yes;
  };
  const std::vector<answer_case> cases = {
      {"Enter presses Yes, which has the focus", {key(SDLK_RETURN)}, -1, true},
      {"Tab moves the focus to No", {key(SDLK_TAB), key(SDLK_RETURN)}, -1, false},
      {"the arrows move it back", {key(SDLK_RIGHT), key(SDLK_LEFT), key(SDLK_KP_ENTER)}, -1, true},
      {"Esc is No", {key(SDLK_ESCAPE)}, -1, false},
      {"Y is Yes", {text("y")}, -1, true},
      {"N is No", {text("N")}, -1, false},
      {"a click on No", {}, 1, false},
      {"a click on Yes", {}, 0, true},
      {"closing the window is No", {close}, -1, false},
  };
  for (const answer_case& each : cases) {
    SCOPED_TRACE(each.what);
    std::future<bool> answer = question("?Name not found - add it now");
    const uint32_t box = entry_opened();
    ASSERT_NE(box, 0u);
    const auto* const asked = dynamic_cast<const window::box_window*>(shown->newest_asked());
    ASSERT_NE(asked, nullptr);
    EXPECT_THAT(asked->captions(), ElementsAre("Yes", "No"));
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(box)), window::display::question_title);
    for (SDL_Event event : each.events) {
      if (event.type == SDL_WINDOWEVENT) event.window.windowID = box;
      shown->handle(to_window(event, box));
    }
    if (each.click >= 0) {
      // The middle of the area the box itself reports, so the test follows a change of the layout.
      // It is read before the click, which ends the box.
      const rectangle button = asked->button_area(static_cast<size_t>(each.click));
      // The press alone has to answer; no release is sent. The local rectangle hides the function
      // of the same name, hence the leading colons.
      shown->handle(::button(box, true, SDL_BUTTON_LEFT, (button.left + button.right) / 2,
                             (button.top + button.bottom) / 2, 0));
    }
    ASSERT_TRUE(taken(answer));
    EXPECT_EQ(answer.get(), each.yes);
    shown->pump();
    EXPECT_EQ(SDL_GetWindowFromID(box), nullptr) << "the box is gone";
    EXPECT_THAT(shown_texts(), ElementsAre("400 ?Name not found - add it now"));
  }
}

// Standard error, read back: what a test's code writes there while it lives.
class captured_errors {
 public:
  // Flushed before the switch, so that earlier output still goes where it belonged. The descriptor
  // is exchanged and not the stream, which catches what any thread of the process writes there.
  captured_errors() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~captured_errors() {
    // Comes before the file is closed and also serves a test that stops early, so standard error
    // is put back in any case.
    restore();
    std::fclose(file_);
  }
  std::string text() {
    // Ends the capture: the flush inside brings the last output into the file, and only then is it
    // read from its start.
    restore();
    std::string read;
    std::rewind(file_);
    // An int, so that the end of the file stays distinct from a byte 0xFF.
    for (int c; (c = std::fgetc(file_)) != EOF;) read += static_cast<char>(c);
    return read;
  }

 private:
  void restore() {
    // A negative value marks that all is put back already, as both text() and the destructor come
    // here.
    if (saved_ < 0) return;
    // Has to come before the switch, or output still in the stream's buffer would miss the file.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(std::exchange(saved_, -1));
  }
  std::FILE* file_;
  int saved_;
};

// Two ways for a box not to appear, a buffer that cannot be had and a run that is shutting down.
// In both the task must get its answer without a user, and the text must still be told.
TEST_F(MessageBox, ABoxThatCannotBeShownGoesToStandardError) {
  if (!shown->ready()) GTEST_SKIP() << "SDL's offscreen video did not start: " << shown->failure();
  captured_errors errors;
  // Set before the asking thread starts, so that the failure is in place when the box wants its
  // buffer.
  gfx::fail_next("CreateCompatibleBitmap", 1);
  // The literal is split after the break because "de" would otherwise be read as further digits of
  // the hexadecimal escape.
  std::future<bool> answer = question(
      "{{s=16}}Delete this printer\xFE"
      "description");
  ASSERT_TRUE(taken(answer));
  EXPECT_FALSE(answer.get()) << "what a question without a user gets";
  // At shut-down, a message has no window any more: it is told there too.
  gbl().run_state = run_state_shutdown;
  std::future<void> late = message("Can't write record");
  ASSERT_TRUE(taken(late));
  gbl().run_state = run_state_running;
  gfx::clear_faults();
  // On standard error the mark-up is gone and the break has become a blank, while the list below
  // keeps the text as it was given.
  EXPECT_EQ(errors.text(), "ombrix: Delete this printer description\nombrix: Can't write record\n");
  EXPECT_THAT(shown_texts(), ElementsAre("400 {{s=16}}Delete this printer\xFE"
                                         "description",
                                         "30 Can't write record"));
}

}  // namespace
