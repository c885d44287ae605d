// What all parts of the engine share. Private to it.
//
// A thread takes locks in this order:
//
//   the turn at the page cache, a file's index key, `record_write_lock`, key 4, `alloc_lock`,
//   `index_lock`, `cache_lock`, `io_lock`
//
// A lock between stations comes before the lock of the process that goes with it, so that a task
// which has to wait for another station does not hold up the other tasks of its own. The links
// between work spaces (`GBL` `pws_list_lock`) come before the lock table's `rec_lock_serial`:
// whether a task may join another's hold is decided under both.
#pragma once

#include <mutex>

#include "common/find_pws.h"
#include "common/record_layout.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"
#include "record/file_format.h"

namespace record {

inline reentrant_spin_lock record_write_lock;  // one write with its index updates
inline reentrant_spin_lock alloc_lock;         // free chains, multi-list chains, high-water mark
inline reentrant_spin_lock index_lock;         // searches, and the block writes of one change
inline spin_lock io_lock;                      // one transfer

// The engine's per-task block.
struct task_block {
  int16_t keyword_ready;
  char* keyword_next;  // into the caller's keyword buffer
  index_key wild_pattern;
};
static_assert(sizeof(task_block) <= lib_slot::record.size);

inline task_block& block_of(PWS& task) {
  void*& block = task.lib_slots[lib_slot::record.position];
  if (!block) block = task.private_heap->allocate(lib_slot::record.size);
  return *static_cast<task_block*>(block);
}

inline database_slot& slot(int db) { return gbl().slots[db]; }
inline bool is_open(int db) { return is_slot(db) && slot(db).is_open(); }

// 0 and -1 stand for the task's current database.
inline int or_current(int db) { return db == 0 || db == -1 ? dbselect::current_database() : db; }

// The result of a call that has failed: it converts to false, 0 or null.
struct failure {
  template <typename T>
  operator T() const {
    return T{};
  }
};

// Shows a message made of texts and numbers. `return report(...)` fails the call with it.
template <typename... Pieces>
failure report(uint32_t flags, const Pieces&... pieces) {
  error::msg_show(flags, text::join(pieces...));
  return {};
}

}  // namespace record
