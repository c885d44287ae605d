// Which database a task works in, and the definitions of a database's files.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/export.h"

namespace dbselect {

OMBRIX_EXPORT void ini_G_database();

// The task's `dataset`; for a task that has none, the database that the engine last made current.
OMBRIX_EXPORT int current_database();
OMBRIX_EXPORT void select_database(int db);

// The task is not at work in its database for a while. Only a notice for now.
OMBRIX_EXPORT void database_idle();

// The name of the database's file, without its directory.
OMBRIX_EXPORT std::string database_name(int db);

// Opens a company's database with the indexes of its standard files and makes it the task's
// current one. Returns its slot, 0 after a message.
OMBRIX_EXPORT int open_database(std::string_view path);

// Opens the database of a company beside the task's own (a relative path lies in the folder of
// the task's database), with the indexes of its standard files, or finds it open. The task keeps
// its current database. Returns the slot; 0 after a message that names the path.
OMBRIX_EXPORT int open_company_database(std::string_view name, std::string_view path);

// Ends the calling task's use of the company databases it opened; one that no task uses any more
// is closed.
OMBRIX_EXPORT void close_company_databases();

// Enters a file in the dictionary and builds its indexes (platform/index/index_definition.h). It
// gets `wanted_number` if that is free, else the lowest free one. Returns the number, which for a
// file that is defined already is the one it has; 0 after a message.
OMBRIX_EXPORT int define_file(int db, std::string_view name, int wanted_number,
                              std::span<const std::string> index_definitions);

// Builds all indexes of a file again from its records. A damaged index gets a new root, which
// other stations search only after their next write to the file, or their next open.
OMBRIX_EXPORT bool rebuild_indexes(int db, int file_number);

// Copies a file's definition from a library, "" being the system library. False, without a
// message, when the library does not have it.
OMBRIX_EXPORT bool file_def_from_lib(int db, std::string_view name, std::string_view library);

}  // namespace dbselect
