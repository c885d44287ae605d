// The commands that work on an open database. Each gives false, after a message, when the file is
// not sound.
#pragma once

#include "common/gbl.h"

namespace dbtool {

bool show_info(int db);
bool verify(int db);
bool reindex(int db);
bool list_printers(int db);

}  // namespace dbtool
