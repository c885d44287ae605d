#include "record/store/free_chains.h"

#include <bit>

#include "record/cache/cached_io.h"
#include "record/index/index_block.h"
#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/space.h"
#include "record/store/space_guard.h"

namespace record {
namespace {

constexpr int64_t min_size_of(int chain) { return int64_t{free_block::bytes} << chain; }

// The chain that a block of this size belongs on.
int chain_holding(uint64_t size) {
  return std::min<int>(std::bit_width(size / free_block::bytes) - 1, free_chain_count - 1);
}

// The first chain whose every block is large enough; past the last for a very large request.
int first_chain_serving(uint64_t size) { return std::bit_width((size - 1) / free_block::bytes); }

// These two give the text of the first fault they find, or null.
const char* pointer_fault(dma block, dma mark) {
  if (block > mark) return "Free record pointer above high water";
  if (block < file_header::bytes) return "Free record pointer within header";
  return block % 2 != 0 ? "Free record pointer odd" : nullptr;
}

const char* block_fault(dma block, const free_block_image& head, int64_t min_size, dma mark) {
  const dma next = free_block::next.load(head.data());
  const int64_t size = free_block::size.load(head.data());
  if (free_block::marker.load(head.data()) != free_block::free_marker) {
    return "Invalid free record marker";
  }
  if (size < min_size) return "Free record in wrong free chain";
  if (next % 2 != 0) return "Free record next pointer odd";
  if (next > mark) return "Free record next pointer too high[1]";
  if (next != 0 && next < file_header::bytes) return "Free record next pointer within header";
  if (size % 2 != 0) return "Free record size odd";
  return block + size > mark ? "Record in free chain extends above high water" : nullptr;
}

bool set_head(int db, space_header& header, int chain, dma block) {
  file_header::free_chain(chain).store(header.bytes.data(), block);
  return write_header_value(db, file_header::free_chain(chain), block);
}

// The block's own head is written first, so the chain never leads to a block that is not marked.
bool push(int db, space_header& header, dma block, int64_t size, free_block_image head) {
  const int chain = chain_holding(size);
  dma next = header.head(chain);
  if (next > header.mark()) {
    next = report(msg_flags::structure_fault, "Free record next pointer too high[2]");
  } else if (next != 0 && next < file_header::bytes) {
    next = report(msg_flags::structure_fault, "Free record next pointer within header[2]");
  }
  free_block::marker.store(head.data(), free_block::free_marker);
  free_block::next.store(head.data(), next);
  free_block::size.store(head.data(), size);
  return obxout(db, block, head.size(), head.data()) && set_head(db, header, chain, block);
}

// What is left free when `size` bytes are taken from a block: too little to keep is taken too.
int64_t remainder_of(const free_block_image& head, int64_t size) {
  const int64_t remainder = free_block::size.load(head.data()) - size;
  return remainder < min_size_of(0) ? 0 : remainder;
}

// Takes the last `size` bytes of a chain's first block, or all of it when too little would be left.
std::optional<dma> take_first(int db, space_header& header, int chain, free_block_image head,
                              int64_t size) {
  const dma block = header.head(chain);
  if (!set_head(db, header, chain, free_block::next.load(head.data()))) return std::nullopt;
  const int64_t remainder = remainder_of(head, size);
  if (remainder == 0) return block;
  free_block::former_ml_dma.store(head.data(), 0);
  if (!push(db, header, block, remainder, head)) return std::nullopt;
  return block + remainder;
}

const char* space_fault(int db, dma block, const free_block_image& head, int64_t size, dma mark) {
  const dma taken = block + remainder_of(head, size);
  return fault_in_free_space(db, block, taken, free_block::size.load(head.data()) - (taken - block),
                             free_block::former_ml_dma.load(head.data()), mark);
}

bool chain_is_sound(int db, const space_header& header, int chain) {
  int64_t free_bytes = 0;
  for (dma block = header.head(chain); block != 0;) {
    const auto damaged = [](const char* fault) {
      return report(msg_flags::structure_fault, fault);
    };
    if (block > header.mark()) return damaged("Record in free chain extends above high water");
    if (block < file_header::bytes) return damaged("Free record within database header");
    if (block % 2 != 0) return damaged("Free record pointer odd");
    free_block_image head;
    if (!obxin(db, block, head.size(), head.data())) return false;
    if (const char* fault = block_fault(block, head, min_size_of(chain), header.mark())) {
      return damaged(fault);
    }
    free_bytes += free_block::size.load(head.data());
    if (free_bytes > header.mark()) return damaged("Free chain runs in a circle");
    block = free_block::next.load(head.data());
  }
  return true;
}

}  // namespace

void report_mark_went_back(int db, int place, dma mark) {
  report(msg_flags::high_water_fault, "Database new high water is less than old (", place,
         "), file=", db, "\rNew hiwater=", mark, ", Old hiwater=", slot(db).high_water_seen.load());
}

std::optional<space_header> read_space_header(int db, int place) {
  space_header header;
  if (!obxin(db, 0, header.bytes.size(), header.bytes.data())) return std::nullopt;
  if (slot(db).high_water_seen <= header.mark()) {
    slot(db).high_water_seen = header.mark();
  } else {
    report_mark_went_back(db, place, header.mark());
  }
  return header;
}

// The first fault may be a stale page of the cache, and is answered by reading again. A second one
// is real: the chain is given up, which wastes its space but never hands out a block in use.
std::optional<dma> take_from_chains(int db, space_header& header, int64_t size) {
  bool read_again = false;
  for (int chain = first_chain_serving(size); chain < free_chain_count; ++chain) {
    const dma block = header.head(chain);
    if (block == 0) continue;

    const char* fault = pointer_fault(block, header.mark());
    const char* in_use = nullptr;
    free_block_image head;
    if (!fault && obxin(db, block, head.size(), head.data())) {
      fault = block_fault(block, head, size, header.mark());
      if (!fault) fault = in_use = space_fault(db, block, head, size, header.mark());
      if (!fault) return take_first(db, header, chain, head, size);
    }
    if (fault && !std::exchange(read_again, true)) {
      drop_page(0);
      drop_page(block);
      const auto fresh = read_space_header(db, 1);
      if (!fresh) return std::nullopt;
      header = *fresh;
      chain = first_chain_serving(size) - 1;
      continue;
    }
    if (in_use) {  // giving up the chain would not mend the file, and would hide the fault
      report(msg_flags::structure_fault, in_use, ", file=", db, ", DMA=", block);
      return std::nullopt;
    }
    if (fault) report(msg_flags::structure_fault, fault);
    if (!set_head(db, header, chain, 0)) return std::nullopt;
  }
  return 0;
}

void rcfre(int db, dma address) {
  const char* const fault = address == 0                   ? "with zero DMA"
                            : address < file_header::bytes ? "within database header"
                            : address % 2 != 0             ? "with odd DMA"
                                                           : nullptr;
  if (fault) {
    report(msg_flags::structure_fault, "Attempt to delete a record ", fault);
    return;
  }
  db = or_current(db);
  const space_lock lock(db);
  free_block_image head;
  if (!lock || !obxin(db, address, head.size(), head.data())) return;
  const int64_t size = record_header::size.load(head.data()) & ~1;
  if (size < min_size_of(0)) return;  // too small, or free already

  auto header = read_space_header(db, 1);
  if (!header) return;
  if (address + size > header->mark()) {
    report(msg_flags::structure_fault, "Attempt to delete a record above high water");
    return;
  }
  free_block::former_ml_dma.store(head.data(), record_header::ml_dma.load(head.data()));
  push(db, *header, address, size, head);
}

void free_index_block(int db, dma address) {
  const space_lock lock(db);
  if (!lock) return;
  if (auto header = read_space_header(db, 1)) push(db, *header, address, index_block::size, {});
}

bool test_freechains(int db) {
  db = or_current(db);
  const space_lock lock(db);
  const auto header = lock ? read_space_header(db, 3) : std::nullopt;
  if (!header) return false;
  for (int chain = 0; chain < free_chain_count; ++chain) {
    if (!chain_is_sound(db, *header, chain)) return false;
  }
  return true;
}

}  // namespace record
