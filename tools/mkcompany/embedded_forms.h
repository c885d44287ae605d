// The statement form files of tools/mkcompany/forms/, built into the program.
#pragma once

#include <span>
#include <string_view>

namespace mkcompany {

struct embedded_form {
  std::string_view file_name;  // NAME.form
  std::string_view text;
};

// In the order of their file names.
std::span<const embedded_form> embedded_forms();

}  // namespace mkcompany
