#pragma once

#include "common/pws.h"

namespace record {

// Brings a database of the old version up to date by defining every index of every file again.
bool upgrade_definitions(PWS& task, int db);

}  // namespace record
