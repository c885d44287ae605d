// The frame of the record engine.
#pragma once

#include "common/export.h"

namespace record {

// Gives the calling task its block.
OMBRIX_EXPORT void ini_G_record();

// Brackets that the modules put around writes that belong together. Every write goes to the file
// at once, so they do nothing.
OMBRIX_EXPORT void start_delayed_write();
OMBRIX_EXPORT void end_delayed_write();
OMBRIX_EXPORT void server_report_data();

// Shows a hidden notice, empties `text` and gives 0 when `text` is its trigger; else nonzero.
OMBRIX_EXPORT int ststs(char* text);

}  // namespace record
