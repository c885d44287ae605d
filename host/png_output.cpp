/*
 * Saves window bitmaps as PNG files, on request or at a screen's first full paint. Setting a
 * directory registers a paint observer, which claims the screen's file name in a shared set,
 * writes the file and tells the listener of the first failure. One mutex guards the shared state;
 * it is let go before a file is written or the listener is called, so neither holds up other
 * painting threads.
 */
#include "host/png_output.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

#include "common/pws.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "platform/string/text.h"

namespace host {
namespace {

struct first_paints {
  std::mutex lock;
  std::string directory;
  std::set<std::string> written;  // the screens written already
  std::function<void(const std::string&)> failure_told;
  bool failed = false;  // a failure was told already
};

first_paints& paints() {
  static first_paints state;
  return state;
}

// A screen name as a file name: only letters, digits, "-" and "_", so that a name can never reach
// another directory.
std::string file_name_of(const char* name) {
  std::string out;
  for (const char* c = name; *c; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    // The cast to unsigned matters because isalnum is undefined for negative values. "A/R.1"
    // becomes "A_R_1".
    out += std::isalnum(byte) || byte == '-' || byte == '_' ? static_cast<char>(byte) : '_';
  }
  return out.empty() ? "screen" : out;
}

}  // namespace

std::string write_window_png(const PWS& task, const std::string& path) {
  const gdi_handle bitmap = window_bitmap(task.host_window.load());
  if (bitmap == gdi_handle::none) return "the screen has no window";
  return gfx::write_png(bitmap, path);
}

namespace {

// A full paint of a task: its screen's first one goes to the directory.
void write_first_paint(PWS& task) {
  first_paints& state = paints();
  std::string path;
  {
    const std::scoped_lock guard(state.lock);
    if (state.directory.empty()) return;
    const std::string name = file_name_of(task.screen_name);
    // The name is claimed before the write, so two paints at once give one file; a failed write is
    // not tried again until the directory is set anew.
    if (!state.written.insert(name).second) return;
    path = (std::filesystem::path(state.directory) / (name + ".png")).string();
  }
  const std::string failed = write_window_png(task, path);
  if (failed.empty()) return;
  std::function<void(const std::string&)> told;
  std::string directory;
  {
    const std::scoped_lock guard(state.lock);
    // Marks the failure and reads the earlier mark in one step, so a second failure returns here.
    if (std::exchange(state.failed, true)) return;
    told = state.failure_told;
    directory = state.directory;
  }
  if (told) told(text::join("--png-dir ", directory, ": ", path, " cannot be written: ", failed));
}

}  // namespace

void set_png_directory(const std::string& directory) {
  first_paints& state = paints();
  {
    const std::scoped_lock guard(state.lock);
    state.directory = directory;
    state.written.clear();
    state.failed = false;
  }
  observe_full_paints(directory.empty() ? paint_observer{} : paint_observer{write_first_paint});
}

void observe_png_failures(std::function<void(const std::string&)> told) {
  first_paints& state = paints();
  const std::scoped_lock guard(state.lock);
  state.failure_told = std::move(told);
}

}  // namespace host
