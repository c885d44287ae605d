// Writing what a task's window shows as PNG files: on a script's `png PATH` step, and each
// screen's first full paint into the directory of `--png-dir`.
#pragma once

#include <functional>
#include <string>

struct PWS;

namespace host {

// Writes the pixels of the task's window; "" or why it could not.
std::string write_window_png(const PWS& task, const std::string& path);

// The directory of the first paints, each screen's first full paint written there as NAME.png;
// empty: none are written.
void set_png_directory(const std::string& directory);

// `told` hears, once, of the first first paint that could not be written to the directory:
// "--png-dir DIR: PATH cannot be written: WHY", on the thread of the screen that painted. Null:
// nobody hears.
void observe_png_failures(std::function<void(const std::string&)> told);

}  // namespace host
