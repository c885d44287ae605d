// What the line handlers share: reading a line's quantities and whole numbers with the message of
// a bad one, the messages of the line arithmetic, and the line routines themselves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/pws.h"
#include "invoicing/work_block.h"
#include "platform/basecore/object_table.h"

namespace invoicing {

inline constexpr std::string_view out_of_range_message = "Line amount is out of range";
inline constexpr uint32_t credit_flags = 0x10;

// A quantity prompt of the line in ten-thousandths (10,000 when empty); none, after a message
// naming the item and the line, for a text that is no quantity.
std::optional<int64_t> line_quantity(PWS& task, const work_block& block, slot s, int line);
// A whole-number prompt of the line (0 when empty); none, after the same message, for another text.
std::optional<int64_t> line_whole(PWS& task, const work_block& block, slot s, int line);

// Puts an account value (six links) and its text into a group of the line.
void put_line_account(const work_block& block, slot s, int line, const account_value& value,
                      std::string_view text);

// Recalculates `cur_line`: the amount from the unit price, or the unit price from a typed amount.
void recalc_line(PWS& task, int db);

// Fills `cur_line` from its item: the record given, which it frees, or with none the item of the
// line's "IN" link.
void fill_line_from_item(PWS& task, int db, buf_block* item);

// The unit cost at which the line's ordered quantity (one unit when empty or 0) would leave
// stock, from the inventory with nothing written; 0 without an item.
int64_t preview_unit_cost(PWS& task, const work_block& block, int line);
// ", " and the name of each of a line's serial, lot and location records (in that order) whose
// setting "SERIAL IN DESCRIPTION", "LOT IN DESCRIPTION" or "LOCATION IN DESCRIPTION" does not start
// with 'N': its description, else its number, at most `part_limit` characters each. A link of 0 or
// a record that does not read adds nothing.
std::string aux_names(int db, const std::array<dma, 3>& aux_links, size_t part_limit);

// The item's description with the names of the line's serial, lot and location; empty when the
// item has no description.
std::string line_description(const work_block& block, int db, buf_block* item, int line);

// An invoice without a default price code takes the first character of its customer's price code
// (the customer of the name on the invoice). Nothing changes when a record does not read.
void take_customer_price_code(work_block& block, int db);

// The customer of the invoice's name, and the category item that prices an item under category
// pricing; null when there is none.
unique_buf invoice_customer(const work_block& block, int db);
unique_buf category_item(int db, buf_block* item);

// What pricing an item on a line reads besides the item: the invoice's customer, the item's price
// and item flags, and the category item that prices it under category pricing. `source` is the
// category item, else the item.
struct pricing_sources {
  unique_buf customer;
  uint32_t price_flags = 0, item_flags = 0;
  unique_buf category;
  buf_block* source = nullptr;
};
pricing_sources pricing_sources_of(const work_block& block, int db, buf_block* item);

// The quantity and item handlers (exported by their numbers).
void quantity();
void inventory();

// Notes a credit check for the tests that follow the order of calls.
void record_credit_check(int mode);

}  // namespace invoicing
