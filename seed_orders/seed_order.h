// The routines of the seed order module that its handlers share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/pws.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

inline constexpr std::string_view module_name = "_glnzr";
inline constexpr std::string_view version = "11.0(B)";
inline constexpr std::string_view version_tag = "_GLNZR";
inline constexpr std::string_view screen_name = "ZR";

// Rights: group 4, program 27.
inline constexpr int rights_group = 4;
inline constexpr int rights_program = 27;
namespace right {
inline constexpr uint32_t open = 0x1;
inline constexpr uint32_t file_new = 0x2;
inline constexpr uint32_t change = 0x4;
inline constexpr uint32_t void_order = 0x8;
inline constexpr uint32_t remove_order = 0x10;
inline constexpr uint32_t delete_order = 0x80;
inline constexpr uint32_t lsv = 0x100;
inline constexpr uint32_t edit = 0x8000;
}  // namespace right

// The start-up bit of the work space, set around the rights tests and the look-up of prompts.
inline constexpr task_flag seed_startup{&PWS::flag_word_0, 0x20000000};
// Cleared when the note that the order is still filing is shown.
inline constexpr task_flag filing_note_shown{&PWS::flag_word_10, 0x20};

// The messages that more than one routine shows.
inline constexpr char still_filing[] = "The record is still filing...";
inline constexpr char previous_still_filing[] = "The previous record is still filing...";
inline constexpr uint32_t still_filing_flags = 0x100c00;
inline constexpr char abandon_question[] = "Abandon your changes";
inline constexpr char other_salesman[] =
    "This order belongs to another\rsalesman. You may not view it.";

// A new, empty order on the screen, numbered.
void new_order(PWS& task, int db);
// Reads the stored order at `order_address` and shows it: locked for the task while
// `order_changed` is set (and the user may change it), else only read.
void load_order(PWS& task, int db);
// A line as stored shown on the screen: a PLS line's pounds and prices per pound (as the stored
// order keeps them) made units of its lot, and its mark the check mark. False, the line left as
// it was, when a figure is no number or does not fit.
bool show_pls_line(const work_block& block, int line);

// The browse of `next`, `previous` and `group`: 'N', 'P' or 'G'.
void browse_orders(PWS& task, int db, char direction);

// The order file of the database; 0 when it has none.
int order_file(int db);
// Whether the signed-on user is one of the salesman's users (text 3 of the salesman's name record,
// a list); false when the order names no salesman that can be read.
bool salesman_may_view(int db, buf_block* order);

// The wait on the filing thread before an order is shown or the screen left: `busy` for a second,
// then, with the message, until it is signalled.
void wait_for_filing(PWS& task, work_block& block, std::string_view note = still_filing);

// Gives back the order on the screen: its buffer, and with it the lock that change mode took.
void drop_loaded_order(PWS& task, work_block& block);

// The three rates of the installation's settings (millionths): the first of the seed, non-seed
// and non-inventory rates that is set stands in for those that are not; the VAT rate, then the GST
// rate, only when none of the three is set.
struct tax_rates {
  int32_t seed, non_seed, non_inventory;
};
tax_rates resolve_tax_rates(int32_t seed, int32_t non_seed, int32_t non_inventory, int32_t vat,
                            int32_t gst);

// The number of a new order: from the date (year, month and day, then the first free "0001" on)
// with ZRNUMBERISDATE, else the counter's (a quotation first asks its own mode 2).
std::string new_order_number(PWS& task, const work_block& block, int db);

// The order's tax rate for the customer and ship-to on the day; `tax_text` is "EXEMPT" for a
// tax-exempt customer (empty otherwise) and `tax_text2` the area's code.
void take_tax_rate(work_block& block, int db, dma name, dma ship_to, uint16_t day);

// The ship-to choices of ST and EU for the name record's customer: the list opens with ";" and
// 0xFE, then the ship-tos; with one ship-to or none both lists are emptied.
inline constexpr std::string_view ship_to_list_lead = ";\xfe";
void fill_ship_to_choices(PWS& task, const work_block& block, buf_block* name);

// A date header value as eight digits; empty for 0.
std::string day_text(int64_t day);

}  // namespace seed_orders
