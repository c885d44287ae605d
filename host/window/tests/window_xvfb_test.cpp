// The windows on a real X server (Xvfb): the program driven by xdotool, read back with XGetImage,
// and the host's commands with shut-down while windows are open.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "host/window/box_window.h"
#include "host/window/tests/xvfb.h"
#include "host/window/window_display.h"
#include "platform/basecore/wait.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "platform/host/window_host.h"
#include "screen/task/work_space.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace std::chrono_literals;
using window_tests::xvfb;

constexpr auto patience = 30s;  // a loaded machine, or a sanitizer, is slow
constexpr auto focus_settles = 300ms;  // the window sees its focus before the keys come

// Gives the window of this title the keyboard.
void focus(const std::string& title) {
  ASSERT_EQ(window_tests::xdotool({"search", "--name", "^" + title + "$", "windowfocus", "--sync"}),
            0);
  std::this_thread::sleep_for(focus_settles);
}

template <typename Ready>
bool eventually(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < until) {
    if (ready()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return ready();
}

// A PNG of a window buffer as 0x00RRGGBB pixels, top-down.
std::vector<uint32_t> png_pixels(const std::string& path, int32_t& width, int32_t& height) {
  const gdi_handle bitmap = gfx::read_png(path);
  gfx::BITMAP shape{};
  if (bitmap == gdi_handle::none || !gfx::GetObjectA(bitmap, sizeof shape, &shape)) return {};
  width = shape.bmWidth;
  height = shape.bmHeight;
  const dc_handle dc = gfx::CreateCompatibleDC(dc_handle::none);
  const gdi_handle before = gfx::SelectObject(dc, bitmap);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = gfx::GetPixel(dc, x, y);
      pixels.push_back((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    }
  gfx::SelectObject(dc, before);
  gfx::DeleteDC(dc);
  gfx::DeleteObject(bitmap);
  return pixels;
}

// Clicks the left button at this point of the window of this title, as a user does: the pointer
// moves there first, and the next click comes later than a double click's time.
// A press `held` for a while before the release, as the script's press and release are.
void click(const std::string& title, int x, int y,
           std::chrono::milliseconds held = std::chrono::milliseconds(0)) {
  constexpr auto apart = 700ms;
  EXPECT_EQ(window_tests::xdotool({"search", "--name", "^" + title + "$", "mousemove", "--sync",
                                   "--window", "%1", std::to_string(x), std::to_string(y)}),
            0);
  std::this_thread::sleep_for(100ms);
  if (held.count() == 0) {
    EXPECT_EQ(window_tests::xdotool({"click", "1"}), 0);
  } else {
    EXPECT_EQ(window_tests::xdotool({"mousedown", "1"}), 0);
    std::this_thread::sleep_for(held);
    EXPECT_EQ(window_tests::xdotool({"mouseup", "1"}), 0);
  }
  std::this_thread::sleep_for(apart);
}

// The demo company with the test screens, and `ombrix --window` on it under Xvfb.
struct ProgramWindows : task_test {
  ProgramWindows() {
    if (!server.running()) return;
    company = path_of("company");
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    EXPECT_EQ(
        run_program({"mkcompany", "--screens", company, std::string(SOURCE_DIR) + "/tests/screens"})
            .status,
        0);
  }

  std::string write_script(std::string_view name, std::string_view script) const {
    const std::string file = path_of(name);
    write_whole_file(file, std::string(script));
    return file;
  }

  std::unique_ptr<child_process> start(std::string_view script, std::vector<std::string> more) {
    const std::string file = write_script("window.script", script);
    std::vector<std::string> arguments = {"ombrix", "--company", company, "--window",
                                          "--script", file,      "--timeout", "30"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return std::make_unique<child_process>(arguments);
  }

  xvfb server;
  std::string company;
};

TEST_F(ProgramWindows, TheUserTypesIntoTheWindowThatShowsTheBackBuffer) {
  if (!server.running()) GTEST_SKIP() << server.reason();
  const std::string shot = path_of("first.png");
  auto program = start(join("screen KEYDEMO\npng \"", shot, "\"\n"), {"--screen", "KEYDEMO"});
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(shot); }));
  int32_t width = 0, height = 0;
  std::vector<uint32_t> painted;
  ASSERT_TRUE(eventually([&] {
    painted = png_pixels(shot, width, height);
    return !painted.empty();
  }));
  // What the window shows is the task's buffer, pixel for pixel.
  std::optional<window_tests::window_pixels> read;
  EXPECT_TRUE(eventually([&] {
    read = window_tests::read_window("KEYDEMO");
    return read && read->pixels == painted;
  }));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, width);
  EXPECT_EQ(read->height, height);

  focus("KEYDEMO");
  EXPECT_EQ(window_tests::xdotool({"type", "--delay", "20", "Seed corn"}), 0);
  EXPECT_EQ(window_tests::xdotool({"key", "--delay", "50", "Return", "Escape", "Escape"}), 0);
  std::string output;
  EXPECT_EQ(program->finish(&output), 0) << output;
  EXPECT_NE(output.find("  2 NA 1 = Seed corn\n"), output.npos) << output;
}

// The user clicks a row of the list, presses the scroll bar's down arrow and clicks the button
// that the screen made; the screen list logs each event with the cursor as it saw it (prompt EX), and the
// button's handler stores Posted.
TEST_F(ProgramWindows, TheUserClicksARowTheScrollArrowAndAButton) {
  if (!server.running()) GTEST_SKIP() << server.reason();
  const std::string shot = path_of("clicks.png");
  auto program = start(join("screen CLICKDEMO\npng \"", shot, "\"\n"), {"--screen", "CLICKDEMO"});
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(shot); }));
  ASSERT_TRUE(eventually([] { return window_tests::window_shown("CLICKDEMO"); }));
  focus("CLICKDEMO");
  click("CLICKDEMO", 200, 150);  // line 3 of the items
  click("CLICKDEMO", 372, 174, 400ms);  // the bar's down arrow, held: one line down
  click("CLICKDEMO", 170, 260);  // the Post button
  EXPECT_EQ(window_tests::xdotool({"key", "--delay", "50", "Escape", "Escape"}), 0);
  std::string output;
  EXPECT_EQ(program->finish(&output), 0) << output;
  // The row clicked (33); the arrow held (42), which moves the line, and let go (36) at line 4;
  // the pointer moved onto the button (27, the move out of the list's input, as a script's
  // `move` gives), its press (33) and its release on the button (36).
  EXPECT_NE(output.find("  8 EX 1 = 33 IT 3\n  8 EX 2 = 42 IT 3\n  8 EX 3 = 36 IT 4\n"
                        "  8 EX 4 = 27 IT 4\n  8 EX 5 = 33 IT 4\n  8 EX 6 = 36 button 1000\n"),
            output.npos)
      << output;
  EXPECT_NE(output.find("  7 ST 1 = Posted\n"), output.npos) << output;
}

// A row of the paint screen's list clicked: the cursor is there, and what is typed goes to it.
TEST_F(ProgramWindows, AClickedRowTakesWhatIsTyped) {
  if (!server.running()) GTEST_SKIP() << server.reason();
  const std::string shot = path_of("paint.png");
  auto program = start(join("screen PAINTDEMO\npng \"", shot, "\"\n"), {"--screen", "PAINTDEMO"});
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(shot); }));
  ASSERT_TRUE(eventually([] { return window_tests::window_shown("PAINTDEMO"); }));
  focus("PAINTDEMO");
  click("PAINTDEMO", 200, 196);  // line 3 of the items
  EXPECT_EQ(window_tests::xdotool({"type", "--delay", "20", "OATS"}), 0);
  EXPECT_EQ(window_tests::xdotool({"key", "--delay", "50", "Return", "Escape", "Escape"}), 0);
  std::string output;
  EXPECT_EQ(program->finish(&output), 0) << output;
  EXPECT_NE(output.find("  5 IT 3 = LIMEOATS\n"), output.npos) << output;
  EXPECT_NE(output.find("  5 IT 1 = SEED-CORN\n"), output.npos) << output;
}

TEST_F(ProgramWindows, AWindowGivenANewSizeIsPaintedForIt) {
  if (!server.running()) GTEST_SKIP() << server.reason();
  const std::string shot = path_of("resized.png");
  auto program = start("screen KEYDEMO\n", {"--screen", "KEYDEMO"});
  ASSERT_TRUE(eventually([] { return window_tests::window_shown("KEYDEMO"); }));
  ASSERT_EQ(window_tests::xdotool({"search", "--name", "^KEYDEMO$", "windowsize", "640", "480"}),
            0);
  // The screen repaints itself at the new size, and the window shows all of it.
  std::optional<window_tests::window_pixels> read;
  EXPECT_TRUE(eventually([&] {
    read = window_tests::read_window("KEYDEMO");
    return read && read->width == 640 && read->height == 480 &&
           std::ranges::count(read->pixels, 0xC0C0C0u) > 640 * 100;
  })) << (read ? read->width : 0) << "x" << (read ? read->height : 0) << " grey "
      << (read ? std::ranges::count(read->pixels, 0xC0C0C0u) : 0) << " first "
      << (read && !read->pixels.empty() ? read->pixels[640 * 300 + 600] : 0);
  focus("KEYDEMO");
  EXPECT_EQ(window_tests::xdotool({"type", "--delay", "20", "Small"}), 0);
  EXPECT_EQ(window_tests::xdotool({"key", "--delay", "50", "Return", "Escape", "Escape"}), 0);
  std::string output;
  EXPECT_EQ(program->finish(&output), 0) << output;
  EXPECT_NE(output.find("  2 NA 1 = Small\n"), output.npos) << output;
}

TEST_F(ProgramWindows, CtrlQEndsTheMenuRunWhileAScreenWaits) {
  if (!server.running()) GTEST_SKIP() << server.reason();
  auto program = start("screen KEYDEMO\n", {});
  if (!eventually([] { return window_tests::window_shown("KEYDEMO"); })) {
    std::string titles;
    for (const std::string& title : window_tests::window_titles()) titles += " \"" + title + "\"";
    std::string output;
    program->finish(&output);
    FAIL() << "no window KEYDEMO among" << titles << ": " << output;
  }
  // The menu's window comes up beside it; the keys go to the screen's.
  EXPECT_TRUE(eventually([] { return window_tests::window_shown("OMBRIX"); }));
  focus("KEYDEMO");
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(window_tests::xdotool({"key", "ctrl+q"}), 0);
  std::string output;
  EXPECT_EQ(program->finish(&output), 0) << output;
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 10s);
  EXPECT_NE(output.find("start KEYDEMO worker 0 parent ACCOUNTINGMENU"), output.npos) << output;
}

TEST_F(ProgramWindows, ClosingTheWindowEndsItsScreenAsEscDoes) {
  if (!server.running()) GTEST_SKIP() << server.reason();
  // The picture tells that the screen has taken the script's keys and waits for the user.
  const std::string shot = path_of("waiting.png");
  auto program = start(join("screen KEYDEMO\ntype \"Closed\"\npng \"", shot, "\"\n"),
                       {"--screen", "KEYDEMO"});
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(shot); }));
  ASSERT_TRUE(eventually([] { return window_tests::window_shown("KEYDEMO"); }));
  // Twice: the first Esc leaves the prompt, the second the screen.
  EXPECT_TRUE(window_tests::close_window("KEYDEMO"));
  std::this_thread::sleep_for(200ms);
  window_tests::close_window("KEYDEMO");
  std::string output;
  EXPECT_EQ(program->finish(&output), 0) << output;
  EXPECT_NE(output.find("  2 NA 1 = Closed\n"), output.npos) << output;
}

// The ink of a window read back: pixels that are neither the boxes' grey nor white.
int ink_of(const window_tests::window_pixels& read) {
  return static_cast<int>(std::ranges::count_if(
      read.pixels, [](uint32_t pixel) { return pixel != 0xC0C0C0u && pixel != 0xFFFFFFu; }));
}

// A message of a windowed run comes up in a box of the program's own, drawn with the screens'
// fonts (no font of the X server is needed), and waits there until the user takes it.
TEST_F(ProgramWindows, AMessageComesUpInABoxAndEnterTakesIt) {
  if (!server.running()) GTEST_SKIP() << server.reason();
  auto program = start("", {"--screen", "NOSUCH"});
  const std::string title = window::display::message_title;
  ASSERT_TRUE(eventually([&] { return window_tests::window_shown(title); }));
  std::optional<window_tests::window_pixels> read;
  EXPECT_TRUE(eventually([&] {
    read = window_tests::read_window(title);
    return read && ink_of(*read) > 100;
  })) << "the text and the OK button are drawn";
  focus(title);
  EXPECT_EQ(window_tests::xdotool({"key", "Return"}), 0);
  std::string output;
  EXPECT_EQ(program->finish(&output), 1) << output;
  EXPECT_NE(output.find("message 30 ?Can't find screen NOSUCH\n"), output.npos) << output;
  EXPECT_NE(output.find("FAILED: screen NOSUCH could not start"), output.npos) << output;
}

// A question of a handler that the script does not answer is asked in a box; the user's click on
// Yes reaches the handler: the name look-up opens its customer screen, which files the name that
// the script's keys give it.
TEST_F(ProgramWindows, TheUsersAnswerToAQuestionReachesTheHandler) {
  if (!server.running()) GTEST_SKIP() << server.reason();
  auto program = start(
      "screen LOOKUPS\ntype \"NEWCO\"\nkey Enter\n"
      "type \"NEWCO\"\nkey Enter\ntype \"New Company Ltd\"\nkey Enter\nkey Esc\n",
      {"--screen", "LOOKUPS"});
  const std::string title = window::display::question_title;
  ASSERT_TRUE(eventually([&] { return window_tests::window_shown(title); }));
  std::optional<window_tests::window_pixels> read;
  ASSERT_TRUE(eventually([&] {
    read = window_tests::read_window(title);
    return read && ink_of(*read) > 100;
  }));
  // Yes is the left of the two buttons at the foot of the box.
  const window::box_window drawn("?Name not found - add it now", true);
  ASSERT_EQ(read->width, static_cast<int32_t>(drawn.size().width));
  const rectangle yes = drawn.button_area(0);
  click(title, (yes.left + yes.right) / 2, (yes.top + yes.bottom) / 2);
  ASSERT_TRUE(eventually([&] { return !window_tests::window_shown(title); }));
  ASSERT_TRUE(eventually([] { return window_tests::window_shown("LOOKUPS"); }));
  focus("LOOKUPS");
  EXPECT_EQ(window_tests::xdotool({"key", "--delay", "100", "Escape", "Escape", "Escape"}), 0);
  std::string output;
  EXPECT_EQ(program->finish(&output), 0) << output;
  EXPECT_NE(output.find("question 420 ?Name not found - add it now -> Y\n"), output.npos) << output;
  // The customer screen filed the name: it is found directly now.
  const program_result found =
      run_program({"ombrix", "--company", company, "--headless", "--screen", "LOOKUPS", "--script",
                   write_script("found.script",
                                "screen LOOKUPS\n"
                                "expect 0xc00 \"{{c=blue,a=0,s=16}}New Company Ltd\"\n"
                                "type \"NEWCO\"\nkey Enter\nend\n")});
  EXPECT_EQ(found.status, 0) << found.output;
}

// The display in this process under Xvfb, with tasks on threads of their own sending the host's
// commands.
struct HostCommands : task_test {
  xvfb server;
};

TEST_F(HostCommands, WindowsOpenShowAndCloseAndShutDownWithWindowsOpenHangsNothing) {
  if (!server.running()) GTEST_SKIP() << server.reason();
  window::display shown;
  ASSERT_TRUE(shown.ready()) << shown.failure();
  host::set_window_host(&shown);
  constexpr int tasks = 3;
  std::atomic<int> ready{0}, ended{0};
  std::mutex titles;
  std::vector<std::thread> workers;
  for (int i = 0; i < tasks; ++i) {
    workers.emplace_back([&, i] {
      PWS& task = *find_pws();
      std::snprintf(task.screen_name, sizeof task.screen_name, "TASK%d", i);
      clear_flag(task, window_ready);
      {
        // The title of the window being made is one text of the process.
        const std::scoped_lock one_at_a_time(titles);
        std::snprintf(gbl().window_title, sizeof gbl().window_title, "TASK%d", i);
        host::host_post_command(gbl().host_windows[frame_window], &task, host::WM_COMMAND,
                                host::show_window, &task);
      }
      while (!has_flag(task, window_ready) && gbl().run_state == run_state_running) {
        basecore::wait_ms(1);
      }
      host::host_post_command(task.host_window, &task, host::WM_COMMAND, host::activate_window,
                              &task);
      host::host_post_command(task.host_window, &task, host::WM_COMMAND, host::show_cursor,
                              reinterpret_cast<const void*>(uintptr_t{host::ibeam_cursor}));
      host::host_post_command(task.host_window, &task, host::WM_COMMAND, host::force_display,
                              &task);
      ++ready;
      // The first task closes its window; the others keep theirs open into the shut-down.
      if (i == 0) {
        host::host_send_command(task.host_window, &task, host::WM_COMMAND, host::close_window,
                                &task);
      }
      while (gbl().run_state == run_state_running) basecore::wait_ms(1);
      host::host_release_pws(&task, 0);
      host::host_send_command(task.host_window, &task, host::WM_COMMAND, host::close_window,
                              &task);
      ++ended;
    });
  }
  std::thread user([&] {
    eventually([&] { return ready == tasks; });
    eventually([] { return window_tests::window_shown("TASK2"); });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    eventually([&] { return ended == tasks; });
    shown.stop();
  });
  EXPECT_EQ(shown.run(), window::stop_reason::user_quit);
  user.join();
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(ready, tasks);
  EXPECT_EQ(ended, tasks);
  EXPECT_EQ(gbl().run_state, run_state_shutdown);
  shown.pump();
  EXPECT_FALSE(window_tests::window_shown("TASK1"));
  host::set_window_host(nullptr);
  gbl().run_state = run_state_running;
}

}  // namespace
