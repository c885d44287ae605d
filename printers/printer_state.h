// The per-task block of the printer library.
#pragma once

#include <cstdint>

#include "common/export.h"
#include "common/pws.h"
#include "platform/os/file.h"

namespace printers {

struct printer_state {
  buf_block* printer_info_block;  // the spooler's information on the open printer
  buf_block* print_spec_record;   // describes the selected printer to other libraries
  uint16_t font_width;            // 1 to 9, 5 is normal; 0 until set
  uint16_t font_weight;           // likewise
  os::handle printer_handle;      // 0 when no printer is open
  bool printer_borrowed;          // the handle is the parent task's, which closes it
  void* printer_info;             // inside `printer_info_block`
};
static_assert(sizeof(printer_state) <= lib_slot::printers.size);

inline printer_state* state_of(const PWS& pws) {
  return static_cast<printer_state*>(pws.lib_slots[lib_slot::printers.position]);
}

// Gives the calling task its block.
OMBRIX_EXPORT void ini_G_printers();

// Makes a child's copy of the block safe: the child never frees what its parent still uses.
OMBRIX_EXPORT void detach_from_parent(printer_state& copy);

// Closes the calling task's printer, if it has one open.
OMBRIX_EXPORT void release_printer_driver();

}  // namespace printers
