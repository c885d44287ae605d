// The page cache: database pages kept in memory, and kept current between stations by a journal.
//
// A station that writes or locks first opens a batch, which only one station has at a time. The
// keys of the pages it changes go to the journal, through the host's cache writer, before the batch
// ends. Every station reads the journal when it opens a batch, and otherwise every 15 seconds, and
// drops the pages named there. All stations on a set of files must use the cache, or none.
#pragma once

#include <cstdint>
#include <span>

#include "common/export.h"
#include "platform/os/file.h"

namespace record {

// For the host: switches the cache on, empty. The cache writer must be running.
OMBRIX_EXPORT void enable_cache(os::handle journal);

// Ends an open batch and switches the cache off. Returns 0.
OMBRIX_EXPORT int setup_cache();

// Opens a batch as the sole writer, which takes no byte-range locks, until `end_cache_batch`.
OMBRIX_EXPORT void start_cache_batch();
OMBRIX_EXPORT void end_cache_batch();

// For the host: ends a batch that a write or a lock opened, but never a sole writer's.
OMBRIX_EXPORT void end_implicit_cache_batch();

// For the cache writer, which holds `cache_lock`.
OMBRIX_EXPORT bool append_to_journal(std::span<const uint32_t> page_keys);

}  // namespace record
