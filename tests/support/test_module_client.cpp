/*
 * Loads the library at TEST_MODULE_PATH once, on the first call, and reaches its state through an
 * exported function looked up by name; the module's registration likewise runs once per process.
 */
#include <dlfcn.h>

#include <stdexcept>

#include "platform/basecore/dispatcher.h"
#include "tests/support/test_module.h"

test_module_state& test_module() {
  static test_module_state* const state = [] {
    void* const library = dlopen(TEST_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(dlerror());
    using accessor = test_module_state* (*)();
    return reinterpret_cast<accessor>(dlsym(library, "testmodule_state"))();
  }();
  return *state;
}

void register_test_module() {
  static const bool registered = basecore::register_module(test_module_number, test_module_name);
  (void)registered;
}
