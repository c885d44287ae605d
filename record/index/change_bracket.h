#pragma once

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

 private:
  bool write(uint32_t stamp) const {
    return obxout(db_, root_ + index_block::change_stamp.offset, sizeof stamp,
                  encoded(stamp).data());
  }

  int db_;
  dma root_;
  uint32_t stamp_;
  bool marked_ = false;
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
