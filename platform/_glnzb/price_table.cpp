/*
 * Looks up a customer's own price of an item by building the index key from a probe record, taking
 * the best match and checking it against what was asked.
 */
#include "platform/_glnzb/price_table.h"

#include <charconv>

#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace glnzb {

int64_t price_table_lookup(int db, std::string_view customer_id, dma item) {
  const int file = gbl().file_tables[db].of(file_kind::price_table).file_number;
  // The id is upper-cased for the key and again on the record's side below, so the final
  // comparison ignores case.
  const std::string id = text::text_upper(text::text_trim(customer_id));
  if (!file || id.empty() || !item) return 0;
  const unique_buf index(indexes::index_open(db, file, price_table::customer_index));
  const unique_buf probe(record::rcalc(db, file));
  if (!index || !probe) return 0;
  field::fld_put(probe.get(), price_table::customer_id, 1, id);
  field::fld_put_num(probe.get(), price_table::item, 1, item);
  const auto keys = record::keys_of(probe.get(), index.get());
  if (!keys || keys->empty()) return 0;
  index_key key = keys->front();
  const dma found = record::ixbest(db, index.get(), key);
  const unique_buf row(found ? record::rcred(db, found) : nullptr);
  // The best key may be of the next row: the row itself decides.
  if (!row || field::fld_num(row.get(), price_table::item, 1) != item ||
      text::text_upper(field::fld_text(row.get(), price_table::customer_id, 1)) != id) {
    return 0;
  }
  // The text is copied into a string of its own because the parse works on pointers into it.
  const std::string price(text::text_trim(field::fld_text(row.get(), price_table::price, 1)));
  int64_t value = 0;
  const auto [end, error] = std::from_chars(price.data(), price.data() + price.size(), value);
  // The price is stored as a whole number, 405000 for 40.5. A text such as "40.50" stops the parse
  // at the '.', and gives 0 like an empty one.
  return error == std::errc() && end == price.data() + price.size() ? value : 0;
}

}  // namespace glnzb
