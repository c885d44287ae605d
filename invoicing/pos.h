// The point-of-sale screen's own routines: the line entry and its arithmetic, the totals and
// tender, the supervisor's password, the customer display and the cash drawer.
//
// Every number is an integer in its prompt's units: amounts (AM, TE, CH, ZW, GT, SU, TA, CD, UD)
// in hundredths, UP in hundredths or ten-thousandths (`up_decimals`), DP and DI in hundredths of a
// percent, quantities in ten-thousandths (an empty QS counts as 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/pws.h"
#include "invoicing/build_options.h"
#include "invoicing/work_block.h"

namespace invoicing {

inline constexpr int64_t percent_one = 10'000;  // 100.00 percent in hundredths of a percent
inline constexpr std::string_view pos_line_limit_message =
    standard_build ? "Invoice can't have more than 500 lines"
                   : "Invoice can't have more than 200 lines";
inline constexpr uint32_t pos_line_limit_flags = 0x800;
inline constexpr std::string_view cash_customer_message = "This is a CASH customer";

// Payment kinds of a tender line (BY).
namespace tender {
inline constexpr char cash = '0', check = '1', credit = '2', debit = '3', gift = '4';
}

// The line handler of the screen, by the prompt just left; `quantity` runs it whenever
// `pos_mode` is set.
void pos_line_entry(PWS& task, work_block& block, int db);
// Completes UD, DP, AM and UP of the current line.
void pos_line_amount(PWS& task, work_block& block);
// Subtotal, tax and total from the lines; settles tender, change and the amount on account.
void pos_customer_terms(PWS& task, work_block& block, int db);
// 1 when the change is allowed: no supervisor password is stored, or the one typed matches it.
int ask_supervisor_password();
// Fills the current line from its item (price code, description, price, tax mark, accounts).
void pos_stock_check(PWS& task, work_block& block, int db);
// Puts the stored invoice at `loaded_address` on the point-of-sale screen.
void load_pos_invoice(PWS& task, int db);

// The line's gross amount in hundredths: unit price x quantity. None when it does not fit.
std::optional<int64_t> pos_gross(const work_block& block, int64_t unit_price, int64_t quantity);

// A whole-number prompt read leniently: 0 for empty or bad text (callers that take typing check
// it first).
int64_t slot_number(const work_block& block, slot s, int line = 1);
// A whole number as a prompt's text; empty for 0 when `empty_zero`.
std::string number_text(int64_t value, bool empty_zero = false);

// Six links of an account group at a line, without its text.
void put_group_links(const work_block& block, slot s, int line, const account_value& value);
bool group_empty(const work_block& block, slot s, int line = 1);

// The handlers of the screen.
// The after-entry handler of TE and BY, exported as "by" (the slot of BY has that name).
void tender_entry();
void clippership();
void OpenDrawer();

}  // namespace invoicing
