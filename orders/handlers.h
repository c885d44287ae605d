// The handlers that the sales-order module exports, and the functions that other programs call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/buf_block.h"
#include "common/export.h"

namespace orders {

void ini();
void next();
void previous();
void group();
void setkey();
void clear();
void view();
void savescreen();
void savefile();
void quit();
void version_info();

void order();
void update_zr_no();
void date();
void name();
void account();
void terms();
void interval();
void purchase_invoice();
void quote();
void launch_ship();

// The handlers whose work comes with the order lines and filing: each call is recorded.
void quantity();
void did_it_change();
void file();
void unpost_order();

// The calls recorded since the last look, in order; for tests.
std::vector<std::string> take_recorded_calls();

}  // namespace orders

extern "C" {
// The next stored order or quote that the search keys accept, in a buffer that the caller frees;
// null at the end and when the user interrupts. A `start` other than 0 begins again.
OMBRIX_EXPORT buf_block* zr_mmd(int16_t start);
}
