// The two wallpaper files, opened when a company is opened and before screens run: OMBRIX_WALLPAPER_LABEL for the label
// areas and OMBRIX_WALLPAPER_VALUE for the value areas, each a BMP file.
#pragma once

#include "common/export.h"

namespace screen {

// Opens each wallpaper file the environment names and sets its handle and data length (the file's
// size less its 14-byte header) in GBL; a set whose file is missing or shorter than a header
// stays without a file. A set that already had a file keeps it.
OMBRIX_EXPORT void open_wallpapers();

}  // namespace screen
