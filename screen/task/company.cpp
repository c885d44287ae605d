/*
 * Makes the company in one directory the current one: first the library, then the database, then
 * the settings and looks that go with it. `open_company` runs these steps in order and stops when
 * the database cannot be opened, so the option words, station text, document folders, colours and
 * wallpapers are then left alone. The settings land in the shared `gbl()`, not with the caller.
 * `no_company_reason` serves after such a refusal and finds the cause by examining the directory
 * again.
 */
#include "screen/task/company.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/documents.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/database_files.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/graphics/wallpaper_files.h"

namespace screen {
namespace {

// A setting of the installation read as a hexadecimal word; 0 when it is unset or not a number.
uint32_t hex_setting(std::string_view key) {
  const std::string value(
      text::text_trim(userprefs::user_setting(0, userprefs::installation_scope, key)));
  uint32_t word = 0;
  const char* const end = value.data() + value.size();
  // The whole text must be hexadecimal digits: "1F" gives 31, while "0x1F" stops at the x and
  // gives 0, as do an empty text and a number over 32 bits.
  const auto [stop, fault] = std::from_chars(value.data(), end, word, 16);
  return fault == std::errc() && stop == end ? word : 0;
}

}  // namespace

// Each word is replaced whole, so a setting that has since been removed clears its bits. "NAME
// OPTIONS" goes into `name_options` in the same way.
void read_option_words() {
  gbl().option_bits.store(hex_setting("OPTION BITS"));
  gbl().install_options.store(hex_setting("INSTALL OPTIONS"));
  gbl().install_options2.store(hex_setting("INSTALL OPTIONS2"));
  gbl().name_options.store(hex_setting("NAME OPTIONS"));
}

void read_station_text() {
  GBL& global = gbl();
  std::string station = acctutil::station_setting("STATION ID", global.station_text.size);
  if (station.empty()) station = global.workstation_name;
  global.station_text.set(station);
}

namespace fs = std::filesystem;

constexpr char library_name[] = "CORVANTA.LIB", company_name[] = "COMPANY.DB";

bool open_company(const fs::path& directory) {
  // Set before anything is tested, so it stays changed when the answer is false.
  gbl().station.data_directory = directory.string();
  const fs::path library = os::existing_spelling(directory / library_name);
  std::error_code missing;
  if (fs::exists(library, missing)) {
    record::obxopen(library.string());
  } else if (fs::is_directory(directory, missing)) {
    error::msg_show(msg_flags::warning, text::join("The system library ", library.string(),
                                                   " is missing: no screen can be found"));
  }
  const fs::path company = os::existing_spelling(directory / company_name);
  if (!std::filesystem::exists(company) || dbselect::open_database(company.string()) == 0) {
    return false;
  }
  read_option_words();
  read_station_text();
  std::error_code unknown;
  // Normalised by its text alone: `data/../live` under `/srv` becomes `/srv/live`. If no absolute
  // path can be formed, the directory is passed on as given.
  const fs::path whole = fs::absolute(directory, unknown).lexically_normal();
  basecore::read_document_folders(unknown ? directory.string() : whole.string());
  start_colours();
  open_wallpapers();
  return true;
}

std::string no_company_reason(const fs::path& directory) {
  const GBL& global = gbl();
  if (global.system_library != 0 && global.install_options.has(use_share_directory)) {
    return text::join(global.station.share_directory,
                      ", the directory that OMBRIX_SHARE_DIR names, holds no company");
  }
  std::error_code error;
  const fs::file_status status = fs::status(directory, error);
  if (error) return text::join(directory.string(), ": ", error.message());
  if (!fs::is_directory(status)) return text::join(directory.string(), " is not a directory");
  const fs::path company = os::existing_spelling(directory / company_name);
  if (!fs::exists(company, error)) {
    return text::join(directory.string(), " holds no company: it has no ", company_name);
  }
  // The tests above have ruled out the other causes, which leaves a database file that exists but
  // does not open.
  return text::join(directory.string(), " holds no company: ", company.string(),
                    " cannot be opened");
}

void start_colours() {
  const char* const given = std::getenv("OMBRIX_PALETTE");
  const std::string palette = given ? given : "";
  // The call has to come first in this test: it sets the colours even when the variable is unset
  // or blank, and the second half only holds back the warning.
  if (screen::set_system_colors(palette, 0) != 0 && !text::text_trim(palette).empty()) {
    error::msg_show(msg_flags::warning,
                    text::join("OMBRIX_PALETTE=", palette,
                               " names no stored palette; the default colours are used"));
  }
}

}  // namespace screen
