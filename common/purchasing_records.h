// The stored purchase invoice (file "ZK") and the fields of the records around it that the
// purchasing module reads or changes: purchase orders ("PO"), vendors, disbursements ("CD"),
// ledger transactions, names, ledger accounts, items, jobs and serial, lot and location records.
// The job module and the standard invoicing build read these too.
//
// Scales: quantities are decimal texts read with four decimals, an empty quantity counting as one
// (10,000); unit prices are whole numbers of ten-thousandths; amounts (line amount, freight, total,
// paid amount) whole numbers of hundredths; dates in header values are day numbers, in texts eight
// digits. "Line" fields have one occurrence per invoice line, occurrence 1 being line 1.
#pragma once

#include <cstdint>
#include <string_view>

namespace purchasing_records {

// A header value: its field (-N, counted back from the header's end) and width in bytes.
struct header_value {
  int field;
  int width;
};

namespace purchase_invoice {

inline constexpr std::string_view file_name = "ZK";
inline constexpr std::string_view counter_file = "zk";  // the number counter
inline constexpr std::string_view counter_code = "zk";
inline constexpr int max_lines = 500;

// Indexes.
inline constexpr int number_index = 1;          // text 10 as typed, 20 characters
inline constexpr int vendor_invoice_index = 2;  // text 1 as typed, 20 characters, none when empty
inline constexpr size_t key_length = 20;
// An empty quantity received counts as one.
inline constexpr int64_t empty_quantity = 10'000;

// Text fields.
inline constexpr int vendor_invoice = 1;  // VI
inline constexpr int qty_ordered = 2;     // line: QO
inline constexpr int qty_received = 3;    // line: QR
inline constexpr int description = 4;     // line: DS, may end in ", S/N: ", ", Lot: ", ", Loc: "
inline constexpr int unit_price = 5;      // line: UP, ten-thousandths
inline constexpr int line_entries = 6;    // line: the line's entry (1-based) in the transaction
inline constexpr int freight_entry = 7;   // empty when none
inline constexpr int payable_line = 8;    // the entry that carries the payable total
inline constexpr int ordered_by = 9;      // OB
inline constexpr int number = 10;         // ZK, the control number
inline constexpr int terms = 11;          // TR
inline constexpr int ship_via = 12;       // SV
inline constexpr int pr = 13;             // PR
inline constexpr int first_col = 14;      // line: the hidden columns "#0" to "#9", 14 to 23
inline constexpr int col_count = 10;
inline constexpr int original_order = 24;  // OO
inline constexpr int freight = 25;         // line: AD, hundredths
inline constexpr int job_amount = 26;      // line: JAM
inline constexpr int job_billed = 27;      // line: JBD, the day job billing billed it, eight digits
// line: what the line drew from each line of its purchase order, "occurrence:quantity;..." with
// the quantity in ten-thousandths, so that taking the invoice back gives exactly that back
inline constexpr int order_draws = 28;
// "1" when the filing counted a receipt off the order's `receipts_left`, to be given back
inline constexpr int counted_receipt = 29;

// Number fields: record links.
inline constexpr int transaction_link = 1;  // occurrence 1 the filing's, 2 on the voids'
inline constexpr int filing_transaction = 1;
inline constexpr int first_void_transaction = 2;
inline constexpr int item_links = 2;             // line
inline constexpr int order_link = 3;             // 0 without a purchase order
inline constexpr int payment_links = 4;          // list: the disbursements that pay it
inline constexpr int serial_links = 5;           // line
inline constexpr int memo_links = 6;             // list: debit and credit memos applied
inline constexpr int lot_links = 7;              // line
inline constexpr int location_links = 8;         // line
inline constexpr int st_links = 9;               // list: the names chosen in ST
inline constexpr int billed_invoice_links = 10;  // line: the sales invoice that billed it
inline constexpr int psa_links = 11;             // line
inline constexpr int pcs_links = 12;             // line

// Header values.
inline constexpr header_value terms_code{-4, 4};    // used when text 11 is empty
inline constexpr header_value paid_amount{-12, 8};  // hundredths
inline constexpr header_value status{-14, 2};
inline constexpr header_value due_date{-16, 2};

namespace status_bit {
inline constexpr uint16_t voided = 0x1;
inline constexpr uint16_t paid = 0x2;
inline constexpr uint16_t refiled = 0x4;
inline constexpr uint16_t backordered = 0x8;
inline constexpr uint16_t hold = 0x80;           // held for authorization
inline constexpr uint16_t memo = 0x120;          // a debit or credit memo: the screen refuses it
inline constexpr uint16_t specialised = 0x8000;  // shown only by a specialised screen
}  // namespace status_bit

}  // namespace purchase_invoice

namespace purchase_order {

inline constexpr std::string_view file_name = "PO";
inline constexpr int number_index = 1;
// The vendor's link (8 bytes) and the 16-bit status: the link and a 0 status begin its orders.
inline constexpr int vendor_index = 2;

// Text fields.
inline constexpr int number = 1;
inline constexpr int qty_ordered = 2;    // line; a leading '-' marks a return line
inline constexpr int description = 3;    // line
inline constexpr int unit_price = 4;     // line, ten-thousandths
inline constexpr int receipts_left = 6;  // empty or 0: not counted
inline constexpr int ordered_by = 8;
inline constexpr int terms = 9;
inline constexpr int ship_via = 10;
inline constexpr int qty_open = 11;  // line
inline constexpr int reference = 22;
inline constexpr int keep_lines = 23;  // not empty: receipts leave the lines alone

// Number fields.
inline constexpr int name_link = 1;
inline constexpr int item_links = 2;      // line
inline constexpr int line_account = 3;    // two per line: the account and its first centre
inline constexpr int account = 4;         // occurrences 1 to 6: the header account
inline constexpr int serial_links = 5;    // line
inline constexpr int job_links = 6;       // line
inline constexpr int lot_links = 7;       // line
inline constexpr int location_links = 8;  // line
inline constexpr int st_link = 9;
inline constexpr int line_level_2 = 10;  // line: the further levels of the line's account
inline constexpr int line_level_3 = 11;
inline constexpr int line_level_4 = 12;

// Header values.
inline constexpr header_value date{-2, 2};
inline constexpr header_value terms_code{-6, 4};
inline constexpr header_value receipt_date{-12, 2};
inline constexpr header_value status{-14, 2};

namespace status_bit {
inline constexpr uint16_t complete = 0x2;
inline constexpr uint16_t backordered = 0x8;
inline constexpr uint16_t stays_open = 0x10;
}  // namespace status_bit

}  // namespace purchase_order

// Reached from number field 2 of the name record.
namespace vendor {
inline constexpr int terms = 5;  // else `terms_code`
inline constexpr int ship_via = 12;
inline constexpr int pr_text = 13;
inline constexpr int flags = 31;  // 'A': hold all its invoices for authorization
inline constexpr char hold_all = 'A';
inline constexpr int expense_account = 3;  // occurrences 1 to 6
inline constexpr int link4 = 4;            // list: the names offered in ST
inline constexpr int ap_account = 6;       // occurrences 1 to 6
inline constexpr header_value terms_code{-12, 4};
}  // namespace vendor

namespace disbursement {
inline constexpr std::string_view file_name = "CD";
inline constexpr int check_number_index = 1;
inline constexpr int check_number = 1;
inline constexpr int paid_entries = 5;  // list, beside `paid_invoice_links`: the paying entry
inline constexpr int transaction_link = 1;
inline constexpr int paid_invoice_links = 2;  // list
}  // namespace disbursement

namespace transaction {
inline constexpr int amounts = 1;  // entries
inline constexpr int name_link = 2;
inline constexpr int accounts = 3;  // entries
inline constexpr header_value date{-2, 2};
inline constexpr header_value kind{-4, 2};  // the source type, where the journal files it
inline constexpr uint16_t voided = 0x1;
inline constexpr uint16_t exported = 0x8000;
inline constexpr uint16_t purchase_invoice_kind = 5;
}  // namespace transaction

namespace name {
inline constexpr int id = 1;
inline constexpr int name_text = 2;  // occurrence 1
inline constexpr int address = 4;    // occurrence 1
inline constexpr int city = 5;
inline constexpr int state = 6;
inline constexpr int zip = 7;
inline constexpr int vendor_link = 2;
}  // namespace name

namespace gl {
inline constexpr int number = 1;
inline constexpr header_value flags{-20, 4};
inline constexpr uint16_t payable_type = 0x100;
inline constexpr uint16_t cash_type = 0x400;
}  // namespace gl

namespace inventory {
inline constexpr int number = 1;
inline constexpr int description = 2;
inline constexpr int first_weight = 22;  // 22 to 24
inline constexpr int accounts = 1;       // occurrences 1 to 6
inline constexpr int po_links = 11;
inline constexpr header_value flags{-2, 2};
inline constexpr header_value cost{-10, 8};
inline constexpr header_value cost_factor{-26, 4};  // ten-thousandths
inline constexpr header_value price_flags{-50, 2};
}  // namespace inventory

namespace job {
inline constexpr int number = 1;
inline constexpr header_value flags{-2, 2};
inline constexpr uint16_t closed = 0x1;
inline constexpr uint16_t voided = 0x2;
inline constexpr int purchase_links = 9;
inline constexpr int wip_account = 10;
}  // namespace job

namespace inventory_aux {
inline constexpr int number = 1;
inline constexpr int description = 2;
inline constexpr int item_link = 2;
inline constexpr int po_links = 4;
inline constexpr header_value kind{-2, 1};
inline constexpr header_value quantity{-6, 4};
}  // namespace inventory_aux

}  // namespace purchasing_records
