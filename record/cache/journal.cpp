/*
 * Keeps this station's page cache in step with the others by replaying the keys they append to a
 * shared file. Reading moves `position` forward and passes each whole key to `apply`, which drops
 * the named page or opens or closes a batch. Appending starts at the same position and moves it
 * on, so a station does not read its own keys back. A batch runs from `begin_journal_batch`
 * through `append_to_journal` to `end_journal_batch`, all under the batch lock.
 */
#include "record/cache/journal.h"

#include "platform/os/clock.h"
#include "record/cache/page_pool.h"
#include "record/engine.h"
#include "record/page_cache.h"

namespace record {
namespace {

constexpr uint32_t batch_begins = 0xFFFFFFFE;
constexpr uint32_t batch_ends = 0xFFFFFFFF;
static_assert(page_key(max_file_position) < batch_begins);

constexpr size_t key_bytes = sizeof(uint32_t);
// A multiple of the key size, 125 keys, so a full piece does not end inside a key.
constexpr size_t piece_bytes = 500;
constexpr int32_t reading_interval_ms = 15'000;

struct journal_state {
  os::handle file = os::no_handle;
  int64_t position = 0;  // everything before it has been read
  uint32_t last_read = 0;
  bool inside_batch = false;
  bool own_batch = false;
  bool keys_lost = false;  // an append of our own batch failed
} journal;

void apply(uint32_t key) {
  if (key == batch_begins) {
    if (std::exchange(journal.inside_batch, true)) pages().drop_all();
  } else if (key == batch_ends) {
    journal.inside_batch = false;
  } else {
    pages().drop_key(key);
  }
}

bool append_marker(uint32_t marker) {
  if (!append_to_journal({&marker, 1})) return false;
  apply(marker);
  return true;
}

}  // namespace

void attach_journal(os::handle file) {
  const int64_t length = std::max<int64_t>(os::length(file), 0);
  // A length of 1003 gives a position of 1000; the three odd bytes are a key not yet whole.
  journal = {
      .file = file, .position = length - length % int64_t{key_bytes}, .last_read = os::ticks_ms()};
  if (journal.position == 0) return;
  uint8_t last[key_bytes] = {};
  os::read_at(file, journal.position - key_bytes, last, sizeof last);
  journal.inside_batch = load_le<uint32_t>(last) != batch_ends;
}

os::handle journal_file() { return journal.file; }

bool read_journal() {
  journal.last_read = os::ticks_ms();
  uint8_t piece[piece_bytes];
  for (;;) {
    const os::transfer result = os::read_at(journal.file, journal.position, piece, sizeof piece);
    if (result.error != 0) {
      pages().drop_all();
      return false;
    }
    for (size_t at = 0; at + key_bytes <= result.count; at += key_bytes) {
      apply(load_le<uint32_t>(piece + at));
      journal.position += key_bytes;
    }
    if (result.count < sizeof piece) return true;  // a partial key is read whole next time
  }
}

void read_journal_if_due() {
  if (os::coarse_ms_since(journal.last_read) >= reading_interval_ms) read_journal();
}

bool journal_has_news() {
  const int64_t before = journal.position;
  // A failed reading counts as news because it has dropped the whole cache.
  return !journal.own_batch && (!read_journal() || journal.position != before);
}

bool others_are_writing() { return journal.inside_batch && !journal.own_batch; }

bool begin_journal_batch() {
  journal.keys_lost = false;
  return journal.own_batch = read_journal() && append_marker(batch_begins);
}

void end_journal_batch() {
  // After a failed append the batch stays open in the file. The next begin marker then finds
  // `inside_batch` set, and each station that reads it drops its whole cache, which covers the
  // keys that were lost.
  if (!journal.keys_lost) append_marker(batch_ends);
  journal.own_batch = false;
}

// The holder of the batch has read the journal to its end, so that is where its keys go, over any
// partial key that a dying station left.
bool append_to_journal(std::span<const uint32_t> page_keys) {
  std::vector<uint8_t> bytes(page_keys.size() * key_bytes);
  for (size_t i = 0; i < page_keys.size(); ++i) store_le(&bytes[i * key_bytes], page_keys[i]);
  const os::transfer result =
      os::write_at(journal.file, journal.position, bytes.data(), bytes.size());
  // Only whole keys count: if 10 of 12 bytes were written, the position moves by 8 and the next
  // append overwrites the other two.
  journal.position += result.count - result.count % key_bytes;
  if (result.count == bytes.size()) return true;
  journal.keys_lost = true;
  return report(msg_flags::io_fault, "Can't write the cache journal, error=", result.error);
}

}  // namespace record
