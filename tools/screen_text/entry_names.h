// Names in function-list entries. A file may name a module and its handler instead of their
// numbers (`quote:name`), a nested screen by the screen's name (`screen:NAME`) and the global
// function that the prompt loop looks up (`run`). They are resolved as the file is read, so the
// record holds numbers only, as the runtime reads them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace screen_text {

// The number of the screen of a name, or nothing when there is none.
using screen_resolver = std::function<std::optional<int>(std::string_view name)>;

// What the call word of an entry stands for, as the items store it.
struct resolved_call {
  std::string module, function;
  std::optional<std::string> argument;  // a nested screen's number; then no `arg` may follow
};

// Resolves the second word of an entry: `run`, `screen:NAME` or MODULE:FUNCTION, each part a
// number or a name. A module is named as the dispatcher's table names it, a handler by its export
// name in the module's table, which needs the module's library. Without `screens`, `screen:`
// fails.
std::optional<resolved_call> resolve_call(std::string_view word, const screen_resolver& screens,
                                          std::string& fault);

}  // namespace screen_text
