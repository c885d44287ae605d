// The handlers that the invoicing module exports, and the functions that other programs call.
#pragma once

#include <cstdint>

#include "common/buf_block.h"
#include "common/export.h"
#include "common/pws.h"

namespace invoicing {

void ini();
void next();
void previous();
void group();
void setkey();
void clear();
void view();
void delet();
void savescreen();
void savefile();
void quit();
void did_it_change();
void launch_ship();
void superedit_tj();
void update_zb_no();
void say_void();
void invoice();
void date();
void name();
void account();
void terms();
void flag();
void credit_invoice();
void purchase_invoice();
void show_cost();
void order();

// The date handler's answer: 1 when the typed date was taken, else 0.
int date_entry();

// "ALLOW ORDER SUMMARY" of the installation, as the last start read it.
void set_order_summary(bool allowed);
bool order_summary_allowed();

}  // namespace invoicing

extern "C" {
// The next stored invoice that the search keys accept, in a buffer that the caller frees; null at
// the end and when the user interrupts. A `restart` other than 0 begins again.
OMBRIX_EXPORT buf_block* zb_mmd(uint16_t db, uint16_t restart);
// A unit-price text from the screen to the record and back; valid until the task's next call.
OMBRIX_EXPORT const char* zb_getup(PWS* task, const char* text);
OMBRIX_EXPORT const char* zb_putup(PWS* task, const char* text);
// The current line's recalculation and the invoice's totals with the credit test, for other
// programs.
OMBRIX_EXPORT void calc_line_zb(PWS* task, uint16_t db);
OMBRIX_EXPORT void calc_screen_zb(uint16_t db, uint16_t mode);
}
