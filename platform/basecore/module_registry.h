// The modules that the dispatcher knows, and their handler tables once loaded.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "common/module_handlers.h"

namespace basecore {

struct loaded_module {
  bool usable = false;
  bool present = false;    // the library file is there (always, for a built-in module)
  std::string load_error;  // what the loader said when a present library did not load
  std::string state;       // for listings: "present", "absent" or why it is not used
  std::vector<module_handler> handlers;
  void* handle = nullptr;         // of a loaded library, which is never closed
  const void* library = nullptr;  // its link map, to tell whether an address lies in it
  mutable std::atomic<bool> load_error_shown{false};

  const module_handler* by_number(int16_t function) const;
  const module_handler* by_name(std::string_view name) const;
};

// The module, loaded on first use; null for a number or name the table does not have.
const loaded_module* module_by_number(int16_t number);
const loaded_module* module_by_name(std::string_view name);

// Whether the handler table is one the dispatcher may use: numbers 1 and up, numbers and names
// unique. `why` says what is wrong with it.
bool table_is_sound(const module_handler_table& table, std::string& why);

}  // namespace basecore
