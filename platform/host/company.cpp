/*
 * Points the station at a company directory, then opens its library and its database. The data
 * directory is set first and stays set even when the result is false.
 */
#include "platform/host/company.h"

#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/os/directory.h"
#include "record/database_files.h"

namespace host {

bool open_company(const std::filesystem::path& directory) {
  gbl().station.data_directory = directory.string();
  const std::filesystem::path library = os::existing_spelling(directory / "CORVANTA.LIB");
  if (std::filesystem::exists(library)) record::obxopen(library.string());
  const std::filesystem::path company = os::existing_spelling(directory / "COMPANY.DB");
  // Only the database decides the result; the library's is not looked at.
  return std::filesystem::exists(company) && dbselect::open_database(company.string()) != 0;
}

}  // namespace host
