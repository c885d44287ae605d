// A new, empty database in a private temporary directory, opened for the benchmark.
#pragma once

#include <string>

#include "platform/dbselect/dbselect.h"
#include "platform/os/directory.h"
#include "record/database_files.h"

inline int open_fresh_database() {
  int error = 0;
  const std::string path = os::make_private_directory(os::temp_directory(), error) + "/bench.db";
  record::create_database(path);
  return dbselect::open_database(path);
}
