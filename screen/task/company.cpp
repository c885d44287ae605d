#include "screen/task/company.h"

#include <cstdlib>

#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/os/directory.h"
#include "record/database_files.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/graphics/wallpaper_files.h"

namespace screen {

bool open_company(const std::filesystem::path& directory) {
  gbl().station.data_directory = directory.string();
  const std::filesystem::path library = os::existing_spelling(directory / "CORVANTA.LIB");
  if (std::filesystem::exists(library)) record::obxopen(library.string());
  const std::filesystem::path company = os::existing_spelling(directory / "COMPANY.DB");
  if (!std::filesystem::exists(company) || dbselect::open_database(company.string()) == 0) {
    return false;
  }
  start_colours();
  open_wallpapers();
  return true;
}

void start_colours() {
  const char* const palette = std::getenv("OMBRIX_PALETTE");
  screen::set_system_colors(palette ? palette : "", 0);
}

}  // namespace screen
