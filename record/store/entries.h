// Multi-list entries, for the rest of the engine.
#pragma once

#include <optional>
#include <unordered_set>

#include "common/export.h"
#include "record/file_format.h"

namespace record {

// Without a message for an address at which no entry can lie.
std::optional<mle_image> read_entry(int db, dma ml_dma);

// The record size that the calling thread's last `mlpdma` or `dmamlp` read from the file, 0 for
// none. It is the thread's, not the work space's: a work space that a filing thread serves beside
// its screen would otherwise have one thread's reads and writes sized by the other's record.
OMBRIX_EXPORT uint32_t size_hint();
void set_size_hint(uint32_t size);

// Reports a file number that has no chain.
bool check_file_number(int file);

// Frees the entry and takes it out of the file's record count.
bool retire_entry(int db, dma ml_dma, int file);

// Moves the entry to the front of another file's chain, and its count with it.
bool move_entry(int db, dma ml_dma, int old_file, int new_file);

// For the mending of a write that a station did not live to finish, under the file's write lock.

// Walks the file's chain from its head: puts right a "previous" pointer that a neighbour's change
// left behind, frees an entry that never got its record (no write makes one under this lock) and
// sets the live count to what the chain holds. `entries` receives the chain's entries. False, after
// a message, when the chain is damaged beyond that.
bool mend_chain(int db, int file, std::unordered_set<dma>& entries);

// Links a live entry that is in no chain in front of the file's chain.
bool relink_entry(int db, dma ml_dma, int file);

// Makes a freed entry live again in front of the file's chain, and counts it: the undoing of a
// deletion. Entries are never handed out twice, so the record gets its old address back.
bool revive_entry(int db, dma ml_dma, int file, int32_t size);

// Marks an entry that is in no chain as freed.
bool forget_entry(int db, dma ml_dma);

}  // namespace record
