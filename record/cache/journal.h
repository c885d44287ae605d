// The journal file that the stations share: a sequence of 4-byte little-endian page keys.
//
// Two values that no page can have bracket each batch. A batch that never ended belonged to a
// station that died, perhaps with pages written but not yet named; whoever finds one drops its
// whole cache. The last byte of the file's 64-bit range is the batch lock.
//
// The callers hold `cache_lock`, except of `journal_file`.
#pragma once

#include "platform/os/file.h"

namespace record {

void attach_journal(os::handle file);
os::handle journal_file();

// Drops the pages that other stations have named since the last reading.
bool read_journal();
void read_journal_if_due();

// Reads the journal, and tells whether any other station has written since the last reading.
bool journal_has_news();

// Whether the journal, as far as it has been read, ends inside another station's batch.
bool others_are_writing();

// For the holder of the batch lock.
bool begin_journal_batch();
void end_journal_batch();

}  // namespace record
