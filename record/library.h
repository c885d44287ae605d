// The frame of the record engine.
#pragma once

#include "common/export.h"

namespace record {

// Gives the calling task its block.
OMBRIX_EXPORT void ini_G_record();

// Brackets that the modules put around writes that belong together (a filing, a void, a
// deletion), which are then all or nothing: store/bracket.h tells how. They nest; the outermost
// end makes the writes stand and answers true, or, when the group was given up, puts every record
// back as it was and answers false. An end without a start does nothing.
//
// Inside a group a record lock is not waited for with a box: it is tried for 10 seconds, and then
// the group is given up. A failed write gives it up too; so does `abort_delayed_write`, which puts
// the records back at once. The later writes of a group that was given up are refused until its
// end.
OMBRIX_EXPORT void start_delayed_write();
OMBRIX_EXPORT bool end_delayed_write();
OMBRIX_EXPORT void abort_delayed_write();

// For the dispatcher: the depth of the calling task's groups before a handler runs, and after it,
// the giving up of the groups that the handler left open.
OMBRIX_EXPORT int delayed_write_depth();
OMBRIX_EXPORT void close_delayed_writes(int depth);

// Undoes now what dead stations' groups of writes left in the database, as the next writer would;
// the opening has already mended their single writes.
OMBRIX_EXPORT void recover_interrupted_writes(int db);
OMBRIX_EXPORT void server_report_data();

// Shows a hidden notice, empties `text` and gives 0 when `text` is its trigger; else nonzero.
OMBRIX_EXPORT int ststs(char* text);

}  // namespace record
