// Opening a company for a run of a program: its system library and its database.
#pragma once

#include <filesystem>

#include "common/export.h"

namespace screen {

// Opens CORVANTA.LIB of the directory, when it has one, and COMPANY.DB, which becomes the current
// database; the directory becomes the data directory; the option words and the station text are
// read, the colours are started and the wallpapers opened. False when there is no company there.
OMBRIX_EXPORT bool open_company(const std::filesystem::path& directory);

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
