// The handlers that the time-ticket module exports.
#pragma once

#include <cstdint>

#include "common/buf_block.h"
#include "common/export.h"

namespace time_tickets {

void ini();
void next();
void previous();
void group();
void setkey();
void clear();
void view();
void delet();
void quit();
void names();
void account();
void date();
void time();
void category();
void cd_prompt();  // exported as "cd"
void rate();
void did_it_change();
void file();
void version_info();
void load_wage_codes();
void get_wage_rate();

}  // namespace time_tickets

// The next stored ticket that the screen's keys accept, in a buffer the caller owns; null at the
// end, on the interrupt key, or with no work block. A `start` other than 0 begins again; 0xFFFF
// only begins again and gives null.
extern "C" OMBRIX_EXPORT buf_block* zw_mmd(int16_t start);
