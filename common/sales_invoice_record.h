// The stored sales invoice: one record of the file "ZB" of each database. The invoicing modules
// write it; order processing and job billing write invoices of the same layout, purchasing and
// jobs read it.
//
// Amounts and accounts are not stored here: they are the entries of the invoice's ledger
// transaction (number field 1), and text fields 11 to 16 give the entry that carries each one.
// Quantities are decimal text, unit prices whole-number texts in ten-thousandths. "Line" fields
// have one occurrence per invoice line, occurrence 1 being line 1.
#pragma once

#include <cstdint>
#include <string_view>

namespace sales_invoice {

inline constexpr std::string_view file_name = "ZB";  // also the code of its number counter
inline constexpr std::string_view counter_code = "zb";
inline constexpr int max_lines = 500;

// Indexes.
inline constexpr int number_index = 1;  // the number as typed, at most 20 characters
inline constexpr size_t number_key_length = 20;
// A marker byte, the purchase order's 20 characters and the transaction link.
inline constexpr int po_index = 4;
inline constexpr size_t po_key_length = 30;
inline constexpr size_t po_key_text = 1;  // where the purchase order begins in the key
inline constexpr size_t po_text_length = 20;
inline constexpr size_t po_key_link = 21;  // where the transaction link begins

// Text fields.
inline constexpr int number = 1;
inline constexpr int name_text = 2;
inline constexpr int ship_via = 3;
inline constexpr int ordered_by = 4;
inline constexpr int qty_ordered = 5;      // line
inline constexpr int qty_shipped = 6;      // line; empty counts as 1 where a unit value is needed
inline constexpr int description = 7;      // line
inline constexpr int price_code = 8;       // line
inline constexpr int unit_price = 9;       // line, ten-thousandths
inline constexpr int tax = 10;             // line
inline constexpr int posting_line = 11;    // line: the transaction entry of the sales amount
inline constexpr int cost_line = 12;       // line: the entry of the cost
inline constexpr int inventory_line = 13;  // line: the entry of the inventory credit
inline constexpr int tax_line = 14;
inline constexpr int receivable_line = 15;
inline constexpr int cash_line = 16;
inline constexpr int customer_po = 17;
inline constexpr int terms = 18;
inline constexpr int by = 22;  // the point of sale's payment method
inline constexpr int bn = 23;
inline constexpr int te = 24;
inline constexpr int ch = 25;
inline constexpr int cs = 26;
inline constexpr int an = 27;
inline constexpr int first_col = 29;  // line: the hidden columns "#0" to "#9", fields 29 to 38
inline constexpr int col_count = 10;
inline constexpr int line_code = 39;  // line
inline constexpr int kit_price = 40;  // line
inline constexpr int fob = 41;
inline constexpr int fp = 44;  // line: the second price column, ten-thousandths
inline constexpr int col_t1 = 53;
inline constexpr int col_t2 = 54;
inline constexpr int col_t3 = 55;
inline constexpr int tax_code = 56;    // at most 9 characters
inline constexpr int plus_minus = 57;  // line
inline constexpr int card_ctr = 58;
inline constexpr int card_number = 59;
inline constexpr int card_type = 60;
inline constexpr int card_holder = 61;
inline constexpr int card_address = 62;
inline constexpr int card_zip = 63;
inline constexpr int station = 64;
inline constexpr int ld = 65;  // written by the standard build only
inline constexpr size_t tax_code_length = 9;

// Number fields: record links.
inline constexpr int transaction_link = 1;  // occurrence 1 the invoice's, 2 its void's
inline constexpr int item_links = 2;        // line
inline constexpr int order_link = 3;
inline constexpr int salesman_link = 4;
inline constexpr int cr_links = 5;  // one per CR line
inline constexpr int ship_to_link = 6;
inline constexpr int credit_links = 7;     // the invoice credited, or the credit memos applied
inline constexpr int serial_links = 8;     // line
inline constexpr int lot_links = 10;       // line
inline constexpr int location_links = 11;  // line
inline constexpr int recommendation_link = 12;
inline constexpr int line_refs = 13;     // lines: fields 13, 14 and 15 (the customer build only)
inline constexpr int source_links = 16;  // records billed by the invoice (job billing)
inline constexpr int invoice_transaction = 1;  // occurrences of `transaction_link`
inline constexpr int void_transaction = 2;

// Header values: field and width in bytes.
struct header_value {
  int field;
  int width;
};
inline constexpr header_value terms_code{-4, 4};
inline constexpr header_value paid_amount{-12, 8};  // signed, hundredths
inline constexpr header_value status{-14, 2};
inline constexpr header_value od_date{-16, 2};
inline constexpr header_value rate_e5{-18, 2};  // the tax rate in units of 1/100,000
inline constexpr header_value marker{-20, 1};   // the first byte of the purchase-order key
inline constexpr header_value ship_date{-22, 2};
inline constexpr header_value dd_date{-24, 2};
inline constexpr int header_length = 24;  // the header values take the header's last 24 bytes

// The status word.
namespace status_bit {
inline constexpr uint16_t voided = 0x1;
inline constexpr uint16_t paid = 0x2;
inline constexpr uint16_t refiled = 0x4;
inline constexpr uint16_t from_flags = 0x10;
inline constexpr uint16_t credit_memo = 0x20;
inline constexpr uint16_t terms_kind = 0x80;
inline constexpr uint16_t debit_memo = 0x100;
inline constexpr uint16_t exported = 0x8000;
inline constexpr uint16_t memo = credit_memo | debit_memo;  // never shown on the invoice screen
}  // namespace status_bit

}  // namespace sales_invoice
