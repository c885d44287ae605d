/*
 * Prunes the order list of a sales contract by reading each linked order again. A link stays only
 * while its order can be read, is not voided and still names the contract.
 */
#include "platform/_GLNSCON/release_contract.h"

#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace glnscon {
namespace {

bool still_names(int db, dma order_address, dma contract) {
  const unique_buf order(
      record::rcredf(db, order_address, record::dadfil(db, seed_order::file_name)));
  if (!order) return false;
  if (text::set_has(field::fld_text(order.get(), seed_order::status, 1),
                    std::string(1, seed_order::letter::voided))) {
    return false;
  }
  const int count = field::fld_count_num(order.get(), seed_order::contracts);
  for (int k = 1; k <= count; ++k) {
    if (field::fld_num(order.get(), seed_order::contracts, k) == contract) return true;
  }
  return false;
}

}  // namespace

bool release_contract_order(int db, dma contract) {
  // No contract means nothing to release, which counts as success.
  if (!contract) return true;
  const int file = record::dadfil(db, sales_contract::file_name);
  if (!file) return false;
  buf_block* const record = record::rcredlf(db, contract, file);
  if (!record) return false;
  bool changed = false;
  // Runs from the end because a deletion moves the later entries down: dropping link 2 of 3 shifts
  // only link 3, which was already checked.
  for (int k = field::fld_count_num(record, sales_contract::order_links); k >= 1; --k) {
    const dma order = field::fld_num(record, sales_contract::order_links, k);
    // An empty link is dropped as well, without a read.
    if (order && still_names(db, order, contract)) continue;
    field::fld_del_num(record, sales_contract::order_links, k);
    changed = true;
  }
  if (!changed) {
    // Nothing is written on this path, so the record is freed here.
    basecore::buf_free(record);
    return true;
  }
  return record::rcwrtd(db, record) != 0;
}

}  // namespace glnscon
