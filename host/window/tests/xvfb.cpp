/*
 * Runs a private X server for the tests, and reads and drives the windows on it. The constructor
 * starts the server, learns its display number through a pipe and puts it in DISPLAY; the
 * destructor ends the server and puts the variable back. The free functions hold no handle to that
 * object: they open a connection of their own to whatever DISPLAY names at that moment, walk the
 * window tree from the root, and close it again. `xdotool` reaches the same display through the
 * environment it inherits. They see the private server only while a started `xvfb` is alive.
 */
#include "host/window/tests/xvfb.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

extern char** environ;

namespace window_tests {
namespace {

// Clear of 0, 1 and 2, the standard streams; Xvfb gets the same number as its `-displayfd`
// argument.
constexpr int number_fd = 3;  // where Xvfb writes its display number
// Counted from when the display number has been read, for the attempts to connect.
constexpr auto start_time = std::chrono::seconds(10);

// Looks in these folders and not in PATH. An empty result means that no executable was found, so
// callers test it before they spawn.
std::string find_program(const std::string& name) {
  for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::string path = std::string(folder) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// Starts the program with its output and errors going nowhere; `number_pipe`, when given, becomes
// its descriptor `number_fd`.
pid_t spawn(const std::vector<std::string>& arguments, int number_pipe = -1) {
  // The pointers borrow from `arguments`, which outlives the call. The first argument must be a
  // full path: posix_spawn takes it as the file to run and does not search PATH.
  std::vector<char*> argv;
  for (const std::string& each : arguments) argv.push_back(const_cast<char*>(each.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The copy does not inherit close-on-exec, so it survives the exec while the pipe's own ends,
  // opened with O_CLOEXEC, close in the child.
  if (number_pipe >= 0) posix_spawn_file_actions_adddup2(&actions, number_pipe, number_fd);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn reports failure by its return value; 0 stands for "no process" here, and callers
  // test for a pid above 0.
  return failed ? 0 : pid;
}

// Runs `work` on an open connection to the display; false without one.
bool with_display(const std::function<void(Display*)>& work) {
  Display* const shown = XOpenDisplay(nullptr);
  if (!shown) return false;
  work(shown);
  XCloseDisplay(shown);
  return true;
}

// The first window below `under` whose name is `title`.
Window find_titled(Display* shown, Window under, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(shown, under, &name) && name) {
    const bool same = title == name;
    XFree(name);
    if (same) return under;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(shown, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  // Stops at the first hit. A parent is tested before its children, and XQueryTree lists siblings
  // from the bottom of the stack up, so the lowest of equal titles wins.
  for (unsigned int i = 0; i < count && !found; ++i) found = find_titled(shown, children[i], title);
  if (children) XFree(children);
  return found;
}

}  // namespace

// Each path that fails leaves `pid_` at 0 and sets `reason_`, so `running` alone tells the
// outcome.
xvfb::xvfb() {
  const std::string program = find_program("Xvfb");
  if (program.empty()) {
    reason_ = "Xvfb is not installed (Debian package xvfb)";
    return;
  }
  // Copied now because the setenv below may invalidate the pointer. An unset DISPLAY is remembered
  // apart from an empty one, so that it can be unset again.
  if (const char* display = std::getenv("DISPLAY")) {
    had_display_ = true;
    before_ = display;
  }
  // Xvfb picks a free display itself and writes its number into the pipe, so that tests that
  // start at once never share one.
  int numbers[2];
  if (pipe2(numbers, O_CLOEXEC) != 0) {
    reason_ = "no pipe for Xvfb";
    return;
  }
  pid_ = spawn({program, "-displayfd", std::to_string(number_fd), "-screen", "0", "1024x768x24",
                "-nolisten", "tcp"},
               numbers[1]);
  // The parent's write end must go before the read: while it is open, an Xvfb that exits without a
  // number would give no end of file and the read would hang.
  close(numbers[1]);
  std::string number;
  if (pid_ > 0) {
    char digit = 0;
    while (read(numbers[0], &digit, 1) == 1 && digit != '\n') number += digit;
  }
  close(numbers[0]);
  if (pid_ > 0 && !number.empty()) {
    // A pipe that holds "7" and a newline gives the name ":7".
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
    const auto until = std::chrono::steady_clock::now() + start_time;
    while (std::chrono::steady_clock::now() < until) {
      // The empty work makes this a bare test for a connection, repeated every 20 ms.
      if (with_display([](Display*) {})) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  reason_ = "Xvfb did not start";
  if (had_display_) setenv("DISPLAY", before_.c_str(), 1);
  else unsetenv("DISPLAY");
}

xvfb::~xvfb() {
  // Without a server there is nothing to undo: the constructor has already put DISPLAY back or not
  // touched it.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  if (had_display_) setenv("DISPLAY", before_.c_str(), 1);
  else unsetenv("DISPLAY");
}

std::optional<window_pixels> read_window(const std::string& title) {
  std::optional<window_pixels> read;
  // The result is set as the last step, so an early return, like a missing display, leaves it
  // empty.
  with_display([&](Display* shown) {
    const Window window = find_titled(shown, DefaultRootWindow(shown), title);
    if (!window) return;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(shown, window, &attributes)) return;
    // Xlib wants the window viewable and within the screen here, and raises BadMatch otherwise.
    XImage* const image = XGetImage(shown, window, 0, 0, attributes.width, attributes.height,
                                    AllPlanes, ZPixmap);
    if (!image) return;
    window_pixels out{attributes.width, attributes.height, {}};
    out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
    // Row by row, so pixel (x, y) lands at y * width + x. The mask clears the top byte: 0xFF102030
    // becomes 0x102030.
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    read = std::move(out);
  });
  return read;
}

namespace {

// Visits windows in the same order as `find_titled`, so the first of equal titles in the list is
// the one the other functions act on.
void collect_titles(Display* shown, Window under, std::vector<std::string>& titles) {
  char* name = nullptr;
  if (XFetchName(shown, under, &name) && name) {
    titles.emplace_back(name);
    XFree(name);
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(shown, under, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) collect_titles(shown, children[i], titles);
  if (children) XFree(children);
}

}  // namespace

std::vector<std::string> window_titles() {
  std::vector<std::string> titles;
  with_display([&](Display* shown) { collect_titles(shown, DefaultRootWindow(shown), titles); });
  return titles;
}

bool window_shown(const std::string& title) {
  bool shown_now = false;
  with_display([&](Display* shown) {
    const Window window = find_titled(shown, DefaultRootWindow(shown), title);
    XWindowAttributes attributes{};
    // IsViewable asks for mapped ancestors too: a mapped window inside an unmapped frame counts as
    // not shown.
    shown_now = window && XGetWindowAttributes(shown, window, &attributes) &&
                attributes.map_state == IsViewable;
  });
  return shown_now;
}

bool close_window(const std::string& title) {
  bool sent = false;
  with_display([&](Display* shown) {
    const Window window = find_titled(shown, DefaultRootWindow(shown), title);
    if (!window) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(shown, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(shown, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. True means
    // that it was sent; whether and when the window closes is up to that client.
    sent = XSendEvent(shown, window, False, NoEventMask, &event) != 0;
    XFlush(shown);
  });
  return sent;
}

// Waits for the program to end. -1 stands for not found, not started or ended by a signal, and
// cannot be mistaken for an exit status, which is 0 to 255.
int xdotool(const std::vector<std::string>& arguments) {
  const std::string program = find_program("xdotool");
  if (program.empty()) return -1;
  std::vector<std::string> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const pid_t pid = spawn(all);
  if (pid <= 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace window_tests
