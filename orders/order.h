// The routines of the sales-order module that its handlers share.
#pragma once

#include <string>
#include <string_view>

#include "common/pws.h"
#include "orders/work_block.h"
#include "platform/basecore/object_table.h"
#include "sales/document.h"

namespace orders {

inline constexpr std::string_view module_name = "zr";
inline constexpr std::string_view version = "10.2(A)";
inline constexpr std::string_view version_tag = "ZR";
inline constexpr std::string_view screen_name = "ZR";

// Rights: group 4, program 27.
inline constexpr int rights_group = 4;
inline constexpr int rights_program = 27;
namespace right {
inline constexpr uint32_t open = 0x1;
inline constexpr uint32_t file_new = 0x2;
inline constexpr uint32_t change = 0x4;  // also: go on with a customer on hold
inline constexpr uint32_t ask_delete = 0x8;
inline constexpr uint32_t remove = 0x10;
inline constexpr uint32_t lsv = 0x100;
inline constexpr uint32_t edit = 0x8000;
}  // namespace right

// The module as the sales family sees it.
const sales::document_module& order_module();

// A new, empty order on the screen.
void reset_order_screen(PWS& task, int db);
// The customer part of the work block from the customer of a name record's customer link.
void read_customer_terms(PWS& task, int db, int64_t customer_link);

// Puts the order at `loaded_address` on the screen; under its record lock while `change_mode` is
// set.
void load_order(PWS& task, int db);
// The browse of `next`, `previous` and `group`: 'N', 'P' or 'G'.
void browse_orders(PWS& task, int db, char direction);
// With `start` 0: whether the order in the loaded-record slot matches the search keys (nonzero).
// Otherwise whether the current prompt is a key prompt: 0 it is, 1 it is not.
int order_key_filter(PWS& task, int db, int start);
// The same test of any stored order against the block's keys.
bool order_matches(const work_block& block, int db, buf_block* order);

// The order file's number, 0 when the database has none; and one of its indexes, opened for the
// caller, null when there is none.
int order_file(int db);
unique_buf order_index(int db, int which = sales_order::number_index);

// The stored order whose number, as typed, is `typed`: its address, or 0.
dma find_order_number(PWS& task, work_block& block, int db, std::string_view typed);

// A stored order from elsewhere onto the screen, as the header handlers and the browse put one
// there: the record on screen goes, change mode ends, and the order is loaded read-only.
void show_stored_order(PWS& task, work_block& block, int db, dma address);

// Whether the screen holds edits that leaving it or replacing it would lose.
bool has_unfiled_changes(const work_block& block);
// Asks "Abandon your changes" when the screen holds such edits; true when they may go.
bool may_replace_order(PWS& task, work_block& block);

// The amount of a stored order's lines in hundredths: component prices build a group line's,
// and the taxable part is taxed at `rate` (millionths). The group line's unit price in the record
// read is the one built.
int64_t order_amount(buf_block* order, int64_t rate);

// The text of a date header value, eight digits; empty for 0.
std::string day_text(int64_t day);
// A date as the pick lists show it: "MM/DD/YY", or "MM/DD/YYYY"; empty for 0.
std::string listed_date(int64_t day, bool four_digit_year);

}  // namespace orders
