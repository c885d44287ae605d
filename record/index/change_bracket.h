#pragma once

#include <memory>
#include <vector>

#include "record/index/index_block.h"
#include "record/io/raw_io.h"

namespace record {

// Marks an index as being changed for the length of a scope, and leaves its change stamp one
// higher. A reader that finds the same unmarked stamp before and after it reads has seen no part of
// any change. Blocks are written without their last four bytes meanwhile.
class change_bracket {
 public:
  change_bracket(int db, dma root, uint32_t old_stamp)
      : db_(db), root_(root), stamp_((old_stamp + 1) & ~index_block::changing_bit) {
    marked_ = write(stamp_ | index_block::changing_bit);
  }
  ~change_bracket() {
    if (marked_) write(stamp_);
  }
  change_bracket(const change_bracket&) = delete;
  change_bracket& operator=(const change_bracket&) = delete;

  explicit operator bool() const { return marked_; }
  uint32_t stamp() const { return stamp_; }

  // One more change made inside the bracket: the stamp that it leaves is raised once for each.
  uint32_t count_change() {
    if (changes_++ > 0) stamp_ = (stamp_ + 1) & ~index_block::changing_bit;
    return stamp_;
  }

 private:
  bool write(uint32_t stamp) const {
    return obxout(db_, root_ + index_block::change_stamp.offset, sizeof stamp,
                  encoded(stamp).data());
  }

  int db_;
  dma root_;
  uint32_t stamp_;
  bool marked_ = false;
  int changes_ = 0;
};

// The brackets that one write of a record keeps open over all the keys it changes, so that each
// index is marked once for the record and not once for each of its keys. They belong to the thread
// that makes the write, which holds the file's write lock.
class record_brackets {
 public:
  record_brackets();
  ~record_brackets();  // closes them, the last opened first
  record_brackets(const record_brackets&) = delete;
  record_brackets& operator=(const record_brackets&) = delete;

  // Opens the bracket of the index unless it is open. False when its mark could not be written.
  bool cover(int db, index_descriptor& index);

  // The bracket of this thread's write that covers the index with this root, or null.
  static change_bracket* covering(int db, dma root);

 private:
  struct covered {
    int db;
    dma root;
    std::unique_ptr<change_bracket> bracket;
  };
  std::vector<covered> open_;
  record_brackets* outer_;
};

// With the writers kept out, a change that is still marked was left by a station that died.
inline void clear_stale_mark(int db, const index_descriptor& index) {
  const auto stamp = read_value(db, index.root, index_block::change_stamp);
  if (stamp && (*stamp & index_block::changing_bit) && slot(db).writable) {
    const change_bracket closed(db, index.root, *stamp);
  }
}

// Whether other stations can read the index. A temporary one, or one still being built, has no use
// for a stamp.
inline bool is_shared(int db, const index_descriptor& index) {
  return db != temp_library_slot && index.file_number != 0;
}

}  // namespace record
