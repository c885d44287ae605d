/*
 * Reads item and auxiliary records by address and takes single values out of them for the rest of
 * the look-up. read_item and read_aux hand over a record in a unique_buf that frees it, or null;
 * the remaining functions borrow a record or hold one briefly themselves. number_of accepts null,
 * while the flag, kind and stock readers pass the pointer straight on to the field calls.
 * Quantities travel as integers with four decimals, 12.5 being 125000, until shown_quantity makes
 * text of them.
 */
#include "get/inventory_records.h"

#include "get/inventory_fields.h"
#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "record/records.h"

namespace get {

unique_buf read_item(int db, dma address) {
  const int file = item_file(db);
  // An address or file number of 0 gives null without a read.
  return unique_buf(address && file ? record::rcredf(db, address, file) : nullptr);
}

unique_buf read_aux(int db, dma address) {
  const int file = aux_file(db);
  return unique_buf(address && file ? record::rcredf(db, address, file) : nullptr);
}

std::string number_of(buf_block* record) {
  return record ? field::fld_text(record, item_field::number, 1) : std::string();
}

// The temporary record lives until the end of the expression, so its number is copied out before
// it is freed.
std::string item_number(int db, dma address) { return number_of(read_item(db, address).get()); }
std::string aux_number(int db, dma address) { return number_of(read_aux(db, address).get()); }

uint16_t item_flags_of(buf_block* item) {
  return static_cast<uint16_t>(field::fld_num(item, item_field::flags, 2));
}

uint16_t aux_kind_of(buf_block* aux) {
  return static_cast<uint16_t>(field::fld_num(aux, aux_field::kind, 2));
}

int stock_row_count(buf_block* item) {
  int rows = 0;
  while (!field::fld_text(item, item_field::quantity, rows + 1).empty()) ++rows;
  return rows;
}

int64_t stock_on_hand(buf_block* item) {
  int64_t sum = 0;
  for (int row = 1;; ++row) {
    const std::string quantity = field::fld_text(item, item_field::quantity, row);
    // The cast matters where char is signed: the byte would otherwise compare as -1 and never
    // equal 0xFF.
    if (quantity.empty() || static_cast<uint8_t>(quantity[0]) == 0xFF) break;
    sum += basecore::text_to_int64(quantity);
  }
  return sum;
}

int64_t ordered_quantity(int db, buf_block* item, dma address) {
  int64_t ordered = 0;
  const int orders = field::fld_count_num(item, item_field::sales_orders);
  for (int each = 1; each <= orders; ++each) {
    const dma order_address = static_cast<dma>(field::fld_num(item, item_field::sales_orders, each));
    const unique_buf order(order_address ? record::rcred(db, order_address) : nullptr);
    if (!order) continue;
    const int lines = field::fld_count_num(order.get(), sales_order_line.item);
    for (int line = 1; line <= lines; ++line) {
      if (static_cast<dma>(field::fld_num(order.get(), sales_order_line.item, line)) != address)
        continue;
      // Order lines hold decimal text, unlike stock rows, so "2.5" is scaled to 25000 before it is
      // added.
      ordered += text::text_scale(field::fld_text(order.get(), sales_order_line.quantity, line),
                                  quantity_places);
    }
  }
  return ordered;
}

std::string shown_quantity(int64_t four_decimals, bool rounded) {
  constexpr char picture[] = "###,###,###^##";
  int64_t hundredths = four_decimals;
  // 123456, that is 12.3456, gives 1235 hundredths when rounded and 1234 when cut.
  if (rounded) {
    basecore::int64_div(hundredths, 100);
  } else {
    hundredths /= 100;
  }
  std::string out;
  pictures::picture_format(picture, std::to_string(hundredths), out);
  return out;
}

bool category_matches(const std::string& filter, const std::string& category) {
  // find succeeds for an empty text, so without this test an empty filter or category would match
  // everything.
  if (category.empty() || filter.empty()) return false;
  const std::string a = text::text_upper(filter), b = text::text_upper(category);
  return a.find(b) != std::string::npos || b.find(a) != std::string::npos;
}

}  // namespace get
