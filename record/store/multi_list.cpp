/*
 * Keeps the chains of entries, one doubly linked list for each record file, that lead from a
 * record's lasting address to where its bytes now lie. Adding, freeing and moving an entry run
 * under the space lock and pass their changes through `undoable_writes`, with `keep` called only
 * after the steps before it have succeeded. Mending instead walks a chain from its head and writes
 * corrections directly. The lookups at the end take no space lock; two of them leave the size they
 * read in a hint for the same thread.
 */
#include "record/multi_list.h"

#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/space.h"
#include "record/stop_points.h"
#include "record/store/entries.h"

namespace record {
namespace {

// Set by `mlpdma` and `dmamlp` as they read. Being per thread, it can't be overwritten by a lookup
// on another thread.
thread_local uint32_t last_entry_size = 0;

}  // namespace

uint32_t size_hint() { return last_entry_size; }
void set_size_hint(uint32_t size) { last_entry_size = size; }

namespace {

// All three words must carry the mark, as `freed_entry` writes them; one alone doesn't make an
// entry free.
bool is_freed(const mle_image& entry) {
  return mle::next.load(entry.data()) == mle::freed &&
         mle::previous.load(entry.data()) == mle::freed &&
         mle::data.load(entry.data()) == mle::freed;
}

// An entry that can't be read and one that is freed give the same empty result.
std::optional<mle_image> read_live_entry(int db, dma ml_dma) {
  const auto entry = read_entry(db, ml_dma);
  return entry && !is_freed(*entry) ? entry : std::nullopt;
}

// The head slots lie in a row in the header, so a range and an alignment test are enough.
bool is_head_slot(dma position) {
  return position >= static_cast<dma>(file_header::chain_head(1).offset) &&
         position <= static_cast<dma>(file_header::chain_head(max_file_number).offset) &&
         position % sizeof(dma) == 0;
}


// Takes an entry out of its chain. A chain's head slot serves as the "next" of an entry in front of
// the first. A neighbour that does not point back is left alone, and its fault number collected.
bool unlink(int db, undoable_writes& writes, dma ml_dma, const mle_image& entry,
            std::vector<int>& faults) {
  const dma previous = mle::previous.load(entry.data());
  const dma next = mle::next.load(entry.data());

  // The link is changed only if it still holds this entry's address. An implausible neighbour
  // counts as one that reads 0: a fault is noted and the unlinking goes on. Only a failed read or
  // write gives false.
  const auto redirect = [&](bool plausible, dma neighbour, stored<dma> link, dma to, int fault) {
    const auto points_at = plausible ? read_value(db, neighbour, link) : 0;
    if (points_at == ml_dma) return writes.replace_word(neighbour + link.offset, ml_dma, to);
    if (points_at) faults.push_back(fault);
    return points_at.has_value();
  };
  // A previous address inside the header means a head slot. In head, A, B, C, taking out B sets
  // A's next to C and C's previous to A; taking out A sets the head to B and B's previous to the
  // head slot.
  const bool is_first = previous < file_header::bytes;
  if (!redirect(is_first ? is_head_slot(previous) : is_block_address(previous), previous, mle::next,
                next, is_first ? 2 : 1)) {
    return false;
  }
  stop_point("entry unlinking");
  return next == 0 || redirect(is_block_address(next), next, mle::previous, previous, 3);
}

// The head changes last, so that a reader never reaches an entry that is not complete.
bool link_in_front(int db, undoable_writes& writes, dma ml_dma, const mle_image& before,
                   mle_image entry, int file) {
  const dma head_slot = file_header::chain_head(file).offset;
  const auto first = read_value(db, 0, file_header::chain_head(file));
  if (!first) return false;
  if (*first != 0 && !is_block_address(*first)) {
    return report(msg_flags::io_fault, "DMA1 is within database header");
  }
  // Only the two links change here; whatever else the image holds goes into the new chain as it
  // was.
  mle::next.store(entry.data(), *first);
  mle::previous.store(entry.data(), head_slot);
  if (!writes.replace(ml_dma, before, entry) ||
      (*first != 0 && !writes.replace_word(*first + mle::previous.offset, head_slot, ml_dma))) {
    return false;
  }
  stop_point("entry linking");
  return writes.replace_word(head_slot, *first, ml_dma);
}

// A count can be too low, because a record that changes its file is not counted there.
bool count_records(int db, undoable_writes& writes, int file, int change) {
  // The sum stops at 0, so a delete in a file whose count is already 0 leaves it there.
  const auto count = read_value(db, 0, file_header::record_count(file));
  return count && writes.replace_word(file_header::record_count(file).offset, *count,
                                      std::max<int64_t>(*count + change, 0));
}

mle_image freed_entry() {
  mle_image entry{};
  for (const auto word : {mle::next, mle::previous, mle::data})
    word.store(entry.data(), mle::freed);
  return entry;
}

// The data word stays 0 until `mlput` stores the record's address. If the station dies before
// that, `mend_chain` knows the entry by this 0 and frees it.
dma make_entry(int db, int file, int32_t size) {
  const space_lock lock(db);
  const dma ml_dma = lock ? dbalc(db, false, mle::bytes) : 0;
  if (ml_dma == 0) return 0;

  mle_image entry{};
  mle::size.store(entry.data(), size);
  mle::marker.store(entry.data(), mle::marker_base + file);
  undoable_writes writes(db);
  const bool made = link_in_front(db, writes, ml_dma, freed_entry(), entry, file) &&
                    count_records(db, writes, file, +1) && writes.keep();
  return made ? ml_dma : 0;
}

// `counted_file` is 0 to leave the record counts alone.
bool free_entry(int db, dma ml_dma, int counted_file) {
  const space_lock lock(db);
  if (!lock) return false;
  // Refusing a freed entry keeps a second free from following freed marks as if they were links.
  const auto entry = read_live_entry(db, ml_dma);
  if (!entry) return report(msg_flags::structure_fault, "Can't free MLE");

  undoable_writes writes(db);
  std::vector<int> faults;
  const bool freed =
      unlink(db, writes, ml_dma, *entry, faults) && writes.replace(ml_dma, *entry, freed_entry()) &&
      (counted_file == 0 || count_records(db, writes, counted_file, -1)) && writes.keep();
  // Pointer faults are reported but don't make the call fail: the entry is freed all the same.
  for (const int fault : faults)
    report(msg_flags::structure_fault, "MLE pointer error [", fault, "]");
  return freed;
}

// Moves an entry to the front of another file's chain; with a `counted_file`, one of that file's
// live count goes with it.
bool change_chain(int db, dma ml_dma, int new_file, int counted_file) {
  const space_lock lock(db);
  if (!lock || !check_file_number(new_file)) return false;
  const auto entry = read_live_entry(db, ml_dma);
  if (!entry) return report(msg_flags::structure_fault, "Can't read MLE");

  // The entry is unlinked first, and `link_in_front` then reads the head anew. So moving the first
  // entry within its own file doesn't make it its own successor.
  undoable_writes writes(db);
  std::vector<int> faults;
  return unlink(db, writes, ml_dma, *entry, faults) &&
         link_in_front(db, writes, ml_dma, *entry, *entry, new_file) &&
         (counted_file == 0 || (count_records(db, writes, counted_file, -1) &&
                                count_records(db, writes, new_file, +1))) &&
         writes.keep() && faults.empty();
}

// Writes a word into the header or into a block.
bool write_word(int db, dma position, int64_t value) {
  // Lets `mend_chain` treat a head slot and an entry's next alike, though header and blocks are
  // written by different calls.
  return position < file_header::bytes ? write_header(db, position, encoded(value))
                                       : obxout(db, position, sizeof value, encoded(value).data());
}

}  // namespace

std::optional<mle_image> read_entry(int db, dma ml_dma) {
  mle_image entry;
  // The address is tested first, so 0 or a head slot reached at the end of a chain gives an empty
  // result without a read.
  if (!is_block_address(ml_dma) || !obxin(db, ml_dma, entry.size(), entry.data())) return {};
  return entry;
}

bool check_file_number(int file) {
  if (has_chain(file)) return true;
  return report(msg_flags::structure_fault, "Record file number ", file, " is outside 1 to ",
                max_file_number);
}

// Unlike `mlfre`, takes one off the live count of `file`.
bool retire_entry(int db, dma ml_dma, int file) { return free_entry(db, ml_dma, file); }

dma mlalc(int db, buf_block* buffer) {
  PWS* const task = find_pws();
  if (!task || !check_file_number(file_number_of(buffer))) return 0;
  if (size_of(buffer) == -1) return report(msg_flags::internal, "ML_rcdsiz is -1 in mlalc()");
  db = or_current(db);
  const dma ml_dma = make_entry(db, file_number_of(buffer), size_of(buffer));
  // The lock is handed to the buffer so that it outlasts this scope. If it can't be had, the new
  // entry's address is returned nonetheless.
  if (ml_dma != 0 && has_flag(*task, lock_new_record)) {
    if (key_lock lock(db, ml_dma, hold_kind::in_buffer); lock) lock.hand_to(buffer);
  }
  return ml_dma;
}

bool mlfre(int db, dma ml_dma) { return free_entry(or_current(db), ml_dma, 0); }

// The old file is ignored and neither count changes; `move_entry` is the one that carries the
// count along.
bool mlChangeFile(int db, dma ml_dma, int, int new_file) {
  return change_chain(or_current(db), ml_dma, new_file, 0);
}

bool move_entry(int db, dma ml_dma, int old_file, int new_file) {
  return change_chain(db, ml_dma, new_file, old_file);
}

// The head slot counts as the entry in front of the first: its value is the "next" of that.
static_assert(mle::next.offset == 0);

// Makes the next links the truth: previous links are corrected to match, entries without a record
// are cut out, and the count is set to the entries kept. On false, `entries` may hold only part of
// the chain and the count is not rewritten.
bool mend_chain(int db, int file, std::unordered_set<dma>& entries) {
  const space_lock lock(db);
  const auto head = lock ? read_value(db, 0, file_header::chain_head(file)) : std::nullopt;
  if (!head) return false;
  entries.clear();
  dma previous = file_header::chain_head(file).offset;
  for (dma at = *head; at != 0;) {
    // The set also catches a loop: an address met twice counts as a break, or the walk would never
    // end.
    const auto entry =
        is_block_address(at) && !entries.contains(at) ? read_entry(db, at) : std::nullopt;
    if (!entry || is_freed(*entry)) {
      return report(msg_flags::structure_fault, "MLE chain of file ", file, " is broken at ", at);
    }
    const dma next = mle::next.load(entry->data());
    if (next != 0 && !is_block_address(next)) {
      return report(msg_flags::structure_fault, "MLE chain of file ", file, " is broken at ", at);
    }
    if (mle::previous.load(entry->data()) != previous &&
        !write_word(db, at + mle::previous.offset, previous)) {
      return false;
    }
    // In A, B, C with B's data 0, A's next becomes C, C's previous becomes A, and B is marked
    // freed last. `previous` stays at A, since B is no longer in front of C. The count ends at 2.
    if (mle::data.load(entry->data()) == 0) {  // its add never got as far as its record
      if (!write_word(db, previous, next) ||
          (next != 0 && !write_word(db, next + mle::previous.offset, previous)) ||
          !obxout(db, at, mle::bytes, freed_entry().data())) {
        return false;
      }
    } else {
      entries.insert(at);
      previous = at;
    }
    at = next;
  }
  return write_header_value(db, file_header::record_count(file), std::ssize(entries));
}

// The entry must be in no chain, since nothing is unlinked here; an old neighbour would go on
// pointing at it. The count is left alone, so the caller has to put it right, as `mend_write` does
// by walking the chains again.
bool relink_entry(int db, dma ml_dma, int file) {
  const space_lock lock(db);
  const auto entry = lock ? read_live_entry(db, ml_dma) : std::nullopt;
  if (!entry) return false;
  undoable_writes writes(db);
  return link_in_front(db, writes, ml_dma, *entry, *entry, file) && writes.keep();
}

// Takes only a freed entry, so a live one can't be linked twice. Its data word starts at 0, as for
// a new entry, and needs `mlput` afterwards.
bool revive_entry(int db, dma ml_dma, int file, int32_t size) {
  const space_lock lock(db);
  const auto entry = lock ? read_entry(db, ml_dma) : std::nullopt;
  if (!entry || !is_freed(*entry)) return false;
  mle_image revived{};
  mle::size.store(revived.data(), size);
  mle::marker.store(revived.data(), mle::marker_base + file);
  undoable_writes writes(db);
  return link_in_front(db, writes, ml_dma, *entry, revived, file) &&
         count_records(db, writes, file, +1) && writes.keep();
}

// Marks the entry without looking at its neighbours, so it is only for one that no chain reaches.
bool forget_entry(int db, dma ml_dma) {
  const space_lock lock(db);
  return lock && obxout(db, ml_dma, mle::bytes, freed_entry().data());
}

dma mlpdma(int db, dma ml_dma) {
  db = or_current(db);
  const auto fault = [&](const char* what) {
    return report(msg_flags::structure_fault, what, " file=", db);
  };
  const auto entry = read_entry(db, ml_dma);
  const int32_t size = entry ? mle::size.load(entry->data()) : 0;
  // Set before the address is judged, so a failed lookup leaves 0 and not the size from an earlier
  // one.
  set_size_hint(size);
  if (ml_dma == 0) return fault("mlDMA is zero");
  if (ml_dma < file_header::bytes) return fault("mlDMA too low");
  if (ml_dma % 2 != 0) return fault("mlDMA odd");
  // A freed entry gives 0 without a message, unlike a malformed address.
  if (!entry || is_freed(*entry)) return 0;
  const dma rcd_dma = mle::data.load(entry->data());
  if (rcd_dma % 2 != 0) return fault("rcdDMA odd");
  return size == -1 ? 0 : rcd_dma;
}

dma mlput(int db, dma rcd_dma, dma ml_dma, int32_t size) {
  if (ml_dma % 2 != 0) return report(msg_flags::structure_fault, "mlDMA odd");
  if (size == -1) report(msg_flags::internal, "ML_rcdsiz is -1 in mlput()");
  mle_image entry;
  mle::data.store(entry.data(), rcd_dma);
  mle::size.store(entry.data(), size);
  // Only the part from the data word to the end of the size is written, so the links that other
  // stations may be changing are not overwritten.
  constexpr size_t from = mle::data.offset;
  return obxout(or_current(db), ml_dma + from, mle::size.end() - from, &entry[from]) ? rcd_dma : 0;
}

dma dmamlp(int db, dma rcd_dma) {
  if (rcd_dma < file_header::bytes) return report(msg_flags::structure_fault, "DMA too low");
  if (rcd_dma % 2 != 0) return report(msg_flags::structure_fault, "rcdDMA odd");
  free_block_image head;
  obxin(or_current(db), rcd_dma, head.size(), head.data());  // zeros on failure
  const int32_t size = record_header::size.load(head.data());
  set_size_hint(size);
  // A freed block still names the entry it belonged to. The hint then holds the free marker, not a
  // length.
  if (size == free_block::free_marker) return free_block::former_ml_dma.load(head.data());
  const dma ml_dma = record_header::ml_dma.load(head.data());
  if (ml_dma % 2 != 0) return report(msg_flags::structure_fault, "mlDMA odd, rcdDMA=", rcd_dma);
  return ml_dma;
}

dma mlget(int db, dma ml_dma, int n) {
  db = or_current(db);
  // Negative n walks towards the head, positive towards the end, and 0 only checks that the entry
  // can be read. From A in A, B, C, n = 2 gives C and n = 3 gives 0.
  const auto link = n < 0 ? mle::previous : mle::next;
  auto entry = read_entry(db, ml_dma);
  for (int steps = std::abs(n); entry && steps > 0; --steps) {
    ml_dma = link.load(entry->data());
    entry = read_entry(db, ml_dma);
  }
  return entry ? ml_dma : 0;
}

dma mlfirst(int db, int file) {
  // A bad file number gives 0 silently, just like an empty chain or a header that can't be read.
  if (!has_chain(file)) return 0;
  return read_value(or_current(db), 0, file_header::chain_head(file)).value_or(0);
}

dma get_ml_chain(int db, int file) { return mlfirst(db, file); }

}  // namespace record
