// One change of a B-tree: worked out in memory, with every new block allocated, before the first
// block of the tree is written. Its user holds the file's `write_lock`.
#pragma once

#include <vector>

#include "record/index/tree_cursor.h"

namespace record {

// `element` as the parent of the block at `child` holds it.
index_key parent_element(const uint8_t* element, const index_descriptor& index, dma child);

class tree_change {
 public:
  // The change is made along the path of `cursor`.
  tree_change(int db, index_descriptor& index, const tree_cursor& cursor)
      : db_(db), index_(index), cursor_(cursor) {}
  ~tree_change();  // gives back the blocks of a change that was not committed
  tree_change(const tree_change&) = delete;
  tree_change& operator=(const tree_change&) = delete;

  // Allocates and writes a block that nothing points at yet; 0 after a message.
  dma add_block(const index_block& block);

  // Levels are given from the bottom up.
  void rewrite(size_t level, const index_block& block) { rewrites_.emplace_back(level, block); }
  void free_block(size_t level) { freed_.push_back(cursor_.address(level)); }

  // Whether the tree can take another split, and another level if it is the root's; else a message.
  bool can_split(size_t level) const;

  // Writes the blocks, parents first: a split that is cut short then loses no element.
  bool commit();

 private:
  int db_;
  index_descriptor& index_;
  const tree_cursor& cursor_;
  std::vector<std::pair<size_t, index_block>> rewrites_;
  std::vector<dma> added_, freed_;
};

}  // namespace record
