// The stored sales order, and the stored quote: one record of the file "ZR" of each database, told
// apart by the quote bit of the status. The order and quote screens write it; the invoice posting
// brings its remainders, cycles, last-invoiced date and status up to date, and its reversal takes
// them back; order processing reads it.
//
// Quantities are decimal text, unit prices whole-number texts in ten-thousandths. "Line" fields
// have one occurrence per order line, occurrence 1 being line 1; occurrence 0 of a text field is
// the whole column, its occurrences joined by 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sales_order {

inline constexpr std::string_view file_name = "ZR";
inline constexpr int max_lines = 500;

// Indexes. The keys of 1 and 2 end with the status word, so that a reader of an entry can tell a
// quote or a closed order without its record.
inline constexpr int number_index = 1;  // the number (20 characters), then the status word
inline constexpr size_t number_key_text = 20;
inline constexpr size_t number_key_length = number_key_text + 2;
inline constexpr int customer_index = 2;  // the name link (8 bytes), then the status word
inline constexpr size_t customer_key_length = 8 + 2;
inline constexpr int open_index = 3;  // a first byte of 0 for the orders to be processed
inline constexpr int po_index = 4;    // a marker byte (0 or 1), then the customer's PO (20)
inline constexpr size_t po_key_text = 1;
inline constexpr size_t po_key_length = 1 + 20;
inline constexpr int quote_index = 7;  // a byte of 1 for a quote, then the number
inline constexpr size_t quote_key_text = 1;

// Header values, 2 bytes each.
inline constexpr int date = -2;
inline constexpr int ship_date = -8;
inline constexpr int cd_date = -10;  // the expiry of a quote; 0 none
inline constexpr int last_invoiced = -12;
inline constexpr int status = -14;
inline constexpr int header_width = 2;
// The leading bytes of indexes 3, 4 and 7, one byte each.
inline constexpr int open_marker = -20;
inline constexpr int po_marker = -22;
inline constexpr int quote_marker = -24;
inline constexpr int marker_width = 1;

// `sales_order.status`
namespace status_bit {
inline constexpr uint16_t voided = 0x1;
inline constexpr uint16_t closed = 0x2;  // completed by invoicing, or a quote that was used
inline constexpr uint16_t refiled = 0x4;
inline constexpr uint16_t every = 0x8;  // the interval begins with "E"
inline constexpr uint16_t backordered = 0x10;
inline constexpr uint16_t quote = 0x20;
inline constexpr uint16_t stays_open = 0x80;  // a quote that is not closed when it is used
inline constexpr uint16_t not_processed = voided | closed | stays_open;  // 0xA2 with the quote bit
}  // namespace status_bit

// Text fields.
inline constexpr int number = 1;
inline constexpr int qty_ordered = 2;  // line
inline constexpr int description = 3;  // line
inline constexpr int price_code = 4;   // line
inline constexpr int unit_price = 5;   // line, ten-thousandths
inline constexpr int tax = 6;          // line: "N" first is not taxed
inline constexpr int interval = 7;
inline constexpr int cycles_left = 8;  // "-1" no limit
inline constexpr int comment = 9;
inline constexpr int ordered_by = 10;
inline constexpr int customer_po = 11;
inline constexpr int ship_via = 12;
inline constexpr int terms = 13;
inline constexpr int qty_remaining = 14;  // line: what is still to deliver
inline constexpr int first_col = 15;      // line: "#0" to "#9", fields 15 to 24
inline constexpr int col_count = 10;
inline constexpr int cycle_code = 25;  // not empty: a recurring order
inline constexpr int line_code = 26;   // line
inline constexpr int kit_price = 27;   // line
inline constexpr int fob = 28;
inline constexpr int quote_ph = 29;
inline constexpr int unit_cost = 30;  // line
inline constexpr int quote_fd = 31;
inline constexpr int name_text = 32;
inline constexpr int plus_minus = 33;  // line
inline constexpr int tn = 39;
inline constexpr int tl = 40;
inline constexpr int sn = 41;

// Number fields: record links.
inline constexpr int name_link = 1;
inline constexpr int item_links = 2;     // line
inline constexpr int line_accounts = 3;  // occurrence 2n-1 the account of line n, 2n its level 1
inline constexpr int account = 4;        // occurrences 1 to 6: the receivable account value
inline constexpr int salesman_link = 5;
inline constexpr int ship_to_link = 6;
inline constexpr int serial_links = 7;  // line
inline constexpr int line_job = 8;      // line
inline constexpr int lot_links = 9;     // line
inline constexpr int location_links = 10;  // line
inline constexpr int related_links = 11;   // the quote of an order; the documents of a quote
inline constexpr int first_line_level = 17;  // line: levels 2 to 4 in fields 17 to 19

// The links to an open order kept in other records.
inline constexpr int item_order_links = 12;  // of an inventory record
inline constexpr int aux_order_links = 5;    // of a serial, lot or location record

}  // namespace sales_order
