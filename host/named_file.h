// Reading a whole file that a person named on the command line: a key script, the lines of a
// print test.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace host {

// The largest such file: far more than any script or test page, and far less than the station.
inline constexpr size_t largest_named_file = 64u << 20;

// The bytes of the file; nothing, with `reason` as "PATH cannot be read: WHY", for a file that
// cannot be opened or read, a directory, and a file larger than `largest_named_file`.
std::optional<std::string> read_named_file(const std::string& path, std::string& reason);

}  // namespace host
