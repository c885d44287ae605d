// Groups of writes that are all or nothing: a filing, a void, a deletion.
//
// A task opens a group with `start_delayed_write` (record/library.h). For each database it writes
// to, it takes the posting turn (`lock_key::posting_turn`, a record lock, so that no other task of
// this station or another comes in), marks its open's slot of the intents file (store/intents.h)
// and keeps, beside it, the images of the records it changes in `<database>.intents.<slot>`:
//
//   the file's head, 64 bytes:
//       0      8  "OBXGROUP"
//       8      8  the group's number, as in the slot's mark
//      16     48  the station's name, padded with NULs
//   then one entry for each change, in the order they are made:
//       0      1  kind: 1 the record's stored image follows, 2 the record is new, 3 a later write
//                 of a record already kept
//       1      1  0
//       2      2  the record's file
//       4      4  the bytes of the image that follow; 0 but for kind 1
//       8      8  the record's mlDMA
//      16      8  the hash of what is written now; 0 when the record is being deleted
//
// An entry is on the disk before the record's change begins. The group's end syncs the database,
// empties the file and clears the mark; giving the group up puts the images back, newest first.
// Whoever finds the mark of an open that died puts back each record that still holds one of the
// group's writes, leaves one that was never changed, and reports one that was changed since.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "common/buf_block.h"
#include "common/export.h"
#include "common/pws.h"

namespace record {

namespace group_file {
inline constexpr size_t head_bytes = 64;
inline constexpr size_t magic_bytes = 8;
inline constexpr size_t number_offset = 8;
inline constexpr size_t station_offset = 16;
inline constexpr size_t station_bytes = head_bytes - station_offset;
inline constexpr size_t entry_bytes = 24;
inline constexpr size_t kind_offset = 0;
inline constexpr size_t file_offset = 2;
inline constexpr size_t size_offset = 4;
inline constexpr size_t ml_dma_offset = 8;
inline constexpr size_t hash_offset = 16;
enum kind : uint8_t { stored_image = 1, new_record = 2, later_write = 3 };
}  // namespace group_file

// How long a record lock, or the turn, is tried inside a group before the group is given up. A
// sanitizer makes every group many times slower, and so the waits for it; the bound grows alike.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr std::chrono::milliseconds group_lock_patience{60'000};
#else
inline constexpr std::chrono::milliseconds group_lock_patience{10'000};
#endif

// Whether the task has a group open that has not been given up.
bool in_group(const PWS& task);

// For the write paths, before the first change of a record in the task's group, under the write
// locks of its file: keeps the record's stored image (`stored` null for a new record) and the hash
// of what `after` holds (null when the record is deleted), on the disk. True outside a group.
// False, after a message, when the image could not be kept: the write must not be made, and the
// group is given up.
bool keep_image(int db, dma ml_dma, int file, const buf_block* stored, const buf_block* after);

// False when the task's group has been given up: no more writes are made in it.
bool group_allows_writes();

// A write, or a record lock, failed inside the task's group: the group is given up.
void group_failed();

// The look of every write: undoes the groups of dead opens of the database. Nothing while the
// caller is itself undoing one.
void look_for_dead_groups(int db);

// For the intents: undoes the group of the dead open whose slot is `slot`, which the caller holds.
// True when it is undone, or had nothing; false when it must be left for later.
bool undo_dead_bracket(int db, int slot);

// The write path's part (store/write_record.cpp): makes the record at `ml_dma` hold `image` again,
// or, with an empty image, not be there at all; a deleted record comes back at its old address.
// No image is kept of it and no record lock is asked for.
bool put_back_image(int db, dma ml_dma, int file, std::span<const uint8_t> image);

// Whether images are synced to the disk before the writes they keep; on by default.
OMBRIX_EXPORT void set_group_syncs(bool on);

}  // namespace record
