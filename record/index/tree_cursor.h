// A position in a B-tree, with the blocks on the way to it.
//
// The cursor checks every block against the parent it came through, and stops with a fault when the
// two do not fit together.
#pragma once

#include <string>

#include "common/index_descriptor.h"
#include "record/index/index_block.h"

namespace record {

// The slot in which the index's blocks lie.
int home_of(int db, const index_descriptor& index);

// Why this handle cannot be used, or null.
const char* handle_fault(index_handle handle);

// The offset of the first element at or after `key`; `used` when there is none.
size_t lower_bound(const index_block& block, const uint8_t* key, const index_descriptor& index);

class tree_cursor {
 public:
  enum class target { key, first, last };

  // `db` is the index's home.
  tree_cursor(int db, const index_descriptor& index) : db_(db), index_(index) {}

  // Goes down from the root, to a leaf or to `last_level`. False after a fault.
  bool seek(target where, const uint8_t* key = nullptr, size_t last_level = max_index_levels);

  // Takes up the path of the index's last search, if it ends on exactly this element.
  bool resume(const uint8_t* element);

  // A copy of the block at `address` that the caller knows to be as it is in the file; the cursor
  // uses it in place of reading that block. It must outlive the cursor.
  void offer(dma address, const index_block& known) {
    offered_address_ = address;
    offered_ = &known;
  }
  bool uses_offered(size_t level) const { return view_[level] == offered_; }

  // How many blocks the cursor has read from the file.
  size_t blocks_read() const { return blocks_read_; }

  // One element on. False at the end of the index, and after a fault.
  bool step(bool forward);

  // Null when the position is behind the last element.
  const uint8_t* element() const {
    return offset(depth_) < block(depth_).used() ? block(depth_).at(offset(depth_)) : nullptr;
  }

  // Leaves the path in the descriptor, for the next step. The caller holds `index_lock`.
  void remember(index_descriptor& index) const;

  size_t depth() const { return depth_; }  // the level of the position; the root is 0
  dma address(size_t level) const { return path_[level].block; }
  size_t offset(size_t level) const { return path_[level].offset; }
  const index_block& block(size_t level) const { return *view_[level]; }

  bool failed() const { return !fault_.empty(); }
  void report_fault() const;

 private:
  bool fail(std::string text, std::string detail = {});
  bool load(size_t level, dma address);
  bool descend(target where, const uint8_t* key, size_t last_level);
  bool climb();

  const int db_;
  const index_descriptor& index_;
  index_path path_{};
  size_t depth_ = 0;
  size_t loaded_from_ = 0;  // the blocks of the levels above it have not been read
  std::string fault_, fault_detail_;
  dma offered_address_ = 0;
  const index_block* offered_ = nullptr;
  size_t blocks_read_ = 0;
  std::array<const index_block*, max_index_levels> view_{};  // into `blocks_`, or `offered_`
  std::array<index_block, max_index_levels> blocks_;
};

}  // namespace record
