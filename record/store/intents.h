// The intents of writes. Beside each database lies a file in which every station at work on it says
// which write it is making, so that another station can mend a write that was cut short by the
// death of its station.
//
// The file is the database's path with ".intents" added: a row of slots of 128 bytes, one for each
// open of the database for writing. An open holds its slot under an exclusive byte-range lock on
// the slot's bytes for as long as it lives.
//
//   OFFSET  SIZE  DESCRIPTION
//       0      4  the owner's process id, for people
//       4      4  the mark of a group of writes that are all or nothing (record/store/bracket.h):
//                 `bracket_mark` while the open has one under way, else 0
//       8      8  the number of that group among the open's groups, counted from 1
//      16   7*16  intents: the outermost write first, then writes made inside it
//
// Behind the 64 slots, at 8,192, the first station with a page cache to open the database notes
// the path of its journal, in 512 bytes padded with NULs, for those that come later.
//
// Behind that, at 8,704, one count of 8 bytes for each slot: how often its open has begun or ended
// a write of a record's bytes, odd while one is under way (store/write_counts.h).
//
// An intent:
//
//       0      1  kind: 0 none, 1 add, 2 rewrite, 3 delete
//       1      1  the number of an index whose tree the write is changing in more than one block;
//                 0 for none. Such a change cut short may lose elements of other records.
//       2      2  the file whose write lock the write holds
//       4      2  a second file whose write lock it holds, when the record changes its file; else
//                 the same
//       6      2  the file of that index
//       8      8  the record's mlDMA; 0 while an add has no entry yet
//
// An intent is written after the write locks of its files are taken, before anything else, and
// cleared before they are given back. So whoever holds one of those locks, and finds an intent of
// another open that names that file, knows that its writer is dead.
#pragma once

#include <cstdint>

#include "common/database.h"
#include "common/export.h"
#include "common/little_endian.h"
#include "platform/os/file.h"

namespace record {

enum class intent_kind : uint8_t { none, add, rewrite, remove };

struct intent {
  intent_kind kind = intent_kind::none;
  int file = 0;
  int other_file = 0;
  dma ml_dma = 0;
  int changing_index = 0;  // with its file
  int changing_file = 0;
};

namespace stored_intent {
inline constexpr size_t slot_bytes = 128;
inline constexpr int slot_count = 64;
inline constexpr stored<uint32_t> owner{0};
inline constexpr size_t first = 16;
inline constexpr size_t bytes = 16;
inline constexpr int most_nested = 7;
inline constexpr stored<uint8_t> kind{0};
inline constexpr stored<uint8_t> changing_index{1};
inline constexpr stored<uint16_t> file{2};
inline constexpr stored<uint16_t> other_file{4};
inline constexpr stored<uint16_t> changing_file{6};
inline constexpr stored<dma> ml_dma{8};
static_assert(ml_dma.end() == bytes && first + most_nested * bytes == slot_bytes);
inline constexpr stored<uint32_t> bracket{4};
inline constexpr stored<uint64_t> bracket_number{8};
inline constexpr uint32_t bracket_mark = 0x4B505247;  // "GRPK"
static_assert(bracket_number.end() == first);
inline constexpr int64_t journal_name = slot_bytes * slot_count;
inline constexpr size_t journal_name_bytes = 512;
inline constexpr int64_t write_counts = journal_name + journal_name_bytes;
inline constexpr size_t count_bytes = 8;
inline constexpr int64_t file_length = write_counts + slot_count * count_bytes;
static_assert(write_counts == 8'704 && file_length == 9'216 && write_counts % count_bytes == 0);
}  // namespace stored_intent

// For a database opened for writing: takes a slot in its intents file, and mends the writes of
// the stations that died while they made them. Without an intents file (a directory that can't be
// written, say) the database is written all the same, after a message.
void open_intents(int db);
void close_intents(int db);

// For a writer that has just taken the write locks of these files: mends what dead stations left
// unfinished there, before the writer looks at the file.
void mend_dead_writes(int db, int file, int other_file);

// The slot of this process's open of the database, counted from 0; -1 without one.
OMBRIX_EXPORT int own_intent_slot(int db);

// The intents file of an open, for the counts of record writes: no file without one; `view` maps
// all of it where it lies on this machine (else, and while mappings are not in use, it is read).
struct intents_file {
  os::handle file = os::no_handle;
  const uint8_t* view = nullptr;
  int own_slot = -1;
};
intents_file intents_of(int db);

// Marks the own slot as having a group of writes under way, or clears the mark. False when the
// mark could not be written.
bool mark_bracket(int db, uint64_t number);

// For each slot whose open is dead (its lock could be taken) and which holds a bracket mark: mends
// the torn write of that open first, then has `undo_dead_bracket` undo its group while the slot
// stays locked, so that no second mender takes it at the same time, and clears the mark when that
// is done. The opening does the same for the own slot, which holds what its last owner left. The
// marks are read through the mapping, which costs no system call.
void undo_dead_brackets(int db);

// For a change of a tree in more than one block, made inside a write: notes the index in the
// write's intent for as long as the change takes. Without an intent under way it does nothing.
class tree_change_note {
 public:
  tree_change_note(int db, int file, int index_number);
  ~tree_change_note();
  tree_change_note(const tree_change_note&) = delete;
  tree_change_note& operator=(const tree_change_note&) = delete;

 private:
  int db_;
  int depth_ = -1;
};

// A write's intent for the length of a scope that lies inside its write locks. False, after a
// message, when it could not be written: the write must then not be made.
class intent_scope {
 public:
  intent_scope(int db, intent_kind kind, int file, int other_file, dma ml_dma);
  ~intent_scope();
  intent_scope(const intent_scope&) = delete;
  intent_scope& operator=(const intent_scope&) = delete;

  explicit operator bool() const { return written_; }

  // For an add, once its entry is made.
  bool set_entry(dma ml_dma);

 private:
  int db_;
  int depth_ = -1;  // no place in the file
  bool written_ = true;
};

}  // namespace record
