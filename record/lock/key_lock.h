// Locks as the rest of the engine takes them.
#pragma once

#include <algorithm>

#include "record/cache/batch.h"
#include "record/lock/lock_table.h"
#include "record/locks.h"

namespace record {

enum class waiting { yes, no, as_task_asks };

// One hold on a key, given back at the end of the scope unless it is handed on.
class key_lock {
 public:
  key_lock(int db, int64_t key, hold_kind kind = hold_kind::brief, waiting wait = waiting::yes);
  ~key_lock() { release_hold(ticket_); }
  key_lock(const key_lock&) = delete;
  key_lock& operator=(const key_lock&) = delete;

  explicit operator bool() const { return result_ > 0; }
  int result() const { return result_; }  // as `rcdlok` gives it
  // Refused because another screen of this station holds the key.
  bool held_on_this_station() const { return held_here_; }

  // Leaves the hold in the table, for `rcdunlok`.
  void keep() { ticket_ = 0; }

  // Makes `buffer` a locked copy, which gives the hold back when it is freed.
  void hand_to(buf_block* buffer);

 private:
  lock_attempt attempt(const lock_request& request, bool patient);
  lock_attempt wait_for(const lock_request& request, lock_attempt result);
  lock_attempt try_for_group(const lock_request& request, lock_attempt result);

  batch_pin pin_;  // held with a brief lock
  int result_ = lock_refused;
  uint64_t ticket_ = 0;  // 0 also when no range was needed
  bool held_here_ = false;
};

// Keeps other stations and other threads away from the free chains, the multi-list chains and the
// high-water mark of a database.
class space_lock {
 public:
  explicit space_lock(int db) : stations_(db, lock_key::space) {
    if (stations_) threads_ = std::unique_lock(alloc_lock);
  }
  explicit operator bool() const { return static_cast<bool>(stations_); }

 private:
  key_lock stations_;
  std::unique_lock<reentrant_spin_lock> threads_;
};

// Keeps other stations from writing the records and indexes of one file, and other threads from
// writing any. One-of-a-kind records count as file 0.
class write_lock {
 public:
  write_lock(int db, int file, waiting wait = waiting::yes)
      : stations_(db, lock_key::file_indexes(file), hold_kind::brief, wait) {
    if (stations_) threads_ = std::unique_lock(record_write_lock);
  }
  explicit operator bool() const { return static_cast<bool>(stations_); }

 private:
  key_lock stations_;
  std::unique_lock<reentrant_spin_lock> threads_;
};

inline constexpr int one_of_a_kind_writes = 0;
inline constexpr dma lock_bit = 1;  // of a buffer's `stored_dma`

inline bool is_locked_copy(const buf_block* buffer) {
  return (buffer->kind & buf_block::locked_copy) && (buffer->stored_dma & lock_bit);
}

// Locks the record that `buffer` stands for, if it is free, without reading it again.
void try_lock_buffer(int db, buf_block* buffer);

}  // namespace record
