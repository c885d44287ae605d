#include "common/gbl.h"

// Never destroyed: threads and libraries may use it until the very end of the process.
GBL* get_global_block() {
  static GBL* const block = new GBL();
  return block;
}
