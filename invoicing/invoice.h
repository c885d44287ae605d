// The routines of the invoicing module that its handlers share.
#pragma once

#include <string>
#include <string_view>

#include "common/pws.h"
#include "invoicing/work_block.h"
#include "sales/document.h"

namespace invoicing {

// Rights: group 4 of program 22 on the point-of-sale screen, else 9.
inline constexpr int rights_group = 4;
inline constexpr int pos_program = 22;
inline constexpr int invoice_program = 9;
inline constexpr int period_group = 1, period_program = 15;
namespace right {
inline constexpr uint32_t open = 0x1;
inline constexpr uint32_t lsv = 0x100;
inline constexpr uint32_t edit = 0x8000;
inline constexpr uint32_t change_stored = 0x4;  // the standard build: change a stored invoice
inline constexpr uint32_t period = 0x8000;
}  // namespace right

// The module as the sales family sees it.
const sales::document_module& invoice_module();

// Puts a new, empty invoice on the screen.
void reset_invoice_screen(PWS& task, int db);

// Puts the invoice at `loaded_address` on the screen; under its record lock while `change_mode`
// is set.
void load_invoice(PWS& task, int db);

// Whether a candidate invoice may be shown: no debit or credit memo, and it matches every search
// key that is set (each key prompt's value of the invoice or of its ledger transaction). And
// whether a prompt is a key prompt of the invoice screen.
bool invoice_key_filter(work_block& block, int db, buf_block* candidate);
bool is_key_prompt(work_block& block, uint16_t prompt);

// The browse of `next`, `previous` and `group`.
void invoice_search_list(PWS& task, int db, char direction);
// A day number as the pick lists show it, "MM/DD/YY"; empty for 0.
std::string six_digit_date(int64_t day);

// The invoice file's number and its number index in the database; 0 and null when it has none.
int invoice_file(int db);
index_handle number_index(int db);

// The invoice's totals from its lines and the credit-limit test. Mode 0 computes the tax, mode 1
// takes the tax that "TA" holds, mode 2 only recomputes the cost total and tests the limit.
void check_credit_limit(int db, int mode);
// The customer display: mode 1 the current line, 2 tax and total, 3 the idle texts. Each call is
// also recorded for the tests.
void show_pos_totals(int mode);
void record_display_call(int mode);

// Price texts of the UP prompt (see price_text.cpp).
std::string screen_price_to_record(uint16_t up_decimals, std::string_view text);
std::string record_price_to_screen(uint16_t up_decimals, std::string_view text);

// The slots' texts, links and account groups, and showing a slot's prompt again
// (sales/slot_fields.h).
using sales::put_account;
using sales::put_slot;
using sales::put_slot_link;
using sales::show_slot;
using sales::slot_text;

// The void stamp of the invoice shown before goes: its prompt is shown again (as the screen
// defines it) and the screen repainted, the cursor where it was.
void take_void_stamp_away(PWS& task, const work_block& block);

}  // namespace invoicing
