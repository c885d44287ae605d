/*
 * Keeps the page cache running with up to two threads. One waits for a signal and appends the
 * listed dirty pages to the journal; the other, if asked for, ends batches that have gone quiet or
 * lasted too long. The constructor opens the journal and switches the cache on, and the destructor
 * undoes this in reverse. If the journal can't be used, no thread starts and the cache stays as it
 * was.
 */
#include "record/cache_writer.h"

#include <cstring>
#include <mutex>

#include "common/gbl.h"
#include "platform/error/messages.h"
#include "platform/os/clock.h"
#include "platform/os/range_lock.h"
#include "platform/string/text.h"
#include "record/page_cache.h"

namespace record {
namespace {

// The byte just below the one that batches lock in the same file, so the two locks never meet.
constexpr uint64_t presence_offset = ~uint64_t{1};  // every station holds it, shared
constexpr uint32_t poll_ms = 10;
constexpr uint32_t writer_wait_ms = 60'000;
constexpr int32_t quiet_ms = 20;
constexpr int32_t longest_turn_ms = 250;

// A station that finds itself alone empties the journal: nobody has pages that it speaks of.
os::handle open_journal(const std::string& path) {
  const os::open_result opened =
      os::open(path, {.write = true, .create = os::creation::if_missing});
  os::unique_handle file(opened.file);
  if (os::lock_range(file.get(), presence_offset, 1) == os::lock_result::taken) {
    os::set_length(file.get(), 0);
    os::unlock_range(file.get(), presence_offset, 1);
  }
  os::lock_result present;
  // Another station that is starting may hold the byte exclusively while it empties the journal,
  // so the shared lock is tried until that is over.
  while ((present = os::lock_range(file.get(), presence_offset, 1, false)) ==
         os::lock_result::held_elsewhere) {
    basecore::wait_ms(1);
  }
  if (present == os::lock_result::taken) return file.release();
  error::msg_show(msg_flags::internal,
                  text::join("Can't use the cache journal ", path, "\rwith error ", opened.error,
                             opened.error ? text::join(" (", std::strerror(opened.error), ")")
                                          : std::string()));
  return os::no_handle;
}

}  // namespace

cache_writer::cache_writer(const std::string& journal_path, batches mode)
    : journal_(open_journal(journal_path)) {
  if (!journal_) return;
  // The writer must run before the cache is on, because a flush waits until it has emptied the
  // list.
  writer_ = std::thread(&cache_writer::write_keys, this);
  record::enable_cache(journal_.get());
  if (mode == batches::end_by_themselves) ender_ = std::thread(&cache_writer::end_batches, this);
}

cache_writer::~cache_writer() {
  if (!journal_) return;
  // The ender goes first, so that it closes no batch during the shutdown. setup_cache() then
  // closes the last one, for which the writer must still be running.
  stop_ending_.signal();
  if (ender_.joinable()) ender_.join();
  record::setup_cache();
  // Set before the signal, so that the woken writer sees it and does not wait again.
  stop_writing_ = true;
  gbl().cache.cache_writer_event.signal();
  writer_.join();
}

void cache_writer::write_keys() {
  cache_control& cache = gbl().cache;
  cache.cache_writer_thread = os::thread_id();
  while (!stop_writing_) {
    if (!cache.cache_writer_event.wait(writer_wait_ms)) continue;
    const std::scoped_lock guard(cache.cache_lock);
    // Appending and clearing happen under one lock, so whoever finds the list empty knows that the
    // writer has dealt with its keys.
    if (!cache.dirty_keys.empty()) record::append_to_journal(cache.dirty_keys);
    cache.dirty_keys.clear();
  }
  cache.cache_writer_thread = 0;
}

// This is not the writer's thread because ending a batch waits for the writer.
void cache_writer::end_batches() {
  const cache_control& cache = gbl().cache;
  while (!stop_ending_.wait(poll_ms)) {
    // Without a batch, only deferred unlocks give a reason to act. With one, 20 ms without a new
    // pin suffice; steady writing every 10 ms keeps it open until 250 ms have passed.
    const bool due = cache.cache_batch == batch_state::none
                         ? cache.cache_flags.has(cache_control::deferred_unlock)
                         : os::ms_since(cache.last_write_time) >= quiet_ms ||
                               os::ms_since(cache.batch_opened) >= longest_turn_ms;
    if (due) record::end_implicit_cache_batch();
  }
}

}  // namespace record
