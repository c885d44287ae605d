// The printers of the CUPS server (CUPS_SERVER, else the local one). With no server there are
// none, and nothing waits for one.
#pragma once

#include <memory>

#include "platform/spooler/spooler.h"

namespace spooler {

std::shared_ptr<backend> cups_printers();

// The CUPS options of a job: media by size (else a PWG custom size), copies, print quality and
// the bin; the page itself carries the orientation.
OMBRIX_EXPORT std::vector<std::pair<std::string, std::string>> cups_job_options(
    const device_mode& mode, const std::vector<std::string>& sources);

}  // namespace spooler
