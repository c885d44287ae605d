// Read-only views of a file shared with every other process that has it open on this machine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/export.h"
#include "platform/os/file.h"

namespace os {

// Whether the file lies on a disk of this machine, where a shared mapping shows every write to the
// file at once, whoever makes it. A network or user-space file system gives false.
OMBRIX_EXPORT bool is_on_local_disk(handle file);

// Maps `length` bytes of the file from its start, also beyond its end: touching a page there
// faults, so the caller reads only below a length it knows the file to have. Null on failure.
OMBRIX_EXPORT const uint8_t* map_shared(handle file, size_t length);

OMBRIX_EXPORT void unmap(const uint8_t* view, size_t length);

// Makes the file at least `length` bytes long, the space reserved, without touching a byte that it
// holds and never shortening it, so other processes may write it meanwhile: a mapping of that
// length can then be read throughout. False where the file system cannot reserve space; the file
// is then as it was.
OMBRIX_EXPORT bool reserve_at_least(handle file, int64_t length);

}  // namespace os
