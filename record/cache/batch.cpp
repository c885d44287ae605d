/*
 * Runs a station's turn at writing. The turn is an exclusive lock on one byte of the journal file;
 * while it lasts, the threads of the station share the open batch through counted pins. Changed
 * pages are listed for the cache writer thread, which appends them to the journal. A batch closes
 * once no pins are left: the list is flushed, the journal batch ended, and only then the lock
 * given up. `batch_lock` is taken before `cache_lock`, never after it.
 */
#include "record/cache/batch.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/os/clock.h"
#include "platform/os/range_lock.h"
#include "record/cache/cached_io.h"
#include "record/cache/journal.h"
#include "record/cache/page_pool.h"
#include "record/lock/lock_table.h"
#include "record/lock/wait_box.h"
#include "record/page_cache.h"

namespace record {
namespace {

// The last possible offset, far behind the journal's contents, so the lock covers no data.
constexpr uint64_t batch_lock_offset = ~uint64_t{0};
constexpr size_t flush_threshold = 780;
constexpr int32_t impatient_wait_ms = 2000;
// Waiting stations try every millisecond; a busy one leaves them this long to get their turn.
constexpr int32_t turn_gap_ms = 3;

spin_lock batch_lock;  // guards opening, flushing and closing a batch, and `batch_ended`
uint32_t batch_ended = 0;
std::atomic<int> pins{0};
// Counted per thread, so that a thread can tell its own pins from those of others.
thread_local int own_pins = 0;
std::atomic<int> closers{0};  // threads waiting for the pins to go; no new operation starts then
std::atomic<const PWS*> sole_writer_task{nullptr};

// The keys of `dirty_keys`, to find one without searching the list. The cache writer empties the
// list, so the set is made again whenever its size differs. Under `cache_lock`.
std::unordered_set<uint32_t> listed_keys;

bool is_listed(uint32_t key) {
  const std::vector<uint32_t>& list = gbl().cache.dirty_keys;
  if (listed_keys.size() != list.size()) listed_keys = {list.begin(), list.end()};
  return listed_keys.contains(key);
}

size_t dirty_count() {
  const std::scoped_lock guard(gbl().cache.cache_lock);
  return gbl().cache.dirty_keys.size();
}

// Hands the list to the writer thread and waits until it is empty. The caller must hold
// `batch_lock` but not `cache_lock`, which the writer needs to do its work.
void flush_dirty_keys() {
  cache_control& cache = gbl().cache;
  cache.cache_batch = batch_state::ending;
  cache.cache_writer_event.signal();
  while (dirty_count() != 0) basecore::wait_ms(1);
  cache.cache_batch = batch_state::open;
}

os::lock_result try_to_open() {
  using enum os::lock_result;
  cache_control& cache = gbl().cache;
  if (cache.cache_batch != batch_state::none) return taken;
  const int32_t since_last = os::ms_since(batch_ended);
  // One or two milliseconds after a batch the station holds back, and from the third it may try
  // again. A negative difference, as after a wrap of the tick count, does not hold it back.
  if (since_last >= 0 && since_last < turn_gap_ms) return held_elsewhere;
  const os::lock_result locked = os::lock_range(journal_file(), batch_lock_offset, 1);
  if (locked != taken) return locked;

  const std::scoped_lock guard(cache.cache_lock);
  if (!begin_journal_batch()) {
    os::unlock_range(journal_file(), batch_lock_offset, 1);
    return failed;
  }
  cache.batch_opened = os::ticks_ms();
  cache.cache_batch = batch_state::open;
  return taken;
}

os::lock_result try_to_pin() {
  const std::scoped_lock guard(batch_lock);
  // A thread that already has a pin may take another even while a closer waits. The closer waits
  // for that thread's first pin, so making it wait as well would block both.
  if (closers > 0 && own_pins == 0) return os::lock_result::held_elsewhere;
  const os::lock_result opened = try_to_open();
  if (opened == os::lock_result::taken) {
    ++pins;
    ++own_pins;
    gbl().cache.last_write_time = os::ticks_ms();
  }
  return opened;
}

void close_now() {
  cache_control& cache = gbl().cache;
  cache.cache_flags.clear(cache_control::sole_writer | cache_control::deferred_unlock);
  sole_writer_task = nullptr;
  release_pending_locks();
  // Deferred unlocks can exist without a batch, which is why they are released before this return.
  if (cache.cache_batch == batch_state::none) return;
  flush_dirty_keys();
  {
    const std::scoped_lock guard(cache.cache_lock);
    end_journal_batch();
  }
  // Given up only after the journal batch has ended, so the next station to get the turn finds it
  // complete.
  os::unlock_range(journal_file(), batch_lock_offset, 1);
  batch_ended = os::ticks_ms();
  cache.cache_batch = batch_state::none;
}

// Waits until the operations under way have ended.
void close_batch(bool of_sole_writer_too) {
  // Waiting here for the thread's own pins would never end.
  if (own_pins > 0) return;
  ++closers;
  for (;; basecore::wait_ms(1)) {
    const std::scoped_lock guard(batch_lock);
    // A sole writer's batch lasts between its operations, so closing on account of a pause must
    // leave it alone.
    if (is_sole_writer() && !of_sole_writer_too) break;
    if (pins > 0) continue;
    close_now();
    break;
  }
  --closers;
}

}  // namespace

bool batch_pin::take(bool patient) {
  if (held_ || !gbl().cache.is_on()) return true;
  const uint32_t start = os::ticks_ms();
  std::optional<wait_box> box;
  os::lock_result result;
  // The wait box is made only after a first failed try. With a box the user decides how long to
  // wait; without one, because the caller is impatient or there is no task, the limit is 2000 ms.
  while ((result = try_to_pin()) == os::lock_result::held_elsewhere) {
    if (PWS* const task = patient && !box ? find_pws() : nullptr) box.emplace(*task);
    basecore::wait_ms(1);
    if (box ? !box->keep_waiting() : os::ms_since(start) >= impatient_wait_ms) return false;
  }
  if (result == os::lock_result::failed) {
    return report(msg_flags::io_fault, "Can't open a batch in the cache journal");
  }
  return held_ = true;
}

void batch_pin::release() {
  // The exchange makes a second call harmless, as when the destructor follows an explicit release.
  if (!std::exchange(held_, false)) return;
  --own_pins;
  --pins;
}

void defer_unlocks() {
  if (gbl().cache.is_on() && !is_sole_writer()) {
    gbl().cache.cache_flags.set(cache_control::deferred_unlock);
  }
}

void list_dirty_pages(std::span<const uint32_t> keys) {
  cache_control& cache = gbl().cache;
  const std::scoped_lock batch_guard(batch_lock);
  std::unique_lock guard(cache.cache_lock);
  for (const uint32_t key : keys) {
    if (is_listed(key)) continue;
    cache.dirty_keys.push_back(key);
    listed_keys.insert(key);
    if (cache.dirty_keys.size() < cache_control::max_dirty_keys) continue;
    // The writer needs `cache_lock` to empty the list, so it is let go for the flush. `batch_lock`
    // stays held and keeps the batch from being closed meanwhile.
    guard.unlock();
    flush_dirty_keys();
    guard.lock();
  }
  // A list of 781 keys is flushed here, one of 780 is left for later.
  const bool nearly_full = cache.dirty_keys.size() > flush_threshold;
  guard.unlock();
  if (nearly_full) flush_dirty_keys();
}

void end_batch_of(const PWS& task) {
  if (sole_writer_task == &task) close_batch(true);
}

void enable_cache(os::handle journal) {
  const std::scoped_lock guard(gbl().cache.cache_lock);
  // Pages read before the journal was attached were not kept up to date by it, so they go before
  // the cache is switched on.
  pages().drop_all();
  attach_journal(journal);
  gbl().cache.cache_mode = 1;
}

int setup_cache() {
  close_batch(true);
  gbl().cache.cache_mode = 0;
  release_pending_locks();  // those that other threads deferred meanwhile
  return 0;
}

void start_cache_batch() {
  batch_pin pin;
  if (!gbl().cache.is_on() || !pin.take()) return;
  // The flag is set while the pin is still held, so no closer can end the batch in between. After
  // the pin goes, the flag alone keeps the batch open.
  sole_writer_task = find_pws();
  gbl().cache.cache_flags.set(cache_control::sole_writer);
}

void end_cache_batch() {
  if (!gbl().cache.is_on()) return;
  close_batch(true);
  refresh_cache();
}

void end_implicit_cache_batch() { close_batch(false); }

}  // namespace record
