#include "tools/screen_text/entry_names.h"

#include "platform/basecore/dispatcher.h"
#include "platform/funcnames/funcnames.h"
#include "platform/string/text.h"
#include "tools/screen_text/function_lists.h"

namespace screen_text {
namespace {

constexpr std::string_view run_word = "RUN";        // the global function found by name
constexpr std::string_view screen_word = "SCREEN";  // the module part of a nested screen
constexpr int16_t global_module = 0;
constexpr int16_t global_function_call = -3;  // the runtime calls the function of "RUN"
// The runtime takes an entry's argument as its absolute value less bit 0x4000, so only these
// screen numbers reach their own screen.
constexpr int max_screen_argument = 0x3FFF;

// A part that begins as a number is one; any other is a name.
bool is_number_part(std::string_view part) {
  return !part.empty() && (part[0] == '-' || (part[0] >= '0' && part[0] <= '9'));
}

// Why a module has no handler of a name: what the dispatcher's table says of the module.
std::string why_no_handler(int16_t module, std::string_view name) {
  for (const basecore::module_listing& listed : basecore::list_modules()) {
    if (listed.number != module) continue;
    if (listed.state == "present") {
      return text::join("module ", module, " (", listed.name, ") has no handler \"", name, "\"");
    }
    return text::join("module ", module, " (", listed.name, ") cannot be used: ", listed.state);
  }
  return text::join("no module has the number ", module);
}

std::optional<resolved_call> nested_screen(std::string_view name, const screen_resolver& screens,
                                           std::string& fault) {
  if (name.empty()) {
    fault = "screen: takes the name of a screen";
    return std::nullopt;
  }
  if (!screens) {
    fault = text::join("screen:", name, " names a screen, and there are no screens to find it in");
    return std::nullopt;
  }
  const std::optional<int> number = screens(name);
  if (!number) {
    fault = text::join("no screen is named \"", name, "\"");
    return std::nullopt;
  }
  if (*number < 0 || *number > max_screen_argument) {
    fault = text::join("screen \"", name, "\" has number ", *number,
                       ", which an entry's argument cannot carry (0 to ", max_screen_argument, ")");
    return std::nullopt;
  }
  return resolved_call{std::to_string(global_module),
                       std::to_string(funcnames::nested_screen_function), std::to_string(*number)};
}

// A module item: a number as written, or the number of a name.
std::optional<std::string> module_item(std::string_view part, std::string& fault) {
  if (is_number_part(part)) return item_number(part, fault);
  const int16_t number = basecore::module_number(part);
  if (number < 0) {
    fault = text::join("no module with a number is named \"", part, "\"");
    return std::nullopt;
  }
  return std::to_string(number);
}

}  // namespace

std::optional<resolved_call> resolve_call(std::string_view word, const screen_resolver& screens,
                                          std::string& fault) {
  if (text::text_upper(word) == run_word) {
    return resolved_call{std::to_string(global_module), std::to_string(global_function_call), {}};
  }
  const size_t colon = word.find(call_separator);
  if (colon == std::string_view::npos) {
    fault = text::join("\"", word, "\" is not MODULE:FUNCTION");
    return std::nullopt;
  }
  const std::string_view module_part = word.substr(0, colon);
  const std::string_view function_part = word.substr(colon + 1);
  if (text::text_upper(module_part) == screen_word) {
    return nested_screen(function_part, screens, fault);
  }
  if (module_part.empty() || function_part.empty()) {
    fault = text::join("\"", word, "\" is not MODULE:FUNCTION");
    return std::nullopt;
  }
  const std::optional<std::string> module = module_item(module_part, fault);
  if (!module) return std::nullopt;
  if (is_number_part(function_part)) {
    const auto function = item_number(function_part, fault);
    if (!function) return std::nullopt;
    return resolved_call{*module, *function, {}};
  }
  // The runtime reads the module item as 16 bits.
  const auto number = static_cast<int16_t>(std::stol(*module));
  const int16_t function = basecore::handler_number(number, function_part);
  if (function == 0) {
    fault = why_no_handler(number, function_part);
    return std::nullopt;
  }
  return resolved_call{*module, std::to_string(function), {}};
}

}  // namespace screen_text
