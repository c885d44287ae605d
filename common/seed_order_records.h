// The stored seed order (file "ZR" of a seed-edition company) and the fields of the records around
// it that the seed order module reads or changes: contract orders, sales contracts, inventory
// items, seed lots, linked invoices and the pallet-tag counter.
//
// Orders, contracts, bookings and quotations are one record layout, told apart by the status
// letters of text field 83. "Line" fields have one occurrence per order line, occurrence 1 being
// line 1; occurrence 0 of a text field is the whole column, its occurrences joined by 0xFF.
//
// Scales: unit price, unit cost, price per pound and the PLS factor are integer texts in
// ten-thousandths; line amounts and totals hundredths; the discount percentage is percent x 100;
// acreage is hundredths; quantities are decimal texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace seed_order {

inline constexpr std::string_view file_name = "ZR";
inline constexpr std::string_view counter_file = "zr";  // the number counter
inline constexpr std::string_view counter_code = "on";
inline constexpr std::string_view pallet_counter = "pt";  // the pallet-tag counter of "zr"
inline constexpr int max_lines = 1000;

// Indexes.
inline constexpr int number_index = 1;  // text 1, 30 characters, upper case
inline constexpr size_t number_key_length = 30;
inline constexpr size_t number_index_key_length = number_key_length;  // then the address
inline constexpr int customer_index = 2;  // the customer link (8), header -14 (2)
inline constexpr size_t customer_key_length = 8 + 2;

// Header values, 2 bytes each: day numbers; -14 is the standard order's status word, which this
// layout keeps in its index but never writes.
inline constexpr int order_date = -2;  // OD
inline constexpr int sd_date = -4;     // SD
inline constexpr int dd_date = -6;     // DD
inline constexpr int ddt_date = -12;   // DDT
inline constexpr int unused_status = -14;
inline constexpr int header_width = 2;

// Text fields.
inline constexpr int number = 1;  // ON, the key of the number index
inline constexpr int cp = 2;
inline constexpr int ordered_by = 3;  // OB
inline constexpr int ship_via = 4;    // SV
inline constexpr int origin = 5;      // line: "PA" and "LOC" joined (`describe_element`)
inline constexpr int ip = 6;
inline constexpr int fo = 7;
inline constexpr int po = 8;
inline constexpr int quantity = 9;      // line: QO, decimal text
inline constexpr int description = 10;  // line: DE; with no item link and no text the lines end
inline constexpr int licence = 11;      // line: ZO
inline constexpr int germination = 12;  // line: GE
inline constexpr int purity = 13;       // line: PU
inline constexpr int test_date = 14;    // line: TD, searched as a date
inline constexpr int tr = 15;           // line: TR
inline constexpr int ph = 16;           // line: PH
inline constexpr int unit_price = 17;   // line: UP, ten-thousandths
inline constexpr int taxable = 18;      // line: TX, 'Y' or 'N'
inline constexpr int comment = 19;      // CO
inline constexpr int terms = 20;        // TE
inline constexpr int os = 21;
inline constexpr int unit = 22;   // line: UM
inline constexpr int sc = 23;     // line: SC
inline constexpr int label = 24;  // LA
inline constexpr int cm = 25;
inline constexpr int ra = 26;
inline constexpr int bl = 27;
inline constexpr int lt = 28;
inline constexpr int contracted_quantity = 29;  // line: OQ
inline constexpr int cn = 30;
inline constexpr int sn = 31;
inline constexpr int bi = 32;
inline constexpr int sf = 33;
inline constexpr int ft = 34;
inline constexpr int pls_mark = 35;    // line: PL, 'Y' PLS figures, '.' not converted
inline constexpr int line_class = 36;  // line: DS
inline constexpr int acreage = 37;     // AC, hundredths
inline constexpr int first_col = 38;   // line: "#0" to "#9", fields 38 to 47
inline constexpr int col_count = 10;
inline constexpr int pallet_tags = 48;    // PT, comma-separated
inline constexpr int quote_expiry = 49;   // QE, a date text
inline constexpr int certification = 50;  // line: QU
inline constexpr int wa = 51;
inline constexpr int ye = 52;
inline constexpr int ct = 53;          // line
inline constexpr int pls_factor = 54;  // line: PS, ten-thousandths
inline constexpr int pn = 55;
inline constexpr int line_id = 56;  // line: WV / WVL
inline constexpr int ir = 57;
inline constexpr int oc = 58;
inline constexpr int we = 59;
inline constexpr int discount = 60;       // line: DI, percent x 100
inline constexpr int contract_line = 61;  // line: LN
inline constexpr int line_code = 62;      // line: LC, 'C' leaves the line out of links and matching
inline constexpr int ty = 63;
inline constexpr int bn = 64;
inline constexpr int unit_cost = 65;    // line: UC, ten-thousandths
inline constexpr int vat_rate = 66;     // line: VR, ten-thousandths
inline constexpr int vat_amount = 67;   // line: VT, hundredths
inline constexpr int vat_applies = 68;  // line: VX
inline constexpr int rs = 69;
inline constexpr int bs = 70;
inline constexpr int pro = 71;
inline constexpr int pdf = 72;
inline constexpr int item_text = 73;  // line: TRA, the item's text 56
inline constexpr int hq = 77;
inline constexpr int ht = 78;
inline constexpr int vn = 79;
inline constexpr int ch = 80;
inline constexpr int prg = 81;
inline constexpr int pln = 82;
inline constexpr int status = 83;  // the status letters, from FL
inline constexpr int zk = 84;
inline constexpr int cl = 85;
inline constexpr int lbn = 86;
inline constexpr int last_text = 86;

// Number fields: record links.
inline constexpr int customer = 1;          // NA, a name record
inline constexpr int ship_to = 2;           // ST, a name record
inline constexpr int salesman = 3;          // SA, a name record; its text 3 lists user names
inline constexpr int account = 4;           // AG .. AG+5: the receivable account, six links
inline constexpr int item = 5;              // line: IN, an inventory record
inline constexpr int lot = 6;               // line: IN+1, a seed lot
inline constexpr int line_account = 7;      // line: fields 7 to 12, LG .. LG+5
inline constexpr int invoices = 13;         // line: ZB, sales invoices made from the order
inline constexpr int br = 14;               // BR, a name record
inline constexpr int contract_orders = 15;  // line: CS, the source order of each line
inline constexpr int sh = 16;               // SH, a name record
inline constexpr int op = 17;               // per occurrence: OP, records whose number 1 is a name
inline constexpr int contracts = 18;        // per occurrence: CC, sales contracts
inline constexpr int pr = 19;               // line: PR, shown as text 1, ", ", text 2
inline constexpr int fb = 20;               // FB, a name record
inline constexpr int end_user = 21;         // line: EU, a name record
inline constexpr int account_links = 6;     // links of an account value

// The status letters of field 83, each a bit of `flags_from_text`.
namespace letter {
inline constexpr char voided = '0';
inline constexpr char closed = '1';
inline constexpr char refiled = '2';
inline constexpr char contract_order = '3';
inline constexpr char quotation = '5';
inline constexpr char implied_by_g = '6';
inline constexpr char never_closes = '7';
inline constexpr char consignment = '9';
inline constexpr char posts_nothing = 'A';
inline constexpr char booking = 'B';
inline constexpr char contract = 'C';
inline constexpr char copied_d = 'D';
inline constexpr char copied_e = 'E';
inline constexpr char invoices_flagged = 'F';
inline constexpr char g = 'G';
}  // namespace letter
namespace status_bit {
inline constexpr uint16_t voided = 0x1;
inline constexpr uint16_t closed = 0x2;
inline constexpr uint16_t refiled = 0x4;
inline constexpr uint16_t contract_order = 0x8;
inline constexpr uint16_t quotation = 0x20;
inline constexpr uint16_t new_quotation_clears =
    0x1 | 0x2 | 0x4 | 0x8;  // what a new quotation drops
}  // namespace status_bit

// A contract order is a seed order holding '3'; these are its fields as the orders that draw on it
// read them.
namespace contract_order {
inline constexpr int open_quantity = 9;         // line
inline constexpr int contracted_quantity = 29;  // line
inline constexpr int drawing_orders = 13;       // per occurrence: the orders that drew on it
}  // namespace contract_order

}  // namespace seed_order

// The sales contracts of the seed edition (file "CONTRACT").
namespace sales_contract {
inline constexpr std::string_view file_name = "CONTRACT";
inline constexpr int number_index = 1;    // text 1
inline constexpr int customer_index = 2;  // number 2, then header -4's low byte
inline constexpr int number = 1;          // text
inline constexpr int terms = 17;          // text
inline constexpr int variety = 1;         // number: an inventory record
inline constexpr int customer = 2;        // number: a name record
inline constexpr int order_links = 3;     // number, per occurrence: the orders naming it
inline constexpr int salesman = 5;        // number: a name record
inline constexpr int made_from = 15;      // number: the order it was made from
inline constexpr int contract_date = -2;  // header, 2 bytes
inline constexpr int flags = -4;          // header, 2 bytes
inline constexpr uint16_t closed = 0x1;
}  // namespace sales_contract

// The seed lots (file "SEEDLOT").
namespace seed_lot {
inline constexpr std::string_view file_name = "SEEDLOT";
inline constexpr int number_index = 1;  // text 1, then the item link
inline constexpr int number = 1;        // text: shown after the item number and "." in IN
inline constexpr int item = 1;          // number: the inventory record
inline constexpr int order_links = 4;   // number, per occurrence: the orders holding the lot
inline constexpr int related_lot = 14;  // number: lots match when equal or either names the other
inline constexpr int parent = 14;       // the same field: the lot a lot came from
// The figures the edition's conversions read.
inline constexpr int germination = 12;      // text: percent x 100
inline constexpr int purity = 13;           // text: percent x 100
inline constexpr int test_date = 14;        // text
inline constexpr int unit_weight = 20;      // text: pounds of one unit, a decimal ("50")
inline constexpr int seeds_per_pound = 21;  // text: a whole number
// Per occurrence k: the weeds of the prohibited-weeds check.
inline constexpr int weed_name = 46;
inline constexpr int weed_state = 48;
inline constexpr int weed_mark = 49;  // 'P' prohibited in that state
// The lot's price data, lists separated by 0xFF (the parent's when the lot's own are empty): price
// codes, quantity breaks (hundredths of the line's unit) and prices (ten-thousandths).
inline constexpr int price_codes = 43;
inline constexpr int price_breaks = 44;
inline constexpr int prices = 45;
inline constexpr int unit_code = 156;  // text: the lot's unit code
// What a line takes of its lot (each from the parent lot where the lot's own is empty).
inline constexpr int variety_text = 2;     // text: a default of PA (39 first)
inline constexpr int unit_cost = 8;        // text: ten-thousandths
inline constexpr int lot_class = 18;       // text: a class code set ("NOR")
inline constexpr int hard_seed = 19;       // text, per entry: percent x 100, added to germination
inline constexpr int treatment_date = 22;  // text, per entry: TD
inline constexpr int purity_lists = 27;    // text, per entry: PU; 28 WE, 29 OC, 30 IR beside it
inline constexpr int treatment = 31;       // text: TR
inline constexpr int viable = 38;          // text, per entry: GE when germination gives none
inline constexpr int pack_text = 39;       // text: the first default of PA
inline constexpr int certificate = 40;     // text: CT
inline constexpr int release_text = 42;    // text: RS
inline constexpr int bag_text = 67;        // text: BS
inline constexpr int label_number = 80;    // text: LBN
inline constexpr int certification = 113;  // text: a set of certification codes
inline constexpr int entry_select = 138;   // text: the first non-empty element picks the entry
inline constexpr int pack_select = 139;    // text: the same for the PU lists
inline constexpr int scale_code = -12;     // 4 bytes: SC
inline constexpr int producer = 15;        // number: a name for PR
inline constexpr int sales_account_main = 5;   // number, occurrence 3
inline constexpr int sales_account_level = 6;  // number, occurrence 3
}  // namespace seed_lot

// A customer's price of an item (file "PRICETABLE").
namespace price_table {
inline constexpr std::string_view file_name = "PRICETABLE";
inline constexpr int customer_index = 1;  // the customer's ID, then the item
inline constexpr int customer_id = 1;     // text: the name's ID
inline constexpr int item = 1;            // number: the inventory record
inline constexpr int price = 2;           // text: ten-thousandths
}  // namespace price_table

// What the seed edition keeps in a customer record besides the house's fields
// (common/customer_record.h).
namespace seed_customer {
inline constexpr int comments = 7;        // text, per occurrence: a comment line for the order
inline constexpr int default_ob = 10;     // text: the default of OB
inline constexpr int default_wa = 27;     // text: the default of WA
inline constexpr int licence_texts = 39;  // text, per occurrence: the licence text for ZO
inline constexpr int licence_codes = 46;  // text, per occurrence: the item code it is for
inline constexpr int status = 63;         // text: the status letters
// Beside each item of the customer's item list (number field 7, `customer::special_prices`).
inline constexpr int item_price_code = 25;
inline constexpr int special_price = 26;  // text: ten-thousandths
inline constexpr int item_price_flag = 30;
inline constexpr int price_per_pound = 47;  // 'Y': the special price is per pound
}  // namespace seed_customer

// An inventory record as an order line links it.
namespace seed_item {
inline constexpr int number = 1;               // text
inline constexpr int variety = 2;              // text: compared as the variety
inline constexpr int description = 3;          // text
inline constexpr int item_class = 36;          // text: "NDP" or "OSM" keep no order links
inline constexpr int unit_code = 71;           // text
inline constexpr int order_links = 2;          // number, per occurrence
inline constexpr int parent = 22;              // number: links and names come from the parent
inline constexpr int sales_account_main = 4;   // number, occurrence 3
inline constexpr int sales_account_level = 5;  // number, occurrence 3
// What a line takes of its item.
inline constexpr int unit_cost = 50;  // text: ten-thousandths (5 when empty)
inline constexpr int unit_cost_old = 5;
inline constexpr int unit_text = 18;  // text (28 when empty)
inline constexpr int unit_text2 = 28;
inline constexpr int discount_types = 21;  // text
inline constexpr int category = 26;        // text: as the look-ups read it
inline constexpr int licence_code = 56;    // text: TRA
// What the pallet list reads: the units of the item on one pallet, and the units a unit of the
// order counts for (1 when empty); both whole numbers.
inline constexpr int pallet_units = 75;
inline constexpr int unit_size = 76;
inline constexpr int tax_rate = -8;        // 4 bytes: ten-thousandths of a percent; 0 none
// The item's price data, taken for a lot that has none: codes, breaks and prices as a lot's.
inline constexpr int price_codes = 8;
inline constexpr int price_breaks = 9;
inline constexpr int prices = 10;
}  // namespace seed_item
