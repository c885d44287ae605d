// Writing what a task's window shows as PNG files: on a script's `png PATH` step, and each
// screen's first full paint into the directory of `--png-dir`.
#pragma once

#include <string>

#include "common/export.h"

struct PWS;

namespace host {

// Writes the pixels of the task's window; "" or why it could not.
OMBRIX_EXPORT std::string write_window_png(const PWS& task, const std::string& path);

// The directory of the first paints; empty: none are written.
OMBRIX_EXPORT void set_png_directory(const std::string& directory);

// A full paint of the task has ended: its screen's first one is written as NAME.png.
OMBRIX_EXPORT void host_screen_painted(PWS* task);

}  // namespace host
