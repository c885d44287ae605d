// Making, emptying, copying and comparing record buffers.
#include "record/store/buffers.h"

#include <algorithm>
#include <cstring>

#include "platform/basecore/notices.h"
#include "platform/field/field.h"
#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/records.h"

namespace record {
namespace {

// Room for the record alone: `new_buffer` adds the prefix bytes on top of it. `empty_buffer` takes
// the larger figure when there is a prefix.
constexpr size_t small_room = 200;
constexpr size_t prefixed_room = 4096;
constexpr size_t copy_slack = 4;
constexpr size_t first_read_bytes = 512;  // most records are shorter, and need no second read
constexpr int max_sound_count = 1000;

// Must run after each change of the record's bytes, as cached positions would still point into the
// old text. Without a prefix `prefix_size` is 0 and nothing is written.
void forget_cached_positions(buf_block* buffer) {
  std::fill_n(buffer->data, buffer->prefix_size, 0);
}

// Leaves the file number and the mlDMA in the header alone, so a cleared record still belongs to
// the same file and entry.
void make_empty(buf_block* buffer) {
  uint8_t* const record = buffer->record();
  record_header::size.store(record, min_record_size);
  record_header::second_offset.store(record, 0);
  record_header::length.store(record, record_header::bytes);
  record[record_header::bytes] = '\0';
  forget_cached_positions(buffer);
}

// A lock shows in either of two places: as a flag in `kind` or as a bit within the stored address.
bool has_lock_mark(const buf_block* buffer) {
  return (buffer->kind & buf_block::locked_copy) || (buffer->stored_dma & lock_bit);
}

}  // namespace

void prepare_buffer(buf_block* block, int db, bool with_prefix) {
  block->db = db;
  block->kind = 0;
  block->stored_dma = 0;
  block->prefix_size = with_prefix ? field_prefix::bytes : 0;
  // Needs `prefix_size` as set just above, since that tells how many bytes to zero.
  forget_cached_positions(block);
}

unique_buf new_buffer(int db, size_t room, bool with_prefix) {
  unique_buf buffer(basecore::buf_alloc((with_prefix ? field_prefix::bytes : 0) + room));
  if (buffer) prepare_buffer(buffer.get(), db, with_prefix);
  return buffer;
}

unique_buf empty_buffer(int db, int file, bool with_prefix) {
  unique_buf buffer = new_buffer(db, with_prefix ? prefixed_room : small_room, with_prefix);
  if (!buffer) return nullptr;
  // Header fields that `make_empty` does not store, such as the mlDMA, get their 0 from here.
  std::fill_n(buffer->data, buffer->capacity, 0);
  make_empty(buffer.get());
  record_header::file_number.store(buffer->record(), file);
  return buffer;
}

bool copy_record(const buf_block* source, buf_block* destination) {
  if (source == destination) return true;
  // For a source of 300 bytes and a destination without a prefix, 304 are needed. A capacity of
  // 200 then grows by 104, as `buf_grow` is given the increase and not the new total.
  const size_t needed = destination->prefix_size + size_of(source) + copy_slack;
  if (destination->capacity < needed &&
      !basecore::buf_grow(destination, needed - destination->capacity)) {
    return report(msg_flags::io_fault, "Can't copy record");
  }
  // Both values must be fetched before the copy, which overwrites the destination's header with
  // the source's.
  const int file = file_number_of(destination);
  const dma ml_dma = ml_dma_of(destination);
  std::ranges::copy(bytes_of(source), destination->record());
  record_header::file_number.store(destination->record(), file);
  record_header::ml_dma.store(destination->record(), ml_dma);
  forget_cached_positions(destination);
  return true;
}

void refresh_reference_copy(buf_block* buffer) {
  drop_reference_copy(buffer);
  buf_block* const twin = new_buffer(buffer->db, size_of(buffer), false).release();
  if (!twin) return;
  std::ranges::copy(bytes_of(buffer), twin->record());
  twin->kind = buf_block::reference_copy;
  // The lock stays with the buffer: its twin keeps the address without the lock bit.
  twin->stored_dma = buffer->stored_dma & ~lock_bit;
  twin->twin = buffer;
  buffer->twin = twin;
  basecore::buf_disown(twin);  // it goes with the buffer
}

void drop_reference_copy(buf_block* buffer) { basecore::buf_free(buffer->twin); }

std::optional<unique_buf> load_record(int db, dma rcd_dma) {
  // Sorts a failed read: null when the bytes asked for would end beyond the file, nothing when the
  // file is long enough or its length is unknown.
  const auto unread = [&](int64_t size) -> std::optional<unique_buf> {
    const int64_t length = os::length(slot(db).handle);
    if (length >= 0 && rcd_dma + size > length) return nullptr;  // no record ends beyond the file
    return std::nullopt;
  };
  if (!is_block_address(rcd_dma)) return nullptr;
  uint8_t start[first_read_bytes];
  size_t have = sizeof start;
  // The first read can fail for a good record near the end of the file. With 400 bytes left, 512
  // cannot be had, but the header can, and a size of 300 found in it is then read in full below.
  // `have` keeps how much of `start` is filled.
  if (!obxin(db, rcd_dma, have, start) && !obxin(db, rcd_dma, have = record_header::bytes, start)) {
    return unread(have);
  }
  const int32_t size = record_header::size.load(start);
  // The size comes from the file, so it is checked before it decides an allocation and a read.
  if (!is_record_size(size)) return nullptr;
  unique_buf buffer = new_buffer(db, size, false);
  if (!buffer) return std::nullopt;
  // Of 512 bytes read, a record of 300 takes 300 and is complete. One of 1300 takes all 512, and
  // the other 788 are read from behind them.
  have = std::min<size_t>(have, size);
  std::copy_n(start, have, buffer->record());
  if (have < static_cast<size_t>(size) &&
      !obxin(db, rcd_dma + have, size - have, buffer->record() + have)) {
    return unread(size);
  }
  buffer->stored_dma = rcd_dma;
  return buffer;
}

unique_buf peek_one_of_a_kind(int db, int n) {
  // An unreadable header value becomes address 0, and a failed load becomes null, so callers
  // cannot tell a failure from an absent record.
  unique_buf buffer = load_record(db, read_value(db, 0, file_header::one_of_a_kind(n)).value_or(0))
                          .value_or(nullptr);
  if (buffer && file_number_of(buffer.get()) != one_of_a_kind_file_base + n) return nullptr;
  return buffer;
}

buf_block* rcalc(int db, int file) {
  PWS* const task = find_pws();
  if (!task) return nullptr;
  // The wish for a prefix serves one call: it is cleared here even if the allocation then fails.
  unique_buf buffer = empty_buffer(or_current(db), file, clear_flag(*task, want_field_prefix));
  if (!buffer) return report(msg_flags::io_fault, "Insufficient memory");
  set_flag(*task, lock_new_record);
  // Ownership passes to the caller, who gives the buffer back through `rcdmp`.
  return buffer.release();
}

buf_block* rctmp() { return rcalc(0, 0); }

bool rcclr(record_selector record) {
  PWS* const task = find_pws();
  buf_block* const buffer = record.is_screen ? field::fld_record(record) : record.buffer;
  if (!task || !buffer) return false;
  if (!basecore::buf_intact(buffer) || buffer->is_index) {
    return report(msg_flags::structure_fault, "Invalid access handle");
  }
  if (record.is_current_screen()) {
    set_flag(*task, data_record_emptied);
    // Has to come before `make_empty`, which wipes the values it looks at. Prompts already empty
    // are not marked, and the first prompt without a value ends the loop.
    for (int prompt = 1; const auto value = field::fld_text_end(buffer, prompt, 0); ++prompt) {
      if (!value->empty()) mark_prompt_dirty(*task, prompt);
    }
  }
  make_empty(buffer);
  return true;
}

void rccpy(record_selector source, record_selector destination) {
  PWS* const task = find_pws();
  if (!task) return;
  // Cleared before the records are looked up, so that a copy that fails does not leave the flag to
  // the next one.
  const bool test_lock = !clear_flag(*task, skip_copy_lock_test);
  const buf_block* const from = field::fld_record(source);
  buf_block* const to = field::fld_record(destination);
  if (!from || !to || !copy_record(from, to)) return;
  // `copy_record` kept the destination's own mlDMA, so it is that entry which gets locked, not the
  // source's. With mlDMA 0 there is no entry to lock.
  if (test_lock && has_lock_mark(from) && !has_lock_mark(to) && ml_dma_of(to) != 0) {
    try_lock_buffer(or_current(to->db), to);
  }
}

// Only 0 against non-zero has a meaning, as invalid buffers and unequal sizes also give 1. The
// header is compared too, so equal text under different mlDMAs counts as different; the prefix is
// not.
int rccmp(const buf_block* a, const buf_block* b) {
  if (!basecore::buf_valid(a) || !basecore::buf_valid(b) || size_of(a) != size_of(b)) return 1;
  return std::memcmp(a->record(), b->record(), size_of(a));
}

void rcdmp(buf_block* buffer) { basecore::buf_free(buffer); }

int32_t rcsize(record_selector record) {
  return basecore::buf_valid(record.buffer) ? size_of(record.buffer) : 0;
}

int CountFields(int db, dma ml_dma, buf_block* buffer, field_counts* counts) {
  // A buffer passed in wins over `ml_dma`. A record read here is owned by `read` and freed on
  // return.
  const unique_buf read(buffer || ml_dma == 0 ? nullptr : rcred(db, ml_dma));
  if (!buffer && !(buffer = read.get())) return 0;

  // Both ends are one past the last field: text fields 1 to 5 leave `text_end` at 6.
  field_counts found{1, 0, field::fld_num_fields(buffer) + 1, 0};
  for (; field::fld_text_end(buffer, found.text_end, 0); ++found.text_end) {
    found.most_text_occurrences =
        std::max(found.most_text_occurrences, field::fld_count(buffer, found.text_end));
  }
  for (int number = 1; number < found.number_end; ++number) {
    found.most_number_occurrences =
        std::max(found.most_number_occurrences, field::fld_count_num(buffer, number));
  }
  if (counts) *counts = found;
  const int largest = std::max({found.text_end, found.most_text_occurrences, found.number_end,
                                found.most_number_occurrences});
  // The result is a verdict, not a count: 1000 whenever no figure exceeds it. As the ends are one
  // past, 999 text fields pass and 1000 do not. `counts` is filled either way.
  return largest > max_sound_count ? basecore::rt_misc_2(0) : max_sound_count;
}

}  // namespace record
