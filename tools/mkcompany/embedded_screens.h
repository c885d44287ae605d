// The screen files of tools/mkcompany/screens/, built into the program.
#pragma once

#include <span>
#include <string_view>

namespace mkcompany {

struct embedded_screen {
  std::string_view file_name;  // NAME.screen
  std::string_view text;
};

// In the order of their file names.
std::span<const embedded_screen> embedded_screens();

}  // namespace mkcompany
