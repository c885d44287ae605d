// The screen files of tools/mkcompany/seed_screens/, built into the program: the seed edition's
// screens, which a seed-edition company's library holds in place of those of the same names.
#pragma once

#include <span>
#include <string_view>

namespace mkcompany {

struct embedded_seed_screen {
  std::string_view file_name;  // NAME.screen
  std::string_view text;
};

// In the order of their file names.
std::span<const embedded_seed_screen> embedded_seed_screens();

}  // namespace mkcompany
