#include "tools/mkcompany/seed_quantities_demo.h"

#include <cstring>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/seed_class_fields.h"
#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "record/indexes.h"
#include "record/records.h"
#include "tools/mkcompany/record_editor.h"

namespace mkcompany {
namespace {

constexpr int category_field = 26;  // the item's category, as the look-ups read it
constexpr int customer_of_name = 1;

dma find(int db, file_kind kind, std::string_view key_text) {
  index_key key{};
  std::memcpy(key.data(), key_text.data(), std::min(key_text.size(), key.size()));
  const dma found = record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
  require(found != 0);
  return found;
}

dma customer_of(int db, std::string_view id) {
  const unique_buf name(record::rcred(db, find(db, file_kind::name, id)));
  require(name != nullptr);
  const dma customer = field::fld_num(name.get(), customer_of_name, 1);
  require(customer != 0);
  return customer;
}

// An item priced by code A from the first unit.
dma priced_item(int db, const char* number, const char* name, const char* description,
                const char* classes, const char* price) {
  return record_editor::create(db, "INVENTORY")
      .text(seed_item::number, number)
      .text(seed_item::variety, name)
      .text(seed_item::description, description)
      .text(category_field, "FORAGE")
      .text(seed_item::unit_code, "L")
      .text(seed_item::item_class, classes)
      .text(seed_item::price_codes, "A")
      .text(seed_item::price_breaks, "0")
      .text(seed_item::prices, price)
      .write();
}

// The item into the customer's item list, authorised or not, with an allocation or none.
void list_item(int db, dma customer, dma item, const char* authorised, const char* allocation,
               const char* unit) {
  const unique_buf record(record::rcred(db, customer));
  require(record != nullptr);
  const int at = field::fld_count_num(record.get(), customer::special_prices) + 1;
  record_editor::change(db, customer)
      .link(customer::special_prices, item, at)
      .text(seed_customer::authorised, authorised, at)
      .text(seed_customer::allocation_quantity, allocation, at)
      .text(seed_customer::allocation_unit, unit, at)
      .write();
}

}  // namespace

void fill_seed_quantities_demo(int db) {
  // The hybrid asks who buys it, holds to allocations and counts in the 80M corn volume class.
  const dma hybrid = find(db, file_kind::inventory, "CN-8120");
  record_editor::change(db, hybrid).text(seed_item::item_class, "ATH,ALC,VOLCORN80M").write();
  // C100 may buy it, 50 units of 80M this season, and so may its ship-to S101; C200 is listed
  // without the authorisation.
  list_item(db, customer_of(db, "C100"), hybrid, "Y", "50", "80M");
  list_item(db, customer_of(db, "S101"), hybrid, "Y", "", "");
  list_item(db, customer_of(db, "C200"), hybrid, "N", "", "");

  // PAST-MIX: a pasture mix of alfalfa at 4.5000 a pound and brome at 2.8000 a pound.
  priced_item(db, "PAST-MIX", "PASTURE MIX", "DAIRY BLEND", "OSM", "0");
  priced_item(db, "ALF-1", "ALFALFA", "VERNAL", "", "45000");
  priced_item(db, "BROME-2", "BROME", "SMOOTH", "", "28000");

  // The soybean's two discount types: early payment 10 percent, volume 5 percent.
  const dma soybean = find(db, file_kind::inventory, "SB-2950");
  record_editor::change(db, soybean)
      .text(seed_item::discount_names, "EARLY PAY", 1)
      .text(seed_item::discount_fraction, "100000", 1)
      .text(seed_item::discount_names, "VOLUME", 2)
      .text(seed_item::discount_fraction, "50000", 2)
      .write();
}

}  // namespace mkcompany
