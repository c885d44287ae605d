// Thin operations on ordinary files, for the other libraries and the host. None shows a message.
#pragma once

#include <cstdint>
#include <string>

#include "common/export.h"
#include "platform/os/file.h"

namespace record {

// Mode bits of `open_file`.
namespace open_mode {
inline constexpr unsigned overlapped = 0x1;  // a hint with no effect here
inline constexpr unsigned read_only = 0x2;
inline constexpr unsigned create = 0x4;      // or truncate; needs write access
inline constexpr unsigned temporary = 0x10;  // a hint with no effect here
inline constexpr unsigned exclusive = 0x20;
inline constexpr unsigned delete_on_close = 0x40;
inline constexpr unsigned append = 0x80;
}  // namespace open_mode

// A handle, or -1. A file that may not be written is opened for reading; a library always is.
OMBRIX_EXPORT os::handle open_file(const std::string& path, unsigned mode);
OMBRIX_EXPORT bool close_handle(os::handle file);

// The number of bytes moved, 0 on failure.
OMBRIX_EXPORT size_t read_file(os::handle file, void* buffer, size_t count);
OMBRIX_EXPORT size_t write_file(os::handle file, const void* buffer, size_t count);

// Moves from the start (`origin` 0), the current position (1) or the end; returns the position.
OMBRIX_EXPORT int64_t lseek_file(os::handle file, int64_t distance, int origin);

// Empties the file.
OMBRIX_EXPORT bool truncate_file(os::handle file);
OMBRIX_EXPORT bool delete_file(const std::string& path);

// An inheritable duplicate, 0 on failure.
OMBRIX_EXPORT os::handle dup_file(os::handle file);

// The first and the following names that match a pattern: 0, or -1 and an empty name when there is
// none. The process has one search; `find_file` ends the one before.
OMBRIX_EXPORT int find_file(const std::string& pattern, std::string& name);
OMBRIX_EXPORT int next_file(std::string& name);

}  // namespace record
