/*
 * Walks one customer's orders through the customer index and hands each readable one to a
 * callback. The key is built from a probe record holding only the customer, and the walk stops at
 * the first key of another customer.
 */
#include "platform/_glnzb/customer_orders.h"

#include <algorithm>

#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace glnzb {
namespace {

constexpr size_t link_bytes = 8;  // the customer's part of the key

}  // namespace

void for_each_customer_order(int db, dma customer,
                             const std::function<void(dma, buf_block*)>& each) {
  const int file = record::dadfil(db, seed_order::file_name);
  if (!file || !customer) return;
  const unique_buf index(indexes::index_open(db, file, seed_order::customer_index));
  const unique_buf probe(record::rcalc(db, file));
  if (!index || !probe) return;
  field::fld_put_num(probe.get(), seed_order::customer, 1, customer);
  const auto keys = record::keys_of(probe.get(), index.get());
  if (!keys || keys->empty()) return;
  const index_key start = keys->front();
  index_key key = start;
  // Zeros behind the customer's part make this the lowest key the customer can have, so the walk
  // starts before the first order.
  std::fill(key.begin() + seed_order::customer_key_length, key.end(), 0);
  for (dma at = record::ixstep(db, index.get(), key, 0); at;
       at = record::ixstep(db, index.get(), key, 1)) {
    if (!std::equal(start.begin(), start.begin() + link_bytes, key.begin())) break;
    const unique_buf order(record::rcredf(db, at, file));
    // The buffer is freed after each call, so the callback must not keep the pointer.
    if (order) each(at, order.get());
  }
}

}  // namespace glnzb
