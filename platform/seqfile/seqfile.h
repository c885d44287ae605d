// Plain text files read line by line, through handles kept in the calling task's block.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"

namespace seqfile {

inline constexpr size_t max_line = 190;     // characters of a line that `seq_read_line` gives
inline constexpr int64_t not_found = -1;

OMBRIX_EXPORT void ini_G_seqfile();

// Opens a file for reading: its handle, -1 when it cannot be opened or the task has no free one.
OMBRIX_EXPORT int seq_open(const std::string& path);

// The next line without its end, at most `max_line` characters (the rest of a longer line is
// skipped); false at the end of the file.
OMBRIX_EXPORT bool seq_read_line(int handle, std::string& line);

// The position of the next occurrence of `text` at or after the current position, which then
// lies there; -1 when there is none, and the position is left as it was. `seq_find_text` ignores
// the case of ASCII letters.
OMBRIX_EXPORT int64_t seq_find(int handle, std::string_view text);
OMBRIX_EXPORT int64_t seq_find_text(int handle, std::string_view text);

OMBRIX_EXPORT int64_t seq_tell(int handle);
OMBRIX_EXPORT bool seq_seek(int handle, int64_t position);
OMBRIX_EXPORT bool seq_rewind(int handle);
OMBRIX_EXPORT void seq_close(int handle);

}  // namespace seqfile
