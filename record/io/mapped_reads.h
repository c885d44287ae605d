// Reads of database files through a shared read-only mapping, where the file lies on this machine.
//
// A mapping shows every write to the file at once, ours through `pwrite` and other processes' too,
// so a read from it sees exactly what a `pread` would, without the system call. Only bytes below
// both the file's length and the allocated size in its header are read from it: the file never
// shrinks below that, so no read can fault. Everything else, and every file on a network or
// user-space file system, is read with `pread`. `OMBRIX_NO_MMAP=1` turns the mappings off.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/file.h"

namespace record {

// False when the bytes are not to be had from a mapping; the caller reads the file then. The
// caller holds `io_lock`.
bool mapped_read(int db, int64_t position, size_t size, void* buffer);

// Gives up the slot's mapping, before its handle is closed or opened again. The caller holds
// `io_lock`. The next read maps the file afresh.
void forget_mapping(int db);

// Whether a file of the engine's own, beside a database, may be read through a mapping: it lies on
// this machine and mappings are not turned off.
bool may_map(os::handle file);

// Whether mappings are in use at this moment (tests turn them off for a while).
bool mappings_in_use();

}  // namespace record
