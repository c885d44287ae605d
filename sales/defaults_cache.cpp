/*
 * Keeps one defaults record per database slot, with a count of the holds that use it.
 * take_defaults reads the record for the first hold and give_back_defaults frees it with the last;
 * both change the shared table under cache_lock.
 */
#include "sales/defaults_cache.h"

#include <array>
#include <mutex>

#include "common/database.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "record/records.h"

namespace sales {
namespace {

struct cached_defaults {
  buf_block* record = nullptr;
  int references = 0;
};

std::mutex cache_lock;
std::array<cached_defaults, slot_count> cache;

}  // namespace

buf_block* take_defaults(defaults_hold& hold, int db) {
  // A repeated call for the same database counts no second reference, so one give-back is enough.
  if (hold.record && hold.db == db) return hold.record;
  // This must come before the lock below: give_back_defaults takes the same mutex, which one
  // thread cannot lock twice.
  give_back_defaults(hold);
  if (!is_slot(db)) return nullptr;
  const std::scoped_lock guard(cache_lock);
  cached_defaults& entry = cache[db];
  if (!entry.record) {
    entry.record = record::rcone(db, defaults_record_number);
    if (!entry.record) return nullptr;
    entry.record->owner = nullptr;  // it outlives the task that read it
    acctutil::set_control_rec(db, entry.record);
  }
  ++entry.references;
  hold = {static_cast<uint16_t>(db), entry.record};
  return entry.record;
}

void give_back_defaults(defaults_hold& hold) {
  if (!hold.record) return;
  {
    const std::scoped_lock guard(cache_lock);
    cached_defaults& entry = cache[hold.db];
    if (entry.record == hold.record && --entry.references == 0) {
      // acctutil's pointer is cleared before the buffer is freed, so that it does not outlast the
      // record.
      acctutil::set_control_rec(hold.db, nullptr);
      basecore::buf_free(entry.record);
      entry.record = nullptr;
    }
  }
  hold = {};
}

int defaults_references(int db) {
  if (!is_slot(db)) return 0;
  const std::scoped_lock guard(cache_lock);
  return cache[db].references;
}

}  // namespace sales
