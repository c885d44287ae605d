// Opening a company for a run of a program: its system library and its database.
#pragma once

#include <filesystem>
#include <string>

#include "common/export.h"

namespace screen {

// Opens CORVANTA.LIB of the directory, and COMPANY.DB, which becomes the current database; the
// directory becomes the data directory; the colours are started and the wallpapers opened. A
// directory without its system library gets a message that names it (no screen can be found), and
// the company is opened all the same. False when there is no company there.
OMBRIX_EXPORT bool open_company(const std::filesystem::path& directory);

// Why `open_company` found no company: a sentence that names the directory it looked in (the
// share directory of OMBRIX_SHARE_DIR where that applies) and what it lacks.
OMBRIX_EXPORT std::string no_company_reason(const std::filesystem::path& directory);

// Starts the colour scheme of the calling task: the default one, or the stored palette that
// OMBRIX_PALETTE names. `open_company` does it once the company is open.
OMBRIX_EXPORT void start_colours();

}  // namespace screen
