// Locking and unlocking keys.
#include "record/lock/key_lock.h"

#include <optional>

#include "record/cache/batch.h"
#include "record/io/raw_io.h"
#include "record/lock/database_lock.h"
#include "record/lock/registry.h"
#include "record/lock/wait_box.h"
#include "record/records.h"
#include "record/store/bracket.h"
#include "record/store/buffers.h"

namespace record {
namespace {

constexpr uint32_t retry_ms = 5;

bool is_valid(int db, int64_t key, uint32_t bad_handle_flags) {
  if (key <= 0) return report(msg_flags::io_fault, "DMA size is invalid");
  if (!is_open(db)) return report(bad_handle_flags, "Invalid file handle");
  return true;
}

// Nobody else can be in the file: it is private, or the task has it to itself.
bool needs_no_lock(const PWS& task, int db) {
  return db == temp_library_slot ||
         (has_flag(task, holds_database_lock) && holds_key(task, db, lock_key::database));
}

// A sole writer locks no byte range: no other station writes. The engine's brief holds then need
// nothing at all, but a caller's hold still keeps the station's other screens out.
bool needs_no_range(const PWS& task, int db) { return needs_no_lock(task, db) || is_sole_writer(); }

void release_buffer_lock(buf_block* buffer) { release_hold(std::exchange(buffer->lock_ticket, 0)); }

buf_block* read_by_key(int db, int64_t key) {
  const bool one_of_a_kind = key >= lock_key::one_of_a_kind(0) &&
                             key < lock_key::one_of_a_kind(one_of_a_kind_count) && key % 2 == 0;
  return one_of_a_kind ? rcone(db, (key - lock_key::one_of_a_kind(0)) / 2) : rcred(db, key);
}

int64_t key_of(const buf_block* buffer) {
  const int n = file_number_of(buffer) - one_of_a_kind_file_base;
  return n >= 0 ? lock_key::one_of_a_kind(n) : ml_dma_of(buffer);
}

// Makes the buffer the stored record, whichever record it held before.
bool read_again(int db, int64_t key, buf_block* buffer) {
  const unique_buf fresh(read_by_key(db, key));
  if (!fresh || !copy_record(fresh.get(), buffer)) return false;
  std::copy_n(fresh->record(), record_header::bytes, buffer->record());
  buffer->stored_dma = fresh->stored_dma;
  drop_reference_copy(buffer);
  return true;
}

bool must_wait(const lock_attempt& result) {
  return result.outcome == attempt_outcome::contended ||
         result.outcome == attempt_outcome::held_here;
}

}  // namespace

lock_attempt key_lock::attempt(const lock_request& request, bool patient) {
  const lock_attempt without_range{attempt_outcome::granted, 1};
  const lock_attempt no_turn{attempt_outcome::no_turn};
  if (request.db == temp_library_slot) return without_range;
  const bool brief = request.kind == hold_kind::brief;
  if (brief && !pin_.take(patient)) return no_turn;
  if (brief ? needs_no_range(request.task, request.db) : needs_no_lock(request.task, request.db)) {
    return without_range;
  }

  lock_request asked = request;
  asked.with_range = !is_sole_writer();
  const lock_attempt result = try_hold(asked);
  if (result.outcome != attempt_outcome::granted) {
    pin_.release();  // the holder may need the turn to finish
  } else if (!brief && !batch_pin().take(patient)) {
    // Without a turn the cache may still hold what the last holder has overwritten.
    release_hold(result.ticket);
    return no_turn;
  }
  return result;
}

// The table is not held between attempts, so the station's other tasks can finish their work and
// give back what the holder of this key may be waiting for. A holder on this station is waited for
// on its entry, which wakes the wait as soon as a hold goes: byte ranges cannot keep two threads of
// one process apart. Another station is looked at again every 5 ms.
lock_attempt key_lock::wait_for(const lock_request& request, lock_attempt result) {
  const flag_scope not_reading(request.task, engine_working, false);
  wait_box box(request.task, request.db, request.key);
  if (request.key == lock_key::signalled) {
    write_header_value(request.db, file_header::key_8_wanted, 1);
  }
  while (must_wait(result)) {
    const bool here = result.outcome == attempt_outcome::held_here;
    box.held_on_this_station(here);
    if (here) {
      give_up_kept_ranges();
      result.released->wait_past(result.releases_seen, retry_ms);
    } else {
      wait_for_others(retry_ms);
    }
    if (!box.keep_waiting()) break;
    result = attempt(request, true);
  }
  return result;
}

// Inside a group of writes nobody is asked to wait: the lock is tried for a while, and then the
// group is given up, which undoes what it wrote and so lets the holder go on.
lock_attempt key_lock::try_for_group(const lock_request& request, lock_attempt result) {
  const auto deadline = std::chrono::steady_clock::now() + group_lock_patience;
  const flag_scope not_reading(request.task, engine_working, false);
  while (must_wait(result) && std::chrono::steady_clock::now() < deadline) {
    give_up_kept_ranges();
    wait_for_others(retry_ms);
    result = attempt(request, true);
  }
  if (must_wait(result)) {
    group_failed();
    report(msg_flags::structure_fault, "Record ", request.key,
           " stayed locked by another user; the filing was undone");
  }
  return result;
}

key_lock::key_lock(int db, int64_t key, hold_kind kind, waiting wait) {
  PWS* const task = find_pws();
  if (!task || !is_valid(db, key, msg_flags::io_fault)) return;
  start_keep_alive();
  const bool for_caller = kind != hold_kind::brief;
  if (for_caller) clear_flag(*task, lock_was_contended);
  const bool patient =
      wait == waiting::yes || (wait == waiting::as_task_asks && !has_flag(*task, lock_no_wait));

  const lock_request request{*task, db, key, kind};
  lock_attempt result = attempt(request, patient);
  if (must_wait(result) && patient && for_caller && key != lock_key::posting_turn &&
      in_group(*task)) {
    result = try_for_group(request, std::move(result));
  } else if (must_wait(result) && patient && os::thread_id() != gbl().cache.cache_writer_thread) {
    result = wait_for(request, std::move(result));
  }
  held_here_ = result.outcome == attempt_outcome::held_here;

  switch (result.outcome) {
    case attempt_outcome::granted:
      result_ = result.count;
      ticket_ = result.ticket;
      break;
    case attempt_outcome::contended:
    case attempt_outcome::held_here:
    case attempt_outcome::no_turn:
      if (patient) break;  // the user gave up
      if (for_caller) set_flag(*task, lock_was_contended);
      result_ = lock_contended;
      break;
    case attempt_outcome::table_full:
      report(msg_flags::structure_fault, "Lock table is full");
      break;
    case attempt_outcome::failed:
      report(msg_flags::structure_fault, "Record locking failed, record ", key);
      break;
  }
}

void key_lock::hand_to(buf_block* buffer) {
  release_buffer_lock(buffer);  // one hold is enough for a buffer
  buffer->lock_ticket = std::exchange(ticket_, 0);
  buffer->on_free = release_buffer_lock;
  buffer->kind |= buf_block::locked_copy;
  buffer->stored_dma |= lock_bit;
  basecore::buf_disown(buffer);
}

void try_lock_buffer(int db, buf_block* buffer) {
  PWS* const task = find_pws();
  if (!task) return;
  const flag_scope unmarked(*task, no_taken_again_mark);
  key_lock lock(db, key_of(buffer), hold_kind::in_buffer, waiting::no);
  if (lock) lock.hand_to(buffer);
}

int rcdlok(int db, int64_t key) {
  key_lock lock(or_current(db), key, hold_kind::counted, waiting::as_task_asks);
  lock.keep();
  return lock.result();
}

namespace {

bool give_back_key(int db, int64_t key, bool quiet_asked) {
  PWS* const task = find_pws();
  if (!task) return false;
  if (db == -1 && key == 0) {
    release_keys_of(*task);
    return true;
  }
  db = or_current(db);
  if (!is_valid(db, key, msg_flags::structure_fault)) return true;

  const release_outcome outcome = release_count(*task, db, key);
  const bool was_not_locked =
      needs_no_lock(*task, db) || (is_sole_writer() && outcome == release_outcome::absent);
  if (outcome == release_outcome::released || was_not_locked) return true;

  const bool quiet = quiet_asked || has_flag(*task, quiet_unlock);
  if (outcome != release_outcome::unlock_failed && !quiet) {
    report(msg_flags::structure_fault, "Record lock absent from lock table, record ", key);
  }
  // The range may have been taken with `lock`.
  if (outcome == release_outcome::absent && unlock(slot(db).handle, lock_range_base + key, 1)) {
    return true;
  }
  if (!quiet) report(msg_flags::structure_fault, "Record unlocking failed, record ", key);
  return quiet;
}

}  // namespace

bool rcdunlok(int db, int64_t key) { return give_back_key(db, key, false); }

bool rcdunlok_quietly(int db, int64_t key) { return give_back_key(db, key, true); }

bool TestLock(int db, int64_t key, unsigned flags, std::string* holder, buf_block** buffer) {
  PWS* const task = find_pws();
  if (!task) return true;
  buf_block* const given = buffer ? *buffer : nullptr;
  db = or_current(given ? given->db : db);

  const flag_scope flags_kept(*task, lock_was_contended, has_flag(*task, lock_was_contended));
  const flag_scope unmarked(*task, no_taken_again_mark);
  key_lock lock(db, key, buffer ? hold_kind::in_buffer : hold_kind::counted, waiting::no);
  const bool was_free = lock.result() == 1;
  const bool keep = lock && (flags & test_lock::keep);

  if (buffer && !given) {
    *buffer = read_by_key(db, key);
    if (!*buffer && keep) return true;  // there is nothing to edit
  } else if (given && keep) {
    const bool holds_it_already = !was_free && is_locked_copy(given) && key_of(given) == key;
    if (!holds_it_already && !read_again(db, key, given)) return true;
  }
  if (keep) buffer ? lock.hand_to(*buffer) : lock.keep();

  if (!was_free && lock.result() != lock_refused && (flags & test_lock::name_holder)) {
    const bool here = lock || lock.held_on_this_station();
    const std::string name = here ? gbl().station.user_name : lock_holder(db, key);
    if (holder) *holder = name;
    report(msg_flags::refusal, "User ", name, " has this record locked. Try editing later.");
  }
  return !was_free;
}

bool WeBrokeLock(int db, int64_t key) {
  db = or_current(db);
  for (const lock_entry& entry : callers_locks()) {
    if (entry.db != db || entry.key != key || !entry.taken_again) continue;
    report(msg_flags::warning,
           "You changed this record on another screen. The current changes will not be saved. "
           "Re-edit now.");
    return true;
  }
  return false;
}

bool WarnPWSLockSet() {
  const PWS* const task = find_pws();
  for (const lock_entry& entry : callers_locks()) {
    if (std::ranges::count(entry.holds, task, &lock_hold::task) == 0) continue;
    report(msg_flags::internal, "Record(s) remain locked");
    return true;
  }
  return false;
}

}  // namespace record
