// The dispatcher: calls the handler that a function-list entry names, by module and function
// number, or a library's handler by its export name.
//
// A module's handlers live in `lib` + its name in lower case + `.so`, beside libplatform.so. It is
// loaded the first time it is needed and stays loaded. Only the libraries of the module table
// below (and those given to `register_module`) are ever loaded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"
#include "common/module_handlers.h"

struct PWS;

namespace basecore {

enum call_status : int {
  call_ran = 0,
  no_module = 1,    // unknown, absent, or its library failed to load
  no_function = 2,  // the module has no such handler
};

// Calls, on this thread, the handler of `call_module` and `call_function`, and gives back the
// work space's `call_busy` on every path. A missing handler is reported once per module and
// function in the process; a handler's exception goes to `fault_filter`.
OMBRIX_EXPORT int run_prompt_handler(PWS* pws);

// Calls the handler that the module exports under `export_name`. A text, when given, is the
// callee's `entry_arg`; the caller's is put back afterwards. Only a library that is there but
// fails to load is reported. Leaves `call_busy` alone.
OMBRIX_EXPORT int call_export(std::string_view module, std::string_view export_name,
                              const char* text = nullptr);

// A C table that a module exports beside its handlers, for calls that take arguments: the module
// is loaded as for its handlers, and the table is answered only when it lies in that library.
// `symbol` is the caller's constant, never a text read from a record. Null when the module is
// absent or unusable or has no such table.
OMBRIX_EXPORT const void* module_table(std::string_view module, const char* symbol);

// Names the module of a number, for tests and the host's `--module`; a number of 0 adds a name
// without a number. Names are letters, digits and '_'. False for a bad name or number.
OMBRIX_EXPORT bool register_module(int16_t number, std::string_view name);

// A module whose handlers are built into the core libraries, such as the global functions.
OMBRIX_EXPORT void register_builtin_module(int16_t number, std::string_view name,
                                           const module_handler_table* table);

// The function number that a module gives an export name; 0 when it has none.
OMBRIX_EXPORT int16_t handler_number(int16_t module, std::string_view export_name);

// The module of a name, -1 when the table has none with a number.
OMBRIX_EXPORT int16_t module_number(std::string_view name);

struct module_listing {
  int16_t number;  // -1 for a module reached by name only
  std::string name;
  std::string state;  // "present", "absent" or why it is not used
  std::vector<module_handler> handlers;
};

// Every module of the table, each loaded if it can be.
OMBRIX_EXPORT std::vector<module_listing> list_modules();

// The handler-call word of a work space. A claim waits while another thread holds it and gives
// up, false, once the run is shutting down; the owner may claim it again.
OMBRIX_EXPORT bool claim_call_busy(PWS& pws);
OMBRIX_EXPORT void release_call_busy(PWS& pws);

// Gives back one claim at the end of a scope.
class call_busy_release {
 public:
  explicit call_busy_release(PWS& pws) : pws_(pws) {}
  ~call_busy_release() { release_call_busy(pws_); }
  call_busy_release(const call_busy_release&) = delete;
  call_busy_release& operator=(const call_busy_release&) = delete;

 private:
  PWS& pws_;
};

}  // namespace basecore
