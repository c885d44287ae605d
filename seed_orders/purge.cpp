/*
 * Removes closed orders and closed sales contracts dated up to a cut-off day. The entry point
 * reads the day from the task's argument; the run then collects record addresses from an index and
 * works through them one at a time, orders before contracts. Each record gets its own
 * delayed-write group, in which it is read, tested and purged, so one that fails is reported and
 * the run goes on to the next. An order has its links taken out of other records before it is
 * purged, while a contract goes straight to the purge.
 */
#include "seed_orders/purge.h"

#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/index_key.h"
#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/batchwork/batchwork.h"
#include "platform/batchwork/purge.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/records.h"
#include "seed_orders/filing.h"
#include "seed_orders/link_lists.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr int purge_message_kind = 19;
constexpr int number_size = 20;
constexpr int address_size = 8;
constexpr uint32_t purge_fault_flags = 4;

// Every record address of an index, in key order.
std::vector<dma> addresses_of(int db, int file, int index_number) {
  // The whole list is built before anything is purged, so the index is not being stepped through
  // while its records go.
  std::vector<dma> found;
  if (file <= 0) return found;
  const unique_buf index(indexes::index_open(db, file, index_number));
  if (!index) return found;
  index_key key{};
  for (dma at = record::ixstep(db, index.get(), key, 0); at;
       at = record::ixstep(db, index.get(), key, 1)) {
    // Drops only repeats that follow each other; an address that comes back later in key order is
    // listed again.
    if (found.empty() || found.back() != at) found.push_back(at);
  }
  return found;
}

uint16_t header_day(buf_block* record, int field) {
  return static_cast<uint16_t>(field::fld_num(record, field, seed_order::header_width));
}

bool order_goes(buf_block* order, uint16_t cut_off) {
  const uint16_t day = header_day(order, seed_order::order_date);
  // The cut-off day itself is included: with cut_off 20000, day 20000 goes and 20001 stays. Day 0,
  // an order without a date, stays whatever the cut-off.
  return day != 0 && day <= cut_off &&
         has_letter(field::fld_text(order, seed_order::status, 1), seed_order::letter::closed);
}

bool contract_goes(buf_block* contract, uint16_t cut_off) {
  return header_day(contract, sales_contract::contract_date) <= cut_off &&
         (field::fld_num(contract, sales_contract::flags, seed_order::header_width) &
          sales_contract::closed) != 0;
}

// The link taken out of a number field of each record a field of the order names.
void unlink_from_each(int db, buf_block* order, int order_field, int file, int list_field,
                      dma address) {
  for (int k = 1; k <= field::fld_count_num(order, order_field); ++k) {
    const dma named = field::fld_num(order, order_field, k);
    if (!named) continue;
    buf_block* const record = record::rcredlf(db, named, file);
    if (!record) continue;
    // Only a record that really held the link is written. The buffer is freed here just on the
    // other branch; after rcwrtd it must not be used again.
    if (remove_link(record, list_field, address)) {
      record::rcwrtd(db, record);
    } else {
      basecore::buf_free(record);
    }
  }
}

// One order purged with its back-links, all in one group. True when it went.
bool purge_order(int db, int file, dma address, uint16_t cut_off) {
  record::start_delayed_write();
  buf_block* const order = record::rcredlf(db, address, file);
  if (!order || !order_goes(order, cut_off)) {
    // The group is already open, so this way out has to end it too, with nothing written.
    if (order) basecore::buf_free(order);
    record::end_delayed_write();
    return false;
  }
  // Copied out because the status line, the purge and the failure message need it, the last two
  // after the buffer is freed.
  const std::string number = field::fld_text(order, seed_order::number, 1);
  batchwork::show_status(number);
  // The links are found through the order's own fields, so all three steps must run before the
  // order's buffer is freed.
  unlink_order_items(db, order, address);
  unlink_from_each(db, order, seed_order::contract_orders, file,
                   seed_order::contract_order::drawing_orders, address);
  unlink_from_each(db, order, seed_order::contracts,
                   record::dadfil(db, sales_contract::file_name), sales_contract::order_links,
                   address);
  basecore::buf_free(order);
  if (!batchwork::purge_document(db, number, number_size, address, address_size, 0)) {
    record::abort_delayed_write();
  }
  // Also reached after an abort, so the group is closed on both paths.
  if (!record::end_delayed_write()) {
    error::msg_show(purge_fault_flags, text::join("Order ", number, " was not purged."));
    return false;
  }
  return true;
}

bool purge_contract(int db, int file, dma address, uint16_t cut_off) {
  record::start_delayed_write();
  buf_block* const contract = record::rcredlf(db, address, file);
  if (!contract || !contract_goes(contract, cut_off)) {
    if (contract) basecore::buf_free(contract);
    record::end_delayed_write();
    return false;
  }
  const std::string number = field::fld_text(contract, sales_contract::number, 1);
  basecore::buf_free(contract);
  batchwork::show_status(number);
  if (!batchwork::purge_document(db, number, number_size, address, address_size, 0)) {
    record::abort_delayed_write();
  }
  if (!record::end_delayed_write()) {
    error::msg_show(purge_fault_flags, text::join("Sales contract ", number, " was not purged."));
    return false;
  }
  return true;
}

}  // namespace

int purge_closed_orders(int db, uint16_t cut_off) {
  batchwork::run_message(purge_message_kind, "{Purging sales order records...}");
  int purged = 0;
  const int file = order_file(db);
  for (const dma address : addresses_of(db, file, seed_order::customer_index)) {
    // Each true adds 1, so the result counts orders and contracts together.
    purged += purge_order(db, file, address, cut_off);
  }
  const int contract_file = record::dadfil(db, sales_contract::file_name);
  for (const dma address : addresses_of(db, contract_file, sales_contract::number_index)) {
    purged += purge_contract(db, contract_file, address, cut_off);
  }
  return purged;
}

void GlnPurgeZR() {
  PWS* const task = find_pws();
  if (!task || !task->dataset) return;
  const int64_t day = text::text_to_long(text::text_trim(task->entry_arg));
  // Checked before narrowing to 16 bits: 70000 would otherwise turn into day 4464.
  if (day <= 0 || day > UINT16_MAX) return;
  purge_closed_orders(task->dataset, static_cast<uint16_t>(day));
}

}  // namespace seed_orders
