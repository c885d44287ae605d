// Calling handlers by module and function number, and by export name.
#include <algorithm>
#include <mutex>
#include <set>

#include "common/find_pws.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/module_registry.h"
#include "platform/basecore/notices.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"
#include "record/library.h"

namespace basecore {
namespace {

constexpr uint16_t dispatch_routine = 2001;
constexpr uint16_t export_routine = 2002;

// A handler that throws ends its call, not the task. A group of writes that it left open is given
// up, so that what it wrote of the group does not stand half done.
void invoke(handler_function run) {
  const int groups = record::delayed_write_depth();
  try {
    run();
  } catch (...) {
    error::fault_filter(std::current_exception());
  }
  record::close_delayed_writes(groups);
}

// Each missing module and function is told once in the process.
void report_missing(int16_t module, int16_t function, const loaded_module* loaded) {
  static std::mutex mutex;
  static std::set<std::pair<int16_t, int16_t>> reported;
  {
    const std::scoped_lock guard(mutex);
    if (!reported.emplace(module, function).second) return;
  }
  error::msg_show(msg_flags::internal,
                  loaded && !loaded->load_error.empty()
                      ? loaded->load_error
                      : text::join("?Can't find function ", function, " of module ", module));
}

void copy_text(char (&to)[100], std::string_view text) {
  const size_t length = std::min(text.size(), sizeof to - 1);
  std::copy_n(text.data(), length, to);
  to[length] = '\0';
}

int dispatch(PWS* pws) {
  const int16_t module = pws->call_module, function = pws->call_function;
  const loaded_module* const loaded = module_by_number(module);
  if (!loaded || !loaded->usable) {
    report_missing(module, function, loaded);
    return no_module;
  }
  const module_handler* const handler = loaded->by_number(function);
  if (!handler) {
    report_missing(module, function, loaded);
    return no_function;
  }
  invoke(handler->run);
  return call_ran;
}

}  // namespace

int run_prompt_handler(PWS* pws) {
  const trace_scope trace(dispatch_routine);
  if (!pws) return no_module;
  const call_busy_release release(*pws);
  if (!notices_observed()) return dispatch(pws);
  // Observers learn what the dispatcher was asked for, and how it went.
  const std::string asked =
      text::join("run_prompt_handler(", pws->call_module, ", ", pws->call_function, ", ",
                 pws->call_arg, ", \"", pws->entry_arg, "\")");
  const int status = dispatch(pws);
  give_notice(text::join(asked, " = ", status));
  return status;
}

int call_export(std::string_view module, std::string_view export_name, const char* text) {
  const trace_scope trace(export_routine);
  const loaded_module* const loaded = module_by_name(module);
  if (!loaded || !loaded->usable) {
    if (loaded && !loaded->load_error.empty() && !loaded->load_error_shown.exchange(true)) {
      error::msg_show(msg_flags::internal, loaded->load_error);
    }
    return no_module;
  }
  const module_handler* const handler = loaded->by_name(export_name);
  if (!handler) return no_function;
  PWS* const pws = text ? find_pws() : nullptr;
  if (!pws) {
    invoke(handler->run);
    return call_ran;
  }
  char callers_text[100];
  copy_text(callers_text, pws->entry_arg);
  copy_text(pws->entry_arg, text);
  invoke(handler->run);
  copy_text(pws->entry_arg, callers_text);
  return call_ran;
}

}  // namespace basecore
