// Handing out blocks, from the free chains or at the high-water mark, and growing the file in time.
#include <algorithm>

#include "record/index/index_block.h"
#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/space.h"
#include "record/store/free_chains.h"
#include "record/store/space_guard.h"

namespace record {
namespace {

// Growth starts while this much is still free, so a failed expansion need not fail the allocation
// that asked for it.
constexpr int64_t reserve = 1'048'576;  // kept free above the mark
constexpr int64_t max_growth = 104'857'600;

// Returns the allocated size afterwards.
int64_t grow_for(int db, const space_header& header, int64_t request) {
  const int64_t old_size = header.allocated_size();
  // An eighth of the file, but at least the reserve, doubled until it covers the request: at
  // 4,000,000 bytes, a request for 3,000,000 goes from 1,048,576 to 4,194,304. The cap below lies
  // above `max_allocation`, so it can't cut the amount below a request from `dbalc`.
  int64_t amount = std::max(old_size / 8, reserve);
  while (amount < request) amount *= 2;
  amount = std::min(amount, max_growth);

  // A lock not obtained counts as a failed expansion: the old size comes back, and the caller
  // tests whether the block still fits.
  const key_lock lock(db, lock_key::growth);
  const int64_t new_size = lock ? obxexpand(db, amount) : 0;
  if (new_size == 0) {
    report(msg_flags::io_fault, "Can't expand database, file=", db, "\rHiwater=", header.mark(),
           ", DB Size=", old_size, ", Exp Size=", amount);
    return old_size;
  }
  if (new_size == old_size || !write_header_value(db, file_header::allocated_size, new_size)) {
    return old_size;
  }
  if (PWS* task = find_pws(); task && task->dataset == db) {
    const flag_scope working(*task, engine_working);
    report(msg_flags::growth_notice, "Expand database, file=", db, "\rOrig size=", old_size,
           ", Hiwater=", header.mark(), ", Add bytes=", amount, ", New size=", new_size);
  }
  return new_size;
}

// A mark that cannot be trusted gives no block: what lies above it may be in use.
dma take_at_mark(int db, const space_header& header, int64_t size) {
  const dma mark = header.mark();
  if (mark < file_header::bytes) {
    return report(msg_flags::high_water_fault, "Database high water mark pointing within header");
  }
  // A mark below one already seen here would hand out blocks a second time.
  if (slot(db).high_water_seen > mark) {
    report_mark_went_back(db, 2, mark);
    return 0;
  }
  if (mark % 2 != 0) report(msg_flags::structure_fault, "Database high water mark is odd");
  // An odd mark is reported, but the block still starts even: mark 1,001 and size 100 give block
  // 1,002 and new mark 1,102.
  const dma block = mark + mark % 2;
  const dma new_mark = block + size;

  int64_t room = header.allocated_size();
  if (new_mark + reserve >= room) room = grow_for(db, header, size);
  if (new_mark > std::min(room, max_file_position)) {
    return report(msg_flags::io_fault, "No room left in database, file=", db);
  }
  // `header` was read before any growth, so the stored mark must still match it before it is
  // overwritten.
  if (read_value(db, 0, file_header::high_water) != mark) {
    return report(msg_flags::high_water_fault, "High water mark changed unexpectedly");
  }
  if (const char* fault = fault_above_mark(db, mark, size)) {
    return report(msg_flags::high_water_fault, fault, ", file=", db, ", Hiwater=", mark);
  }
  if (!write_header_value(db, file_header::high_water, new_mark)) return 0;
  slot(db).high_water_seen = new_mark;
  return block;
}

}  // namespace

dma dbalc(int db, bool at_end, int64_t size) {
  if (db < 1) return report(msg_flags::io_fault, "Database number (dbcur) is invalid");
  if (size < 1 || size > max_allocation) {
    return report(msg_flags::io_fault, "Invalid allocation request size");
  }
  size += size % 2;

  // Held until the return, so reading the header and taking the block are one step to other
  // holders of this lock.
  const space_lock lock(db);
  auto header = lock ? read_space_header(db, 1) : std::nullopt;
  if (!header) return 0;
  // 0 means that the chains gave nothing and the mark is tried; an empty result ends the call with
  // 0, leaving the mark alone.
  const std::optional<dma> block = at_end ? 0 : take_from_chains(db, *header, size);
  return block == 0 ? take_at_mark(db, *header, size) : block.value_or(0);
}

dma bktalc(int db) {
  if (!is_open(db)) return report(msg_flags::io_fault, "Database (dbcur) not set");
  const dma block = dbalc(db, false, index_block::size);
  const std::array<uint8_t, index_block::size> zeros{};
  return block != 0 && obxout(db, block, zeros.size(), zeros.data()) ? block : 0;
}

}  // namespace record
