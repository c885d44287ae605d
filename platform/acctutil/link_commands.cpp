/*
 * Keeps one process-wide map from command names to functions and runs the function that a link's
 * text names. Registering, removing and running all trim and upper-case the name the same way, so
 * a command entered as "print " is found by "PRINT". The map is touched only under its own lock.
 */
#include "platform/acctutil/link_commands.h"

#include <map>
#include <mutex>

#include "platform/error/messages.h"
#include "platform/string/text.h"

namespace acctutil {
namespace {

constexpr uint32_t unknown_command_flags = 0;

struct command_table {
  std::mutex lock;
  std::map<std::string, link_command, std::less<>> commands;
};

command_table& table() {
  // Built on the first call, so a static initialiser of another source file may already register
  // commands.
  static command_table commands;
  return commands;
}

}  // namespace

void register_link_command(std::string_view name, link_command command) {
  command_table& commands = table();
  const std::scoped_lock guard(commands.lock);
  commands.commands[text::text_upper(text::text_trim(name))] = std::move(command);
}

void unregister_link_command(std::string_view name) {
  command_table& commands = table();
  const std::scoped_lock guard(commands.lock);
  commands.commands.erase(text::text_upper(text::text_trim(name)));
}

bool do_link_command(std::string_view text) {
  text = text::text_trim(text);
  const size_t name_end = text.find_first_of(" ,");
  const std::string name = text::text_upper(text.substr(0, name_end));
  std::vector<std::string> arguments;
  if (name_end != std::string_view::npos) {
    // Blank items are dropped, not passed as empty arguments: "open 12, ,x" runs OPEN with "12"
    // and "x", so the third item arrives second.
    for (const std::string_view item : text::split(text.substr(name_end + 1), ',')) {
      const std::string_view trimmed = text::text_trim(item);
      if (!trimmed.empty()) arguments.emplace_back(trimmed);
    }
  }
  // The function is copied out under the lock and called after its release. A command can
  // therefore register or unregister commands, even itself, without blocking on the mutex, which
  // is not recursive.
  link_command command;
  {
    command_table& commands = table();
    const std::scoped_lock guard(commands.lock);
    const auto found = commands.commands.find(name);
    if (found != commands.commands.end()) command = found->second;
  }
  if (!command) {
    error::msg_show(unknown_command_flags, text::join("?Unknown link command ", name));
    return false;
  }
  command(arguments);
  return true;
}

}  // namespace acctutil
