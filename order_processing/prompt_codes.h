// The prompt codes of the order-processing screen "PROC_ZR", looked up at every start into the
// task's block, and the layout of the screen's data record: the listed orders are rows of fields
// 1-4 and 76-79 (numbers) and 64-80 (texts), and each row's lines a block of 22 number fields from
// field 85 on. The screen's own prompts therefore lie below 64.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace order_processing {

inline constexpr std::string_view screen_name = "PROC_ZR";
inline constexpr std::string_view version = "10.2(B)";

// Slots of the prompt table, in the order of the look-ups.
enum slot : uint16_t {
  title,         // "!"
  message_line,  // "@"
  header_date,   // "@D"
  header_time,   // "@T"
  status_line,   // "#M"
  ed,            // end date of the selection
  zb,            // the first invoice's number
  iv,            // interval filter
  gt,            // grand total
  da,            // line area: invoice date of the current order
  qo,
  ds,
  cd,
  up,
  la,
  tx,
  in,  // IN+1..IN+3 serial, lot, location
  ac,  // AC..AC+5
  hc,  // HC..HC+5
  hi,  // HI..HI+5
  ld,  // first list column
  f1,
  f2,
  it,  // last list column; the scroll bar is two after it
  na,
  de,
  ta,
  zr,
  cy,
  li,
  di,
  slot_count
};

inline constexpr std::array<std::string_view, slot_count> prompt_codes = {
    "!",  "@",  "@D", "@T", "#M", "ED", "ZB", "IV", "GT", "DA", "QO",
    "DS", "CD", "UP", "LA", "TX", "IN", "AC", "HC", "HI", "LD", "F1",
    "F2", "IT", "NA", "DE", "TA", "ZR", "CY", "LI", "DI"};

inline constexpr uint16_t first_screen_prompt = 5;  // prompts 1-4 hold no data of their own
inline constexpr uint16_t last_screen_prompt = 63;
inline constexpr uint16_t scroll_bar_after_it = 2;

// Row fields of the screen's data record; occurrence r is row r.
namespace row {
// Number fields.
inline constexpr int order = 1;
inline constexpr int customer = 2;  // a row exists exactly while this occurrence exists
inline constexpr int salesman = 3;
inline constexpr int ship_to = 4;
inline constexpr int tax_account = 76;  // and 77
inline constexpr int receivable = 78;   // and 79
inline constexpr int first_number_high = 76, last_number_high = 79;
inline constexpr int first_number_low = 1, last_number_low = 4;
// Text fields.
inline constexpr int ship_via = 64;
inline constexpr int ordered_by = 65;
inline constexpr int customer_po = 66;
inline constexpr int quantities = 67;
inline constexpr int descriptions = 68;
inline constexpr int price_codes = 69;
inline constexpr int unit_prices = 70;
inline constexpr int tax_marks = 71;
inline constexpr int amounts = 72;
inline constexpr int price_code = 73;
inline constexpr int tax_rate = 74;
inline constexpr int terms = 75;
inline constexpr int tax = 76;
inline constexpr int invoice_date = 77;
inline constexpr int total = 78;
inline constexpr int number = 79;
inline constexpr int last_invoiced = 80;
inline constexpr int listed_remaining = 81;  // the order's remainders when it was listed
inline constexpr int first_text = 64, last_text = 81;
}  // namespace row

// The line block of a row: 22 number fields, occurrence n line n.
namespace block_field {
inline constexpr int item = 1;
inline constexpr int account = 2;      // 2 to 7: the line's account value
inline constexpr int cost = 8;         // 8 to 13: cost of goods
inline constexpr int inventory = 14;   // 14 to 19: the inventory account
inline constexpr int serial = 20;
inline constexpr int lot = 21;
inline constexpr int location = 22;
inline constexpr int width = 22;
inline constexpr int first_field = 84;  // the block of row 1 begins after it
}  // namespace block_field

// The number field of row r's line block at k (1 to 22).
constexpr int line_block_field(int r, int k) {
  return (r - 1) * block_field::width + block_field::first_field + k;
}
static_assert(line_block_field(1, 1) == 85);
static_assert(line_block_field(2, 22) == 128);

// Line separators: a stored whole column joins its lines with 0xFF, a row text with 0xFE.
inline constexpr char column_separator = '\xFF';
inline constexpr char row_separator = '\xFE';

}  // namespace order_processing
