/*
 * Turns an unsigned range into a signed kernel range, checks it against the ranges this open file
 * already holds, and only then asks the kernel. The table check is needed because the kernel sees
 * no conflict between locks of one open file. Locking and unlocking hold the mutex of the
 * open-file table throughout, so that table and kernel change together. `range_is_held` asks the
 * kernel alone, and `retake_ranges` sets the table's ranges in the kernel again.
 */
#include "platform/os/range_lock.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/os/open_files.h"

namespace os {
namespace {

constexpr uint64_t region_size = uint64_t{1} << 61;
// Unsigned negation wraps, which gives 2^64 - 2^61, the first offset of the upper region.
constexpr uint64_t top_region = -region_size;
constexpr uint64_t without_top_bits = (uint64_t{1} << 62) - 1;

// The result is half-open. Offset 2^64 - 1 with length 1 becomes 2^62 - 1 .. 2^62; the largest
// end, 2^62 - 1 + 2^61, still fits a signed 64-bit offset.
std::optional<held_range> kernel_range(uint64_t offset, uint64_t length, bool exclusive) {
  if (length == 0 || length > region_size) return {};
  if (offset >= region_size && offset < top_region) return {};
  const auto start = static_cast<int64_t>(offset & without_top_bits);
  return held_range{start, start + static_cast<int64_t>(length), exclusive};
}

// Ranges that only touch, such as 0..10 and 10..20, do not overlap.
bool overlap(const held_range& a, const held_range& b) {
  return a.start < b.end && b.start < a.end;
}

bool set_lock(handle file, short type, int64_t start, int64_t end) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  request.l_start = start;
  // Callers pass `end` above `start`: a length of 0 would mean up to the end of the file, however
  // far it grows.
  request.l_len = end - start;
  return ::fcntl(file, F_OFD_SETLK, &request) == 0;
}

bool take(handle file, const open_file_state& state, const held_range& range) {
  return set_lock(file, range.exclusive && state.writable ? F_WRLCK : F_RDLCK, range.start,
                  range.end);
}

// Unlocks the parts of `range` that none of the `kept` ranges, sorted by start, covers.
bool release(handle file, const held_range& range, const std::vector<held_range>& kept) {
  bool released = true;
  int64_t from = range.start;
  for (const held_range& other : kept) {
    if (!overlap(range, other)) continue;
    if (from < other.start) released &= set_lock(file, F_UNLCK, from, other.start);
    // A kept range may end before an earlier one does, so `from` must not move back. With 0..30
    // released and 10..20 kept, 0..10 and then 20..30 are unlocked.
    from = std::max(from, other.end);
  }
  if (from < range.end) released &= set_lock(file, F_UNLCK, from, range.end);
  return released;
}

}  // namespace

lock_result lock_range(handle file, uint64_t offset, uint64_t length, bool exclusive) {
  const std::scoped_lock guard(open_files().mutex);
  open_file_state* state = open_files().find(file);
  const auto range = kernel_range(offset, length, exclusive);
  if (!state || !range) return lock_result::failed;

  for (const held_range& held : state->ranges) {
    if (overlap(held, *range) && (exclusive || held.exclusive)) return lock_result::held_elsewhere;
  }
  if (!take(file, *state, *range)) {
    return errno == EAGAIN || errno == EACCES ? lock_result::held_elsewhere : lock_result::failed;
  }
  // Recorded only once the kernel has granted it, and in order of start, which `release` relies
  // on.
  state->ranges.insert(
      std::ranges::upper_bound(state->ranges, range->start, {}, &held_range::start), *range);
  return lock_result::taken;
}

bool unlock_range(handle file, uint64_t offset, uint64_t length) {
  const std::scoped_lock guard(open_files().mutex);
  open_file_state* state = open_files().find(file);
  const auto range = kernel_range(offset, length, true);
  if (!state || !range) return false;

  const auto held = std::ranges::find_if(state->ranges, [&](const held_range& candidate) {
    return candidate.start == range->start && candidate.end == range->end;
  });
  if (held == state->ranges.end()) return false;
  // Erased first, so that it does not count as kept itself. A second shared lock on the same range
  // stays in the table and keeps the kernel lock whole.
  state->ranges.erase(held);
  return release(file, *range, state->ranges);
}

bool range_is_held(handle file, uint64_t offset, uint64_t length) {
  const auto range = kernel_range(offset, length, true);
  if (!range) return false;
  struct flock request {};
  // A write lock conflicts with shared and exclusive locks alike, so the kernel reports either; it
  // answers F_UNLCK when nothing stands in the way.
  request.l_type = F_WRLCK;
  request.l_whence = SEEK_SET;
  request.l_start = range->start;
  request.l_len = range->end - range->start;
  return ::fcntl(file, F_OFD_GETLK, &request) == 0 && request.l_type != F_UNLCK;
}

bool retake_ranges(handle file, const open_file_state& state) {
  return std::ranges::all_of(state.ranges,
                             [&](const held_range& range) { return take(file, state, range); });
}

}  // namespace os
