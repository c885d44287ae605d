// Opening a company for a run of the host: its system library and its database.
#pragma once

#include <filesystem>

#include "common/export.h"

namespace host {

// Opens CORVANTA.LIB of the directory, when it has one, and COMPANY.DB, which becomes the current
// database; the directory becomes the data directory. False when there is no company there.
OMBRIX_EXPORT bool open_company(const std::filesystem::path& directory);

}  // namespace host
