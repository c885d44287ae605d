#include "record/store/write_counts.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>

#include "platform/os/mapping.h"
#include "platform/os/range_lock.h"
#include "record/engine.h"
#include "record/io/mapped_reads.h"
#include "record/lock/lock_table.h"
#include "record/locks.h"

namespace record {
namespace {

namespace layout = stored_intent;

// How long a read waits for the writers of a file before it reads without the key.
constexpr std::chrono::seconds read_key_patience{2};

// The own count of each open, under `record_write_lock`.
std::array<uint64_t, slot_count> own_counts{};

// For each open and slot: the count + 1 that the slot showed, odd, when no open held the slot. Its
// owner died in the middle of a write, which the next writer of the file mends; until an open
// takes the slot again, that count is not waited for.
std::array<std::array<std::atomic<uint64_t>, layout::slot_count>, slot_count> dead_counts{};

int64_t count_position(int slot) { return layout::write_counts + slot * layout::count_bytes; }

bool write_own_count(int db, const intents_file& log) {
  std::array<uint8_t, layout::count_bytes> bytes{};
  store_le(bytes.data(), own_counts[db]);
  return os::write_at(log.file, count_position(log.own_slot), bytes.data(), bytes.size()).count ==
         bytes.size();
}

// Whether the slot's open is writing a record's bytes, as its count says.
bool is_writing(int db, const intents_file& log, int slot, uint64_t count) {
  if (count % 2 == 0) return false;
  std::atomic<uint64_t>& dead = dead_counts[db][slot];
  if (dead.load(std::memory_order_relaxed) == count + 1) return false;
  if (os::range_is_held(log.file, slot * layout::slot_bytes, layout::slot_bytes)) return true;
  dead.store(count + 1, std::memory_order_relaxed);
  return false;
}

// A count as the mapping shows it: a whole aligned word, which a write changes at once.
uint64_t mapped_count(const uint8_t* view, int slot) {
  const uint64_t word = __atomic_load_n(
      reinterpret_cast<const uint64_t*>(view + count_position(slot)), __ATOMIC_RELAXED);
  return std::endian::native == std::endian::little ? word : __builtin_bswap64(word);
}

}  // namespace

void start_write_count(int db) {
  const intents_file log = intents_of(db);
  if (log.file == os::no_handle || log.own_slot < 0) return;
  // A count read with `pread` beyond the end of a shorter file would read as none.
  os::reserve_at_least(log.file, layout::file_length);
  std::array<uint8_t, layout::count_bytes> bytes{};
  os::read_at(log.file, count_position(log.own_slot), bytes.data(), bytes.size());
  const std::scoped_lock guard(record_write_lock);
  const uint64_t left = load_le<uint64_t>(bytes.data());
  own_counts[db] = left + left % 2;
  write_own_count(db, log);
}

record_bytes_write::record_bytes_write(int db) : db_(db) {
  if (!is_slot(db)) return;
  const intents_file log = intents_of(db);
  if (log.file == os::no_handle || log.own_slot < 0) return;  // an open that does not write
  record_write_lock.lock();
  ++own_counts[db];
  if (write_own_count(db, log)) {
    counted_ = true;
    return;
  }
  --own_counts[db];
  record_write_lock.unlock();
  refused_ = true;
  report(msg_flags::io_fault, "Can't write the count of a record write, file=", db);
}

record_bytes_write::~record_bytes_write() {
  if (!counted_) return;
  // Left odd, the count keeps the other stations' reads under the file's key until the next write
  // of this open puts it right.
  ++own_counts[db_];
  if (!write_own_count(db_, intents_of(db_))) {
    report(msg_flags::io_fault, "Can't write the count of a record write, file=", db_);
  }
  record_write_lock.unlock();
}

others_writes::others_writes(int db) : db_(db), log_(is_slot(db) ? intents_of(db) : intents_file{}) {
  if (log_.file == os::no_handle || !read(seen_)) return;
  std::atomic_thread_fence(std::memory_order_acquire);  // before the record's bytes are read
  known_ = true;
  quiet_ = true;
  for (int slot = 0; slot < layout::slot_count; ++slot) {
    if (seen_[slot] % 2 != 0 && is_writing(db_, log_, slot, seen_[slot])) quiet_ = false;
  }
}

bool others_writes::read(counts& into) const {
  if (log_.view && mappings_in_use()) {
    for (int slot = 0; slot < layout::slot_count; ++slot) into[slot] = mapped_count(log_.view, slot);
  } else {
    std::array<uint8_t, layout::slot_count * layout::count_bytes> bytes;
    const os::transfer got = os::read_at(log_.file, layout::write_counts, bytes.data(), bytes.size());
    if (got.error != 0) return false;
    // What lies beyond the end of the file was never written: a count there is 0.
    std::fill(bytes.begin() + std::min(got.count, bytes.size()), bytes.end(), 0);
    for (int slot = 0; slot < layout::slot_count; ++slot) {
      into[slot] = load_le<uint64_t>(&bytes[slot * layout::count_bytes]);
    }
  }
  // The own writes are whole transfers beside this station's reads.
  if (log_.own_slot >= 0) into[log_.own_slot] = 0;
  return true;
}

bool others_writes::none_since() const {
  if (!known_ || !quiet_) return false;
  std::atomic_thread_fence(std::memory_order_acquire);  // after the record's bytes were read
  counts now;
  return read(now) && now == seen_;
}

file_read_key::file_read_key(int db, int file) : db_(db) {
  if (!is_open(db) || db == temp_library_slot) return;
  const os::handle handle = slot(db).handle;
  const uint64_t offset = lock_range_base + lock_key::file_indexes(file);
  const auto deadline = std::chrono::steady_clock::now() + read_key_patience;
  for (;;) {
    const os::lock_result result = os::lock_range(handle, offset, 1, false);
    if (result == os::lock_result::taken) {
      offset_ = offset;
      return;
    }
    if (result == os::lock_result::failed) return;
    // Held by this station alone, whose writes are whole transfers beside this read's.
    if (!os::range_is_held(handle, offset, 1)) return;
    if (std::chrono::steady_clock::now() >= deadline) return;
    wait_for_others(1);
  }
}

file_read_key::~file_read_key() {
  if (offset_ != 0) os::unlock_range(slot(db_).handle, offset_, 1);
}

}  // namespace record
