// Reading records. A read takes no lock against writers, so it checks what it gets and tries again:
// the retries ride out a record that another station is moving, and one that another station
// wrote while it was read (store/write_counts.h).
#include <optional>

#include "record/cache/cached_io.h"
#include "record/dictionary.h"
#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/multi_list.h"
#include "record/records.h"
#include "record/store/buffers.h"
#include "record/store/entries.h"
#include "record/store/one_of_a_kind.h"
#include "record/store/repair.h"
#include "record/store/write_counts.h"

namespace record {
namespace {

constexpr int last_attempt = 10;
// Reads that another station's writes overlapped before the next is made under the file's key.
constexpr int overlapped_reads = 3;

struct read_request {
  int db;
  dma address;  // the mlDMA, or n of a one-of-a-kind record
  int file = 0;
  bool one_of_a_kind = false;
  bool lock = false;
};

class record_reader {
 public:
  record_reader(PWS& task, const read_request& request)
      : task_(task),
        request_(request),
        with_prefix_(clear_flag(task, want_field_prefix)),
        reuse_(clear_flag(task, reuse_read_buffer) && !request.lock) {}

  buf_block* read() {
    bool made = false;
    for (;; ++attempt_) {
      const outcome result = try_whole();
      if (result == outcome::overlapped) continue;
      if (result == outcome::done || (result == outcome::suspect && gbl().no_read_retry != 0)) {
        (void)owned_.release();
        return buffer_;
      }
      if (result == outcome::failed && gbl().no_read_retry != 0) return nullptr;
      if (attempt_ >= last_attempt &&
          (result != outcome::missing || std::exchange(made, true) || !make_missing())) {
        return nullptr;
      }
      wait_for_others(1);
      refresh_cache();
    }
  }

 private:
  enum class outcome {
    done,
    missing,
    suspect,  // a whole record was read, but not a sound one or not the one asked for
    failed,
    overlapped,  // another station wrote a record meanwhile: made again at once
  };

  // One attempt that stands only with a whole version of the record: another station's write of
  // a record's bytes overlapped none of it. A few overlapped attempts, or an open that cannot see
  // the other stations' writes, read under the file's key.
  outcome try_whole() {
    if (overlapped_ >= overlapped_reads) return try_under_file_key();
    const others_writes watch(request_.db);
    if (!watch.known()) return try_under_file_key();
    const outcome result = try_once();
    if (watch.none_since()) return result;
    ++overlapped_;  // what it found, sound or not, says nothing of the record as it stands
    return outcome::overlapped;
  }

  // The file's key keeps out the writes of the file whose number the record had when it was last
  // seen. When the record turns out to lie in another file (it moved meanwhile), that file's key is
  // taken instead.
  outcome try_under_file_key() {
    outcome result = outcome::failed;
    for (int moves = 0; moves < 3; ++moves) {
      const int file = file_to_hold();
      const file_read_key key(request_.db, file);
      under_key_ = true;
      result = try_once();
      under_key_ = false;
      if (result != outcome::done || request_.one_of_a_kind || file_number_of(buffer_) == file) {
        break;
      }
    }
    return result;
  }

  int file_to_hold() const {
    if (request_.one_of_a_kind) return one_of_a_kind_writes;
    if (request_.file != 0) return request_.file;
    const dma stored = mlpdma(request_.db, request_.address);
    return stored == 0 ? 0 : read_value(request_.db, stored, record_header::file_number).value_or(0);
  }

  outcome try_once() {
    const int db = request_.db;
    if (request_.one_of_a_kind) {
      set_size_hint(0);
      const auto stored = read_value(db, 0, file_header::one_of_a_kind(request_.address));
      if (!stored) return fail(msg_flags::io_fault, "Can't read record, ");
      rcd_dma_ = *stored;
    } else {
      rcd_dma_ = mlpdma(db, request_.address);
      entry_size_ = size_hint();
    }
    if (rcd_dma_ == 0) return outcome::missing;
    if (rcd_dma_ < file_header::bytes) {
      return fail(msg_flags::structure_fault, "Record's DMA too low, ");
    }

    int64_t size = size_hint();
    if (size == 0 || size > max_record_size) {
      const auto stored = read_value(db, rcd_dma_, record_header::size);
      if (!stored) return fail(msg_flags::io_fault, "Can't read record, ");
      size = *stored;
    }
    if (size == free_block::free_marker) return met_free_block();
    // A damaged record stays where it is, one-of-a-kind or not: made afresh in its place, what it
    // held would be out of reach.
    if (!is_record_size(size)) return fail(msg_flags::structure_fault, "Record size invalid, ");

    if (!take_buffer(size)) {
      attempt_ = last_attempt;
      return fail(msg_flags::io_fault, "Insufficient memory, ");
    }
    if (!obxin(db, rcd_dma_, size, buffer_->record())) {
      return fail(msg_flags::io_fault, "Can't read record, ");
    }
    // Another station may have moved the record, and filled its old block with another, while the
    // block was read: then the bytes are a mixture, which can look sound.
    if (!still_leads_to()) return outcome::failed;
    buffer_->stored_dma = rcd_dma_;
    return check(size);
  }

  // Whether the entry, or the header's place of a one-of-a-kind record, read again, still leads to
  // the block that was read.
  bool still_leads_to() const {
    const int db = request_.db;
    if (request_.one_of_a_kind) {
      return read_value(db, 0, file_header::one_of_a_kind(request_.address)) == rcd_dma_;
    }
    const std::optional<mle_image> entry = read_entry(db, request_.address);
    return entry && mle::data.load(entry->data()) == rcd_dma_ &&
           mle::size.load(entry->data()) == entry_size_;
  }

  outcome check(int32_t size) {
    uint8_t* const record = buffer_->record();
    if (size_of(buffer_) == free_block::free_marker) return met_free_block();
    if (size_of(buffer_) != size) return disagreement(outcome::failed);
    if (request_.one_of_a_kind) {
      // Its block may have been freed and used again since the header was read.
      if (file_number_of(buffer_) != one_of_a_kind_file_base + request_.address &&
          read_value(request_.db, 0, file_header::one_of_a_kind(request_.address)) != rcd_dma_) {
        return outcome::failed;
      }
      record_header::ml_dma.store(record, request_.address);
      record_header::file_number.store(record, one_of_a_kind_file_base + request_.address);
    } else if (ml_dma_of(buffer_) != request_.address) {
      return disagreement(outcome::suspect);
    }
    if (request_.file != 0 && file_number_of(buffer_) != request_.file) return wrong_file();

    if (std::exchange(record[size - 1], '\0') != '\0') {
      if (attempt_ < last_attempt) return outcome::suspect;
      fail(msg_flags::structure_fault, "(S) Record terminator not NULL, ");
    }
    const int32_t header_length = record_header::length.load(record);
    const int32_t second_offset = record_header::second_offset.load(record);
    const bool bad_length = header_length < record_header::bytes || header_length > size;
    const bool bad_offset = second_offset < 0 || second_offset > size;
    if (bad_length) record_header::length.store(record, record_header::bytes);
    if (bad_offset) record_header::second_offset.store(record, 0);
    if (bad_length || bad_offset) fail(msg_flags::io_fault, "Record header invalid, ");
    return outcome::done;
  }

  bool take_buffer(size_t size) {
    const size_t room = size + spare_room;
    if (reuse_) {
      buffer_ = task_.read_buffer;
      if (buffer_ && buffer_->capacity >= field_prefix::bytes + room) {
        drop_reference_copy(buffer_);
        prepare_buffer(buffer_, request_.db, with_prefix_);
        return true;
      }
      basecore::buf_free(buffer_);
      buffer_ = new_buffer(request_.db, field_prefix::bytes + room, with_prefix_).release();
      task_.read_buffer = buffer_;
    } else {
      owned_ = new_buffer(request_.db, room, with_prefix_);
      buffer_ = owned_.get();
    }
    return buffer_ != nullptr;
  }

  outcome met_free_block() {
    drop_page(request_.address);
    drop_page(rcd_dma_);
    if (attempt_ >= last_attempt)
      fail(msg_flags::structure_fault, "Attempt to access free record, ");
    return outcome::missing;
  }

  outcome disagreement(outcome result) {
    if (attempt_ >= last_attempt) {
      fail(msg_flags::io_fault, "Can't read record, ");
    } else if (!request_.one_of_a_kind && !under_key_) {
      // Not while the file's key is held: the repair takes write locks, which could wait for a
      // writer that waits for this read.
      repair_entry(request_.db, request_.address);
    }
    return result;
  }

  outcome wrong_file() {
    const int found = file_number_of(buffer_);
    const std::string was = dadname(request_.db, found);
    const std::string wanted = dadname(request_.db, request_.file);
    fail(msg_flags::structure_fault,
         was.empty() || wanted.empty()
             ? text::join("File number mismatch (was:", found, ", should be ", request_.file, ")")
             : text::join("File mismatch (was: ", was, ", should be: ", wanted, ")"));
    return outcome::suspect;
  }

  // True when one more attempt is worth making.
  bool make_missing() {
    if (!request_.one_of_a_kind || (task_.dataset != 0 && task_.dataset != request_.db))
      return false;
    return request_.address == defaults_record ||
           make_one_of_a_kind(request_.db, request_.address, rcd_dma_);
  }

  outcome fail(uint32_t flags, std::string_view what) const {
    const std::string file =
        request_.file == 0 ? "" : text::join("file: ", dadname(request_.db, request_.file), ", ");
    report(flags, what, file, "mldma: ", request_.address, " db=", request_.db);
    return outcome::failed;
  }

  PWS& task_;
  const read_request& request_;
  const bool with_prefix_;
  const bool reuse_;
  int attempt_ = 0;
  int overlapped_ = 0;
  bool under_key_ = false;  // the file's key is held for this attempt
  dma rcd_dma_ = 0;
  int32_t entry_size_ = 0;  // as the entry gave it
  buf_block* buffer_ = nullptr;
  unique_buf owned_;  // `buffer_`, unless that is the task's read buffer
};

buf_block* read(read_request request) {
  PWS* const task = find_pws();
  if (!task) return nullptr;
  request.db = or_current(request.db);
  if (request.one_of_a_kind && !check_one_of_a_kind_number(request.address)) return nullptr;
  const flag_scope working(*task, engine_working);
  record_reader reader(*task, request);

  std::optional<key_lock> lock;
  if (request.lock) {
    lock.emplace(request.db,
                 request.one_of_a_kind ? lock_key::one_of_a_kind(request.address) : request.address,
                 hold_kind::in_buffer, waiting::as_task_asks);
    if (!*lock) return nullptr;
  }
  buf_block* const buffer = reader.read();
  if (!buffer) return nullptr;
  if (request.one_of_a_kind) basecore::buf_disown(buffer);
  if (lock) {
    lock->hand_to(buffer);
    if (!has_flag(*task, no_reference_copy)) refresh_reference_copy(buffer);
  }
  return buffer;
}

}  // namespace

buf_block* rcred(int db, dma ml_dma) { return rcredf(db, ml_dma, 0); }

buf_block* rcredf(int db, dma ml_dma, int file) {
  return read({.db = db, .address = ml_dma, .file = file});
}

buf_block* rcredl(int db, dma ml_dma) { return rcredlf(db, ml_dma, 0); }

buf_block* rcredlf(int db, dma ml_dma, int file) {
  return read({.db = db, .address = ml_dma, .file = file, .lock = true});
}

buf_block* peek_record(int db, dma rcd_dma) {
  db = or_current(db);
  return is_open(db) ? load_record(db, rcd_dma).value_or(nullptr).release() : nullptr;
}

buf_block* rcone(int db, int n) { return read({.db = db, .address = n, .one_of_a_kind = true}); }

buf_block* rconel(int db, int n) {
  return read({.db = db, .address = n, .one_of_a_kind = true, .lock = true});
}

}  // namespace record
