// The built-in printer "PDF": any sheet size, no margins, one bin; its jobs stay as files in
// `print_directory`.
#pragma once

#include <memory>

#include "platform/spooler/spooler.h"

namespace spooler {

// None when OMBRIX_PDF_PRINTER is "0".
std::shared_ptr<backend> pdf_printer();

// A fresh file name in the print directory, made when needed; empty when it cannot be made.
OMBRIX_EXPORT std::string new_job_file(std::string_view extension);

}  // namespace spooler
