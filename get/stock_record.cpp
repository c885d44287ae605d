/*
 * Gathers the parallel occurrences of an item's stock fields into one vector and writes such a
 * vector back over them. A caller reads the rows, changes the vector and writes it back whole.
 * Element r of the vector stands for occurrence r + 1 of every field, so both directions must
 * handle the same six fields.
 */
#include "get/stock_record.h"

#include <string>

#include "get/inventory_fields.h"
#include "platform/basecore/int64.h"
#include "platform/field/field.h"

namespace get {

// The quantity text alone sets the row count. Empty rows at the end are dropped, but one in the
// middle stays, as dropping it would renumber the rows after it: "5", "", "3", "" gives three
// rows.
std::vector<posting_row> read_rows(buf_block* item) {
  std::vector<posting_row> rows;
  const int count = field::fld_count(item, item_field::quantity);
  for (int r = 1; r <= count; ++r) {
    posting_row row;
    const std::string quantity = field::fld_text(item, item_field::quantity, r);
    row.empty = quantity.empty();
    row.quantity = basecore::text_to_int64(quantity);
    row.cost = basecore::text_to_int64(field::fld_text(item, item_field::unit_cost, r));
    row.serial = field::fld_num(item, item_field::serial_link, r);
    row.lot = field::fld_num(item, item_field::lot_link, r);
    row.location = field::fld_num(item, item_field::location_link, r);
    row.source = field::fld_num(item, posting_field::source_link, r);
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty) rows.pop_back();
  return rows;
}

// The old occurrences go first, or a shorter table would leave old rows behind it. A failed step
// does not stop the rest, so false can mean a partly replaced record.
bool write_rows(buf_block* item, const std::vector<posting_row>& rows) {
  bool done = true;
  for (const int text : {item_field::unit_cost, item_field::quantity})
    if (field::fld_count(item, text) > 0) done &= field::fld_del(item, text, 0);
  for (const int link : {item_field::serial_link, item_field::lot_link, item_field::location_link,
                         posting_field::source_link})
    if (field::fld_count_num(item, link) > 0) done &= field::fld_del_num(item, link, 0);
  int r = 0;
  for (const posting_row& row : rows) {
    ++r;
    done &= field::fld_put(item, item_field::unit_cost, r, std::to_string(row.cost));
    done &= field::fld_put(item, item_field::quantity, r, std::to_string(row.quantity));
    done &= field::fld_put_num(item, item_field::serial_link, r, row.serial);
    done &= field::fld_put_num(item, item_field::lot_link, r, row.lot);
    done &= field::fld_put_num(item, item_field::location_link, r, row.location);
    done &= field::fld_put_num(item, posting_field::source_link, r, row.source);
  }
  return done;
}

int64_t item_cost(buf_block* item) { return field::fld_num(item, posting_field::cost, 8); }

bool set_item_cost(buf_block* item, int64_t cost) {
  return field::fld_put_num(item, posting_field::cost, 8, cost);
}

}  // namespace get
