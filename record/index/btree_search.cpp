// Finding elements and stepping through an index.
#include "record/index/btree_search.h"

#include <algorithm>

#include "platform/index/index.h"
#include "platform/string/key_compare.h"
#include "record/database_files.h"
#include "record/index/change_bracket.h"
#include "record/index/leaf_memo.h"
#include "record/indexes.h"
#include "record/lock/key_lock.h"

namespace record {
namespace {

using target = tree_cursor::target;

constexpr uint16_t ixexac_id = 15;
constexpr uint16_t ixstep_id = 16;
constexpr uint16_t ixbest_id = 29;
constexpr uint16_t ixlok_id = 463;
constexpr uint16_t ixunlok_id = 464;
constexpr int lock_attempts = 1001;
constexpr int tries_without_pause = 3;
constexpr int unlocked_tries = 20;

constexpr search_result failed_search{.failed = true};

search_result refuse(int db, const char* fault) {
  report(msg_flags::structure_fault, fault, " file=", db);
  return failed_search;
}

// Whether the index has stayed as it was since the handle last saw its stamp.
bool was_left_alone(int db, index_descriptor& index) {
  if (!is_shared(db, index)) return true;
  const uint32_t stamp =
      read_value(db, index.root, index_block::change_stamp).value_or(index_block::changing_bit);
  return std::exchange(index.change_stamp, stamp) == stamp && !(stamp & index_block::changing_bit);
}

// Runs `walk` on a cursor under `index_lock`; it leaves its answer in `key`.
//
// Readers take no lock between stations. A walk counts only if no other station changed the index
// meanwhile, and is made again otherwise. After too many tries, or a fault, the last one is made
// with the writers kept out, and only a fault met then is reported.
template <typename Walk>
search_result read_index(int db, index_handle handle, index_key& key, Walk walk) {
  const index_key asked = key;
  std::optional<write_lock> writers_kept_out;
  for (int tries = 1;; ++tries) {
    std::unique_lock guard(index_lock, std::defer_lock);
    for (int attempts = 1; !guard.try_lock(); ++attempts) {
      if (attempts == lock_attempts) return refuse(db, "Index is busy");
      basecore::wait_ms(1);
    }
    if (const char* fault = handle_fault(handle)) {
      guard.unlock();
      return refuse(db, fault);
    }
    index_descriptor& index = descriptor_of(handle);
    const int home = home_of(db, index);
    const int file = index.file_number;
    const bool shared = is_shared(home, index);
    tree_cursor cursor(home, index);
    std::optional<uint32_t> offered_at;
    if (shared && !writers_kept_out) offered_at = offer_kept_leaf(cursor, handle, home, index);
    const search_result result = walk(cursor, index);
    const bool from_memory = offered_at && cursor.blocks_read() == 0;
    if (from_memory) index.change_stamp = *offered_at;
    const bool counts = writers_kept_out || from_memory || was_left_alone(home, index);
    if (counts && !cursor.failed()) {
      if (writers_kept_out) clear_stale_mark(home, index);
      if (shared && !writers_kept_out) keep_leaf(cursor, handle, home, index);
      cursor.remember(index);
      return result;
    }
    index.path = {};
    guard.unlock();
    key = asked;

    if (!counts && tries < unlocked_tries) {
      if (tries > tries_without_pause) wait_for_others(1);
    } else if (writers_kept_out || !is_open(home) || !writers_kept_out.emplace(home, file)) {
      if (!cursor.failed()) return refuse(db, "Index is busy");
      cursor.report_fault();
      return failed_search;
    }
  }
}

search_result take_element(const tree_cursor& cursor, const index_descriptor& index,
                           index_key& key) {
  const uint8_t* const element = cursor.element();
  const bool exact = text::key_compare(element, key.data(), index) == 0;
  std::copy_n(element, index.element_size(), key.begin());
  return {.address = index.address_in(element), .exact = exact};
}

// Puts the cursor where a step of `n` from `key` starts, and returns the steps left to take.
int start_step(tree_cursor& cursor, const index_descriptor& index, const index_key& key, int n) {
  const size_t size = index.element_size();
  if (std::all_of(key.begin(), key.begin() + size, [](uint8_t byte) { return byte == 0; })) {
    cursor.seek(n < 0 ? target::last : target::first);
    return std::max(std::abs(n) - 1, 0);
  }
  if (cursor.resume(key.data()) || !cursor.seek(target::key, key.data()) || n <= 0 ||
      !cursor.element()) {
    return std::abs(n);
  }
  // The key is gone, so its successor is the first step.
  if (text::key_compare(cursor.element(), key.data(), index) != 0) return n - 1;

  // A record can have the same key twice, and there is no telling which of them the caller holds.
  // Going on from the last one is what makes every scan end.
  index_key held{};
  std::copy_n(cursor.element(), size, held.begin());
  while (cursor.step(true)) {
    if (std::memcmp(cursor.element(), held.data(), size) != 0) return n - 1;
  }
  return n;
}

search_result step(int db, index_handle handle, index_key& key, int n) {
  return read_index(db, handle, key, [&](tree_cursor& cursor, const index_descriptor& index) {
    int left = start_step(cursor, index, key, n);
    while (left > 0 && !cursor.failed() && cursor.step(n > 0)) --left;
    if (cursor.failed()) return failed_search;
    if (left == 0 && cursor.element()) return take_element(cursor, index, key);

    if (n < 0 && cursor.element()) take_element(cursor, index, key);  // the first of the index
    index.set_address_in(key.data(), 0);
    return search_result{};
  });
}

search_result best(PWS& task, int db, index_handle handle, index_key& key) {
  const basecore::trace_scope trace(ixbest_id);
  const bool first = clear_flag(task, seek_first);
  const bool last = clear_flag(task, seek_last);
  search_result result;
  if (db != 0)
    result = search(db, handle, key, last ? target::last : first ? target::first : target::key);
  if ((first || last) && result.address != 0) result.exact = true;
  gbl().lookup_result.assign(exact_match, result.exact);
  task.index_fault = result.failed;
  return result;
}

template <typename Lock>
bool change_root_lock(int db, index_handle handle, bool locked, Lock lock_call) {
  std::unique_lock reading(index_lock);
  if (const char* fault = handle_fault(handle)) {
    reading.unlock();
    return !refuse(db, fault).failed;
  }
  index_descriptor& index = descriptor_of(handle);
  const os::handle file = get_hdl_number(home_of(db, index));
  const dma root = index.root;
  reading.unlock();
  if (!lock_call(file, root)) return false;

  const std::lock_guard writers(record_write_lock);
  const std::lock_guard readers(index_lock);
  index.flags &= ~index_descriptor::root_locked;
  if (locked) index.flags |= index_descriptor::root_locked;
  return true;
}

}  // namespace

search_result search(int db, index_handle handle, index_key& key, target where) {
  return read_index(db, handle, key, [&](tree_cursor& cursor, const index_descriptor& index) {
    if (!cursor.seek(where, key.data())) return failed_search;
    if (cursor.element()) return take_element(cursor, index, key);
    if (!cursor.block(0).empty()) std::fill_n(key.begin(), index.element_size(), 0);
    return search_result{};
  });
}

dma ixbest(int db, index_handle index, index_key& key) {
  PWS* const task = find_pws();
  return task ? best(*task, db, index, key).address : 0;
}

dma ixexac(int db, index_handle index, index_key& key) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const basecore::trace_scope trace(ixexac_id);
  index_key found = key;
  const search_result result = best(*task, db, index, found);
  if (!result.exact) return 0;
  key = found;
  return result.address;
}

dma ixstep(int db, index_handle index, index_key& key, int n) {
  PWS* const task = find_pws();
  if (!task || db == 0) return 0;
  const basecore::trace_scope trace(ixstep_id);

  unique_buf reopened;  // serves this call in place of a damaged handle
  if (basecore::buf_valid(index) && index->is_index) {
    const index_descriptor& given = descriptor_of(index);
    if (given.key_length > max_key_length) {
      reopened.reset(indexes::index_open(db, given.file_number, given.index_number));
    }
  }
  const search_result result = step(db, reopened ? reopened.get() : index, key, n);
  task->index_fault = result.failed;
  return result.address;
}

bool ixlok(int db, index_handle index) {
  const basecore::trace_scope trace(ixlok_id);
  return change_root_lock(db, index, true,
                          [](os::handle file, dma root) { return LockWait(file, root, 1, true); });
}

bool ixunlok(int db, index_handle index) {
  const basecore::trace_scope trace(ixunlok_id);
  return change_root_lock(db, index, false,
                          [](os::handle file, dma root) { return UnlockWait(file, root, 1); });
}

}  // namespace record
