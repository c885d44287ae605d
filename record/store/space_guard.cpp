#include "record/store/space_guard.h"

#include <algorithm>
#include <vector>

#include "record/io/raw_io.h"

namespace record {
namespace {

constexpr int64_t chunk = 65'536;  // read at a time above the mark

// Whether the bytes at `position` are the head of a record that its entry, or the header for a
// one-of-a-kind record, points at.
bool is_live_record(int db, dma position, const uint8_t* head, dma mark) {
  const int32_t size = record_header::size.load(head);
  const dma ml_dma = record_header::ml_dma.load(head);
  const int file = record_header::file_number.load(head);
  if (size < min_record_size || size > max_record_size) return false;
  const int n = file - one_of_a_kind_file_base;
  if (n >= 0 && n < one_of_a_kind_count) {
    return ml_dma == n && read_value(db, 0, file_header::one_of_a_kind(n)) == position;
  }
  return has_chain(file) && is_block_address(ml_dma) && ml_dma < mark &&
         read_value(db, ml_dma, mle::data) == position;
}

// Whether the bytes at `position` are an entry that a chain leads to.
bool is_live_entry(int db, dma position, const uint8_t* head, dma mark) {
  const uint32_t marker = mle::marker.load(head);
  if (marker <= mle::marker_base || marker > mle::marker_base + max_file_number) return false;
  const dma previous = mle::previous.load(head);
  const dma first_head = file_header::chain_head(1).offset;
  const dma last_head = file_header::chain_head(max_file_number).offset;
  if (previous >= first_head && previous <= last_head && previous % sizeof(dma) == 0) {
    return read_value(db, 0, stored<dma>{static_cast<size_t>(previous)}) == position;
  }
  return is_block_address(previous) && previous < mark &&
         read_value(db, previous, mle::next) == position;
}

}  // namespace

const char* fault_in_free_space(int db, dma block, dma taken, int64_t size, dma former_ml_dma,
                                dma mark) {
  if (is_block_address(former_ml_dma) && former_ml_dma < mark &&
      read_value(db, former_ml_dma, mle::data) == block) {
    return "Free record is still in use";
  }
  // A head that begins in the taken part may reach beyond it.
  const int64_t readable = std::min<int64_t>(size + mle::bytes, mark - taken);
  std::vector<uint8_t> bytes(readable);
  if (readable <= 0 || !obxin(db, taken, bytes.size(), bytes.data())) return nullptr;
  for (int64_t at = 0; at + int64_t{record_header::bytes} <= readable && at < size; at += 2) {
    const dma position = taken + at;
    if (position == block) continue;  // the free block's own head
    if (is_live_record(db, position, &bytes[at], mark)) return "Free record overlaps a record";
    if (at + int64_t{mle::bytes} <= readable && is_live_entry(db, position, &bytes[at], mark)) {
      return "Free record overlaps an MLE";
    }
  }
  return nullptr;
}

const char* fault_above_mark(int db, dma mark, int64_t size) {
  std::vector<uint8_t> bytes(std::min(size, chunk));
  for (int64_t at = 0; at < size; at += chunk) {
    const size_t part = std::min<int64_t>(size - at, chunk);
    if (!obxin(db, mark + at, part, bytes.data())) return nullptr;  // past the end of the file
    if (std::any_of(bytes.begin(), bytes.begin() + part, [](uint8_t b) { return b != 0; })) {
      return "Space above high water is in use";
    }
  }
  return nullptr;
}

}  // namespace record
