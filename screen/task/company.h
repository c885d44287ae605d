// Opening a company for a run of a program: its system library and its database.
#pragma once

#include <filesystem>
#include <string>

#include "common/export.h"

namespace screen {

// Opens CORVANTA.LIB of the directory, and COMPANY.DB, which becomes the current database; the
// directory becomes the data directory; the option words and the station text are read, the
// colours are started and the wallpapers opened. A directory without its system library gets a
// message that names it (no screen can be found), and the company is opened all the same. False
// when there is no company there.
OMBRIX_EXPORT bool open_company(const std::filesystem::path& directory);

// Why `open_company` found no company: a sentence that names the directory it looked in (the
// share directory of OMBRIX_SHARE_DIR where that applies) and what it lacks.
OMBRIX_EXPORT std::string no_company_reason(const std::filesystem::path& directory);

// Starts the colour scheme of the calling task: the default one, or the stored palette that
// OMBRIX_PALETTE names. `open_company` does it once the company is open.
OMBRIX_EXPORT void start_colours();

// `GBL` `option_bits`, `install_options` and `install_options2` from the installation's settings
// "OPTION BITS", "INSTALL OPTIONS" and "INSTALL OPTIONS2", in hexadecimal; 0 when unset or not a
// hexadecimal word. `open_company` does it.
OMBRIX_EXPORT void read_option_words();

// `GBL` `station_text` from the workstation setting "STATION ID"; a station without one is known
// by its workstation name. `open_company` does it.
OMBRIX_EXPORT void read_station_text();

}  // namespace screen
