// The handlers that the quote module exports, and the functions that other programs call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/buf_block.h"
#include "common/export.h"

namespace quotes {

void ini();
void next();
void previous();
void group();
void setkey();
void clear();
void view();
void delet();
void quit();
void file();
void savescreen();
void savefile();
void version_info();

// The header handlers.
void order();
void date();
void name();
void purchase_invoice();
void did_it_change();
void launch_ship();

// The line handlers.
void inventory();
void quantity();

// The calls recorded since the last look, in order; for tests. Handlers whose work needs stored
// quotes (their search, loading and filing) record their calls until quotes can be filed.
std::vector<std::string> take_recorded_calls();
void record_call(std::string name);

}  // namespace quotes

extern "C" {
// The next stored quote that the search keys accept, in a buffer the caller frees; null at the end.
// Records its call until quotes can be searched.
OMBRIX_EXPORT buf_block* quote_mmd(int16_t start);
}
