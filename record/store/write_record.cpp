// Writing and deleting ordinary records.
//
// Both work from the record as it stands in the file at that moment, read under the write lock,
// and never from the caller's copy of it: another task of the station shares the record's lock and
// may have written since, and a size or a key taken from a stale copy would damage the file.
#include <optional>

#include "record/index/upkeep.h"
#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/multi_list.h"
#include "record/records.h"
#include "record/space.h"
#include "record/stop_points.h"
#include "record/store/bracket.h"
#include "record/store/buffers.h"
#include "record/store/entries.h"
#include "record/store/intents.h"
#include "record/store/one_of_a_kind.h"
#include "record/store/placement.h"

namespace record {
namespace {

failure cannot_write() { return report(msg_flags::structure_fault, "Can't write record"); }

// What the file has for an entry.
struct stored_record {
  dma rcd_dma = 0;
  int32_t entry_size = 0;
  unique_buf record;  // null when it is damaged; its block is then neither reused nor freed

  int file_or(int otherwise) const { return record ? file_number_of(record.get()) : otherwise; }

  // The record whose keys the indexes have. For a damaged one that is, at best, the caller's
  // reference copy.
  buf_block* keyed(const buf_block* buffer) const {
    if (record || rcd_dma == 0) return record.get();
    buf_block* const twin = buffer->twin;
    return twin && file_number_of(twin) == file_number_of(buffer) ? twin : nullptr;
  }
};

// False when the entry leads to no record, as when that has been deleted, or the file can't be
// read.
bool look_up(int db, dma ml_dma, stored_record& stored) {
  stored.rcd_dma = mlpdma(db, ml_dma);
  stored.entry_size = size_hint();
  if (stored.rcd_dma == 0) return false;

  std::optional<unique_buf> loaded = load_record(db, stored.rcd_dma);
  stored.record = nullptr;
  if (!loaded || !*loaded || !has_chain(file_number_of(loaded->get()))) {
    report(msg_flags::structure_fault, "Can't read original record");
  } else if (ml_dma_of(loaded->get()) != ml_dma) {
    report(msg_flags::structure_fault, "Original and new record mlDMAs aren't the same");
  } else {
    stored.record = std::move(*loaded);
  }
  return loaded.has_value();
}

// A stored record, under the write locks of the buffer's file and of its own if that is another.
class locked_record : public stored_record {
 public:
  // Two files are locked in ascending order, so that opposite moves cannot wait for each other.
  bool find(int db, const buf_block* buffer) {
    const int file = file_number_of(buffer);
    for (int other = file;; other = file_or(file)) {
      higher_file_.reset();
      lower_file_.reset();
      if (other != file &&
          !lower_file_.emplace(db, lock_key::file_indexes(std::min(file, other)))) {
        return false;
      }
      if (!higher_file_.emplace(db, std::max(file, other))) return false;
      space_kept_.emplace();
      mend_dead_writes(db, file, other);
      if (!look_up(db, ml_dma_of(buffer), *this)) return false;
      if (file_or(file) == file || file_or(file) == other) return true;
    }
  }

 private:
  std::optional<key_lock> lower_file_;
  std::optional<write_lock> higher_file_;
  std::optional<space_range_kept> space_kept_;  // for all the allocations of the write
};

// Stores the data, points the entry at it and updates the indexes, or takes all of that back.
upkeep store(PWS& task, int db, buf_block* buffer, const stored_record& stored) {
  const dma ml_dma = ml_dma_of(buffer);
  const int32_t size = size_of(buffer);
  const int file = file_number_of(buffer);
  const int old_file = stored.file_or(file);

  placement placed(db, buffer, has_flag(task, write_to_new_place) ? nullptr : stored.record.get());
  const dma address = placed.address();
  if (address == 0) return upkeep::failed;
  stop_point("data placed");

  const bool entry_changes = address != stored.rcd_dma || size != stored.entry_size;
  upkeep result = upkeep::failed;
  if (!entry_changes || mlput(db, address, ml_dma, size) != 0) {
    stop_point("entry pointed");
    if (old_file == file || move_entry(db, ml_dma, old_file, file) || mlfirst(db, file) == ml_dma) {
      stop_point("file changed");
      result = rcix(db, stored.keyed(buffer), buffer);
    }
  }
  if (result != upkeep::failed) {
    placed.keep();
    set_stored_dma(buffer, db, address);
    return result;
  }

  if (old_file != file && mlfirst(db, file) == ml_dma) move_entry(db, ml_dma, file, old_file);
  if (entry_changes) {
    mlput(db, stored.rcd_dma, ml_dma, stored.entry_size);
    if (read_value(db, ml_dma, mle::data) != stored.rcd_dma) placed.abandon();
  }
  return upkeep::failed;
}

upkeep add_record(PWS& task, int db, buf_block* buffer) {
  const int file = file_number_of(buffer);
  const write_lock lock(db, file);
  if (!lock) return upkeep::failed;
  const space_range_kept space_kept;  // for all the allocations of the write
  mend_dead_writes(db, file, file);
  intent_scope intent(db, intent_kind::add, file, file, 0);
  const dma ml_dma = intent ? mlalc(db, buffer) : 0;
  if (ml_dma == 0) return upkeep::failed;
  stop_point("entry made");
  record_header::ml_dma.store(buffer->record(), ml_dma);
  const upkeep result = intent.set_entry(ml_dma) && keep_image(db, ml_dma, file, nullptr, buffer)
                            ? store(task, db, buffer, {})
                            : upkeep::failed;
  if (result == upkeep::failed) {  // the buffer is a new record again
    retire_entry(db, ml_dma, file_number_of(buffer));
    release_hold(std::exchange(buffer->lock_ticket, 0));
    record_header::ml_dma.store(buffer->record(), 0);
    buffer->kind &= ~buf_block::locked_copy;
    buffer->stored_dma = 0;
  }
  return result;
}

// A damaged record has no image to keep: a group does not change it.
bool keep_group_image(int db, const stored_record& stored, const buf_block* after, dma ml_dma) {
  if (stored.record) {
    return keep_image(db, ml_dma, stored.file_or(0), stored.record.get(), after);
  }
  return !in_group(*find_pws()) ||
         report(msg_flags::structure_fault, "Can't keep the image of a damaged record, record ",
                ml_dma);
}

dma write_ordinary(PWS& task, int db, buf_block* buffer) {
  if (!check_file_number(file_number_of(buffer))) return 0;

  upkeep result = upkeep::failed;
  if (ml_dma_of(buffer) < file_header::bytes) {
    result = add_record(task, db, buffer);
  } else if (locked_record stored; stored.find(db, buffer)) {
    const intent_scope intent(db, intent_kind::rewrite, file_number_of(buffer),
                              stored.file_or(file_number_of(buffer)), ml_dma_of(buffer));
    if (intent && keep_group_image(db, stored, buffer, ml_dma_of(buffer)))
      result = store(task, db, buffer, stored);
  }
  if (result == upkeep::failed) return cannot_write();
  return result == upkeep::done ? ml_dma_of(buffer) : 0;
}

dma write(PWS& task, int db, buf_block* buffer) {
  if (!basecore::buf_valid(buffer)) return report(msg_flags::structure_fault, "Uninitialized MMD");
  const int file = file_number_of(buffer);
  if (file == 0) return report(msg_flags::structure_fault, "Record file number is null");
  if (!pad_for_writing(buffer)) return 0;
  if (buffer->stored_dma != 0 && !is_locked_copy(buffer)) {
    report(msg_flags::structure_fault, "Record is not locked");
  }
  look_for_dead_groups(db);
  if (!group_allows_writes()) return 0;

  const dma result = file >= one_of_a_kind_file_base ? write_one_of_a_kind(db, buffer)
                                                     : write_ordinary(task, db, buffer);
  if (has_flag(task, write_to_new_place)) {
    drop_reference_copy(buffer);
  } else if (result != 0) {
    refresh_reference_copy(buffer);
  }
  return result;
}

// The buffer is freed as soon as it is written, so a new record gets no lock for it: nobody could
// make use of it, and its range would cost two system calls.
void skip_new_record_lock() {
  if (PWS* const task = find_pws()) clear_flag(*task, lock_new_record);
}

// Deletes the stored record of the buffer and frees the buffer. `checked` asks for the buffer to
// hold the record's lock.
bool remove_record(int db, buf_block* buffer, bool checked) {
  if (!basecore::buf_valid(buffer)) return report(msg_flags::structure_fault, "Uninitialized MMD");
  const int file = file_number_of(buffer);
  const dma ml_dma = ml_dma_of(buffer);
  if (file >= one_of_a_kind_file_base) {
    return report(msg_flags::structure_fault, "Can't delete one-of-a-kind records");
  }
  if (ml_dma == 0) return report(msg_flags::structure_fault, "Record doesn't reference its MLE");
  if (!check_file_number(file)) return false;
  if (checked && !is_locked_copy(buffer))
    report(msg_flags::structure_fault, "Record is not locked");

  const auto cannot_delete = [] {
    group_failed();
    return report(msg_flags::structure_fault, "Can't delete record");
  };
  look_for_dead_groups(db);
  if (!group_allows_writes()) return false;
  locked_record stored;
  if (!stored.find(db, buffer)) return cannot_delete();
  const intent_scope intent(db, intent_kind::remove, file, stored.file_or(file), ml_dma);
  if (!intent || !keep_group_image(db, stored, nullptr, ml_dma)) return cannot_delete();

  buf_block* const keyed = stored.keyed(buffer) ? stored.keyed(buffer) : buffer;
  const upkeep result = rcix(db, keyed, nullptr);
  if (result == upkeep::failed) return cannot_delete();
  stop_point("keys removed");
  if (!retire_entry(db, ml_dma, stored.file_or(file))) {
    if (result == upkeep::done) rcix(db, nullptr, keyed);
    return cannot_delete();
  }
  stop_point("entry retired");
  if (stored.record) rcfre(db, stored.rcd_dma);
  if (result != upkeep::done) return false;
  basecore::buf_free(buffer);
  return true;
}

// A record that was deleted comes back at its old entry, as a new record would be added.
bool revive_record(PWS& task, int db, buf_block* buffer) {
  const int file = file_number_of(buffer);
  const dma ml_dma = ml_dma_of(buffer);
  const write_lock lock(db, file);
  if (!lock) return false;
  const space_range_kept space_kept;
  mend_dead_writes(db, file, file);
  const intent_scope intent(db, intent_kind::add, file, file, ml_dma);
  if (!intent || !revive_entry(db, ml_dma, file, size_of(buffer))) return false;
  if (store(task, db, buffer, {}) != upkeep::failed) return true;
  retire_entry(db, ml_dma, file);
  return false;
}

}  // namespace

dma rcwrt(int db, buf_block* buffer) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const dma result = write(*task, or_current(db), buffer);
  clear_flag(*task, lock_new_record);
  if (result == 0) group_failed();
  return result;
}

dma rcwrt_fast(int db, buf_block* buffer) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const flag_scope fast(*task, fast_write);
  return rcwrt(db, buffer);
}

dma rcwrtd(int db, buf_block* buffer) {
  skip_new_record_lock();
  return rcwrt(db, unique_buf(buffer).get());
}

dma rcwrtd_fast(int db, buf_block* buffer) {
  skip_new_record_lock();
  return rcwrt_fast(db, unique_buf(buffer).get());
}

bool rcdel(int db, buf_block* buffer) {
  PWS* const task = find_pws();
  if (!task) return false;
  return remove_record(or_current(db), buffer, true);
}

bool put_back_image(int db, dma ml_dma, int file, std::span<const uint8_t> image) {
  PWS* const task = find_pws();
  if (!task) return false;
  const auto entry = read_entry(db, ml_dma);
  const bool live = entry && mle::next.load(entry->data()) != mle::freed;
  if (image.empty()) {
    if (!live) return true;
    buf_block* const stored = rcred(db, ml_dma);
    return stored && remove_record(db, stored, false);
  }
  unique_buf source = new_buffer(db, image.size(), false);
  unique_buf buffer = empty_buffer(db, file, true);
  if (!source || !buffer) return false;
  std::ranges::copy(image, source->record());
  if (!copy_record(source.get(), buffer.get())) return false;
  record_header::file_number.store(buffer->record(), file);
  record_header::ml_dma.store(buffer->record(), ml_dma);
  if (!live) return revive_record(*task, db, buffer.get());
  return write_ordinary(*task, db, buffer.get()) != 0;
}

}  // namespace record
