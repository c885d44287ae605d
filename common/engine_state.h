// The record engine's process-wide tables, which live in the global block.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/flag_word.h"
#include "common/index_descriptor.h"
#include "common/spin_lock.h"
#include "platform/os/event.h"
#include "platform/os/file.h"

// An open database. Slots are filled and freed while a task starts, not while others use them.
struct database_slot {
  std::atomic<os::handle> handle{os::no_handle};  // `no_handle`: the slot is free
  std::string path;                               // as the file system spells it
  uint32_t name_hash = 0;
  int64_t file_position = 0;  // where the last transfer ended, under `io_lock`; 0 when unknown
  std::atomic<dma> high_water_seen{0};
  uint16_t open_mark = 0;         // the slot number while open
  bool writable = false;          // neither a library nor opened read-only
  std::atomic<bool> lost{false};  // the file or our locks on it are gone: nothing more is written
  std::array<index_handle, 2> dictionary_indexes{};

  bool is_open() const { return handle != os::no_handle; }
};

enum class hold_kind : uint8_t {
  counted,    // given back with `rcdunlok`
  in_buffer,  // given back when a record buffer is freed
  brief,      // the engine's own, for the length of one operation
};

// One count of a lock. A task shares a lock only with the tasks of its own line of screens (see
// record/lock/screen_line.h), and each gives back its own holds.
struct lock_hold {
  uint64_t ticket;
  const PWS* task;
  hold_kind kind;
};

// A key that this process has locked in a database file.
struct lock_entry {
  int db;
  int64_t key;
  uint32_t created;
  std::vector<lock_hold> holds = {};  // none: the release is pending until the cache batch ends
  bool taken_again = false;
  bool ranged = true;  // its byte range is locked; a sole writer takes none
  // Announced whenever holds go; the tasks of the process that wait for the key wait on it.
  std::shared_ptr<os::change_signal> released = {};
};

// A waiting lock whose release is pending until the cache batch ends.
struct pending_unlock {
  os::handle file;
  int64_t key;
  uint64_t length;
  const PWS* task;

  bool operator==(const pending_unlock&) const = default;
};

struct process_lock_table {
  // The engine's brief locks come on top, so that a full table never stops a write half way.
  static constexpr size_t capacity = 100;

  spin_lock rec_lock_serial;  // guards the table, and is held for one attempt to lock or unlock
  std::vector<lock_entry> entries;
  std::vector<pending_unlock> pending_unlocks;
  uint64_t last_ticket = 0;
};

enum class batch_state : int16_t { none, open, ending };

// What the engine and the host's cache writer share about the page cache.
struct cache_control {
  static constexpr uint32_t deferred_unlock = 0x8;
  static constexpr uint32_t sole_writer = 0x10;
  static constexpr size_t max_dirty_keys = 799;

  std::atomic<int16_t> cache_mode{0};  // on when above 0
  flag_word cache_flags;
  std::atomic<batch_state> cache_batch{batch_state::none};
  std::atomic<uint32_t> batch_opened{0}, last_write_time{0};
  std::atomic<uint32_t> cache_writer_thread{0};
  os::event cache_writer_event;

  reentrant_spin_lock cache_lock;    // guards the pages and what follows
  std::vector<uint32_t> dirty_keys;  // pages written in this batch and not yet in the journal

  bool is_on() const { return cache_mode > 0; }
};
