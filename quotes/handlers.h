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

}  // namespace quotes

extern "C" {
// The next stored quote that the search keys accept, stepping the number index, in a buffer the
// caller frees; null at the end or when the user interrupts. A nonzero `start` begins again.
OMBRIX_EXPORT buf_block* quote_mmd(int16_t start);
}
