#include "common/gbl.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

// OMBRIX_WORKSTATION names this computer among the stations; the host name when it is not set.
void name_workstation(GBL& block) {
  char* name = block.workstation_name;
  const size_t size = sizeof block.workstation_name;
  if (const char* given = std::getenv("OMBRIX_WORKSTATION"); given && *given) {
    std::strncpy(name, given, size - 1);
  } else if (gethostname(name, size - 1) != 0) {
    name[0] = 0;
  }
  name[size - 1] = 0;
}

}  // namespace

// Never destroyed: threads and libraries may use it until the very end of the process.
GBL* get_global_block() {
  static GBL* const block = [] {
    GBL* made = new GBL();
    name_workstation(*made);
    return made;
  }();
  return block;
}
