/*
 * Carries an invoice's shipped quantities over to the sales order or quote it was made from.
 * Invoice lines are read from the screen and paired with order lines by item, serial and
 * description, and each delivery lowers the remainders of the matching order lines.
 * cut_to_order_remainders tries this on a copy and lowers shipped quantities on the screen, so it
 * has to come before apply_to_order, which lowers the real remainders and writes the order. An
 * order with nothing left is closed and its links are dropped from its items. The functions
 * returning bool give false when a record could not be written or locked where that matters, and
 * true when there was nothing to do.
 */
#include "invoicing/order_posting.h"

#include "common/sales_order_record.h"
#include "invoicing/screen_values.h"
#include "platform/error/messages.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/link_list.h"
#include "sales/record_image.h"

namespace invoicing {
namespace {

namespace so = sales_order;
constexpr uint32_t backorder_notice = 0x800;

uint16_t status_of(buf_block* order) {
  return static_cast<uint16_t>(field::fld_num(order, so::status, so::header_width));
}
void set_status(buf_block* order, uint16_t status) {
  field::fld_put_num(order, so::status, so::header_width, status);
}

// Whether an order line takes the invoice line's delivery.
bool matches(buf_block* order, int m, int64_t item, int64_t serial, bool item_seen,
             const std::string& description) {
  const std::string ordered = field::fld_text(order, so::description, m);
  // A line without an item can be told only by its description, which must then compare equal.
  if (item == 0) return text::text_compare(ordered, description) == 0;
  if (field::fld_num(order, so::item_links, m) != item) return false;
  const int64_t its_serial = field::fld_num(order, so::serial_links, m);
  // An order line without a serial takes a delivery of any serial; one with a serial takes only
  // its own.
  if (its_serial != 0 && its_serial != serial) return false;
  // When some order line has exactly this item and serial, the description must also agree, to
  // tell apart several lines of one item. The order's text need only be the beginning of the
  // invoice's: "Bolt" on the order takes "Bolt, zinc", and an empty order description takes
  // anything.
  return !item_seen || description.compare(0, ordered.size(), ordered) == 0;
}

// Some order line has the item and serial.
bool item_is_ordered(buf_block* order, int64_t item, int64_t serial) {
  for (int m = 1;; ++m) {
    const int64_t ordered = field::fld_num(order, so::item_links, m);
    if (ordered == 0) return false;
    if (ordered == item && field::fld_num(order, so::serial_links, m) == serial) return true;
  }
}

// What the order can still take of a line of the invoice: the remainders of the order lines
// that match it. `matched` tells whether any order line matches it at all.
int64_t remainder_for(const work_block& block, buf_block* order, int line, bool& matched) {
  const int64_t item = screen_link(block, in, line);
  const int64_t serial = item ? screen_link(block, in, line, 1) : 0;
  const bool seen = item != 0 && item_is_ordered(order, item, serial);
  const std::string description = screen_text(block, ds, line);
  int64_t left = 0;
  matched = false;
  for (int m = 1; m <= so::max_lines; ++m) {
    const std::string left_text = field::fld_text(order, so::qty_remaining, m);
    // An empty remainder marks the end of the order's lines, here and in the other loops over
    // them.
    if (left_text.empty()) break;
    if (!is_ordinary(left_text) || !matches(order, m, item, serial, seen, description)) continue;
    matched = true;
    // Only positive remainders count, so the result is never below zero; `matched` is set even
    // when the matching lines have nothing left.
    if (const int64_t remaining = quantity_of(left_text); remaining > 0) left += remaining;
  }
  return left;
}

// One invoice line's delivery off the order's remainders; true when the line leaves a backorder.
bool deliver_line(const work_block& block, buf_block* order, int line) {
  const std::string shipped_text = screen_text(block, qs, line);
  int64_t shipped = quantity_of(shipped_text);
  const int64_t item = screen_link(block, in, line);
  const int64_t serial = item ? screen_link(block, in, line, 1) : 0;
  const bool seen = item != 0 && item_is_ordered(order, item, serial);
  const std::string description = screen_text(block, ds, line);
  bool backordered = false;
  // The delivery is spread over the matching lines until used up. Shipping 5 against remainders of
  // 3 and 4 leaves 0 and 2. What no line can take is dropped.
  for (int m = 1; m <= so::max_lines && shipped != 0; ++m) {
    const std::string left_text = field::fld_text(order, so::qty_remaining, m);
    if (left_text.empty()) break;
    if (!is_ordinary(left_text)) continue;
    int64_t remaining = quantity_of(left_text);
    if (remaining <= 0 || !matches(order, m, item, serial, seen, description)) continue;
    // A negative delivery raises the remainder of the first matching line that still has one: 5
    // less -2 gives 7.
    remaining -= shipped;
    if (remaining < 0) {
      shipped = -remaining;  // the excess goes on to the next matching line
      remaining = 0;
    } else {
      shipped = 0;
      // Counts as a backorder only if the order line still has something left and the invoice line
      // ordered more than it shipped.
      if (remaining != 0 &&
          text::text_to_long(screen_text(block, qo, line)) > text::text_to_long(shipped_text)) {
        backordered = true;
      }
    }
    field::fld_put(order, so::qty_remaining, m, quantity_text(remaining));
  }
  return backordered;
}

// The invoice's lines in turn; `each` gets the line number of every line with an ordinary shipped
// quantity.
template <typename Each>
void for_shipped_lines(const work_block& block, Each each) {
  for (int line = 1; line <= so::max_lines; ++line) {
    const std::string shipped_text = screen_text(block, qs, line);
    if (shipped_text.empty()) break;
    if (is_ordinary(shipped_text)) each(line);
  }
}

// The invoice's line deliveries go off the order's remainders; true when some line is short.
bool deliver_lines(const work_block& block, buf_block* order) {
  bool backordered = false;
  // deliver_line stands before the `||` so that it runs for each line; the other way round, the
  // first backorder would stop all later deliveries.
  for_shipped_lines(
      block, [&](int line) { backordered = deliver_line(block, order, line) || backordered; });
  return backordered;
}

bool something_left(buf_block* order) {
  for (int m = 1; m <= so::max_lines; ++m) {
    const std::string left = field::fld_text(order, so::qty_remaining, m);
    if (left.empty()) break;
    // A negative remainder counts as something left too.
    if (is_ordinary(left) && quantity_of(left) != 0) return true;
  }
  return false;
}

// A completed order is no longer committed in its items and their serials, lots and locations.
bool release_committed(int db, buf_block* order, dma address) {
  const int count = field::fld_count_num(order, so::item_links);
  for (int m = 1; m <= count; ++m) {
    const int64_t item = field::fld_num(order, so::item_links, m);
    // A line without an item has no links to drop, but lines after it may, so the loop goes on.
    if (item == 0) continue;
    if (!drop_order_link(db, item, so::item_order_links, address)) return false;
    for (const int aux : {so::serial_links, so::lot_links, so::location_links}) {
      const int64_t linked = field::fld_num(order, aux, m);
      if (linked && !drop_order_link(db, linked, so::aux_order_links, address)) return false;
    }
  }
  return true;
}

}  // namespace

// Takes an order out of a record's list of order links, wherever it occurs, and writes the record
// only if something was taken out.
bool drop_order_link(int db, dma record, int field_number, dma order) {
  unique_buf held(record::rcredl(db, record));
  if (!held) return true;  // gone; a refused lock has given the group up
  bool dropped = false;
  // Runs from the last occurrence down, so that a deletion moves only occurrences already looked
  // at. With links 7, 7, 9 an upward loop would step over the second 7.
  for (int occurrence = field::fld_count_num(held.get(), field_number); occurrence >= 1;
       --occurrence) {
    if (field::fld_num(held.get(), field_number, occurrence) == order) {
      field::fld_del_num(held.get(), field_number, occurrence);
      dropped = true;
    }
  }
  // release() hands the buffer over to rcwrtd, so held no longer frees it.
  return !dropped || record::rcwrtd(db, held.release()) != 0;
}

// Puts the order at the front of the record's list, once: an order already listed leaves the
// record unwritten. A record that can't be had counts as done, as in drop_order_link.
bool add_order_link(int db, dma record, int field_number, dma order) {
  unique_buf held(record::rcredl(db, record));
  if (!held) return true;
  const int count = field::fld_count_num(held.get(), field_number);
  for (int occurrence = 1; occurrence <= count; ++occurrence) {
    if (field::fld_num(held.get(), field_number, occurrence) == order) return true;
  }
  field::fld_ins_num(held.get(), field_number, 1, order);
  return record::rcwrtd(db, held.release()) != 0;
}

// Closes a quote and lists the invoice in it. A quote marked to stay open, or one for another
// customer than the screen's, is left untouched and gives true. The buffer remains the caller's.
bool close_quote(int db, const work_block& block, buf_block* quote, dma invoice) {
  const uint16_t status = status_of(quote);
  if ((status & so::status_bit::stays_open) ||
      field::fld_num(quote, so::name_link, 1) != screen_link(block, nm)) {
    return true;
  }
  set_status(quote, status | so::status_bit::closed);
  int first_empty = 0;
  const int count = field::fld_count_num(quote, so::related_links);
  for (int occurrence = 1; occurrence <= count; ++occurrence) {
    const int64_t related = field::fld_num(quote, so::related_links, occurrence);
    // An invoice already listed is not added again, but the record is still written because the
    // closed status was set above.
    if (related == invoice) return record::rcwrt(db, quote) != 0;
    // The first gap is remembered while the search goes on, as the invoice may be listed further
    // along. Links 5, 0, 9 put it at occurrence 2; links 5, 9 at occurrence 3.
    if (related == 0 && first_empty == 0) first_empty = occurrence;
  }
  field::fld_put_num(quote, so::related_links, first_empty ? first_empty : count + 1, invoice);
  return record::rcwrt(db, quote) != 0;
}

// Lowers shipped quantities on the screen to what the order can still take and returns the lines
// changed with their new quantities. The order itself is not altered, and if no copy of it can be
// made nothing is cut.
std::vector<cut_line> cut_to_order_remainders(const work_block& block, buf_block* order) {
  std::vector<cut_line> cut;
  const unique_buf left(sales::image_of(order));
  if (!left) return cut;
  for_shipped_lines(block, [&](int line) {
    bool matched = false;
    const int64_t available = remainder_for(block, left.get(), line, matched);
    const std::string ordered_text = screen_text(block, qo, line);
    const int64_t ordered = is_ordinary(ordered_text) ? quantity_of(ordered_text) : 0;
    const int64_t shipped = quantity_of(screen_text(block, qs, line));
    // Both the ordered and the shipped quantity must exceed the remainder: with 5 left, 10 ordered
    // and 8 shipped, 5 is shipped. A line matching nothing on the order is not cut, nor is one
    // whose ordered text is not an ordinary quantity, as that counts as 0.
    if (matched && ordered > available && shipped > available) {
      put_screen_text(block, qs, quantity_text(available), line);
      cut.push_back({line, available});
    }
    // Takes the line, as cut, off the copy, so that later lines of the same item see only what is
    // left. With 5 left and two lines ordering and shipping 3 and 4, the second is cut to 2.
    deliver_line(block, left.get(), line);
  });
  return cut;
}

namespace {

// An invoice made from an order that was made from a quote is listed in the quote's cross
// references too, once, so that the quote shows every document that came of it.
bool list_in_quote(int db, buf_block* order, dma invoice) {
  // The quote is looked for in the order's first related link only.
  const dma quote = field::fld_num(order, so::related_links, 1);
  const int file = record::dadfil(db, so::file_name);
  if (!quote || !invoice || file <= 0) return true;
  {
    // A first read without a lock finds out whether the link leads to a quote at all; the record
    // is locked only when it does.
    const unique_buf exists(record::rcredf(db, quote, file));
    if (!exists || !(status_of(exists.get()) & so::status_bit::quote)) return true;
  }
  const unique_buf record(record::rcredlf(db, quote, file));
  if (!record) return false;
  if (!sales::add_link_once(record.get(), so::related_links, invoice).changed) return true;
  return record::rcwrt(db, record.get()) != 0;
}

}  // namespace

// Takes over the order's buffer: it is freed on each early return and handed to rcwrtd at the end.
// `recurring` is set only once the quote has been dealt with.
bool apply_to_order(int db, const work_block& block, buf_block* taken, dma invoice,
                    bool& recurring) {
  unique_buf order(taken);
  // Read now, while the buffer is held, because release_committed needs the address to find this
  // order in the items' lists.
  const dma address = ml_dma_of(order.get());
  if (!list_in_quote(db, order.get(), invoice)) return false;
  if (!block.refiling) {
    field::fld_put_num(order.get(), so::last_invoiced, so::header_width,
                       text::text_to_date(screen_text(block, dt)));
  }
  uint16_t status = status_of(order.get());
  const int64_t cycles = text::text_to_long(field::fld_text(order.get(), so::cycles_left, 1));
  // The values -1 and 0 are left as they are. Otherwise one cycle is used up: 3 becomes 2, and 1
  // becomes 0 and closes the order.
  if (cycles != -1 && cycles != 0) {
    field::fld_put(order.get(), so::cycles_left, 1, std::to_string(cycles - 1));
    if (cycles - 1 == 0) status |= so::status_bit::closed;
  }
  recurring = !field::fld_text(order.get(), so::cycle_code, 1).empty();
  // An order with a cycle code keeps its remainders, whatever was shipped.
  if (!recurring) {
    if (deliver_lines(block, order.get())) {
      status |= so::status_bit::backordered;
      error::msg_show(backorder_notice, "Sales Order contains backordered items");
    } else if (something_left(order.get())) {
      error::msg_show(backorder_notice, "Sales Order contains backordered items");
    } else {
      // Nothing is left, so the order closes and an earlier backorder mark goes. If its links
      // can't be dropped, the function returns before the order is written.
      status = (status & ~so::status_bit::backordered) | so::status_bit::closed;
      if (!release_committed(db, order.get(), address)) return false;
    }
  }
  // The status bits were gathered in the local copy and reach the record only here, just before
  // the write.
  set_status(order.get(), status);
  return record::rcwrtd(db, order.release()) != 0;
}

}  // namespace invoicing
