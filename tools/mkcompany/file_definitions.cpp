// The table of all files. A module adds its own here, under the next free number.
//
// An index is "label;0;segment;...", a segment "field,type,length,letters". The types used here:
// 1 byte, 2 16-bit and 3 32-bit number, 8 text, 10 date, 11 record link, 12 occurrence number. The
// letters: U upper case, E no key when empty, O a key per occurrence, K a key per word.
#include "tools/mkcompany/file_definitions.h"

namespace mkcompany {

const std::vector<file_definition>& file_definitions() {
  // clang-format off
  static const std::vector<file_definition> files = {
      // File definitions, and also screens, site screen modifications and pictures, told apart by
      // their kind word. Its two indexes, by name and by number, are in the database header.
      {"DD", 1, {}},

      // Everyone the company deals with. Number fields 1 to 3 link the customer, vendor and
      // employee records, whose number field 1 links back.
      {"NAME", 2,
       {"ID;0;1,8,20,U",
        "Sort text, roles;0;3,8,12,UO;-2,2,2;0,12,2",
        "Words of the name;0;2,8,12,UK"}},
      {"CUSTOMER", 3, {"Name;0;1,11,8"}},
      {"VENDOR", 4, {"Name;0;1,11,8"}},
      {"EMPLOYEE", 5, {"User name;0;1,8,30,UE"}},

      // Ledger accounts, and profit and cost centres, whose numbers begin with a dot.
      {"GL", 6, {"Number;0;1,8,20,U", "Description;0;2,8,20,U"}},
      {"JOB", 7, {"Number;0;1,8,20,U", "Title;0;2,8,20,U", "Owner;0;1,11,8,E"}},

      {"INVENTORY", 8,
       {"Item number;0;1,8,20,U",
        "Description;0;2,8,20,UE",
        "Part number;0;3,8,20,UE",
        "Words of the description;0;2,8,12,UK",
        "Category;0;26,8,20,UE",
        "Group;0;25,8,10,UE",
        "Pallet tag;0;37,8,20,UOE;0,12,2"}},

      // Serial, lot and location records. The look-ups read the quantity of index 4 at byte 30 and
      // at byte 38 of the key; text field 90, which is unused, fills the gap.
      {"INVENTORYAUX", 9,
       {"Number, item, kind;0;1,8,20,U;2,11,8;-2,1,1",
        "Description;0;2,8,20,UE",
        "Serial number;0;3,8,20,UE",
        "Item, number, kind, quantity;0;2,11,8;1,8,20,U;-2,2,2;-6,3,4;90,3,4;-6,3,4",
        "Pallet tag;0;10,8,20,UOE;0,12,2"}},

      // Receipts.
      {"CR", 10, {"Number;0;1,8,20,U"}},

      // Ledger transactions.
      {"TRANSACTION", 11,
       {"Document;0;1,11,8",
        "Date;0;-2,10,2",
        "Source, name, date;0;-4,2,2;2,11,8;-2,10,2"}},

      // The audit file.
      {"EE", 12, {"Date, time;0;-4,10,2;-2,2,2"}},

      // Sales orders and purchase orders, as far as the look-ups read them: per line the item
      // (number field 2), its serial, lot and location, and the quantity as decimal text. Sales
      // orders: fields 7, 9, 10 and text 14; purchase orders: fields 5, 7, 8 and text 11. The
      // sales orders' indexes are those of common/sales_order_record.h.
      {"ZR", 13,
       {"Number;0;1,8,20,U;-14,2,2",
        "Customer;0;1,11,8;-14,2,2",
        "Open;0;-20,1,1;-8,10,2",
        "Customer PO;0;-22,1,1;11,8,20,UE",
        "Ship date;0;-8,10,2",
        "Salesman;0;5,11,8,E",
        "Quote;0;-24,1,1;1,8,20,U"}},
      {"PO", 14, {"Number;0;1,8,20,U", "Vendor, status;0;1,11,8;-14,2,2"}},

      // Sales invoices (common/sales_invoice_record.h). 1 the number as typed; 2 the salesman;
      // 3 the order date; 4 a marker byte (header -20), the purchase order and the transaction;
      // 5 the linked invoices (credit memos and the invoices they credit), one key each.
      {"ZB", 15,
       {"Number;0;1,8,20",
        "Salesman;0;4,11,8,E",
        "Order date;0;-16,10,2",
        "Purchase order;0;-20,1,1;17,8,20,E;1,11,8",
        "Linked invoices;0;7,11,8,OE"}},

      // Document number counters (platform/docnumber/docnumber.h): file code, counter code, mode.
      {"DOCNUMBER", 16, {"File, counter, mode;0;1,8,10,U;2,8,10,U;3,8,4,U"}},

      // Sales-tax rates (platform/taxrates/taxrates.h): the code, then rows of a day and a rate.
      {"TAXRATE", 17, {"Code;0;1,8,10,U"}},
      // The company's pay tables, by key; "WAGETABLE" holds the wage codes (text 6) and their
      // descriptions (text 7).
      {"PAYTABLE", 18, {"Key;0;1,8,20,U"}},
      // Statement forms: 1 the name, 2 the title, the lines, headings and formulas in fields 3 to
      // 67 (tools/form_text/form_text.h); 11 per heading the printing side's column range.
      {"FINFORM", 19, {"Name;0;1,8,20,U"}},
      // Company lists: 5 the list's name; occurrence c of 1 to 4 company c's name, database path,
      // title and short title.
      {"COMPANYLIST", 20, {"List;0;5,8,20,U"}},
      // Schedules of prorated amounts: 1 the name.
      {"SCHEDULE", 21, {"Name;0;1,8,20,U"}},

      // The crop-chemical recommendations and the records around them
      // (common/recommendation_records.h): the recommendation by its number as typed, the crops
      // and labels by their IDs, the chemicals by name, lands, plants and pests by description,
      // the growers by their names.
      {"ADVISORY", 22, {"Number;0;1,8,20"}},
      {"CROP", 23, {"Crop ID;0;1,8,20,U"}},
      {"LABEL", 24, {"Label ID;0;1,8,20,U"}},
      {"CHEM", 25, {"Name;0;3,8,20,U"}},
      {"LAND", 26, {"Description;0;2,8,20,U"}},
      {"PLANT", 27, {"Description;0;2,8,20,U"}},
      {"PEST", 28, {"Description;0;2,8,20,U"}},
      {"GROWER", 29, {"Name;0;1,11,8"}},

      // Purchase invoices (common/purchasing_records.h): 1 the control number as typed; 2 the
      // vendor's invoice number. Disbursements (checks) by their check number.
      {"ZK", 30, {"Control number;0;10,8,20", "Vendor invoice;0;1,8,20,E"}},
      {"CD", 31, {"Check number;0;1,8,20,U"}},

      // The general journal (common/general_journal_record.h): its entries by number, then kind.
      {"GJ", 40, {"Number, kind;0;1,8,20,U;-2,2,2"}},

      // Stored time tickets (common/billed_records.h): one employee's period, by the employee's
      // name link and then the period's first day.
      {"TIMETICKET", 56, {"Employee, period;0;1,11,8;-2,10,2"}},

      // Paychecks made from time tickets, by their number (text 1).
      {"PJ", 70, {"Number;0;1,8,20,U"}},
  };
  // clang-format on
  return files;
}

const std::vector<file_definition>& edition_file_definitions() {
  // clang-format off
  static const std::vector<file_definition> files = {
      // The seed edition's orders, contracts, bookings and quotations
      // (common/seed_order_records.h), in place of the standard orders: 1 the number, 30
      // characters; 2 the customer, then the standard orders' status word, which this layout never
      // writes, so that every order of a customer is listed.
      {"ZR", 44, {"Number;0;1,8,30,U", "Customer;0;1,11,8;-14,2,2"}},
      // Seed lots: the lot number, then its variety (an inventory record).
      {"SEEDLOT", 45, {"Lot, item;0;1,8,20,U;1,11,8"}},
      // Sales contracts: the number; the customer, then the flag word's low byte, so that a
      // closed contract's key ends in 1.
      {"CONTRACT", 46, {"Number;0;1,8,20,U", "Customer, closed;0;2,11,8;-4,1,1"}},
      // The customers' prices of items (common/seed_order_records.h): the customer's ID, then the
      // item.
      {"PRICETABLE", 51, {"Customer, item;0;1,8,18,U;1,11,8"}},
  };
  // clang-format on
  return files;
}

}  // namespace mkcompany
