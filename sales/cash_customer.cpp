/*
 * Finds the cash customer's name record through the name file's first index, or writes it. The
 * first search runs without a lock, so once the record exists a call neither waits for the lock
 * nor writes; a miss takes the lock and searches again before a record is allocated.
 */
#include "sales/cash_customer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/index_key.h"
#include "get/name_lookup.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/records.h"

namespace sales {
namespace {

constexpr char name_file_name[] = "NAME";
constexpr int id_index = 1;
constexpr size_t id_key_length = 20;
constexpr int users_field = 3;

dma name_by_id(int db, int file, std::string_view id) {
  const index_handle index = indexes::index_open(db, file, id_index);
  if (!index) return 0;
  index_key key{};
  // The key starts as zeros and takes at most 20 bytes of the ID, so "CASH" becomes four letters
  // followed by zeros.
  std::memcpy(key.data(), id.data(), std::min(id.size(), id_key_length));
  const dma found = record::ixexac(db, index, key);
  basecore::buf_free(index);
  return found;
}

}  // namespace

cash_name find_or_add_cash_name(int db) {
  const int file = record::locate_file(db, name_file_name).file_number;
  if (!file) return {0, false};
  if (const dma found = name_by_id(db, file, cash_customer_id)) return {found, false};
  const int64_t file_lock = record::lock_key::whole_file(file);
  if (record::rcdlok(db, file_lock) <= 0) return {0, false};
  cash_name result{name_by_id(db, file, cash_customer_id), false};
  // When no buffer is had, the address stays 0 and the lock is still given back below.
  if (!result.address) {
    if (buf_block* const name = record::rcalc(db, file)) {
      field::fld_put(name, get::name_field::id, 1, cash_customer_id);
      field::fld_put(name, get::name_field::name, 1, cash_customer_name);
      field::fld_put(name, users_field, 1, cash_customer_id);
      result = {record::rcwrtd(db, name), true};
    }
  }
  record::rcdunlok(db, file_lock);
  return result;
}

}  // namespace sales
