#include "tools/mkcompany/seed_demo.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "common/gbl.h"
#include "common/index_key.h"
#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "tools/mkcompany/record_editor.h"

namespace mkcompany {
namespace {

namespace so = seed_order;

// Numbers of the demo's varieties, lots and orders.
constexpr char soybean[] = "SB-2950", corn[] = "CN-8120";

dma find(int db, file_kind kind, std::string_view key_text) {
  index_key key{};
  std::memcpy(key.data(), key_text.data(), std::min(key_text.size(), key.size()));
  const dma found = record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
  require(found != 0);
  return found;
}

class seed_demo {
 public:
  explicit seed_demo(int db) : db_(db) {}

  void fill() {
    const dma soy = variety(soybean, "SOYBEAN", "PRAIRIE 2950", "SOY", "U");
    const dma hybrid = variety(corn, "HYBRID", "X8120", "CORN", "80M");
    // INOC-S: a non-seed item, taxable, at 12.5000 a unit.
    record_editor::change(db_, variety("INOC-S", "INOCULANT", "SOY", "", "U"))
        .text(seed_item::item_class, "NSD")
        .text(seed_item::unit_cost, "80000")
        .write();
    // L601: 50 lb a unit at 92 percent germination and 98 percent purity, 45.08 lb of pure live
    // seed; L602 came from it.
    const dma l601 = lot("L601", soy, "50", "9200", "9800", 0);
    const dma l602 = lot("L602", soy, "50", "9000", "9900", l601);
    // L601's prices (L602 takes them as its parent's): code A at 42.0000, and 40.5000 from 100
    // units (a break of 10000 hundredths).
    record_editor::change(db_, l601)
        .text(seed_lot::price_codes, "A", 1)
        .text(seed_lot::price_codes, "A", 2)
        .text(seed_lot::price_breaks, "0", 1)
        .text(seed_lot::price_breaks, "10000", 2)
        .text(seed_lot::prices, "420000", 1)
        .text(seed_lot::prices, "405000", 2)
        .text(seed_lot::hard_seed, "300")  // with the germination of 92 percent, 95
        .text(seed_lot::purity_lists, "9800")
        .text(seed_lot::treatment_date, "02/15/2026")
        .write();

    const dma miller = find(db_, file_kind::name, "C100");
    const dma smith = find(db_, file_kind::name, "C200");
    const dma larsen = find(db_, file_kind::name, "E100");
    const dma ortega = find(db_, file_kind::name, "E200");
    const dma receivable = find(db_, file_kind::ledger, "1200");
    const dma sales = find(db_, file_kind::ledger, "4010");
    const auto day = [](const char* date) { return text::text_to_date(date); };

    // 7000: 10 units of L601 priced by pure live seed, stored as PLS figures (450.8 lb at 0.80 a
    // pound, cost 0.60), and 4 units of the hybrid in units.
    record_editor first = order("7000", day("03/02/2026"), miller, larsen, receivable);
    line(first, 1, soy, l601, "450.8", "8000", "6000", "U", "SOYBEAN PRAIRIE 2950", sales)
        .text(so::pls_mark, "Y", 1)
        .text(so::pls_factor, "450800", 1);
    line(first, 2, hybrid, 0, "4", "2150000", "1600000", "80M", "HYBRID X8120", sales)
        .text(so::pls_mark, ".", 2);
    const dma order_7000 = first.write();

    record_editor second = order("7001", day("03/05/2026"), smith, ortega, receivable);
    line(second, 1, soy, l602, "20", "360000", "270000", "U", "SOYBEAN PRAIRIE 2950", sales);
    const dma order_7001 = second.write();

    record_editor voided = order("6999", day("02/20/2026"), miller, larsen, receivable);
    line(voided, 1, hybrid, 0, "2", "2150000", "1600000", "80M", "HYBRID X8120", sales)
        .text(so::status, std::string(1, so::letter::voided));
    voided.write();

    // The links filing makes: each item and lot names the orders that hold it, the newest first.
    // A voided order holds none.
    record_editor::change(db_, soy)
        .link(seed_item::order_links, order_7001, 1)
        .link(seed_item::order_links, order_7000, 2)
        .write();
    record_editor::change(db_, hybrid).link(seed_item::order_links, order_7000, 1).write();
    record_editor::change(db_, l601).link(seed_lot::order_links, order_7000, 1).write();
    record_editor::change(db_, l602).link(seed_lot::order_links, order_7001, 1).write();

    // The seed customers: C100 wants organic seed, prices by code A and has a comment line for the
    // order and one that stays in the office; C300 has a hold on all activity.
    const auto customer_of = [&](dma name) {
      const unique_buf record(record::rcred(db_, name));
      return field::fld_num(record.get(), 1, 1);
    };
    record_editor::change(db_, customer_of(miller))
        .text(seed_customer::status, "9")
        .text(2, "A")
        .text(seed_customer::comments, "|Call before delivery", 1)
        .text(seed_customer::comments, ";internal", 2)
        .write();
    record_editor::change(db_, customer_of(find(db_, file_kind::name, "C300")))
        .text(seed_customer::status, "2")
        .write();

    // C200's own price of the hybrid, 250.0000 a unit.
    record_editor::create(db_, price_table::file_name)
        .text(price_table::customer_id, "C200")
        .link(price_table::item, hybrid)
        .text(price_table::price, "2500000")
        .write();

    record_editor::create(db_, "DOCNUMBER")
        .text(1, "ZR")
        .text(2, "ON")
        .text(3, "0")
        .text(4, "7002")
        .write();
  }

 public:
  // What a new order of C100 copies its lines from: the contract order CT-100 (100 units of
  // L601, all of them open), the booking 7200 and the quotation 7100, which expires at the end of
  // 2026, beside the quotation 7098, which expired in June; and C100's sales contracts, SC-100 for
  // the soybean and the closed SC-101 for the hybrid.
  void copy_sources() {
    const dma miller = find(db_, file_kind::name, "C100");
    const dma larsen = find(db_, file_kind::name, "E100");
    const dma receivable = find(db_, file_kind::ledger, "1200");
    const dma sales = find(db_, file_kind::ledger, "4010");
    const dma soy = find(db_, file_kind::inventory, soybean);
    const dma hybrid = find(db_, file_kind::inventory, corn);
    const dma l601 = find_lot("L601"), l602 = find_lot("L602");
    const auto day = [](const char* date) { return text::text_to_date(date); };
    record_editor contract_order = order("CT-100", day("01/10/2026"), miller, larsen, receivable);
    line(contract_order, 1, soy, l601, "100", "405000", "270000", "U", "SOYBEAN PRAIRIE 2950",
         sales)
        .text(so::contracted_quantity, "100", 1)
        .text(so::status, "3C")
        .text(so::terms, "NET 30");
    contract_order.write();

    record_editor booking = order("7200", day("02/02/2026"), miller, larsen, receivable);
    line(booking, 1, hybrid, 0, "6", "2150000", "1600000", "80M", "HYBRID X8120", sales)
        .text(so::status, std::string(1, so::letter::booking));
    booking.write();

    record_editor quotation = order("7100", day("02/10/2026"), miller, larsen, receivable);
    line(quotation, 1, soy, l602, "15", "410000", "270000", "U", "SOYBEAN PRAIRIE 2950", sales)
        .text(so::status, std::string(1, so::letter::quotation))
        .text(so::quote_expiry, "12/31/2026");
    quotation.write();

    record_editor expired = order("7098", day("01/05/2026"), miller, larsen, receivable);
    line(expired, 1, hybrid, 0, "3", "2200000", "1600000", "80M", "HYBRID X8120", sales)
        .text(so::status, std::string(1, so::letter::quotation))
        .text(so::quote_expiry, "06/30/2026");
    expired.write();

    for (const auto& [number, item, closed] :
         {std::tuple{"SC-100", soy, false}, std::tuple{"SC-101", hybrid, true}}) {
      record_editor contract = record_editor::create(db_, sales_contract::file_name);
      contract.text(sales_contract::number, number)
          .text(sales_contract::terms, "NET 30")
          .link(sales_contract::variety, item)
          .link(sales_contract::customer, miller)
          .link(sales_contract::salesman, larsen)
          .header(sales_contract::contract_date, 2, day("01/10/2026"));
      if (closed) contract.header(sales_contract::flags, 2, sales_contract::closed);
      contract.write();
    }
  }

  // The shipping site's demo: L601's weeds, the tag text order 7000 names, and the closed order
  // 6990 of November 2025 that SB-2950 and L601 still name from its open days, to be purged.
  void site_sources() {
    const dma l601 = find_lot("L601");
    const dma soy = find(db_, file_kind::inventory, soybean);
    record_editor::change(db_, l601)
        .text(seed_lot::weed_name, "Field bindweed", 1)
        .text(seed_lot::weed_state, "MN", 1)
        .text(seed_lot::weed_mark, "P", 1)
        .text(seed_lot::weed_name, "Quackgrass", 2)
        .text(seed_lot::weed_state, "IA", 2)
        .text(seed_lot::weed_mark, "P", 2)
        .text(seed_lot::weed_name, "Wild oats", 3)
        .text(seed_lot::weed_state, "IA", 3)
        .text(seed_lot::weed_mark, "", 3)
        .write();
    record_editor::change(db_, find_order("7000")).text(so::pdf, "TAG-L601", 1).write();

    const dma smith = find(db_, file_kind::name, "C200");
    const dma ortega = find(db_, file_kind::name, "E200");
    const dma receivable = find(db_, file_kind::ledger, "1200");
    const dma sales = find(db_, file_kind::ledger, "4010");
    record_editor closed = order("6990", text::text_to_date("11/30/2025"), smith, ortega,
                                 receivable);
    line(closed, 1, soy, l601, "12", "420000", "270000", "U", "SOYBEAN PRAIRIE 2950", sales)
        .text(so::status, std::string(1, so::letter::closed));
    const dma order_6990 = closed.write();
    append_link(soy, seed_item::order_links, order_6990);
    append_link(l601, seed_lot::order_links, order_6990);
  }

 private:
  dma find_order(std::string_view number) const {
    const unique_buf index(indexes::index_open(db_, record::dadfil(db_, so::file_name),
                                               so::number_index));
    require(index != nullptr);
    index_key key{};
    std::memcpy(key.data(), number.data(), std::min(number.size(), key.size()));
    const dma found = record::ixexac(db_, index.get(), key);
    require(found != 0);
    return found;
  }

  // The link after the record's last one in the field.
  void append_link(dma address, int list, dma link) {
    const unique_buf record(record::rcred(db_, address));
    require(record != nullptr);
    const int count = field::fld_count_num(record.get(), list);
    record_editor::change(db_, address).link(list, link, count + 1).write();
  }

  dma find_lot(std::string_view number) const {
    const int file = record::dadfil(db_, seed_lot::file_name);
    const unique_buf index(indexes::index_open(db_, file, seed_lot::number_index));
    index_key key{};
    std::memcpy(key.data(), number.data(), std::min(number.size(), key.size()));
    const dma found = index ? record::ixbest(db_, index.get(), key) : 0;
    require(found != 0);
    return found;
  }

  dma variety(const char* number, const char* name, const char* description, const char* category,
              const char* unit) {
    constexpr int category_field = 26;  // the item's category, as the look-ups read it
    return record_editor::create(db_, "INVENTORY")
        .text(seed_item::number, number)
        .text(seed_item::variety, name)
        .text(seed_item::description, description)
        .text(category_field, category)
        .text(seed_item::unit_code, unit)
        .write();
  }

  dma lot(const char* number, dma item, const char* pounds, const char* germination,
          const char* purity, dma parent) {
    record_editor record = record_editor::create(db_, seed_lot::file_name);
    record.text(seed_lot::number, number)
        .link(seed_lot::item, item)
        .text(seed_lot::germination, germination)
        .text(seed_lot::purity, purity)
        .text(seed_lot::test_date, "01152026")
        .text(seed_lot::unit_weight, pounds)
        .text(seed_lot::seeds_per_pound, "2800");
    if (parent) record.link(seed_lot::parent, parent);
    return record.write();
  }

  record_editor order(const char* number, uint16_t date, dma customer, dma salesman,
                      dma receivable) {
    record_editor record = record_editor::create(db_, so::file_name);
    record.text(so::number, number)
        .header(so::order_date, so::header_width, date)
        .link(so::customer, customer)
        .link(so::salesman, salesman)
        .link(so::account, receivable, 1)
        .text(so::ship_via, "OUR TRUCK")
        .text(so::terms, "Net 30");
    return record;
  }

  record_editor& line(record_editor& record, int n, dma item, dma lot, const char* quantity,
                      const char* price, const char* cost, const char* unit,
                      const char* description, dma account) {
    record.link(so::item, item, n)
        .link(so::lot, lot, n)
        .text(so::quantity, quantity, n)
        .text(so::unit_price, price, n)
        .text(so::unit_cost, cost, n)
        .text(so::unit, unit, n)
        .text(so::description, description, n)
        .text(so::taxable, "N", n)
        .text(so::line_id, std::to_string(n), n)
        .link(so::line_account, account, n);
    return record;
  }

  int db_;
};

}  // namespace

void fill_seed_demo(int db) { seed_demo(db).fill(); }

void fill_seed_copy_sources(int db) { seed_demo(db).copy_sources(); }

void fill_seed_site_sources(int db) { seed_demo(db).site_sources(); }

}  // namespace mkcompany
