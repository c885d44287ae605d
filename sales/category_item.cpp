/*
 * Takes an item's category as an item number and finds the inventory record that bears it. The
 * trimmed, upper-cased text leads to the first index and from there to the record; a step that
 * fails ends in null.
 */
#include "sales/category_item.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/gbl.h"
#include "get/inventory_fields.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/price_fields.h"

namespace sales {

unique_buf category_item(int db, buf_block* item) {
  const std::string category =
      text::text_upper(text::text_trim(field::fld_text(item, price_field::category, 1)));
  if (category.empty()) return nullptr;
  const auto& inventory = gbl().file_tables[db].of(file_kind::inventory);
  const index_handle index = inventory.index(1);
  if (!index) return nullptr;
  index_key key{};
  std::memcpy(key.data(), category.data(), std::min(category.size(), max_key_length));
  const dma found = record::ixbest(db, index, key);
  if (found == 0) return nullptr;
  unique_buf candidate(record::rcredf(db, found, inventory.file_number));
  // The address alone is not taken as a match: the record's own number must equal the whole
  // category, also where the key was cut at max_key_length.
  if (!candidate || field::fld_text(candidate.get(), get::item_field::number, 1) != category) {
    return nullptr;
  }
  return candidate;
}

}  // namespace sales
