// Raw printers on serial ports, such as a receipt printer with the cash drawer behind it, named in
// OMBRIX_SERIAL_PRINTERS as "NAME=PORT;NAME=PORT". Each job's bytes go to the port as they are; a
// job of pages is refused.
#pragma once

#include <memory>

#include "platform/spooler/spooler.h"

namespace spooler {

std::shared_ptr<backend> serial_printers();

}  // namespace spooler
