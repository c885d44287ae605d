// Loads the four core libraries by path with every import bound at once, and makes a work space,
// which calls from each of them into the others.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>

#include "common/gbl.h"
#include "common/pws.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!dlopen(argv[i], RTLD_NOW | RTLD_GLOBAL)) return std::puts(dlerror()), 1;
  }
  const auto global_block = reinterpret_cast<GBL* (*)()>(dlsym(RTLD_DEFAULT, "get_global_block"));
  const auto create_pws = reinterpret_cast<PWS* (*)(PWS*)>(dlsym(RTLD_DEFAULT, "CreatePWS"));
  if (!global_block || !create_pws) return std::puts("an export is missing"), 1;
  if (std::ranges::count(global_block()->module_handles, nullptr) != 0) {
    return std::puts("an entry routine did not run"), 1;
  }
  const PWS* const pws = create_pws(nullptr);
  for (const library_block block : {lib_slot::get, lib_slot::printers, lib_slot::record}) {
    if (!pws->lib_slots[block.position]) return std::puts("a library block is missing"), 1;
  }
  return 0;
}
