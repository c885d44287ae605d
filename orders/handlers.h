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

// The line handlers.
void inventory();
void quantity();
void did_it_change();
void LineCode();
void PalletTag();

// Filing the order on screen, and deleting the stored one (orders/filing.h).
void file();
void delet();

// The calls recorded since the last look, in order; for tests.
std::vector<std::string> take_recorded_calls();

}  // namespace orders

extern "C" {
// The next stored order or quote that the search keys accept, in a buffer that the caller frees;
// null at the end and when the user interrupts. A `start` other than 0 begins again.
OMBRIX_EXPORT buf_block* zr_mmd(int16_t start);

// The total of the stored order at the address (low and high 32 bits) in ten-thousandths, with the
// tax of its taxable lines at the calling task's order rate (the defaults' rate when the task has
// no order); 0 when it cannot be read.
OMBRIX_EXPORT void zr_total_price(uint16_t db, uint32_t low, uint32_t high, int64_t* total);

// A UP text between the screen and the record, in place, when the calling task's UP prompt shows
// two decimals: `zr_getup` from hundredths to ten-thousandths (the text grows by two characters,
// for which the caller leaves room), `zr_putup` back, rounded, at most `max` characters. A text led
// by 0 or by a byte at or above 0x80 is left as it is.
OMBRIX_EXPORT char* zr_getup(char* text);
OMBRIX_EXPORT char* zr_putup(char* text, int max);
}
