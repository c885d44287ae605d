// The handlers of an order line's quantities, units, price columns and pricing basis, the discount
// lines under an item line and the item's class checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/pws.h"
#include "common/task_flags.h"
#include "platform/exchange/exchange.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

// The work space's documents in more than one currency: `multiple_currencies` (common/task_flags.h).
static_assert(multiple_currencies.mask == exchange::multiple_currencies_bit);

// Exported handlers.
void quantity();
void unit_of_measure();
void pls();
void StoreCurrency();
void CustContract();
// What runs the contract screen for `CustContract`'s help (F1): the screen in a child task of the
// opener, returning when it has closed; tests put their own in (null: the screen again).
using contract_screen_runner = void (*)(PWS& opener, const char* name);
void set_contract_screen_runner(contract_screen_runner runner);
void contract();

// The order's customer taken from a document: the name's link and ID into "NA", its name and
// address into "#".
void take_order_customer(const work_block& block, int db, dma name);
// A customer refused: the cursor stays, "NA" and "#" are emptied and the name is to be entered.
void refuse_order_customer(PWS& task, work_block& block);

// The check-mark picture of a line priced per pound of pure live seed, in "PL".
inline constexpr std::string_view pls_checkmark = "{{b=checkmark,w.16,d.08}}";

// The price columns of the calling task's current line made consistent after a change: the unit
// price from a typed amount (or the unit price normalised), the tax cells, and the below-cost
// notice once per line.
void check_below_cost(int db);

// Discount lines under the current line, one per discount type of the item the user chooses (or
// the item's only type), each on the price left by the ones before.
void item_discount(PWS& task, buf_block* item);

// The description of an item for "DE": category, variety and description in the order the
// settings ask.
std::string variety_description(const order_settings& settings, buf_block* item);
// The item's category as the variety texts show it: followed by a blank with SHOWCATEGORY, empty
// without it or when it begins with a blank.
std::string variety_category(const order_settings& settings, buf_block* item);

// An account into "LG" at the line: printed, the customer's mask laid over it.
void put_line_account(const work_block& block, int db, account_value value, int line);

// The item's class checks of the current line: authorised buyers ("ATH"), the allocation ("ALC")
// and the season's volume ("VOL..."). Each only informs.
void class_checks(PWS& task, int db, buf_block* item, dma item_link, dma lot_link);

// Whether a line's location is one of the permitted ones (`limit_locations`, a list separated by
// commas, each compared without case anywhere inside the location); any location when none are
// listed.
bool location_allowed(const work_block& block, std::string_view location);

// The prohibited-weeds check of a lot for a name: the weeds marked 'P' in the name's state (in
// every state when the name has none or cannot be read) told whole (0x44) with the cursor held;
// 1 when some were told, 0 for no lot, a lot that does not read or no such weed.
int check_prohibited(dma lot, dma name);
// The same as a handler, for the current line's lot and the ship-to, else the customer.
void CheckProhibited();

// The day number of the order date "OD"; 0 when it is no date.
uint16_t order_day(const work_block& block);
// The currency counterpart of a line's amount prompt.
void store_currency(PWS& task, const work_block& block, slot s, int line);

// Decimal texts of quantities: a value in ten-thousandths with the trailing zeros dropped, and a
// text scaled to `places` decimals as `text_scale` reads it.
std::string quantity_text_of(int64_t ten_thousandths);

}  // namespace seed_orders
