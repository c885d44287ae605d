/*
 * Mends an entry and a record that contradict each other, believing the entry about the address
 * and the record about its size. The record is loaded twice: first to learn its file number, which
 * names the write lock to take, then again under that lock. Any lock not to be had at once ends
 * the attempt with nothing changed.
 */
#include "record/store/repair.h"

#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/multi_list.h"
#include "record/store/buffers.h"
#include "record/store/entries.h"
#include "record/store/write_counts.h"

namespace record {
namespace {

// A stale link can point at anything, and what it points at must not be written to.
std::optional<mle_image> read_true_entry(int db, dma ml_dma) {
  const auto entry = read_entry(db, ml_dma);
  return entry && has_chain(mle::marker.load(entry->data()) - mle::marker_base) ? entry
                                                                                : std::nullopt;
}

}  // namespace

void repair_entry(int db, dma ml_dma) {
  if (!is_open(db) || !slot(db).writable) return;
  const key_lock record_lock(db, ml_dma, hold_kind::brief, waiting::no);
  const auto entry = record_lock ? read_true_entry(db, ml_dma) : std::nullopt;
  if (!entry) return;
  const dma rcd_dma = mle::data.load(entry->data());
  const unique_buf seen = load_record(db, rcd_dma).value_or(nullptr);
  if (!seen || !has_chain(file_number_of(seen.get()))) return;

  const write_lock lock(db, file_number_of(seen.get()), waiting::no);
  // An entry that changed before the lock was taken means a writer was at work, so the
  // disagreement may be gone.
  if (!lock || read_entry(db, ml_dma) != entry) return;
  const unique_buf stored = load_record(db, rcd_dma).value_or(nullptr);
  if (!stored || bytes_of(stored.get()).back() != '\0') return;

  if (const dma named = ml_dma_of(stored.get()); named != ml_dma) {
    // If the entry that the record names also leads to this block, the entry being repaired is the
    // stale one, and changing the record would take it from its owner.
    const auto rival = read_true_entry(db, named);
    if (rival && mle::data.load(rival->data()) == rcd_dma) return;  // it is another record's data
    record_header::ml_dma.store(stored->record(), ml_dma);
    const record_bytes_write counted(db);
    if (!counted) return;
    obxout(db, rcd_dma, record_header::bytes, stored->record());
  }
  if (size_of(stored.get()) != mle::size.load(entry->data())) {
    mlput(db, rcd_dma, ml_dma, size_of(stored.get()));
  }
}

}  // namespace record
