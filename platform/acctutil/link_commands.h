// The commands that "DO" links run: a fixed table that the system fills in code. A link's text
// names a command and its arguments; it can run nothing else, never a shell and never a program.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

namespace acctutil {

using link_command = std::function<void(const std::vector<std::string>& arguments)>;

// Enters `command` under `name` (any case), in place of one of the same name.
OMBRIX_EXPORT void register_link_command(std::string_view name, link_command command);
OMBRIX_EXPORT void unregister_link_command(std::string_view name);

// Runs the command that a "DO" link's data names: its first word (up to a blank or ','), then the
// items after it separated by ',', trimmed. A name that is not registered gets the message
// "?Unknown link command NAME" and nothing runs. Whether a command ran.
OMBRIX_EXPORT bool do_link_command(std::string_view text);

}  // namespace acctutil
