// Reading a picture name as callers pass it: "NAME[k(n", or a file name with "/T=..." after its
// extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/display_types.h"
#include "common/export.h"

namespace screen {

struct picture_name {
  std::string name;                // without the marks and the option
  std::string base;                // without directory and extension, at most 39 characters
  bool is_file = false;            // a drive, a backslash or a dot
  std::optional<int16_t> kind;     // "[k"
  std::optional<uint8_t> number;   // "(n"
  std::optional<COLORREF> key;     // "/T=" and a colour text
  std::optional<uint8_t> opacity;  // "/T=" and digits
};

OMBRIX_EXPORT picture_name read_picture_name(std::string_view text);

// A file name of a definition as this system keeps files: backslashes become slashes and a drive
// "X:" is dropped.
OMBRIX_EXPORT std::string local_file_name(std::string_view name);

}  // namespace screen
