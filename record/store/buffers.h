// Record buffers, for the rest of the engine.
#pragma once

#include <optional>

#include "record/engine.h"

namespace record {

inline constexpr size_t spare_room = 2048;  // behind a record that was read, for it to grow in

// Makes `block` an unlocked record buffer of `db` with nothing cached in its prefix.
void prepare_buffer(buf_block* block, int db, bool with_prefix);

// A buffer with `room` bytes for the record, which is the caller's to fill in.
unique_buf new_buffer(int db, size_t room, bool with_prefix);

unique_buf empty_buffer(int db, int file, bool with_prefix);

// The destination keeps its file number and mlDMA.
bool copy_record(const buf_block* source, buf_block* destination);

// Gives the buffer a twin that holds what it holds now.
void refresh_reference_copy(buf_block* buffer);
void drop_reference_copy(buf_block* buffer);

// The record at `rcd_dma` exactly as it is stored, without retries or repairs: null when what lies
// there is not a record, nothing when that could not be found out.
std::optional<unique_buf> load_record(int db, dma rcd_dma);

// One-of-a-kind record n in the same way; it is never made, so this never waits for a lock.
unique_buf peek_one_of_a_kind(int db, int n);

}  // namespace record
