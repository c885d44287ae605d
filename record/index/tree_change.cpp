/*
 * Carries out a prepared change of a B-tree along the path of a cursor. New blocks are written
 * first, while nothing points at them; `commit` then marks the index, overwrites the blocks on the
 * path and at last frees those no longer used. Until the overwriting begins, the destructor can
 * take the new blocks back.
 */
#include "record/index/tree_change.h"

#include <algorithm>
#include <optional>
#include <ranges>

#include "record/index/change_bracket.h"
#include "record/io/raw_io.h"
#include "record/space.h"
#include "record/stop_points.h"
#include "record/store/free_chains.h"
#include "record/store/intents.h"

namespace record {

index_key parent_element(const uint8_t* element, const index_descriptor& index, dma child) {
  index_key result{};
  std::copy_n(element, index.element_size(), result.begin());
  store_le(&result[index.element_size()], child);
  return result;
}

tree_change::~tree_change() {
  for (const dma block : added_) free_index_block(db_, block);
}

dma tree_change::add_block(const index_block& block) {
  index_block copy = block;
  // The block may be a copy of the root, whose stamp must not go into a block that is not one.
  index_block::change_stamp.store(copy.bytes.data(), 0);
  const dma address = dbalc(db_, false, copy.size);
  // Noted before the write, so that the destructor also frees a block whose write failed.
  if (address != 0) added_.push_back(address);
  if (address != 0 && obxout(db_, address, copy.size, copy.bytes.data())) return address;
  return report(msg_flags::structure_fault, "Can't allocate index block");
}

bool tree_change::can_split(size_t level) const {
  if (index_.key_length > max_defined_key_length) {
    return report(msg_flags::structure_fault, "Index element size error");
  }
  // Splitting the root puts a new level above it, so a tree at full depth can't take that.
  if (level == 0 && cursor_.depth() + 1 == max_index_levels) {
    return report(msg_flags::structure_fault, "Index has too many levels");
  }
  return true;
}

bool tree_change::commit() {
  // Cut short between two blocks, the change could lose elements of other records.
  std::optional<tree_change_note> note;
  if (rewrites_.size() > 1 && is_shared(db_, index_)) {
    note.emplace(db_, index_.file_number, index_.index_number);
  }
  {
    const std::scoped_lock guard(index_lock);
    // The remembered path is about to be out of date; once cleared, it no longer starts at the
    // root and `resume` refuses it.
    index_.path = {};
    std::optional<change_bracket> bracket;
    if (change_bracket* open = record_brackets::covering(db_, index_.root)) {
      index_.change_stamp = open->count_change();
    } else if (is_shared(db_, index_)) {
      if (!bracket.emplace(db_, index_.root, cursor_.block(0).stamp())) return false;
      index_.change_stamp = bracket->stamp();
    }
    // From here on a failure may leave a parent pointing at the new blocks, so they are never
    // freed.
    added_.clear();
    // Declared after the bracket and so destroyed before it: its destructor runs while the index
    // is still marked.
    undoable_writes writes(db_);
    for (const auto& [level, block] : rewrites_ | std::views::reverse) {
      if (level != rewrites_.back().first) stop_point("index block written");
      if (!writes.replace(cursor_.address(level), cursor_.block(level).without_stamp(),
                          block.without_stamp())) {
        return false;
      }
    }
    writes.keep();
  }
  // Reached only when every block was written. After a failure the old blocks stay allocated, as
  // the tree in the file may still point at them.
  for (const dma block : freed_) free_index_block(db_, block);
  return true;
}

}  // namespace record
