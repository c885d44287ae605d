// The point-of-sale settings of the workstation, read into the task's block.
#pragma once

#include "common/export.h"
#include "common/pws.h"

namespace printers {

// Reads the station's preference string and settings into the point-of-sale fields of the work
// space's block and opens the customer display's port.
OMBRIX_EXPORT void pos_setup(PWS* pws);

}  // namespace printers
