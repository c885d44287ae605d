// The defaults record of each database, read once and shared by the tasks of the sales modules.
//
// A task takes a reference when its module starts and gives it back when it leaves; the record is
// freed when the last reference of its database goes, so that one task's leaving never takes it
// from another. The record belongs to no task and is only read.
#pragma once

#include <cstdint>

#include "common/buf_block.h"

namespace sales {

inline constexpr int defaults_record_number = 10;  // the one-of-a-kind record

// What a work block holds of its reference: the database and the record; both 0 for none.
struct defaults_hold {
  uint16_t db;
  buf_block* record;
};

// Takes a reference of the database's record for the hold, giving back one it held of another
// database. The record, or null when the database has none (the hold then holds nothing).
buf_block* take_defaults(defaults_hold& hold, int db);

// Gives the hold's reference back. Nothing when it holds none.
void give_back_defaults(defaults_hold& hold);

// How many references the database's record has; for tests.
int defaults_references(int db);

}  // namespace sales
