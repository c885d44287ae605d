// `build_invoice`: the invoice of one listed row, filled from the row's texts and links, and the
// row's order brought up to date: last-invoiced date, cycles, remaining quantities, status and,
// once it is complete, its links in its items and their serial, lot and location records.
//
// The order is read under its lock before anything is written, and looked at again: an order that
// another station holds, or that was invoiced, voided, closed or changed since it was listed, is
// not invoiced, so that no order is ever invoiced twice from the list.
#include <string>
#include <utility>

#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "get/inventory_fields.h"
#include "order_processing/filing.h"
#include "order_processing/handlers.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/records.h"
#include "sales/link_list.h"
#include "sales/money.h"

namespace order_processing {
namespace {

namespace inv = sales_invoice;
namespace so = sales_order;
namespace sb = sales_order::status_bit;
using acctutil::terms_flag::card;
using acctutil::terms_flag::cash;

constexpr uint16_t paid_status = 0x2;
constexpr int64_t rate_e5_divisor = 10;  // millionths per unit of 1/100,000
constexpr uint16_t no_cycles = 0xFFFF;   // "-1": the order recurs without end
constexpr std::string_view backorder_notice = "Sales Order contains backordered items";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

std::string row_text(int field, int r) { return field::fld_text(0, field, r); }
int64_t row_number(int field, int r) { return field::fld_num(0, field, r); }
int64_t block_number(int r, int k, int n) { return field::fld_num(0, line_block_field(r, k), n); }

// A line's quantity or remainder is passed over when it is empty or begins with a byte of 128 or
// above (the separator of an emptied line).
bool is_passed_over(std::string_view text) {
  return text.empty() || static_cast<unsigned char>(text.front()) >= 0x80;
}

int64_t scaled(std::string_view text) { return sales::quantity_of(text, 0).value_or(0); }

std::string remainder_text(int64_t quantity) {
  char buffer[32];
  return std::string(sales::quantity_text(quantity, buffer));
}

uint16_t order_status(buf_block* order) {
  return static_cast<uint16_t>(field::fld_num(order, so::status, so::header_width));
}
void put_order_status(buf_block* order, uint16_t status) {
  field::fld_put_num(order, so::status, so::header_width, status);
}

// Whether the order is still what the row was listed from.
bool still_as_listed(buf_block* order, int r) {
  if (order_status(order) & (sb::voided | sb::closed | sb::quote)) return false;
  if (listed_remaining_text(order) != row_text(row::listed_remaining, r)) return false;
  const auto last = static_cast<uint16_t>(field::fld_num(order, so::last_invoiced, so::header_width));
  const std::string listed_last = row_text(row::last_invoiced, r);
  return (last ? text::date_to_digits8(last) : std::string()) == listed_last;
}

// Removes the order's link from a record's list of open orders, read with its lock; a record
// that does not list it is let go unwritten. False when a write failed.
bool drop_link(int db, dma address, int field, dma order, int file) {
  if (address == 0) return true;
  buf_block* const record = record::rcredlf(db, address, file);
  if (!record) return true;  // kept: the record could not be had
  if (sales::remove_links(record, field, order) == 0) {
    basecore::buf_free(record);
    return true;
  }
  return record::rcwrtd(db, record) != 0;
}

// A complete order leaves the lists of its items and of their serial, lot and location records.
bool drop_order_links(int db, buf_block* order, dma address) {
  const int items = file_of(db, file_kind::inventory);
  const int aux = file_of(db, file_kind::inventory_aux);
  const int lines = field::fld_count_num(order, so::item_links);
  for (int m = 1; m <= lines; ++m) {
    const dma item = static_cast<dma>(field::fld_num(order, so::item_links, m));
    if (item == 0) continue;
    if (!drop_link(db, item, so::item_order_links, address, items)) return false;
    for (const int f : {so::serial_links, so::lot_links, so::location_links}) {
      const dma link = static_cast<dma>(field::fld_num(order, f, m));
      if (!drop_link(db, link, so::aux_order_links, address, aux)) return false;
    }
  }
  return true;
}

bool has_open_line(buf_block* order) {
  const int lines = field::fld_count(order, so::qty_remaining);
  for (int m = 1; m <= lines; ++m) {
    const std::string left = field::fld_text(order, so::qty_remaining, m);
    if (!is_passed_over(left) && scaled(left) != 0) return true;
  }
  return false;
}

// The invoice's lines taken off the order's remaining quantities: each from the first order line
// that matches it, never more than that line holds. True when a matched line stays backordered.
bool ship_lines(buf_block* order, buf_block* invoice, int r) {
  bool backordered = false;
  const int lines = field::fld_count(invoice, inv::qty_shipped);
  for (int j = 1; j <= lines; ++j) {
    const std::string shipped_text = field::fld_text(invoice, inv::qty_shipped, j);
    if (is_passed_over(shipped_text)) continue;
    const int64_t shipped = scaled(shipped_text);
    if (shipped == 0) continue;  // a cleared line changes no order line
    const int64_t item = block_number(r, block_field::item, j);
    const int64_t links[4] = {item, item ? block_number(r, block_field::serial, j) : 0,
                              item ? block_number(r, block_field::lot, j) : 0,
                              item ? block_number(r, block_field::location, j) : 0};
    const std::string description = field::fld_text(invoice, inv::description, j);
    for (int m = 1;; ++m) {
      const std::string left_text = field::fld_text(order, so::qty_remaining, m);
      if (left_text.empty()) break;
      if (is_passed_over(left_text) || scaled(left_text) <= 0) continue;
      bool matches;
      if (item == 0) {
        matches = field::fld_text(order, so::description, m) == description;
      } else {
        const int64_t order_item = field::fld_num(order, so::item_links, m);
        const int64_t own[4] = {order_item,
                                order_item ? field::fld_num(order, so::serial_links, m) : 0,
                                order_item ? field::fld_num(order, so::lot_links, m) : 0,
                                order_item ? field::fld_num(order, so::location_links, m) : 0};
        // A serial, lot or location the order leaves open is the one picked for the invoice:
        // an order line without a lot matches the line its lot was picked for.
        matches = own[0] == links[0];
        for (int i = 1; i < 4 && matches; ++i) matches = own[i] == 0 || own[i] == links[i];
      }
      if (!matches) continue;
      int64_t left = scaled(left_text) - shipped;
      if (left < 0) left = 0;
      if (left > 0) backordered = true;
      field::fld_store(order, so::qty_remaining, m, remainder_text(left));
      break;  // a line is taken from one order line only
    }
  }
  return backordered;
}

}  // namespace

std::string in_use_notice(std::string_view order) {
  return text::join("Order ", order, " is in use at another station; it was not invoiced");
}

std::string changed_notice(std::string_view order) {
  return text::join("Order ", order, " changed since it was listed; it was not invoiced");
}

build_outcome build_invoice(PWS& task, work_block& block, int db) {
  (void)task;
  const int r = block.current_row;
  buf_block* const invoice = record::rcalc(db, file_of(db, file_kind::sales_invoice));
  if (!invoice) return build_outcome::failed;
  block.invoice_buffer = invoice;

  acctutil::terms_block terms{};
  acctutil::parse_terms(acctutil::terms_mode::from_text, row_text(row::terms, r), terms);
  const std::string terms_text = text::text_upper(terms.text);
  if (!terms_text.empty()) field::fld_put(invoice, inv::terms, 1, terms_text);
  // Cash and card terms are paid at the sale: the invoice is paid in full.
  if (terms.flags & (cash | card)) {
    field::fld_put_num(invoice, inv::paid_amount.field, inv::paid_amount.width,
                       basecore::text_to_int64(row_text(row::total, r)));
    field::fld_put_num(invoice, inv::status.field, inv::status.width, paid_status);
  }

  field::fld_put_num(invoice, inv::salesman_link, 1, row_number(row::salesman, r));
  field::fld_put_num(invoice, inv::ship_to_link, 1, row_number(row::ship_to, r));
  field::fld_store(invoice, inv::ship_via, 1, row_text(row::ship_via, r));
  field::fld_store(invoice, inv::ordered_by, 1, row_text(row::ordered_by, r));
  const std::pair<int, int> columns[] = {{inv::qty_ordered, row::quantities},
                                         {inv::qty_shipped, row::quantities},
                                         {inv::description, row::descriptions},
                                         {inv::price_code, row::price_codes},
                                         {inv::unit_price, row::unit_prices},
                                         {inv::tax, row::tax_marks}};
  for (const auto& [to, from] : columns) {
    field::fld_put(invoice, to, 0, to_column_text(row_text(from, r)));
  }
  field::fld_store(invoice, inv::customer_po, 1, row_text(row::customer_po, r));
  // The rate in units of 1/100,000, rounded half up as every stored rate is.
  int64_t rate = text::text_to_long(row_text(row::tax_rate, r));
  field::fld_put_num(invoice, inv::rate_e5.field, inv::rate_e5.width,
                     basecore::int64_div(rate, rate_e5_divisor));

  block.filing_order = row_number(row::order, r);
  if (block.filing_order == 0) return build_outcome::built;
  const int orders = record::dadfil(db, so::file_name);
  const dma address = static_cast<dma>(block.filing_order);
  // An order gone from the file gives an invoice without its link.
  if (!unique_buf(record::rcredf(db, address, orders))) return build_outcome::built;
  buf_block* const locked = record::rcredlf(db, address, orders);
  if (!locked) return build_outcome::in_use;
  unique_buf order(locked);
  if (!still_as_listed(locked, r)) return build_outcome::changed;

  field::fld_put_num(invoice, inv::order_link, 1, block.filing_order);
  field::fld_put_num(invoice, inv::od_date.field, inv::od_date.width,
                     field::fld_num(locked, so::date, so::header_width));
  field::fld_store(invoice, inv::name_text, 1, field::fld_text(locked, so::name_text, 1));
  field::fld_put_num(locked, so::last_invoiced, so::header_width,
                     text::text_to_date(row_text(row::invoice_date, r)));

  bool closed_now = false;
  const auto cycles = static_cast<uint16_t>(text::text_to_short(field::fld_text(locked, so::cycles_left, 1)));
  if (cycles != 0 && cycles != no_cycles) {
    const int left = static_cast<int16_t>(cycles) - 1;
    field::fld_store(locked, so::cycles_left, 1, std::to_string(left));
    if (left == 0) {
      put_order_status(locked, order_status(locked) | sb::closed);
      closed_now = true;
    }
  }

  if (block.cycle_filter[0] != 0) {
    // A run over recurring orders leaves their quantities; one that has run its cycles is
    // complete and leaves the lists of its items too.
    if (closed_now && !drop_order_links(db, locked, address)) return build_outcome::failed;
    return record::rcwrtd(db, order.release()) != 0 ? build_outcome::built : build_outcome::failed;
  }

  const bool backordered = ship_lines(locked, invoice, r);
  if (backordered) {
    put_order_status(locked, order_status(locked) | sb::backordered);
    error::msg_show(msg_flags::notice, backorder_notice);
  } else if (has_open_line(locked)) {
    error::msg_show(msg_flags::notice, backorder_notice);
  } else {
    put_order_status(locked, order_status(locked) | sb::closed);
    if (!drop_order_links(db, locked, address)) return build_outcome::failed;
  }
  return record::rcwrtd(db, order.release()) != 0 ? build_outcome::built : build_outcome::failed;
}

}  // namespace order_processing
