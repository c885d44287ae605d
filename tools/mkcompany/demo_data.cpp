// The demo company. Money is in hundredths; quantities, prices and unit costs in ten-thousandths.
#include "tools/mkcompany/demo_data.h"
#include "platform/acctutil/acctutil.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "common/billed_records.h"
#include "common/general_journal_record.h"
#include "common/purchasing_records.h"
#include "common/sales_invoice_record.h"
#include "platform/basecore/int64.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "tools/mkcompany/company.h"
#include "tools/mkcompany/record_editor.h"

namespace mkcompany {
namespace {

// One whole in ten-thousandths, so 245 * unit is 2'450'000 and stands for 245.0000. Money literals
// in hundredths are written with their last two digits apart instead, as in 25'000'00.
constexpr int64_t unit = 10'000;

// A row of the chart of accounts. The flags are bits that can be joined, and add_account stores
// them in header -20 of the record. Two of them steer later steps: post reads payable and
// receivable back from the record to decide whether the balance of a vendor or a customer moves
// too.
struct account {
  enum : uint32_t {
    centre = 0x1,
    prepayments = 0x4,
    income = 0x10,
    expense = 0x20,
    payable = 0x100,
    receivable = 0x200,
    cash = 0x400,
    header = 0x40,  // non-postable
    dormant = 0x4000000,
    centre_required = 0x8000000,
  };
  const char* number;
  const char* description;
  uint32_t flags;
  // set_defaults writes a link to the account at each of these places; {1, 65} puts the checking
  // account at occurrences 1 and 65. An empty list makes the account no default.
  std::vector<int> default_for = {};  // occurrences of the System Defaults' account field
};

// The centres .10 and .20 must stay ahead of the income and expense accounts: add_account links
// those to both centres while it reads the table, and a centre that is not yet in ledger_ makes
// at() throw.
const account accounts[] = {
    {".10", "Seed Department", account::centre},
    {".20", "Chemical Department", account::centre},
    {"1010", "Checking Account", account::cash, {1, 65}},
    {"1020", "Card Receipts", account::cash, {81}},
    {"1200", "Accounts Receivable", account::receivable, {7}},
    {"1300", "Inventory", 0, {9}},
    {"1400", "Work in Process", 0},
    {"1410", "Work in Process - Labor", 0},
    {"2010", "Accounts Payable", account::payable, {5}},
    {"2050", "Company Card", account::cash, {73}},
    {"2200", "Sales Tax Payable", 0, {51}},
    {"2300", "Customer Deposits", account::prepayments, {59}},
    {"3000", "Owner's Equity", 0},
    {"4010", "Sales", account::income, {13}},
    {"4900", "Sales Discounts", account::income, {55}},
    {"5010", "Cost of Goods Sold", account::expense, {11}},
    {"5100", "Freight", account::expense, {49}},
    {"6010", "Supplies", account::expense, {15}},
    {"6100", "Labor", account::expense, {21}},
    {"6150", "Labor Overhead Applied", account::expense},
    // For the account look-up: a third centre, a header, a dormant account and one that takes
    // postings only with a centre.
    {".5", "Field Service", account::centre},
    {"4000", "Revenue", account::header},
    {"4800", "Old Crop Sales", account::income | account::dormant},
    {"6200", "Repairs", account::expense | account::centre_required},
};

// What a person is to the company. The name record points to the record in `file` through the
// number field `link_field`, and carries `name_flag` in its header -2. One name may hold several
// roles by joining the flags.
struct role {
  const char* file;
  int link_field;  // of the name record
  uint16_t name_flag;
};
constexpr role customer{"CUSTOMER", 1, 0x10};
constexpr role vendor{"VENDOR", 2, 0x8};
constexpr role employee{"EMPLOYEE", 3, 0x20};

// `is` must refer to one of the three constants above and not to a copy, because add_person tells
// the roles apart by their addresses.
struct person {
  const role& is;
  const char *id, *name, *sort_text, *street, *city, *zip;
};

// The ids become the keys of names_, by which the later steps find the records. An id that is
// renamed here must be renamed in each of those steps as well, or at() throws while the company is
// being made.
const person people[] = {
    {customer, "CASH", "CASH SALE", "CASH", "", "", ""},
    {customer, "C100", "Miller Family Farms", "MILLER", "410 County Road 9", "Elm Grove", "50101"},
    {customer, "C200", "Smith Brothers Dairy", "SMITH", "77 Creamery Lane", "Fairview", "50102"},
    {customer, "C300", "Smyth Orchards", "SMYTH", "2 Blossom Hill", "Elm Grove", "50101"},
    {vendor, "V100", "Prairie Seed Growers", "PRAIRIE", "1 Elevator Street", "Westfield", "50201"},
    {vendor, "V200", "Valley Crop Supply", "VALLEY", "900 Depot Road", "Riverton", "50202"},
    {employee, "E100", "Anna Larsen", "LARSEN", "15 Maple Street", "Fairview", "50102"},
    {employee, "E200", "Tom Ortega", "ORTEGA", "8 Mill Street", "Elm Grove", "50101"},
    {vendor, "V300", "Harvest Parts Co.", "HARVEST", "45 Foundry Road", "Westfield", "50201"},
};

// The values other than plain are stored as they are in header -2 of the stock record. Plain stock
// has no such record; its quantity and cost stand in the item alone.
enum class stock_kind : uint16_t { plain = 0, serial = 0x2, lot = 0x4, location = 0x8 };

// Quantity and unit cost are both in ten-thousandths. The number is the key of the record in
// stock_records_, so it must differ from the numbers of all other items' stock, or the later
// record takes the place of the earlier one in the map.
struct stock_row {
  stock_kind kind;
  const char* number;
  int64_t quantity, unit_cost;
  const char* pallet_tag = "";
};

// A pallet tag can stand in two places: in a stock row it tags that lot, serial or location with
// the row's full quantity, while the item's own tag further down covers a fixed 50 units.
struct item {
  const char *number, *description, *part, *category, *group, *centre;
  int64_t price;
  std::vector<stock_row> stock;
  const char* pallet_tag = "";
  uint16_t flags = 0;
};

// Two bits: 0x100 makes add_item write the labour texts, cost and account, and 0x10 leaves the
// item out of the stock rule, as for the kits.
constexpr uint16_t labour_without_stock = 0x110;

// The stock rows also decide the opening entry. Quantity times unit cost over all rows is 21,600 +
// 14,800 + 13,200 + 2,440 + 3,150 + 15,000 + 800 = 70,990.00, which fill posts to account 1300. A
// changed quantity or cost here moves that balance with it.
const item items[] = {
    {"CORN-101",
     "Hybrid Seed Corn 101",
     "PS-4410",
     "SEED",
     "CORN",
     ".10",
     245 * unit,
     {{stock_kind::lot, "L2401", 120 * unit, 180 * unit, "P0001"},
      {stock_kind::lot, "L2402", 80 * unit, 185 * unit}}},
    {"SOY-220",
     "Soybean Seed 220",
     "PS-7220",
     "SEED",
     "BEANS",
     ".10",
     62 * unit,
     {{stock_kind::plain, "", 300 * unit, 44 * unit}},
     "P0002"},
    {"HERB-25",
     "Broadleaf Herbicide",
     "VC-0025",
     "CHEMICAL",
     "HERBICIDE",
     ".20",
     89 * unit,
     {{stock_kind::location, "SHED-A", 40 * unit, 61 * unit}}},
    {"SPRAY-300",
     "Pull Sprayer 300 Gallon",
     "VC-3000",
     "EQUIPMENT",
     "SPRAYERS",
     ".20",
     4200 * unit,
     {{stock_kind::serial, "SN88412", 1 * unit, 3150 * unit}}},
    {"LABOR1",
     "Custom Application Labor",
     "",
     "LABOR",
     "",
     ".20",
     45 * unit,
     {},
     "",
     labour_without_stock},
    {"FERT-1020",
     "Starter Fertilizer 10-20-20",
     "VC-1020",
     "FERTILIZER",
     "STARTER",
     ".20",
     45 * unit,
     {{stock_kind::plain, "", 500 * unit, 30 * unit}}},
    {"INOC-5",
     "Soybean Inoculant",
     "VC-0005",
     "INOCULANT",
     "INOCULANT",
     ".10",
     12 * unit,
     {{stock_kind::plain, "", 100 * unit, 8 * unit}}},
};

// Writes the demo's records into an open database. Each record gets its address from its first
// write, and the maps keep those addresses under the demo's own ids so that later records can link
// to earlier ones. The object serves one run of fill on a database that has the file definitions
// and the System Defaults record.
class demo_company {
 public:
  demo_company(int db, bool seed, bool standard_invoicing)
      : db_(db), seed_(seed), standard_invoicing_(standard_invoicing) {}

  // The order is a chain of dependencies: each step finds the records of earlier ones with at(),
  // which throws if they are not there. Accounts come before people and items, items and stock
  // records before pallets and orders, and names before jobs, postings and invoices.
  void fill() {
    for (const account& each : accounts) add_account(each);
    // This waits for the whole table, as 4010 is linked to 4000, which comes after it there.
    link_ledger();
    for (const person& each : people) add_person(each);
    add_lookup_names();
    for (const item& each : items) add_item(each);
    // Needs the items for their price rows, and makes the customers C500 and C600, the second of
    // which gets an opening balance further down.
    add_line_pricing();
    add_kit_items();
    add_pallets();
    add_orders();
    // These documents, like SO1001 in add_orders, are in the order layout that the seed edition
    // does not share.
    if (!seed_) add_order_screen_documents();
    add_job("J1001", "Spring Spraying", "C100");
    add_job("J1002", "Pasture Reseeding", "C200");
    add_lookup_jobs();
    set_defaults();
    create("PAYTABLE")
        .text(1, "WAGETABLE")
        .text(6, "REG", 1)
        .text(7, "Regular", 1)
        .text(6, "SPR", 2)
        .text(7, "Spraying", 2)
        .write();

    constexpr int64_t opening_cash = 25'000'00;
    // stock_value_ is complete only after the loop over the items. The third entry takes the other
    // two with the sign turned, -25,000.00 - 70,990.00 = -95,990.00, so the transaction sums to
    // zero whatever the stock table holds.
    post(journal_source, "01/01/2026", 0, 0,
         {{"1010", opening_cash}, {"1300", stock_value_}, {"3000", -opening_cash - stock_value_}});
    // What customers owed when the books were opened.
    constexpr int64_t hansen_owed = 3'456'78;
    // Naming C400 matters: 1200 is a receivable account, so post adds the 3,456.78 to that
    // customer's own balance as well as to the account.
    post(journal_source, "01/01/2026", 0, names_.at("C400"),
         {{"1200", hansen_owed}, {"3000", -hansen_owed}});
    constexpr int64_t lakeside_owed = 900'00;  // near its credit limit of 1,000.00
    // With 900.00 owed, C600 has 100.00 left before its limit, which lets a small invoice pass and
    // a larger one reach the limit.
    post(journal_source, "01/01/2026", 0, names_.at("C600"),
         {{"1200", lakeside_owed}, {"3000", -lakeside_owed}});
    add_prepayment("R1001", "C100", "01/15/2026", 1'500'00);
    add_invoices();
    add_invoice_customers();
    create("EE")
        .header(-4, 2, text::text_to_date("01/01/2026"))
        .header(-6, 2, 1)  // a change
        .text(1, "SETUP")
        .text(3, "Demo company made")
        .text(4, "COMPANY")
        .write();
    add_recommendation_records();
    add_purchases();
    add_last_year();
    // Uses job J1001, employee E100 and the accounts, so it has to follow the steps that make
    // them.
    if (standard_invoicing_) add_standard_billing();
    // The job counter, last, so that no record made before it moves.
    create("DOCNUMBER").text(1, "job").text(2, "nu").text(3, "0").text(4, "J1003").write();
  }

 private:
  // The sources are stored in header -4 of a transaction and tell which kind of document it came
  // from. The purchases write theirs a second time, as the transaction's kind.
  static constexpr int receipt_source = 2;
  static constexpr int invoice_source = 4;
  static constexpr int journal_source = 6;
  static constexpr uint16_t voided_transaction = 0x1;  // header -6 of a transaction
  static constexpr uint16_t exported_transaction = 0x8000;
  static constexpr int purchase_source = 5;
  static constexpr int disbursement_source = 3;
  static constexpr int job_field = 8;  // of a transaction entry: its job

  // One line of a ledger transaction. post stores the amounts as they are given and does not
  // compare debits with credits, so each list of entries has to sum to zero by itself.
  struct entry {
    const char* account;
    int64_t amount;  // a debit is positive
    const char* centre = nullptr;  // the entry's first centre; none when null
  };

  // A created record has no address until write() returns one. Where two records point at each
  // other, one is written first for its address and then written again, or changed, once the other
  // exists. The methods below rely on the address staying the same through a second write.
  record_editor create(std::string_view file) const { return record_editor::create(db_, file); }
  record_editor change(dma address) const { return record_editor::change(db_, address); }

  void add_account(const account& each) {
    record_editor record = create("GL");
    record.text(1, each.number).text(2, each.description).header(-20, 4, each.flags);
    // Occurrence 1 is .10 and occurrence 2 is .20. Accounts of the balance sheet have neither flag
    // and get no centres.
    if (each.flags & (account::income | account::expense)) {  // the centres it may be used with
      record.link(3, ledger_.at(".10"), 1).link(3, ledger_.at(".20"), 2);
    }
    // Other steps use the number exactly as it stands in the table, with the point of a centre, as
    // the key.
    ledger_[each.number] = record.write();
  }

  // The statements' links, made once every account is there: summary accounts (number field 2),
  // the centre above a centre (number field 1), and the units of the centres (texts 24 and 25).
  void link_ledger() {
    // The three sales accounts point up to the header account 4000, which itself takes no
    // postings.
    for (const char* member : {"4010", "4800", "4900"}) {
      change(ledger_.at(member)).link(2, ledger_.at("4000")).write();
    }
    change(ledger_.at(".5")).link(1, ledger_.at(".20")).write();
    // Texts 24 and 25 belong together by occurrence: the first pair is 1200 Acres, the second 3
    // Trucks.
    change(ledger_.at(".10"))
        .text(24, "1200", 1)
        .text(25, "Acres", 1)
        .text(24, "3", 2)
        .text(25, "Trucks", 2)
        .write();
    change(ledger_.at(".20")).text(24, "800", 1).text(25, "Acres", 1).write();
  }

  // The name and the record of its role point at each other. The name is written first to get an
  // address, the role's record is made with a link to it, and the name is then written again with
  // the link back.
  void add_person(const person& each) {
    record_editor name = create("NAME");
    name.text(1, each.id)
        .text(2, each.name)
        .text(3, each.sort_text)
        .header(-2, 2, each.is.name_flag);
    // The state depends on the city, so CASH, which has no city, gets no state either.
    name.text(4, each.street).text(5, each.city).text(6, *each.city ? "IA" : "").text(7, each.zip);
    const dma address = names_[each.id] = name.write();

    record_editor details = create(each.is.file);
    details.link(1, address);
    // The addresses are compared, not the values. The limit of 50'000'00 is 50,000.00; customers
    // made by the other methods get their own limit or none.
    if (&each.is == &customer) {  // price code and credit limit
      details.text(2, "A").amount(3, 50'000'00);
    } else if (&each.is == &vendor) {  // terms
      details.text(5, "NET 30");
    } else if (std::string_view(each.id) == "E100") {  // user name, labour item, rates, wage codes
      // The wage codes are rows over texts 53, 54, 56 and 57. REG has 1850, the same 18.50 that
      // header -14 holds, and OT has 2775, one and a half times as much, with a "1" in text 57.
      details.text(1, each.sort_text).text(18, "LABOR1").amount(69, 45'00).header(-14, 4, 18'50);
      details.text(68, "+3.50");
      details.text(53, "REG", 1).text(54, "Regular", 1).text(56, "1850", 1).text(57, "", 1);
      details.text(53, "OT", 2).text(54, "Overtime", 2).text(56, "2775", 2).text(57, "1", 2);
    } else {  // user name, labour item, pay rate and charge
      details.text(1, each.sort_text).text(18, "LABOR1").amount(69, 20'00).header(-14, 4, 16'00);
    }
    // The role's link field is 1 for a customer, 2 for a vendor and 3 for an employee, so a name
    // with several roles has room for a link to each.
    name.link(each.is.link_field, details.write()).write();
  }

  // Names for the look-ups: several roles, dormant and inactive ones, and a full name box.
  void add_lookup_names() {
    // Joined with the customer flag 0x10 this gives D100 the flags 0x12. X100 is put out of use in
    // another way: its flags are those of a normal customer, and text 14 says INACTIVE.
    constexpr uint16_t dormant_customer = 0x2;
    const dma dual_customer = create("CUSTOMER").text(2, "B").write();
    // Header -8 is the balance that add_to_vendor keeps, so this vendor starts with 1,250.00 owed
    // to it.
    const dma dual_vendor = create("VENDOR").text(5, "NET 30").header(-8, 8, 1'250'00).write();
    // One name with two roles: the flags join to 0x10 | 0x8 = 0x18, and links 1 and 2 lead to the
    // two records made above. The address is not put into names_, so later steps cannot look B100
    // up there.
    const dma dual = create("NAME")
                         .text(1, "B100")
                         .text(2, "Brookside Co-op")
                         .text(3, "BROOKSIDE")
                         .header(-2, 2, customer.name_flag | vendor.name_flag)
                         .text(4, "5 Mill Race")
                         .text(5, "Riverton")
                         .text(6, "IA")
                         .text(7, "50202")
                         .link(1, dual_customer)
                         .link(2, dual_vendor)
                         .write();
    // The role records were written before the name existed; their links back are added now that
    // its address is known.
    change(dual_customer).link(1, dual).write();
    change(dual_vendor).link(1, dual).write();

    add_plain_customer("D100", "Dusty Acres", "DUSTY", customer.name_flag | dormant_customer, "");
    add_plain_customer("X100", "Old Mill Feeds", "OLDMILL", customer.name_flag, "INACTIVE");

    const dma full_customer = create("CUSTOMER")
                                  .text(2, "A")
                                  .amount(3, 25'000'00)
                                  .text(9, "25000")  // 2.5 percent, four decimals
                                  .write();
    // The second occurrences fill a name box as far as it goes: a second name, address line,
    // telephone number and remark. The postal code has nine digits and no hyphen here, where other
    // names have five.
    const dma hansen = create("NAME")
                           .text(1, "C400")
                           .text(2, "Hansen Grain")
                           .text(2, "Hansen Family Trust", 2)
                           .text(3, "HANSEN")
                           .header(-2, 2, customer.name_flag)
                           .text(4, "1200 Elevator Road")
                           .text(4, "Building 3", 2)
                           .text(5, "Westfield")
                           .text(6, "IA")
                           .text(7, "502011234")
                           .text(9, "5155551234")
                           .text(9, "5155559876", 2)
                           .text(21, "Office")
                           .text(10, "Delivers only on Tuesdays")
                           .text(10, "Ask for Karen", 2)
                           .link(1, full_customer)
                           .write();
    names_["C400"] = hansen;
    change(full_customer).link(1, hansen).write();
    names_["C400"] = hansen;

    const dma employee_record = create("EMPLOYEE")
                                    .text(1, "HALVORSEN")
                                    .text(2, "123456789")
                                    .text(13, "Forklift certified")
                                    .text(13, "Works Saturdays", 2)
                                    .write();
    const dma halvorsen = create("NAME")
                              .text(1, "E300")
                              .text(2, "Kari Halvorsen")
                              .text(3, "HALVORSEN")
                              .header(-2, 2, employee.name_flag)
                              .text(4, "3 Birch Lane")
                              .text(5, "Fairview")
                              .text(6, "IA")
                              .text(7, "50102")
                              .link(3, employee_record)
                              .write();
    change(employee_record).link(1, halvorsen).write();
    // The recommendations need this entry: the grower record of C200 names E300 as its scout.
    names_["E300"] = halvorsen;
  }

  // The chemicals and their labels, and recommendation 1001 on the north 80's corn: one line of
  // BV-CORN, applied and completed on 05/25/2026.
  void add_labels(dma corn, dma soybeans, const std::map<std::string, dma>& pests, dma crop) {
    // `factor` says how many application units make one container unit, in millionths. `sizes` may
    // have any length and goes into text 8, one size to an occurrence. `party` is the id of a
    // name, or null when the chemical has none.
    struct chemical {
      const char *name, *formulation, *app_unit, *container_unit;
      int64_t factor, cost;
      std::vector<const char*> sizes;
      int64_t reentry, flags, density;
      const char* party;
    };
    // The factors can be checked from the units: a gallon has 8 pints, so Borvane has 8'000'000;
    // it has 4 quarts, so Pradolin has 4'000'000; Skelvex is measured in pounds both ways and has
    // 1'000'000.
    const chemical chemicals[] = {
        {"Borvane 2EC",
         "EC",
         "Pint",
         "Gallon",
         8'000'000,
         9600,
         {"250", "1000"},
         50,
         0x28,
         0,
         "V200"},
        {"Pradolin 41",
         "SL",
         "Quart",
         "Gallon",
         4'000'000,
         3250,
         {"250", "3000"},
         400,
         0x40,
         10000,
         nullptr},
        {"Skelvex 80WP", "WP", "Pound", "Pound", 1'000'000, 1850, {"500"}, 100, 0, 0, nullptr},
    };
    std::map<std::string, dma> chems;
    for (const chemical& each : chemicals) {
      record_editor made = create("CHEM");
      made.text(3, each.name)
          .text(6, each.app_unit)
          .text(7, each.container_unit)
          .text(10, each.formulation)
          .header(-4, 4, each.factor)
          .header(-8, 4, each.cost)
          .header(-10, 2, each.reentry)
          .header(-12, 2, each.flags)
          .header(-14, 2, each.density);
      // Occurrences count from 1 and the vector from 0, so "250" goes to occurrence 1 and "1000"
      // to occurrence 2.
      for (size_t k = 0; k < each.sizes.size(); ++k) {
        made.text(8, each.sizes[k], static_cast<int>(k + 1));
      }
      if (each.party) made.link(1, names_.at(each.party));
      const dma address = made.write();
      // The link needs the record's own address, which exists only after the first write; hence
      // the second one.
      change(address).link(3, address).write();  // each chemical is its own identity
      // The labels find their chemical by this name, so the spelling in the calls below has to
      // match the table.
      chems[each.name] = address;
    }
    const auto day = [](const char* date) { return text::text_to_date(date); };
    // One rate with the two values that go with it. The three share an occurrence in texts 2, 3
    // and 4, so a row must be written as a whole to keep them together.
    struct row {
      const char *rate, *harvest, *pasture;
    };
    // Returns the editor before anything is stored, so that each caller can add what is special to
    // its label; the label exists once the caller has called write(). The list of plants may be
    // empty, which leaves link 2 unset.
    const auto label = [&](const char* id, const char* chem, std::vector<dma> plants,
                           std::vector<row> rows) {
      record_editor made = create("LABEL");
      made.text(1, id).link(1, chems.at(chem));
      for (size_t n = 0; n < plants.size(); ++n) made.link(2, plants[n], static_cast<int>(n + 1));
      for (size_t r = 0; r < rows.size(); ++r) {
        const int occurrence = static_cast<int>(r + 1);
        made.text(2, rows[r].rate, occurrence)
            .text(3, rows[r].harvest, occurrence)
            .text(4, rows[r].pasture, occurrence);
      }
      return made;
    };
    const std::vector<row> borvane_rows{
        {"1000", "60", "30"}, {"1500", "60", "30"}, {"2000", "75", "45"}};
    // Two labels come from this, alike but for the id and the flags. The lambda writes the record
    // itself and returns its address, unlike `label`.
    const auto borvane = [&](const char* id, int64_t flags) {
      return label(id, "Borvane 2EC", {corn}, borvane_rows)
          .link(3, pests.at("European Corn Borer"))
          .text(5, "!Do not apply when wind speed exceeds 10 mph.", 1)
          .text(5, "Keep out of reach of children.", 2)
          .text(5, "!Do not apply within 100 feet of open water..", 3)
          .text(5, "!Toxic to bees.", 4)
          .header(-2, 2, 14)
          .header(-12, 4, 200)
          .header(-16, 4, 1000)
          .header(-24, 4, 2)
          .header(-26, 2, flags)
          .write();
    };
    // Only this address is kept, since the recommendation below links to it. BV-CORN-OLD differs
    // by the added bit 0x1: 0x3 against 0x2.
    const dma bv_corn = borvane("BV-CORN", 0x2);
    borvane("BV-CORN-OLD", 0x3);
    // The corn and soybean labels of Pradolin share these rows, so a change here reaches both.
    const std::vector<row> pradolin_rows{{"1000", "45", "14"}, {"2000", "45", "14"}};
    label("PD-CORN", "Pradolin 41", {corn}, pradolin_rows)
        .header(-16, 4, 1500)
        .header(-26, 2, 0x8)
        .write();
    label("PD-SOY", "Pradolin 41", {soybeans}, pradolin_rows).write();
    // A label with a pest but no plant, and with a span of days from May 1 to July 31, 2026 in
    // headers -28 and -30.
    label("SX-S18", "Skelvex 80WP", {}, {{"1000", "21", "7"}})
        .link(3, pests.at("Soybean Aphid"))
        .header(-26, 2, 0x20)
        .header(-28, 2, day("05/01/2026"))
        .header(-30, 2, day("07/31/2026"))
        .write();

    // The values have to fit the records above: the rate 1500 is the second row of the Borvane
    // label, 9600 is that chemical's cost, and the day in text 5 is the one in headers -20 and
    // -22. Link 6 leads to the label and link 7 to the pest that the label names too.
    const dma applied = create("ADVISORY")
                            .text(1, "1001")
                            .text(2, "G")
                            .text(4, "20")
                            .text(5, "05252026")
                            .text(12, "1500")
                            .text(13, "15000")
                            .text(15, "9600")
                            .link(1, crop)
                            .link(2, names_.at("E200"))
                            .link(3, names_.at("E200"))
                            .link(4, names_.at("V200"))
                            .link(5, names_.at("A200"))
                            .link(6, bv_corn)
                            .link(7, pests.at("European Corn Borer"))
                            .header(-4, 4, 80000)
                            .header(-16, 4, 1800)
                            .header(-18, 2, 10000)
                            .header(-20, 2, day("05/25/2026"))
                            .header(-22, 2, day("05/25/2026"))
                            .header(-28, 2, day("05/20/2026"))
                            .write();
    // The crop is linked to the recommendation in turn, which is why the caller makes the crop
    // first and passes its address in.
    change(crop).link(4, applied).write();
  }

  // The crop-chemical recommendations (common/recommendation_records.h): two applicators, the
  // plants, lands, growers and crops of two customers, the pests, the counter of recommendation
  // numbers, recommendation 1001 and the defaults' application date and fallback number.
  void add_recommendation_records() {
    // These go into names_ first, because the growers and the recommendation link to both. They
    // have a name record alone, with no role flag and no role record.
    for (const auto& [id, name, sort] : {std::tuple{"A100", "Skyline Aerial Spraying", "SKYLINE"},
                                         std::tuple{"A200", "Prairie Ground Application",
                                                    "PRAIRIEGROUND"}}) {
      names_[id] = create("NAME").text(1, id).text(2, name).text(3, sort).write();
    }
    const dma corn = create("PLANT")
                         .text(2, "Field Corn")
                         .text(3, "Scout weekly for corn borer egg masses.")
                         .write();
    const dma soybeans = create("PLANT").text(2, "Soybeans").write();
    const dma alfalfa = create("PLANT").text(2, "Alfalfa").write();
    const dma north = create("LAND")
                          .text(2, "North 80, Sec 12 Elm Twp")
                          .link(1, names_.at("C400"))
                          .write();
    const dma home = create("LAND").text(2, "Home Place").link(1, names_.at("C100")).write();
    // Both growers share V200 and the two applicators; only the owner and the scout differ. The
    // ids must be in names_ already.
    const auto grower = [&](const char* owner, const char* scout) {
      return create("GROWER")
          .link(1, names_.at(owner))
          .link(2, names_.at(scout))
          .link(3, names_.at("V200"))
          .link(4, names_.at("A200"))
          .link(5, names_.at("A100"))
          .write();
    };
    const dma miller = grower("C100", "E200");
    const dma smith = grower("C200", "E300");
    const auto day = [](const char* date) { return text::text_to_date(date); };
    // Its address is kept, unlike those of the other two crops, because recommendation 1001 is
    // made for it. It leads to the grower record of C100 through link 1, while the land in link 2
    // belongs to C400.
    const dma north_corn = create("CROP")
                               .text(1, "MILLER-N80-CORN")
                               .text(2, "Hybrid 101")
                               .text(3, "west half")
                               .link(1, miller)
                               .link(2, north)
                               .link(3, corn)
                               .header(-4, 4, 8000)
                               .header(-6, 2, day("04/25/2026"))
                               .header(-8, 2, day("09/30/2026"))
                               .write();
    create("CROP")
        .text(1, "MILLER-HOME-SOY")
        .link(1, miller)
        .link(2, home)
        .link(3, soybeans)
        .header(-4, 4, 4000)
        .header(-8, 2, day("09/20/2026"))
        .write();
    // Stored in header -12. The closed crop has a grower and a plant but no land.
    constexpr uint16_t closed_field = 0x1;
    create("CROP").text(1, "SMITH-ALF").link(1, smith).link(3, alfalfa).header(-12, 2, closed_field)
        .write();
    // Keyed by the pest's full name, which add_labels uses to find two of the three; Waterhemp is
    // on no label.
    std::map<std::string, dma> pests;
    for (const char* pest : {"European Corn Borer", "Waterhemp", "Soybean Aphid"}) {
      pests[pest] = create("PEST").text(2, pest).write();
    }
    add_labels(corn, soybeans, pests, north_corn);
    // A counter has the same four texts for each kind of document: the file, a code, "0" and the
    // next number to give out. Recommendation 1001 exists, so the next is 1002.
    create("DOCNUMBER").text(1, "ADVISORY").text(2, "IN").text(3, "0").text(4, "1002").write();
    constexpr int app_date_field = 2, app_date_occurrence = 3;
    constexpr int number_field = 1, number_occurrence = 24;
    // The System Defaults are one record that is already there: write_defaults makes it before the
    // demo is filled in. This changes two of its values and leaves the others alone.
    record_editor(db_, record::rconel(db_, defaults_record))
        .text(app_date_field, "06152026", app_date_occurrence)
        .text(number_field, "1001", number_occurrence)
        .write();
  }

  // What the invoice header reads of the customers: terms, tax codes and their rates, salesmen,
  // receivable accounts, ship-tos, masks, holds and the customers who may not charge or pay no tax.
  void add_invoice_customers() {
    constexpr int customer_link = 1;
    // Bits of header -22 of a customer record. Each of C300, C700 and C200 gets one of them, so
    // every rule can be met alone.
    constexpr uint16_t hold = 0x4, no_charge = 0x8, po_required = 0x10;
    // Rates are in millionths: 65000 is 6.5 percent, the rate that the demo's taxed invoices are
    // worked out with.
    create("TAXRATE").text(1, "IA").text(2, "01/01/2020").text(3, "65000").write();
    // Two rates under one code, each with the day it begins: 6.875 percent from 2020 and 7.25
    // percent from July 1, 2026. An invoice for MN dated on either side of that day shows the
    // change.
    create("TAXRATE")
        .text(1, "MN")
        .text(2, "01/01/2020", 1)
        .text(3, "68750", 1)
        .text(2, "07/01/2026", 2)
        .text(3, "72500", 2)
        .write();

    // Goes from an id to the customer record behind the name. The editor serves just to read the
    // link here; as write() is not called, the name stays as it is.
    const auto customer_of = [&](const char* id) {
      return field::fld_num(change(names_.at(id)).buffer(), customer_link, 1);
    };
    // A ship-to is a customer with a name of its own. The tax code goes into its customer record
    // and the city into its name record, so both are changed after add_plain_customer has made
    // them. The id doubles as the sort text.
    const auto ship_to = [&](const char* id, const char* name, const char* city,
                             const char* tax_code) {
      add_plain_customer(id, name, id, customer.name_flag, "");
      change(customer_of(id)).text(6, tax_code).write();
      record_editor place = change(names_.at(id));
      place.text(5, city).write();
      return names_.at(id);
    };

    // Made before C100 is changed, because that change links to it.
    const dma north = ship_to("S101", "Miller North Field", "Elm Grove", "IA");
    change(customer_of("C100"))
        .text(6, "IA")
        .text(8, "NET 30")
        .link(2, north, 1)
        .link(3, names_.at("E100"))
        .link(9, ledger_.at("1200"), 1)
        .link(10, ledger_.at(".10"), 2)
        .write();

    const dma barn = ship_to("S201", "Smith Dairy, West Barn", "Worthington", "MN");
    const dma store = ship_to("S202", "Smith Dairy Store", "Luverne", "MN");
    // Two ship-tos stand at occurrences 1 and 2 of link 2. C200 gets no tax code here, while both
    // ship-tos have MN. Text 43 is the account mask, which fits 4010 with any centre of two
    // characters.
    change(customer_of("C200"))
        .text(8, "NET 30")
        .text(43, "4010.??")
        .link(2, barn, 1)
        .link(2, store, 2)
        .header(-22, 2, po_required)
        .write();
    change(customer_of("C300")).text(8, "NET 30").header(-22, 2, hold).write();

    add_plain_customer("C700", "Green Valley Growers", "GREENVALLEY", customer.name_flag, "");
    change(customer_of("C700")).text(8, "NET 30").header(-22, 2, no_charge).write();
    add_plain_customer("C800", "County Extension Office", "EXTENSION", customer.name_flag, "");
    // Has a tax code and an exemption text side by side, so the case shown is a customer in a
    // taxed place who pays no tax.
    change(customer_of("C800")).text(4, "EXEMPT-4471").text(6, "IA").text(8, "NET 30").write();
  }

  // Price rows, quantity breaks, a sale, a cost-based price and customers with special prices, a
  // discount and a credit limit near its balance, for the pricing of invoice lines.
  void add_line_pricing() {
    // Adds to the row that add_item wrote at occurrence 1, 62.0000 for code A. Text 10 is the
    // quantity in hundredths from which a row holds, so 10000 is 100 units: a customer of code A
    // pays 62.0000 for 99 units and 59.0000 from 100. Row 3 is 60.0000 for code B at any quantity.
    change(items_.at("SOY-220"))
        .text(10, "0")
        .amount(9, 59 * unit, 2)
        .text(10, "10000", 2)
        .text(11, "A", 2)
        .amount(9, 60 * unit, 3)
        .text(10, "0", 3)
        .text(11, "B", 3)
        .write();
    change(items_.at("LABOR1")).text(12, "N").write();
    // A price of -1 in header -34 is no amount but a sign that the price comes from the cost, with
    // the factor in text 17.
    constexpr int64_t cost_based = -1;
    change(items_.at("FERT-1020")).header(-34, 8, cost_based).text(17, "3000").write();
    // The sale price is 105'000, that is 10.5000, against the usual 12.0000, and holds for March
    // 2026.
    change(items_.at("INOC-5"))
        .amount(19, 10 * unit + unit / 2)
        .text(20, "03/01/2026")
        .text(21, "03/31/2026")
        .write();

    // The special prices are rows by occurrence: text 28 is "C" for a row on the category in text
    // 29 and "I" for one on the item in link 7. Two rows name SEED, the first of them with the
    // date 12/31/2025, and the third gives HERB-25 a price of 85.0000 in place of 89.0000. The
    // category rows set link 7 to 0, which keeps the item's link at occurrence 3.
    const dma seed_buyer = create("CUSTOMER")
                               .text(2, "A")
                               .text(8, "NET 30")
                               .text(9, "20000")  // 2 percent, in millionths
                               .text(28, "C")
                               .text(29, "SEED")
                               .link(7, 0)
                               .text(46, "12/31/2025")
                               .text(30, "100000")
                               .text(28, "C", 2)
                               .text(29, "SEED", 2)
                               .link(7, 0, 2)
                               .text(30, "50000", 2)
                               .text(28, "I", 3)
                               .link(7, items_.at("HERB-25"), 3)
                               .amount(26, 85 * unit, 3)
                               .write();
    add_customer_name("C500", "Prairie Wind Farms", "PRAIRIEWIND", seed_buyer);
    // The limit is 1,000.00. The balance that comes near it is posted later by fill, through the
    // name C600.
    const dma near_limit = create("CUSTOMER")
                               .text(2, "A")
                               .text(8, "NET 30")
                               .amount(3, 1'000'00)
                               .write();
    add_customer_name("C600", "Lakeside Acres", "LAKESIDE", near_limit);
  }

  // Gives a customer record that is already written its name. The record comes first and the name
  // links to it, so the link back has to be added by a change. Use this one when the customer
  // needs details of its own.
  void add_customer_name(const char* id, const char* name, const char* sort, dma details) {
    const dma address = create("NAME")
                            .text(1, id)
                            .text(2, name)
                            .text(3, sort)
                            .header(-2, 2, customer.name_flag)
                            .link(1, details)
                            .write();
    change(details).link(1, address).write();
    names_[id] = address;
  }

  // Makes both records, with price code A and nothing else in the customer record; callers add
  // more by changing it afterwards. `flags` must contain the customer flag, and an empty `status`
  // means that the name is in use.
  void add_plain_customer(const char* id, const char* name, const char* sort, uint16_t flags,
                          const char* status) {
    const dma details = create("CUSTOMER").text(2, "A").write();
    const dma address = create("NAME")
                            .text(1, id)
                            .text(2, name)
                            .text(3, sort)
                            .header(-2, 2, flags)
                            .text(14, status)
                            .link(1, details)
                            .write();
    change(details).link(1, address).write();
    names_[id] = address;
  }

  // A location serves every item; a serial number or a lot belongs to one.
  dma add_stock_record(const stock_row& row, dma item) {
    const bool is_serial = row.kind == stock_kind::serial;
    const bool is_location = row.kind == stock_kind::location;
    record_editor record = create("INVENTORYAUX");
    // The text in field 2 is the number behind a label for its kind, so L2401 becomes "Lot: L2401"
    // and SN88412 becomes "S/N: SN88412". A serial number stands in field 3 as well.
    record.text(1, row.number)
        .text(2, text::join(is_serial     ? "S/N: "
                            : is_location ? "Loc: "
                                          : "Lot: ",
                            row.number))
        .text(3, is_serial ? row.number : "")
        .link(2, is_location ? 0 : item)
        .header(-2, 2, static_cast<uint16_t>(row.kind))
        .header(-6, 4, row.quantity);
    // The tag takes the whole quantity of the record: L2401 has 120 units under P0001. add_pallets
    // puts a further tag at occurrence 2.
    if (*row.pallet_tag) record.text(10, row.pallet_tag).amount(11, row.quantity);
    return record.write();
  }

  // The item is written twice. The stock records need its address, so it is stored first without
  // its stock, and the rows, their links and the pallet tag are added to the same editor for the
  // second write.
  void add_item(const item& each) {
    record_editor record = create("INVENTORY");
    record.text(1, each.number).text(2, each.description).text(3, each.part);
    record.text(25, each.group).text(26, each.category).header(-2, 2, each.flags);
    record.amount(9, each.price).text(11, "A");
    // Account and centre for stock, for the cost of goods and for sales.
    record.link(1, ledger_.at("1300"), 1);
    // An account is followed by its centre at the next occurrence: 3 and 4 for the cost of goods,
    // 5 and 6 for sales. The stock account at occurrence 1 has no centre, so occurrence 2 is left
    // out.
    record.link(1, ledger_.at("5010"), 3).link(1, ledger_.at(each.centre), 4);
    record.link(1, ledger_.at("4010"), 5).link(1, ledger_.at(each.centre), 6);
    const dma address = items_[each.number] = record.write();

    int line = 0;
    for (const stock_row& row : each.stock) {
      ++line;
      // Cost, quantity and the link below share the row's occurrence. Header -10 holds a single
      // cost and is written anew by each row, so the last one stays: 185.0000 for CORN-101.
      record.amount(7, row.unit_cost, line).amount(8, row.quantity, line);
      record.header(-10, 8, row.unit_cost);
      if (row.kind != stock_kind::plain) {
        // Serials, lots and locations are linked through fields of their own, at the occurrence of
        // the row: the lots of CORN-101 are at occurrences 1 and 2 of field 8. A plain row links
        // to nothing.
        const int link_field = row.kind == stock_kind::serial ? 7
                               : row.kind == stock_kind::lot  ? 8
                                                              : 9;
        const dma stock = stock_records_[row.number] = add_stock_record(row, address);
        record.link(link_field, stock, line);
      }
      // Both factors are in ten-thousandths, so the product has eight decimals, and dividing by
      // unit * unit / 100 = 1'000'000 leaves hundredths. For L2401: 1'200'000 * 1'800'000 /
      // 1'000'000 = 2'160'000, or 21,600.00.
      int64_t value = row.quantity * row.unit_cost;
      stock_value_ += basecore::int64_div(value, unit * unit / 100);
    }
    if (*each.pallet_tag) record.text(37, each.pallet_tag).amount(38, 50 * unit);
    // Applies to LABOR1. Text 3 held the part number, which is empty for it, and is now used for
    // the two class texts. The cost of 22.0000 is set here because there is no stock row to take
    // it from.
    if (each.flags & 0x100) {  // a labour category: its class texts, cost and line account
      record.text(3, "LABOR", 1).text(3, "L1", 2).header(-10, 8, 22 * unit);
      record.link(1, ledger_.at("6100"), 37).link(1, ledger_.at(".20"), 38);
    }
    // Without this second write the stock rows and links would stay in the editor and the item
    // would have no stock.
    record.write();
  }

  // A kit priced by its parts, a gift certificate with the lot that holds its balance, the category
  // item of the seeds, and three boxes.
  void add_kit_items() {
    // A kit holds no stock of its own: its parts do, so it is left out of the stock rule (0x10).
    constexpr uint16_t kit_flag = 0x800 | 0x10;
    // A bit of header -50, not of header -2, where the kit and labour bits are.
    constexpr uint32_t gift_certificate = 0x80;
    // Each part is a link in field 3 with its quantity per kit in field 13 at the same occurrence:
    // 2 HERB-25 and 1 LABOR1. The kit has no price here; one kit comes to 2 * 89 + 45 = 223.0000
    // from the prices of its parts.
    const dma kit = create("INVENTORY")
                        .text(1, "SPRAY-KIT")
                        .text(2, "Spraying Kit")
                        .text(26, "KITS")
                        .text(11, "A")
                        .header(-2, 2, kit_flag)
                        .link(3, items_.at("HERB-25"), 1)
                        .amount(13, 2 * unit, 1)
                        .link(3, items_.at("LABOR1"), 2)
                        .amount(13, 1 * unit, 2)
                        .write();
    items_["SPRAY-KIT"] = kit;
    const dma gift = create("INVENTORY")
                         .text(1, "GIFT-CERT")
                         .text(2, "Gift Certificate")
                         .text(26, "GIFTS")
                         .text(11, "A")
                         .header(-50, 4, gift_certificate)
                         .write();
    // The balance of the certificate is the quantity of its lot, 25.0000. The lot needs the item's
    // address and the item then needs the lot's, so the item is changed afterwards. The lot has no
    // cost and is not counted in stock_value_.
    const dma lot = add_stock_record({stock_kind::lot, "GC1001", 25 * unit, 0}, gift);
    change(gift).amount(8, 25 * unit, 1).link(8, lot, 1).write();
    items_["GIFT-CERT"] = gift;
    // The category item holds no stock of its own (0x10): a spread gives it its items' total.
    items_["SEED"] = create("INVENTORY")
                         .text(1, "SEED")
                         .text(2, "Seed by the variety in stock")
                         .text(26, "SEED")
                         .header(-2, 2, 0x10)
                         .amount(9, 60 * unit)
                         .text(11, "A")
                         .write();
    struct box {
      const char *number, *dimensions, *weight;
      int64_t price;
    };
    // A box has its dimensions as its description and its weight in text 22. The 100 on hand are
    // written with no cost and outside add_item, so the opening stock value does not include them.
    for (const box& each : {box{"BOX-S", "12x12x12", "15000", 2 * unit + unit / 2},
                            box{"BOX-M", "18x18x18", "25000", 4 * unit},
                            box{"BOX-L", "24x24x24", "40000", 6 * unit}}) {
      items_[each.number] = create("INVENTORY")
                                .text(1, each.number)
                                .text(2, each.dimensions)
                                .text(22, each.weight)
                                .text(26, "BOX")
                                .amount(8, 100 * unit)
                                .amount(9, each.price)
                                .text(11, "A")
                                .write();
    }
  }

  // Pallet tags beside P0001 and P0002: P0003 holds 100 CORN-101 in L2401 (60) and L2402 (40);
  // P0004 names 100 HERB-25 but its one lot, L2501, holds only 90 of them. And two more serials
  // of SPRAY-300. None of these changes the stock's value.
  void add_pallets() {
    // Tags and quantities go in pairs by occurrence, in texts 37 and 38 of an item and in 10 and
    // 11 of a stock record.
    constexpr int item_tag = 37, item_quantity = 38, lot_tag = 10, lot_quantity = 11;
    change(items_.at("CORN-101")).text(item_tag, "P0003").amount(item_quantity, 100 * unit).write();
    // Occurrence 2, because occurrence 1 of this lot holds P0001 with its 120 units.
    change(stock_records_.at("L2401"))
        .text(lot_tag, "P0003", 2)
        .amount(lot_quantity, 60 * unit, 2)
        .write();
    // At the same occurrence as L2401's, so that the pallet lists L2401 first.
    change(stock_records_.at("L2402"))
        .text(lot_tag, "P0003", 2)
        .amount(lot_quantity, 40 * unit, 2)
        .write();
    change(items_.at("HERB-25")).text(item_tag, "P0004").amount(item_quantity, 100 * unit).write();
    // add_stock_record is called directly, not through add_item. The record exists and names its
    // item, but no row is added to the item and stock_value_ stays as it was.
    stock_records_["L2501"] = add_stock_record(
        {stock_kind::lot, "L2501", 90 * unit, 61 * unit, "P0004"}, items_.at("HERB-25"));
    for (const char* serial : {"SN88413", "SN88414"}) {
      stock_records_[serial] = add_stock_record({stock_kind::serial, serial, 1 * unit, 3150 * unit},
                                                items_.at("SPRAY-300"));
    }
  }

  // An open sales order of 30 CORN-101 from lot L2401, and a purchase order of 100 SOY-220, each
  // linked from its item.
  void add_orders() {
    const dma corn = items_.at("CORN-101"), soy = items_.at("SOY-220");
    // Made with little more than its number, item and quantity. The link from the item is how
    // add_purchase_orders finds it again to add the vendor, the price and the accounts.
    const dma purchase =
        create("PO").text(1, "PO2001").link(2, soy).link(5, 0).text(11, "100").write();
    change(soy).link(11, purchase).write();
    if (seed_) return;  // the seed edition's orders are of a layout of their own
    // A line's values share an occurrence across the fields. Prices are in ten-thousandths, so
    // "2450000" is 245.0000. Text 14 equals the ordered quantity here, where nothing is delivered
    // yet, and is "0" on the completed SO1002.
    const dma order = create("ZR")
                          .text(1, "SO1001")
                          .header(-2, 2, text::text_to_date("01/20/2026"))
                          .link(1, names_.at("C100"))
                          .link(5, names_.at("E100"))
                          .text(2, "30")
                          .text(3, "Hybrid Seed Corn 101")
                          .text(5, "2450000")
                          .text(8, "-1")
                          .text(13, "NET 30")
                          .link(2, corn)
                          .link(7, 0)
                          .link(9, stock_records_.at("L2401"))
                          .link(10, 0)
                          .text(14, "30")
                          // Its second line: 10 SOY-220 at the item's price.
                          .text(2, "10", 2)
                          .text(3, "Soybean Seed 220", 2)
                          .text(5, "620000", 2)
                          .link(2, soy, 2)
                          .link(7, 0, 2)
                          .link(9, 0, 2)
                          .link(10, 0, 2)
                          .text(14, "10", 2)
                          .write();
    change(corn).link(12, order).write();
    // The order goes to occurrence 2 of this item's links. Occurrence 1 is filled when
    // add_order_screen_documents links SO1004.
    change(soy).link(12, order, 2).write();
  }

  // What the sales-order screen shows beside SO1001: the open quote Q2001 of C200, which expires
  // at the end of February 2026, the open quote Q2002 of C100 without an expiry date, one more
  // open order of C200 by the salesman E200 with a purchase order, and the counter of order
  // numbers one past the highest order.
  void add_order_screen_documents() {
    // The bit in header -14 that makes a record of the orders' file a quote. Items are linked to
    // open orders but not to quotes, so no change of an item follows the quotes below.
    constexpr uint16_t quote = 0x20;
    const dma corn = items_.at("CORN-101"), soy = items_.at("SOY-220"), herb = items_.at("HERB-25");
    const auto day = [](const char* date) { return text::text_to_date(date); };
    // The one quote with a day in header -10. Two lines, 40 seed corn at 240.0000 and 3 herbicide
    // at 12.9950, make it a case for pulling more than one line.
    create("ZR")
        .text(1, "Q2001")
        .header(-2, 2, day("01/05/2026"))
        .header(-10, 2, day("02/28/2026"))
        .header(-14, 2, quote)
        .header(-24, 1, 1)
        .link(1, names_.at("C200"))
        .link(5, names_.at("E200"))
        .text(2, "40", 1)
        .text(3, "Spring corn quote", 1)
        .text(5, "2400000", 1)
        .link(2, corn, 1)
        .text(2, "3", 2)
        .text(3, "Broadleaf Herbicide", 2)
        .text(5, "129950", 2)
        .link(2, herb, 2)
        .text(14, "40", 1)
        .text(14, "3", 2)
        .text(13, "NET 30")
        .write();
    create("ZR")
        .text(1, "Q2002")
        .header(-2, 2, day("01/12/2026"))
        .header(-14, 2, quote)
        .header(-24, 1, 1)
        .link(1, names_.at("C100"))
        .link(5, names_.at("E100"))
        .text(2, "25", 1)
        .text(3, "Soybean seed quote", 1)
        .text(5, "610000", 1)
        .link(2, soy, 1)
        .text(14, "25", 1)
        .text(13, "NET 30")
        .write();
    // Unlike SO1001 it has a customer's purchase order in text 11, a second date in header -8 and
    // another salesman, so the two differ in the columns a list may show.
    const dma order = create("ZR")
                          .text(1, "SO1004")
                          .header(-2, 2, day("01/22/2026"))
                          .header(-8, 2, day("02/02/2026"))
                          .link(1, names_.at("C200"))
                          .link(5, names_.at("E200"))
                          .text(11, "PO-88")
                          .text(2, "12")
                          .text(3, "Soybean Seed 220")
                          .text(5, "620000")
                          .text(8, "-1")
                          .text(13, "NET 30")
                          .link(2, soy)
                          .text(14, "12")
                          .write();
    change(soy).link(12, order).write();
    add_pull_cases();
    // The counter moves past the order-processing demo's SO1005 to SO1010 as well.
    create("DOCNUMBER").text(1, "ZR").text(2, "ZR").text(3, "0").text(4, "SO1011").write();
    add_stored_quotes();
    // The quote screen proposes the number one past the highest demo quote (Q2001 to Q2004, 5004).
    create("DOCNUMBER").text(1, "QUOTE").text(2, "QN").text(3, "0").text(4, "Q2005").write();
  }

  // Two quotes as the quote screen files them: Q2003 of C100 with SPRAY-KIT x 2 priced by its
  // parts (HERB-25 x 4 at 89.0000 and LABOR1 x 2 at 45.0000, coded "4"); Q2004 a prospect's, with
  // the addressee's lines in place of a customer. Neither expires.
  void add_stored_quotes() {
    constexpr uint16_t quote = 0x20;
    const auto day = [](const char* date) { return text::text_to_date(date); };
    // The kit's price follows from its parts: 4 * 89.0000 + 2 * 45.0000 = 446.0000 for two kits,
    // so each is 223.0000, stored as "2230000" in text 5. The parts have their own prices in text
    // 27 and none in text 5, which keeps them from being counted a second time beside the kit.
    create("ZR")
        .text(1, "Q2003")
        .header(-2, 2, day("03/02/2026"))
        .header(-12, 2, day("03/02/2026"))
        .header(-14, 2, quote)
        .header(-24, 1, 1)
        .link(1, names_.at("C100"))
        .link(5, names_.at("E100"))
        .text(2, "2", 1)
        .text(3, "Spraying Kit", 1)
        .text(4, "A", 1)
        .text(5, "2230000", 1)
        .text(26, "1", 1)
        .text(6, "Y", 1)
        .link(2, items_.at("SPRAY-KIT"), 1)
        .text(2, "4", 2)
        .text(3, "Broadleaf Herbicide", 2)
        .text(26, "4", 2)
        .text(27, "890000", 2)
        .link(2, items_.at("HERB-25"), 2)
        .text(2, "2", 3)
        .text(3, "Labor", 3)
        .text(26, "4", 3)
        .text(27, "450000", 3)
        .link(2, items_.at("LABOR1"), 3)
        .text(14, "2", 1)
        .text(14, "4", 2)
        .text(14, "2", 3)
        .text(13, "NET 30")
        .write();
    // Link 1 is 0, so no customer is behind it, and the three lines of text 32 take the place of
    // name and address.
    create("ZR")
        .text(1, "Q2004")
        .header(-2, 2, day("03/05/2026"))
        .header(-12, 2, day("03/05/2026"))
        .header(-14, 2, quote)
        .header(-24, 1, 1)
        .link(1, 0)
        .link(5, names_.at("E100"))
        .text(32, "Green Acres Farm", 1)
        .text(32, "Route 9", 2)
        .text(32, "Elm Grove, IA 50101", 3)
        .text(2, "50", 1)
        .text(3, "Soybean Seed 220", 1)
        .text(4, "A", 1)
        .text(5, "620000", 1)
        .text(6, "Y", 1)
        .link(2, items_.at("SOY-220"), 1)
        .text(14, "50", 1)
        .text(13, "NET 30")
        .write();
  }

  // The cases of pulling an order into an invoice: SO1002 of C100, completed; SO1003 of C200, a
  // monthly order whose one line is delivered and has no ordered quantity, so that each cycle
  // delivers it again; and an order and a quote of C100 that are both numbered 5004.
  void add_pull_cases() {
    // Both are values of header -14; an open order, such as SO1003, has neither.
    constexpr uint16_t completed = 0x2, quote = 0x20;
    const dma herb = items_.at("HERB-25"), inoculant = items_.at("INOC-5"),
              fertilizer = items_.at("FERT-1020");
    const auto day = [](const char* date) { return text::text_to_date(date); };
    // Completed, so its open quantity is 0 although 5 were ordered, and HERB-25 gets no link to
    // it: the demo links items to open orders alone.
    create("ZR")
        .text(1, "SO1002")
        .header(-2, 2, day("01/25/2026"))
        .header(-14, 2, completed)
        .link(1, names_.at("C100"))
        .link(5, names_.at("E100"))
        .text(2, "5")
        .text(3, "Broadleaf Herbicide")
        .text(5, "129950")
        .text(13, "NET 30")
        .link(2, herb)
        .text(14, "0")
        .write();
    // Text 2, the ordered quantity, is left out on purpose and text 14 is "0". The "M" in text 25
    // makes the order a monthly one.
    const dma monthly = create("ZR")
                            .text(1, "SO1003")
                            .header(-2, 2, day("01/28/2026"))
                            .link(1, names_.at("C200"))
                            .link(5, names_.at("E200"))
                            .text(11, "PO-90")
                            .text(3, "Monthly inoculant")
                            .text(5, "120000")
                            .text(13, "NET 30")
                            .text(25, "M")
                            .link(2, inoculant)
                            .text(14, "0")
                            .write();
    change(inoculant).link(12, monthly).write();
    // The quote below has the same number, customer, date and item. They differ in the quote bit,
    // and in quantity and price, 2 at 45.0000 against 4 at 44.0000, which shows which of the two
    // was pulled.
    const dma order = create("ZR")
                          .text(1, "5004")
                          .header(-2, 2, day("02/03/2026"))
                          .link(1, names_.at("C100"))
                          .link(5, names_.at("E100"))
                          .text(2, "2")
                          .text(3, "Starter Fertilizer 10-20-20")
                          .text(5, "450000")
                          .text(13, "NET 30")
                          .link(2, fertilizer)
                          .text(14, "2")
                          .write();
    change(fertilizer).link(12, order).write();
    create("ZR")
        .text(1, "5004")
        .header(-2, 2, day("02/03/2026"))
        .header(-14, 2, quote)
        .header(-24, 1, 1)
        .link(1, names_.at("C100"))
        .link(5, names_.at("E100"))
        .text(2, "4")
        .text(3, "Fertilizer quote")
        .text(5, "440000")
        .text(13, "NET 30")
        .link(2, fertilizer)
        .text(14, "4")
        .write();
  }

  // One line of a demo invoice: its item, quantities, price in ten-thousandths as stored, the
  // amount in hundredths, and the unit cost that leaves stock (0: no cost entries).
  struct invoice_line {
    // `quantity` and `unit_price` are texts because they are stored as given. The amount is not
    // worked out from them, so the three must be kept in step by hand: 2 at 12.9950 is 25.99. With
    // a unit cost, the quantity must be a whole number that std::stoll can read.
    const char* item;
    const char* quantity;
    const char* description;
    const char* unit_price;
    int64_t amount;
    int64_t unit_cost;  // hundredths
    const char* centre;
  };

  // `status` and `cash` are independent. The paid bit in the status makes add_invoice store the
  // amount paid, while `cash` chooses the account that takes the total; the credit memo is marked
  // paid and still goes to the receivable.
  struct demo_invoice {
    const char* number;
    const char* customer;  // empty: a buyer without a customer record
    const char* buyer;
    const char* date;
    const char* terms;
    const char* po;
    uint16_t status;
    std::vector<invoice_line> lines;
    int64_t tax;
    bool cash;  // paid at the sale: the balancing entry goes to the cash account
    bool exported = false;  // its transaction has gone to another system
  };

  // The invoices of the demo, each with its ledger transaction in the order in which filing
  // makes the entries: per line the sale, then its cost and the inventory taken; the tax; the
  // receivable; the cash that balances the rest. They leave the stock as the look-ups' demo
  // shows it, so no line has a cost to post.
  void add_invoices() {
    constexpr uint16_t voided = 0x1, paid = 0x2, credit_memo = 0x20;
    // The taxes are 6.5 percent of the lines, rounded to the cent: 3,690.00 gives 239.85, 25.99
    // gives 1.69, 310.00 gives 20.15 and -124.00 gives -8.06. They are typed in, so a changed line
    // needs its tax changed too.
    const std::vector<demo_invoice> invoices = {
        {"1001",
         "C100",
         "",
         "02/10/2026",
         "NET 30",
         "PO-7781",
         0,
         {{"CORN-101", "10", "Hybrid Seed Corn 101", "2450000", 2'450'00, 0, ".10"},
          {"SOY-220", "20", "Soybean Seed 220", "620000", 1'240'00, 0, ".10"}},
         239'85,
         false},
        {"1002",
         "",
         "Walk-in customer",
         "02/11/2026",
         "CASH",
         "",
         paid,
         {{"HERB-25", "2", "Broadleaf Herbicide", "129950", 25'99, 0, ".20"}},
         1'69,
         true},
        {"1003",
         "C200",
         "",
         "02/12/2026",
         "NET 30",
         "",
         voided,
         {{"SOY-220", "5", "Soybean Seed 220", "620000", 310'00, 0, ".10"}},
         20'15,
         false},
        {"1000",
         "C100",
         "",
         "02/09/2026",
         "CRMEMO",
         "",
         credit_memo | paid,
         {{"SOY-220", "-2", "Soybean Seed 220 returned", "620000", -124'00, 0, ".10"}},
         -8'06,
         false},
    };
    std::map<std::string, dma> filed;
    for (const demo_invoice& each : invoices) filed[each.number] = add_invoice(each);
    if (standard_invoicing_) add_exported_invoice();
    // The credit memo credits 1001, which lists it.
    change(filed.at("1000")).link(7, filed.at("1001")).write();
    change(filed.at("1001")).link(7, filed.at("1000")).write();

    create("DOCNUMBER").text(1, "ZB").text(2, "ZB").text(3, "0").text(4, "1004").write();
  }

  // The standard build's company: invoice 0999, whose ledger transaction has been exported to
  // another system, so that the standard build refuses to file it changed.
  void add_exported_invoice() {
    // Six at 11.5000 make 69.00 and the tax on that is 4.49. The last value sets `exported`, which
    // marks the transaction after it has been posted.
    const demo_invoice exported{
        "0999",
        "C100",
        "",
        "01/30/2026",
        "NET 30",
        "PO-7702",
        0,
        {{"INOC-5", "6", "Soybean Inoculant", "115000", 69'00, 0, ".10"}},
        4'49,
        false,
        true};
    add_invoice(exported);
  }

  // Writes the invoice for its address, posts a transaction that points to it, and writes the
  // invoice again with the link back. The entries are gathered while the lines are written,
  // because each line stores the numbers of its own entries.
  dma add_invoice(const demo_invoice& each) {
    const uint16_t day = text::text_to_date(each.date);
    // With no customer the link is 0, and post then leaves the customers' balances alone. Such an
    // invoice has its buyer in text 2 instead.
    const dma customer = *each.customer ? names_.at(each.customer) : 0;
    record_editor invoice = create("ZB");
    invoice.text(1, each.number).text(2, each.buyer).text(17, each.po).text(18, each.terms);
    // Header -18 takes the 6.5 percent as 6'500, one digit shorter than the 65'000 of the tax
    // tables.
    invoice.header(-14, 2, each.status).header(-16, 2, day).header(-18, 2, 6'500);
    if (*each.customer) invoice.link(4, names_.at("E100"));
    std::vector<entry> entries;
    // The count just after an entry is added is that entry's occurrence in the transaction, since
    // post counts from 1 too. It must therefore be called after push_back. Invoice 1001 gets
    // entries 1 and 2 for its sales, 3 for the tax and 4 for the receivable.
    const auto entry_number = [&] { return std::to_string(entries.size()); };
    int64_t sum = 0;
    int line = 0;
    for (const invoice_line& each_line : each.lines) {
      ++line;
      invoice.text(5, each_line.quantity, line)
          .text(6, each_line.quantity, line)
          .text(7, each_line.description, line)
          .text(8, "A", line)
          .text(9, each_line.unit_price, line)
          .text(10, "Y", line)
          .link(2, items_.at(each_line.item), line);
      // A sale is a credit, hence the minus. The returned goods of the credit memo have a negative
      // amount and so become a debit.
      entries.push_back({"4010", -each_line.amount, each_line.centre});
      invoice.text(11, entry_number(), line);
      sum += each_line.amount;
      // A cost of 0 adds no entries and leaves texts 12 and 13 of the line empty. Otherwise the
      // two entries are equal and opposite, so they do not disturb the balance.
      if (each_line.unit_cost != 0) {
        const int64_t cost = std::stoll(each_line.quantity) * each_line.unit_cost;
        entries.push_back({"5010", cost, each_line.centre});
        invoice.text(12, entry_number(), line);
        entries.push_back({"1300", -cost});
        invoice.text(13, entry_number(), line);
      }
    }
    entries.push_back({"2200", -each.tax});
    invoice.text(14, entry_number());
    sum += each.tax;
    // The sum of the lines and the tax balances the credits above: for invoice 1001 it is 3,690.00
    // + 239.85 = 3,929.85. It has to come last, after everything that adds to the sum.
    entries.push_back({each.cash ? "1010" : "1200", sum});
    // The entry's number goes to text 16 for cash and to text 15 for a receivable.
    invoice.text(each.cash ? 16 : 15, entry_number());
    if (each.cash) invoice.text(3, "COUNTER");
    const dma address = invoice.write();
    const dma transaction = post(invoice_source, each.date, address, customer, entries);
    invoice.link(1, transaction, 1);
    if (each.exported) change(transaction).header(-6, 2, exported_transaction).write();
    // The reversal is posted like any transaction, so the balances come back by themselves:
    // invoice 1003 adds 330.15 to account 1200 and to C200, and its void takes the same away.
    if (each.status & 0x1) {
      // The void's transaction turns every entry round; both are marked voided, so that the
      // statements count neither.
      std::vector<entry> reversed = entries;
      for (entry& undone : reversed) undone.amount = -undone.amount;
      const dma turned = post(invoice_source, each.date, address, customer, reversed);
      // The filing stays at occurrence 1 and the void follows at occurrence 2.
      invoice.link(1, turned, 2);
      for (const dma voided_one : {transaction, turned}) {
        change(voided_one).header(-6, 2, voided_transaction).write();
      }
    }
    // The paid bit stores the whole total as paid: 27.68 for the counter sale 1002 and -132.06 for
    // the credit memo.
    if (each.status & 0x2) invoice.header(-12, 8, sum);
    return invoice.write();
  }

  // The standard build's demo: items priced from their costs, one with a quantity break, a priced
  // kit whose components have texts of their own; and invoice 0998 of C100, which billed job
  // J1001's work: two lines of time ticket TT100, journal entry GJ100 and a line of purchase
  // invoice P100, each marked with the invoice and the day it was billed.
  void add_standard_billing() {
    namespace br = billed_records;
    namespace pi = purchasing_records::purchase_invoice;
    // Makes an item without a price in text 9, which is then left to its cost and the factor in
    // text 17. It stores the address in items_ and returns it as well, because the kit below links
    // to both items.
    const auto cost_item = [&](const char* number, const char* description, uint32_t price_flags,
                               const char* factor, int64_t cost) {
      return items_[number] = create("INVENTORY")
                                  .text(1, number)
                                  .text(2, description)
                                  .text(26, "CHEMICALS")
                                  .text(8, std::to_string(100 * unit), 1)
                                  .text(10, "0", 1)
                                  .text(11, "A", 1)
                                  .text(17, factor, 1)
                                  .header(-10, 8, cost)
                                  .header(-50, 4, price_flags)
                                  .link(1, ledger_.at("1300"), 1)
                                  .link(1, ledger_.at("5010"), 3)
                                  .link(1, ledger_.at(".20"), 4)
                                  .link(1, ledger_.at("4010"), 5)
                                  .link(1, ledger_.at(".20"), 6)
                                  .write();
    };
    constexpr uint32_t rounded_from_cost = 0x100;
    // The costs are in ten-thousandths, 7.5000 and 3.3333. The second does not come out even,
    // which gives the rounding something to do.
    const dma cost_a = cost_item("COST-A", "Spray Adjuvant", 0, "2500", 7 * unit + unit / 2);
    const dma cost_b = cost_item("COST-B", "Drift Control Agent", rounded_from_cost, "12000", 33'333);
    // Two rows for code A: 20.0000 from the first unit and 18.0000 from the fifth, so 4 units cost
    // 80.00 and 5 cost 90.00.
    items_["BRK-5"] = create("INVENTORY")
                          .text(1, "BRK-5")
                          .text(2, "Foliar Feed, 5 gal")
                          .text(26, "CHEMICALS")
                          .text(8, std::to_string(100 * unit), 1)
                          .text(9, std::to_string(20 * unit), 1)
                          .text(10, "0", 1)
                          .text(11, "A", 1)
                          .text(9, std::to_string(18 * unit), 2)
                          .text(10, "500", 2)  // from 5 units
                          .text(11, "A", 2)
                          .link(1, ledger_.at("4010"), 5)
                          .link(1, ledger_.at(".20"), 6)
                          .write();
    constexpr uint16_t kit_flag = 0x800 | 0x10;
    // Unlike SPRAY-KIT it has a price of its own, 45.0000. Each part has its link, quantity and
    // text at one occurrence of fields 3, 13 and 47.
    items_["KIT-P"] = create("INVENTORY")
                          .text(1, "KIT-P")
                          .text(2, "Tank Mix Kit")
                          .text(26, "KITS")
                          .text(9, std::to_string(45 * unit), 1)
                          .text(11, "A", 1)
                          .header(-2, 2, kit_flag)
                          .link(3, cost_a, 1)
                          .amount(13, 1 * unit, 1)
                          .text(47, "Adjuvant for the tank mix", 1)
                          .link(3, cost_b, 2)
                          .amount(13, 2 * unit, 2)
                          .text(47, "Drift control, two jugs", 2)
                          .link(1, ledger_.at("4010"), 5)
                          .link(1, ledger_.at(".20"), 6)
                          .write();

    // The two lines come to 372.99, without tax, and stand for the work below: 8 hours at 45.00
    // for the time ticket and 12.99 for the purchased part. It must exist before the sources,
    // which are marked with its address.
    const dma invoice = add_invoice({"0998",
                                     "C100",
                                     "",
                                     "02/20/2026",
                                     "NET 30",
                                     "",
                                     0,
                                     {{"LABOR1", "8", "Spraying, J1001", "450000", 360'00, 0, ".20"},
                                      {"HERB-25", "1", "Herbicide, J1001", "129900", 12'99, 0,
                                       ".20"}},
                                     0,
                                     false});
    constexpr const char* billed_day = "02202026";
    const dma employee = names_.at("E100");
    record_editor ticket = create(br::timeticket::file_name);
    ticket.link(br::timeticket::name_link, employee)
        .header(br::timeticket::period_start, br::timeticket::period_start_width,
                text::text_to_date("02/16/2026"))
        .text(8, "TT100");
    // Two days of 4 hours each, stored as 400. At E100's rates of 18.50 and 45.00 that is 74.00
    // and 180.00, and the two lines together give the 8 hours and 360.00 of the invoice's first
    // line.
    for (int line = 1; line <= 2; ++line) {
      ticket.text(1, line == 1 ? "02162026" : "02172026", line)
          .text(4, "400", line)
          .text(23, "7400", line)
          .text(24, "18000", line)
          .link(br::timeticket::job_links, jobs_.at("J1001"), line)
          .link(br::timeticket::billed_invoice_links, invoice, line)
          .text(br::timeticket::job_billed, billed_day, line);
    }
    const dma ticket_address = ticket.write();
    const dma journal = create(gj_record::file_name)
                            .text(gj_record::number, "GJ100")
                            .link(br::gj::billed_invoice_links, invoice, 1)
                            .text(br::gj::job_billed, billed_day, 1)
                            .write();
    // The unit price is 12'99 * 100 = 129'900, from hundredths to ten-thousandths, and equals the
    // invoice's second line.
    const dma purchase = create(pi::file_name)
                             .text(pi::number, "P100")
                             .text(pi::vendor_invoice, "VCS-0998")
                             .text(pi::qty_received, "1", 1)
                             .text(pi::description, "Nozzle set for J1001", 1)
                             .amount(pi::unit_price, 12'99 * 100, 1)
                             .link(pi::billed_invoice_links, invoice, 1)
                             .text(pi::job_billed, billed_day, 1)
                             .write();
    record_editor billed = change(invoice);
    int source = 0;
    // The invoice lists its sources in turn, at occurrences 1 to 3, in the order of this list.
    // Each source has a link to the invoice already, so the two directions agree.
    for (const dma each : {ticket_address, journal, purchase}) {
      billed.link(sales_invoice::source_links, each, ++source);
    }
    const dma transaction = field::fld_num(billed.buffer(), sales_invoice::transaction_link, 1);
    billed.write();
    // The job is put on entry 1 of the transaction, which is the sale of the labour line; the job
    // in turn gets a link to the invoice.
    change(transaction).link(job_field, jobs_.at("J1001"), 1).write();
    change(jobs_.at("J1001")).link(br::job::invoice_links, invoice, 1).write();
  }

  // The owner's id must be in names_. jobs_ keeps the address for the purchases and the job
  // billing, which both charge J1001.
  void add_job(const char* number, const char* title, const char* owner) {
    jobs_[number] = create("JOB").text(1, number).text(2, title).link(1, names_.at(owner)).write();
  }

  // Jobs for the account look-up: a master with its centre and a job under it with another, whose
  // account text gains both; a closed job and a job class.
  void add_lookup_jobs() {
    constexpr int master_link = 6;
    constexpr int profit_centres = 20;
    constexpr uint16_t closed = 0x1;
    constexpr uint16_t job_class = 0x20;
    // Needed before J1100, which names it as its master. The master has the centre .10 and the job
    // under it .20.
    const dma master = create("JOB")
                           .text(1, "M100")
                           .text(2, "Seed Division")
                           .link(profit_centres, ledger_.at(".10"))
                           .write();
    create("JOB")
        .text(1, "J1100")
        .text(2, "North Field Planting")
        .link(1, names_.at("C100"))
        .link(master_link, master)
        .link(profit_centres, ledger_.at(".20"))
        .write();
    create("JOB").text(1, "J1900").text(2, "Fall Harvest 2025").header(-2, 2, closed).write();
    create("JOB").text(1, "CL-SPRAY").text(2, "Spraying Jobs").header(-2, 2, job_class).write();
    // A second line of an older job's description, added afterwards: its record moves, and the
    // file keeps a free block.
    change(jobs_.at("J1001")).text(3, "Corn and soybean fields").write();
  }

  // Writes over some of what write_defaults gave the new company: the title, the terms' spelling
  // and the costing mode, which goes from "1" to "3". It adds the way of shipping and the tax
  // rate, 65'000 millionths or 6.5 percent.
  void set_defaults() {
    using namespace defaults;
    record_editor record(db_, record::rconel(db_, defaults_record));
    record.text(settings_field, "Demo Farm Supply", company_title)
        .text(settings_field, "OUR TRUCK", ship_via)
        .text(settings_field, "Net 30", sales_terms)
        .text(settings_field, "Net 30", purchase_terms)
        .text(settings_field, "A", price_code)
        .text(settings_field, "3", costing_mode)
        .amount(settings_field, 65'000, tax_rate_millionths);
    // Turns the lists of the account table into links, so a new default is added there and not
    // here. The accounts must be in ledger_ by now.
    for (const account& each : accounts) {
      for (const int place : each.default_for)
        record.link(accounts_field, ledger_.at(each.number), place);
    }
    record.write();
  }

  // A payable's amount goes into the balance of the vendor behind the name: a credit is owed.
  void add_to_vendor(dma name, int64_t amount) {
    // Number field 2 of a name leads to its vendor record; 0 means that the name is no vendor, and
    // there is nothing to keep.
    const dma vendor = field::fld_num(change(name).buffer(), 2, 1);
    if (vendor == 0) return;
    record_editor owed = change(vendor);
    // Subtracting turns the sign, as a credit is negative in the ledger but raises what is owed.
    // The purchase of 470.00 posts -47'000 and adds 470.00; the check for 200.00 posts 20'000 and
    // brings it down by as much.
    owed.header(-8, 8, field::fld_num(owed.buffer(), -8, 8) - amount).write();
  }

  // A receivable's amount goes into the balance of the customer behind the name too.
  void add_to_customer(dma name, int64_t amount) {
    const dma customer = field::fld_num(change(name).buffer(), 1, 1);
    if (customer == 0) return;
    record_editor owed = change(customer);
    // No sign is turned here: a debit to the receivable is what the customer owes, so an invoice
    // raises the balance and a credit memo lowers it.
    owed.header(-16, 8, field::fld_num(owed.buffer(), -16, 8) + amount).write();
  }

  // The vendors' purchasing details, the purchase-invoice counter, a stored purchase invoice of
  // V200 with its transaction, the job it charges and the check that pays part of it
  // (common/purchasing_records.h).
  void add_purchases() {
    namespace pr = purchasing_records;
    namespace pi = pr::purchase_invoice;
    // Reads the name just for its vendor link; the buffer is released when the lambda returns. The
    // id must belong to a vendor, because the result is used as an address without a test.
    const auto vendor_of = [&](const char* id) {
      const unique_buf name(record::rcred(db_, names_.at(id)));
      return field::fld_num(name.get(), pr::name::vendor_link, 1);
    };
    const dma orders_desk = create("NAME")
                                .text(1, "PSG-ORDERS")
                                .text(2, "Prairie Orders Desk")
                                .text(3, "PRAIRIE ORDERS")
                                .write();
    const dma billing = create("NAME")
                            .text(1, "PSG-BILLING")
                            .text(2, "Prairie Billing Office")
                            .text(3, "PRAIRIE BILLING")
                            .write();
    // The first desk at occurrence 1 of link4 takes the orders and the second, at occurrence 2,
    // the billing. The two names are made above so that they can be linked here.
    change(vendor_of("V100"))
        .text(pr::vendor::ship_via, "FREIGHT LINE")
        .text(pr::vendor::pr_text, "SEED")
        .link(pr::vendor::expense_account, ledger_.at("1300"))
        .link(pr::vendor::ap_account, ledger_.at("2010"))
        .link(pr::vendor::link4, orders_desk, 1)
        .link(pr::vendor::link4, billing, 2)
        .write();
    // Occurrence 1 is the expense account and occurrence 2 its centre, the same pairing as in the
    // items.
    change(vendor_of("V200"))
        .text(pr::vendor::terms, "2% 10 NET 30")
        .link(pr::vendor::expense_account, ledger_.at("6010"), 1)
        .link(pr::vendor::expense_account, ledger_.at(".20"), 2)
        .write();
    change(vendor_of("V300")).text(pr::vendor::flags, "A").write();
    // One past invoice 5000, which is stored below. The voided invoice 4999 lies under both.
    create("DOCNUMBER")
        .text(1, pi::counter_file)
        .text(2, pi::counter_code)
        .text(3, "0")
        .text(4, "5001")
        .write();

    constexpr const char* invoice_date = "02/10/2026";
    constexpr int64_t repair = 350'00, rental = 120'00, paid = 200'00;
    record_editor invoice = create(pi::file_name);
    // The payable line is the number of the entry that credits 2010, the third one posted below.
    // The due date is 30 days after the invoice's, from 02/10 to 03/12, and the paid amount has to
    // equal the check.
    invoice.text(pi::number, "5000")
        .text(pi::vendor_invoice, "VCS-7781")
        .text(pi::terms, "2% 10 NET 30")
        .text(pi::payable_line, "3")
        .header(pi::paid_amount.field, pi::paid_amount.width, paid)
        .header(pi::due_date.field, pi::due_date.width, text::text_to_date("03/12/2026"));
    const std::pair<const char*, int64_t> lines[] = {{"Sprayer pump repair", repair},
                                                     {"Spray rig rental", rental}};
    // The amounts are in hundredths and unit prices in ten-thousandths, so 350.00 becomes
    // 3'500'000. Line n is charged by entry n, which holds while the entries below keep the order
    // of these lines.
    for (int line = 1; const auto& [description, amount] : lines) {
      invoice.text(pi::qty_received, "1", line)
          .text(pi::description, description, line)
          .amount(pi::unit_price, amount * 100, line)
          .amount(pi::line_entries, line, line);
      ++line;
    }
    const dma address = invoice.write();
    const dma vendor = names_.at("V200");
    // The three entries are 350.00, 120.00 and -470.00. Account 6200 takes postings only with a
    // centre, so its entry names one. The payable entry moves the balance of V200 as well.
    const dma transaction =
        post(purchase_source, invoice_date, address, vendor,
             {{"6200", repair, ".20"}, {"6010", rental}, {"2010", -repair - rental}});
    // The job goes on entry 2, the rental, and not on the repair.
    change(transaction)
        .header(pr::transaction::kind.field, pr::transaction::kind.width, purchase_source)
        .link(job_field, jobs_.at("J1001"), 2)
        .write();
    change(jobs_.at("J1001")).link(pr::job::purchase_links, address).write();

    // The same three steps as for an invoice: the check is written for its address, the payment is
    // posted with it, and the check is written again with a link to the payment.
    record_editor check = create(pr::disbursement::file_name);
    const dma check_address = check.text(pr::disbursement::check_number, "1001")
                                  .link(pr::disbursement::paid_invoice_links, address)
                                  .text(pr::disbursement::paid_entries, "1")
                                  .write();
    // The debit to 2010 lowers what V200 is owed from this invoice, from 470.00 to 270.00.
    const dma payment = post(disbursement_source, "02/20/2026", check_address, vendor,
                             {{"2010", paid}, {"1010", -paid}});
    check.link(pr::disbursement::transaction_link, payment).write();
    // The invoice gets its links last, when both the transaction and the check have addresses.
    change(address)
        .link(pi::transaction_link, transaction, pi::filing_transaction)
        .link(pi::payment_links, check_address)
        .write();
    add_voided_purchase();
    add_purchase_orders();
  }

  // Purchase invoice 4999 of V100, voided: its transaction marked voided and turned round by a
  // void transaction of its own, which the invoice names after it; the screen shows its stamp.
  void add_voided_purchase() {
    namespace pr = purchasing_records;
    namespace pi = pr::purchase_invoice;
    // The one line of 90.00 makes two entries, so the payable line is 2. The due date is again 30
    // days on, from 02/02 to 03/04.
    constexpr int64_t cleaning = 90'00;
    record_editor invoice = create(pi::file_name);
    invoice.text(pi::number, "4999")
        .text(pi::terms, "NET 30")
        .text(pi::payable_line, "2")
        .text(pi::qty_received, "1", 1)
        .text(pi::description, "Seed cleaning", 1)
        .amount(pi::unit_price, cleaning * 100, 1)
        .amount(pi::line_entries, 1, 1)
        .header(pi::status.field, pi::status.width, pi::status_bit::voided)
        .header(pi::due_date.field, pi::due_date.width, text::text_to_date("03/04/2026"));
    const dma address = invoice.write();
    const dma vendor = names_.at("V100");
    const dma transaction = post(purchase_source, "02/02/2026", address, vendor,
                                 {{"6010", cleaning}, {"2010", -cleaning}});
    change(transaction)
        .header(pr::transaction::kind.field, pr::transaction::kind.width, purchase_source)
        .header(-6, 2, voided_transaction)
        .write();
    // The same entries with the signs turned, a day later. Both go through post, so the accounts
    // and the balance of V100 end where they began.
    const dma turned = post(purchase_source, "02/03/2026", address, vendor,
                            {{"6010", -cleaning}, {"2010", cleaning}});
    // Both are marked voided, as the journal's void marks them: the statements pass over both.
    change(turned)
        .header(pr::transaction::kind.field, pr::transaction::kind.width, purchase_source)
        .header(-6, 2, voided_transaction)
        .write();
    // The two transactions have separate occurrences of the link, so the invoice can tell its
    // filing from its void.
    change(address)
        .link(pi::transaction_link, transaction, pi::filing_transaction)
        .link(pi::transaction_link, turned, pi::first_void_transaction)
        .write();
  }

  // The purchase orders that receipts are entered against: PO2001 of V100 (100 SOY-220 open at
  // 40.0000 on 1300.10) and PO2002 of V200 (HERB-25 into SHED-A, 10 and 5 open at 61.0000); and
  // the weights by which freight is spread over the lines (texts 22 to 24 of an item: a whole
  // weight and a fraction, in ten-thousandths).
  void add_purchase_orders() {
    namespace pr = purchasing_records;
    namespace po = pr::purchase_order;
    const dma soy = items_.at("SOY-220"), herb = items_.at("HERB-25");
    // Finds PO2001 through the first purchase-order link of its item, which add_orders has set.
    // Its address is kept in no map, so this step cannot run before that one.
    const unique_buf soy_item(record::rcred(db_, soy));
    const dma first = field::fld_num(soy_item.get(), pr::inventory::po_links, 1);
    change(first)
        .link(po::name_link, names_.at("V100"))
        .header(po::date.field, po::date.width, text::text_to_date("02/01/2026"))
        .text(po::terms, "NET 30")
        .text(po::ship_via, "FREIGHT LINE")
        .text(po::ordered_by, "LARSEN")
        .text(po::reference, "SPRING 2026")
        .link(po::account, ledger_.at("2010"), 1)
        .text(po::qty_ordered, "100")
        .text(po::description, "Soybean Seed 220")
        .amount(po::unit_price, 40 * unit)
        .link(po::line_account, ledger_.at("1300"), 1)
        .link(po::line_account, ledger_.at(".10"), 2)
        .write();
    record_editor second = create(po::file_name);
    second.text(po::number, "PO2002")
        .link(po::name_link, names_.at("V200"))
        .header(po::date.field, po::date.width, text::text_to_date("02/05/2026"))
        .text(po::terms, "2% 10 NET 30")
        .text(po::ordered_by, "LARSEN")
        .text(po::reference, "CHEMICALS 2026")
        .link(po::account, ledger_.at("2010"), 1);
    // Each line has two occurrences of the account field, 2 * line - 1 for the account and 2 *
    // line for the centre: 1 and 2 for the first line, 3 and 4 for the second. Nothing is received
    // yet, so the ordered and the open quantity are the same.
    for (int line = 1; const char* open : {"10", "5"}) {
      second.text(po::qty_ordered, open, line)
          .text(po::qty_open, open, line)
          .text(po::description, "Broadleaf Herbicide", line)
          .amount(po::unit_price, 61 * unit, line)
          .link(po::item_links, herb, line)
          .link(po::serial_links, 0, line)
          .link(po::lot_links, 0, line)
          .link(po::location_links, stock_records_.at("SHED-A"), line)
          .link(po::line_account, ledger_.at("1300"), 2 * line - 1)
          .link(po::line_account, ledger_.at(".20"), 2 * line);
      ++line;
    }
    const dma made = second.write();
    change(herb).link(pr::inventory::po_links, made).write();
    // SOY-220 has a whole weight of 50 and no fraction. CORN-101 below has 56 with 1 and 4 in the
    // next two fields, that is 56 1/4.
    change(soy).amount(pr::inventory::first_weight, 50 * unit).write();
    change(items_.at("CORN-101"))
        .amount(pr::inventory::first_weight, 56 * unit)
        .amount(pr::inventory::first_weight + 1, 1)
        .amount(pr::inventory::first_weight + 2, 4)
        .write();
  }

  // Writes a ledger transaction, and adds its entries to both balances that an account keeps.
  dma post(int source, const char* date, dma document, dma name,
           const std::vector<entry>& entries) {
    record_editor record = create("TRANSACTION");
    record.header(-2, 2, text::text_to_date(date))
        .header(-4, 2, source)
        .link(1, document)
        .link(2, name);
    int line = 0;
    // Entry n is occurrence n of the amount, the account and the centre, which the documents rely
    // on when they store entry numbers. An entry without a centre leaves a gap at its occurrence,
    // so the later centres stay in line.
    for (const auto& [number, amount, centre] : entries) {
      ++line;
      record.amount(1, amount, line).link(3, ledger_.at(number), line);
      if (centre) record.link(4, ledger_.at(centre), line);
      // The account is read again for each entry and written before the next one. That lets a
      // transaction name an account twice, as invoice 1001 does with 4010, without losing the
      // first amount.
      record_editor posted = change(ledger_.at(number));
      const int64_t balance = field::fld_num(posted.buffer(), -8, 8) + amount;
      const auto flags = static_cast<uint32_t>(field::fld_num(posted.buffer(), -20, 4));
      posted.header(-8, 8, balance).header(-16, 8, balance).write();
      // Needs both the flag and a name: the opening stock entry and the journal have no name, so
      // there the account alone moves.
      if ((flags & account::receivable) && name != 0) add_to_customer(name, amount);
      if ((flags & account::payable) && name != 0) add_to_vendor(name, amount);
    }
    return record.write();
  }

  // The year before the demo's: on the 15th of each month a sale, its cost, the purchase that
  // replaces the stock and the month's expenses, each a journal entry of the general journal
  // (common/general_journal_record.h); a repair that a statement may leave out and a stock count.
  // And the budget of the sales for the demo's year, a schedule of twelve months.
  void add_last_year() {
    // Captured by reference and counted up with each entry. Twelve months of four entries and the
    // two extra ones make 50, numbered 1001 to 1050.
    int number = 1001;
    const auto journal_entry = [&](const std::string& date, uint16_t kind,
                                   const std::vector<entry>& entries) {
      // The journal record comes first because the transaction points to it as its document. The
      // name is 0, so no customer or vendor is touched.
      const dma entry_record = create(gj_record::file_name)
                                   .text(gj_record::number, std::to_string(number++))
                                   .header(gj_record::kind, gj_record::kind_width, kind)
                                   .write();
      post(journal_source, date.c_str(), entry_record, 0, entries);
    };
    // Six tenths, cut off to a whole cent. The amounts here are multiples of 10 cents, so nothing
    // is lost, and the shares of seed and chemical add up to the share of the sales; otherwise the
    // cost entry would not balance.
    const auto share = [](int64_t amount) { return amount * 6 / 10; };
    // Sales grow by 500.00 a month. January has 6,300.00 of seed and 4,200.00 of chemicals,
    // 10,500.00 in all, with costs of 3,780.00 and 2,520.00, together 6,300.00.
    for (int64_t m = 1; m <= 12; ++m) {
      const std::string date = text::join(m < 10 ? "0" : "", m, "/15/2025");
      const int64_t seed = 6'000'00 + 300'00 * m, chemical = 4'000'00 + 200'00 * m;
      const int64_t sales = seed + chemical;
      journal_entry(date, 0, {{"1010", sales}, {"4010", -seed, ".10"}, {"4010", -chemical, ".20"}});
      // The cost takes 6,300.00 out of stock in January, and the next entry buys the same amount
      // for cash, so account 1300 is even at the end of each month but for the count in September.
      journal_entry(date, 0,
                    {{"5010", share(seed), ".10"},
                     {"5010", share(chemical), ".20"},
                     {"1300", -share(sales)}});
      journal_entry(date, 0, {{"1300", share(sales)}, {"1010", -share(sales)}});
      journal_entry(date, 0, {{"6010", 300'00}, {"6100", 2'000'00}, {"1010", -2'300'00}});
      if (m == 6)
        journal_entry("06/30/2025", gj_record::marked,
                      {{"6200", 500'00, ".20"}, {"1010", -500'00}});
      if (m == 9) {
        journal_entry("09/30/2025", gj_record::inventory_count,
                      {{"1300", 250'00}, {"5010", -250'00}});
      }
    }
    create("DOCNUMBER")
        .text(1, gj_record::counter_file)
        .text(2, gj_record::counter_code)
        .text(3, "0")
        .text(4, "3001")
        .write();

    // Each month is an occurrence with its first day, its last day and the budget. The amount is
    // negative because sales are credits.
    record_editor budget = create("SCHEDULE");
    budget.text(1, "BUDGET");
    for (int m = 1; m <= 12; ++m) {
      const uint16_t first = text::text_to_date(text::join(m, "/01/2026"));
      // Dates are day numbers, so the day before the next month's first is that month's last,
      // whatever its length: 03/01/2026 less one is 02/28. December is written out, since there is
      // no month 13.
      const uint16_t last = m == 12 ? text::text_to_date("12/31/2026")
                                    : text::text_to_date(text::join(m + 1, "/01/2026")) - 1;
      budget.text(2, text::date_to_digits8(first), m)
          .text(3, text::date_to_digits8(last), m)
          .text(4, "0", m)
          .text(5, "-12000", m);
    }
    // The schedule is written in the middle of this chain, where its address is needed for the
    // link. The account names the year that the schedule covers beside it.
    change(ledger_.at("4010"))
        .text(3, "01012026", 1)
        .text(4, "12312026", 1)
        .link(5, budget.write(), 1)
        .write();
  }

  // Cash goes up and 2300 takes the credit. That account is neither receivable nor payable, so the
  // payer's own balance stays as it is although the transaction names the payer.
  void add_prepayment(const char* number, const char* payer, const char* date, int64_t amount) {
    record_editor receipt = create("CR");
    // Written once for the address that the transaction needs and again below with the link to
    // that transaction.
    const dma address = receipt.text(1, number).text(5, "2").write();  // entry 2 is unapplied
    const dma transaction = post(receipt_source, date, address, names_.at(payer),
                                 {{"1010", amount}, {"2300", -amount}});
    receipt.link(1, transaction).write();
  }

  int db_;
  bool seed_;
  bool standard_invoicing_;
  // Record addresses by the ids of the demo's tables. A second record under the same key replaces
  // the address of the first, and a lookup with at() of a key that was not stored throws.
  std::map<std::string, dma> ledger_, names_, jobs_, items_, stock_records_;
  // In hundredths, and added to by add_item alone; stock records made in other places do not
  // count.
  int64_t stock_value_ = 0;
};

}  // namespace

// The object lives for this one call. The database stays open, as the caller opened it and closes
// it.
void fill_demo_data(int db, bool seed, bool standard_invoicing) {
  demo_company(db, seed, standard_invoicing).fill();
}

namespace {

// The seed edition's lines: its options, tax rates and the seed order screen's rights.
std::string seed_settings(std::string text) {
  // Must match the line for LARSEN in write_demo_settings to the letter, with its line end. The
  // line for ORTEGA has another value, so it is not found in its place. If the settings change,
  // the throw below shows it at once.
  constexpr std::string_view larsen_orders = "RIGHT 4,27 = 11F\n";
  const size_t at = text.find(larsen_orders);
  if (at == std::string::npos) throw std::runtime_error("The settings have no order rights.");
  // LARSEN may also void (0x8), remove (0x10) and delete (0x80) seed orders.
  text.replace(at, larsen_orders.size(), "RIGHT 4,27 = 1FF\n");
  constexpr std::string_view first_user = "[CLERK]\n";
  const size_t users = text.find(first_user);
  if (users == std::string::npos) throw std::runtime_error("The settings have no users.");
  // The new lines go in before the first user's section, because what follows a section's heading
  // belongs to that user and these settings are for everyone.
  text.insert(users,
              "# The seed edition: its varieties and lots, its own lookups, and the tax rates of\n"
              "# seed and of everything else.\n"
              "INSTALL OPTIONS2 = 80\n"
              "SEEDTAXRATE = 6\n"
              "NONSEEDTAXRATE = 5\n"
              "# Unit digit 3 of an order line is a 50 lb bag; prices are typed per unit.\n"
              "UOM3 = 50 LB BAG\n"
              "UPRICE_IS_PER_LB = N\n"
              "# Shipment numbers begin with the company prefix.\n"
              "SHIPMENT PREFIX = 0614141\n");
  return text;
}

}  // namespace

// Writes the settings that both editions share. For the seed edition it then reads the file back,
// has seed_settings change the text and writes it again. A file that is already there is replaced.
void write_demo_settings(const std::filesystem::path& directory, bool seed) {
  const std::filesystem::path path = directory / userprefs::settings_file_name;
  std::ofstream file(path, std::ios::binary);
  file
      << "# The demo installation's settings; a [USER] section may follow for a user's own.\n"
         "CVE ONLY = N\n"
         "DIR ZERO ON HAND = N\n"
         "HIDE DORMANT = N\n"
         "# Kits are exploded into their parts, serial, lot and location numbers asked for, and\n"
         "# sales orders may start from quotes.\n"
         "INSTALL OPTIONS = 40000\n"
         "# A double click on an invoice's link marks hides its detail under order summaries.\n"
         "ALLOW ORDER SUMMARY = Y\n"
         "NAMEBOX_WAIT = N\n"
         "SITE CODE = DEMO\n"
         "# The time tickets' labour goes to work in process at its job cost; the difference from\n"
         "# the pay is the overhead applied.\n"
         "WIP LABOR G/L = 1410\n"
         "# Job billing relieves the work in process of its other costs here.\n"
         "WIP G/L = 1400\n"
         "OVERHEAD G/L = 6150\n"
         "STOP NEGATIVE INVENTORY = Y\n"
         "# The recommendations are told to the grower and the commissioner.\n"
         "ADVISORYNOTIFIED = GC\n"
         "# The documents of jobs and orders lie in docs/ and open in the viewer showdoc.\n"
         "PDF FOLDER = docs\n"
         "PDF VIEWER = showdoc\n"
         "# The demo's clerk sees the balances in the account pick list, and may name serial, lot\n"
         "# and location numbers.\n"
         "[CLERK]\n"
         "RIGHT 1,3 = 1\n"
         "RIGHT 8,11 = 1\n"
         "RIGHT 16,14 = 1\n"
         "# The clerk opens the job screen but may not file jobs.\n"
         "RIGHT 2048,35 = 1\n"
         "RIGHT 4,0 = 3\n"
         "RIGHT 2,20 = 3\n"
         "# The clerk opens the sales-invoice screen under the salesman rule (0x100), and sees the\n"
         "# invoices of the salesmen who list the clerk only.\n"
         "RIGHT 4,9 = 101\n"
         "LSV = Y\n"
         "# The supervisor may set up printers and save their profiles.\n"
         "# The demo's salesman LARSEN may open the sales-invoice and point-of-sale screens, and\n"
         "# file new invoices (0x2) and changed ones (0x40), void and un-void them (0x8) and delete\n"
         "# them (0x80); each invoice filed is printed ('8'), each sales order filed is\n"
         "# printed with its prices ('6'), and so is each purchase invoice he files ('4').\n"
         "[LARSEN]\n"
         "RIGHT 2,20 = CF\n"
         "RIGHT 8,11 = 3\n"
         "PIM = 486\n"
         "RIGHT 4,9 = CB\n"
         "RIGHT 4,22 = 8001\n"
         "# He sells on the point-of-sale screen with the card terminal, and may set it up.\n"
         "CC USER ID = POSUSER\n"
         "CC PASSWORD = counter-7\n"
         "CC MERCHANT ID = M100\n"
         "CC MARKET TYPE = R\n"
         "CC CLERK = LARSEN\n"
         "RIGHT 16,14 = 17\n"
         "# He opens, adds and changes jobs, and works for customers on hold.\n"
         "RIGHT 2048,35 = 17\n"
         "RIGHT 4,35 = 8000\n"
         "RIGHT 4,0 = 17\n"
         "# and the sales-order screen, where he may change stored orders; the salesman rule\n"
         "# applies to him, and without \"LSV\" he sees every order.\n"
         "RIGHT 4,27 = 11F\n"
         "# and the quote screen, with the same rights.\n"
         "RIGHT 4,42 = 11F\n"
         "# He processes the open orders that are due.\n"
         "RIGHT 4,28 = 2\n"
         "# The second salesman ORTEGA opens the sales-order screen and sees his own orders only.\n"
         "[ORTEGA]\n"
         "RIGHT 4,27 = 101\n"
         "LSV = Y\n"
         "[SUPERVISOR]\n"
         "RIGHT 268435551,31 = 20\n"
         "RIGHT 268435456,0 = 8000\n";
  // Checked once at the end: a stream that failed to open or to write stays failed.
  if (!file) throw std::runtime_error("The settings file cannot be written.");
  if (!seed) return;
  // Closing brings the buffered text into the file, which is read back next; without it the end
  // could be missing.
  file.close();
  std::stringstream written;
  written << std::ifstream(path, std::ios::binary).rdbuf();
  // The whole text has been read into memory before this opens and empties the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << seed_settings(written.str());
}

void write_pos_station(const std::filesystem::path& directory) {
  // The counter POS1: the receipt printer RCPT with the drawer behind it, a customer display of
  // two lines of 20 characters on the port DISPLAY1, and two idle lines. Byte lists are separated
  // by 0xFE, as the settings keep them.
  std::filesystem::create_directories(directory / "stations");
  std::ofstream station(directory / "stations" / "POS1.settings", std::ios::binary);
  // The text is broken after each \xFE because a hexadecimal escape takes all hex digits that
  // follow it. Joined to "Farm" or to "112", the escape would swallow the next characters and be
  // another value.
  station << "POS PREFS POS1=PP=RCPT,PD=DISPLAY1,PD1=12,PD6=2,PD7=20,"
             "PDI=Welcome to the\xFE"
             "Farm Supply Counter,OD=27\xFE"
             "112\xFE"
             "0\xFE"
             "25\xFE"
             "250\n"
             "CASH REGISTER ID=REG1\n";
  if (!station) throw std::runtime_error("The point-of-sale station's settings cannot be written.");
  // The card terminal's own settings: the merchant, the user and the user's password hash.
  std::ofstream card(directory / "CARDGATE.CFG", std::ios::binary);
  // The merchant, user and password must agree with the card settings of LARSEN in
  // write_demo_settings. Here the password is stored as its hash.
  card << "MERCHANT=M100\nUSER=POSUSER\nPASSWORD=" << acctutil::hash_password("counter-7") << "\n";
  if (!card) throw std::runtime_error("The card terminal's settings cannot be written.");
}

void write_demo_style(const std::filesystem::path& directory) {
  // The file has one section for each form, with a line for its description, for users kept from
  // it, or for its owner. The user names are those of the settings file, so they have to be
  // changed together.
  std::ofstream file(directory / "COMPANY.INI", std::ios::binary);
  file << "; The forms of the demo company, as the form prompts list them.\n"
          "[FORMS/INVOICE]\n"
          "FORM_DESCRIPTION_RW=@|Invoice with prices|\n"
          "[FORMS/STATEMENT]\n"
          "FORM_DESCRIPTION_RW=@Customer statement\n"
          "WHO_CANT_RW=@CLERK\n"
          "[FORMS/LABELS]  ; kept by the supervisor\n"
          "FORM_OWNER_RW=@SUPERVISOR\n";
  if (!file) throw std::runtime_error("The style file cannot be written.");
}

}  // namespace mkcompany
