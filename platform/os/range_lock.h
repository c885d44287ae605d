// Byte-range locks that belong to an open file.
//
// They are open-file-description locks: they exclude other opens of the file in this process too,
// and survive the closing of those. The kernel would merge overlapping ranges of one open file;
// here each range stays a lock of its own, so an overlap is refused like one with another process
// unless both ranges are shared, and only a range exactly as it was locked can be unlocked.
//
// Offsets are unsigned 64-bit, but the kernel's end at 2^63. Every station maps them alike:
//
//   0           .. 2^61 - 1    as they are
//   2^64 - 2^61 .. 2^64 - 1    with the two top bits cleared, at 2^61 .. 2^62 - 1
//
// So the complement of a key k lies at 2^62 - 1 - k, and the last byte at 2^62 - 1. Offsets in
// between, and lengths of 0 or above 2^61, are refused.
//
// A file opened read-only can only take shared kernel locks: they keep every writer out, which is
// all a reader needs.
#pragma once

#include <cstdint>

#include "platform/os/file.h"

namespace os {

enum class lock_result { taken, held_elsewhere, failed };

// Never waits.
OMBRIX_EXPORT lock_result lock_range(handle file, uint64_t offset, uint64_t length,
                                     bool exclusive = true);

// False when the range is not held.
OMBRIX_EXPORT bool unlock_range(handle file, uint64_t offset, uint64_t length);

// Whether another open of the file, in this process or another, holds a lock on part of the range.
OMBRIX_EXPORT bool range_is_held(handle file, uint64_t offset, uint64_t length);

}  // namespace os
