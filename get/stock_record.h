// The stock rows and cost words of an item record, taken out into a table to be changed, and put
// back whole.
#pragma once

#include <cstdint>
#include <vector>

#include "common/buf_block.h"

namespace get {

struct posting_row {
  int64_t cost = 0;      // text 7, four decimals
  int64_t quantity = 0;  // text 8, four decimals
  int64_t serial = 0, lot = 0, location = 0;  // number fields 7, 8, 9
  int64_t source = 0;                         // number field 10
  bool empty = false;                         // the quantity text was empty
};

// Item fields of postings beyond those of the look-up.
namespace posting_field {
inline constexpr int components = 3;         // number field: one occurrence a component
inline constexpr int source_link = 10;       // number field of each stock row
inline constexpr int component_share = 13;   // text: quantity of a component per unit
inline constexpr int margin = 17;            // text per price row, four decimals
inline constexpr int addon = 18;             // text: "*n", "/n" or an amount with two decimals
inline constexpr int cost = -10;             // 64 bits
inline constexpr int counter_a = -14;        // 32 bits
inline constexpr int counter_b = -18;        // 32 bits
inline constexpr int conversion = -26;       // 32 bits, four decimals
inline constexpr int prices_follow = -34;    // 64 bits: all ones
inline constexpr int last_component_cost = -42;  // 64 bits
}  // namespace posting_field

// `item_field::stock_mode`, the price-flag word.
inline constexpr uint32_t percent_cost_mode = 0x1;
inline constexpr int percent_shift = 25;
inline constexpr uint32_t percent_mask = 0x7F;

// Posting flags.
namespace posting_flags {
inline constexpr uint32_t last_in = 0x2;
inline constexpr uint32_t purchase_units = 0x4;
inline constexpr uint32_t composed = 0x10;
inline constexpr uint32_t keep_item_cost = 0x20;
inline constexpr uint32_t average_cost = 0x40;
inline constexpr uint32_t item_cost_issues = 0x80;
inline constexpr uint16_t components_untouched = 0x800;  // of the item's flag word
inline constexpr uint32_t with_addon = 0x8000;
}  // namespace posting_flags

std::vector<posting_row> read_rows(buf_block* item);
// Replaces every stock row of the record with the table's. False after a message.
bool write_rows(buf_block* item, const std::vector<posting_row>& rows);

int64_t item_cost(buf_block* item);
bool set_item_cost(buf_block* item, int64_t cost);

}  // namespace get
