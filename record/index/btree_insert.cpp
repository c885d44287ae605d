// Adding elements. A full block is split at the point of insertion, which packs ascending keys
// tightly; nothing is rebalanced.
#include "record/index/btree_change.h"
#include "record/index/tree_change.h"
#include "record/indexes.h"

namespace record {
namespace {

constexpr uint16_t ixela_id = 19;
constexpr uint16_t putkey_id = 20;

// Splits a full block for an element that belongs at `offset`. Returns the front half; `block`
// keeps the back half, which is the new element alone when that comes last.
index_block split(index_block& block, size_t offset, const uint8_t* element) {
  const bool comes_last = offset == block.used();
  index_block front = block;
  front.set_used(offset);
  block.erase(index_block::first, offset - index_block::first);
  (comes_last ? block : front).append(element);
  return front;
}

bool seek(tree_cursor& cursor, const index_key& element, size_t last_level = max_index_levels) {
  if (cursor.seek(tree_cursor::target::key, element.data(), last_level)) return true;
  cursor.report_fault();
  return false;
}

// Makes `root` an internal block over one child that holds what it held.
bool push_down(tree_change& change, const index_descriptor& index, index_block& root) {
  const dma child = change.add_block(root);
  if (child == 0) return false;
  const index_key only = parent_element(root.last(), index, child);
  root.reset(index.key_length, true);
  root.append(only.data());
  return true;
}

// Puts an element into the block at the cursor. The block keeps its place in its parent and its
// last element there; a new block in front of it is the caller's to enter.
std::optional<put_result> put_at(int db, index_descriptor& index, const tree_cursor& cursor,
                                 bool insert, index_key& element, int16_t& level) {
  tree_change change(db, index, cursor);
  index_block block = cursor.block(level);
  size_t offset = cursor.offset(level);
  const dma address = cursor.address(level);

  if (!insert || block.has_room()) {
    if (insert || block.empty()) {
      block.insert(offset, element.data());
    } else {
      block.overwrite(offset = std::min(offset, block.last_offset()), element.data());
    }
    change.rewrite(level, block);
    if (!change.commit()) return std::nullopt;
    if (offset != block.last_offset()) return put_result::done;
    element = parent_element(element.data(), index, address);
    return put_result::replace_in_parent;
  }

  if (!change.can_split(level)) return std::nullopt;
  const bool comes_last = offset == block.used();
  const index_block front = split(block, offset, element.data());
  // An element that comes last goes into the new block, behind this one.
  const dma added = change.add_block(comes_last ? block : front);
  if (added == 0) return std::nullopt;
  if (comes_last) block = front;
  if (level == 0 && !push_down(change, index, block)) return std::nullopt;
  change.rewrite(level, block);
  if (!change.commit()) return std::nullopt;
  if (level == 0) ++level;
  element = parent_element(element.data(), index, added);
  return put_result::insert_in_parent;
}

}  // namespace

bool check_handle(index_handle handle) {
  const char* const fault = handle_fault(handle);
  return !fault || static_cast<bool>(report(msg_flags::structure_fault, fault));
}

bool lock_for_change(int db, index_handle handle, std::optional<write_lock>& lock) {
  std::unique_lock reading(record_write_lock);
  if (!check_handle(handle)) return false;
  const int home = home_of(db, descriptor_of(handle));
  const int file = descriptor_of(handle).file_number;
  reading.unlock();
  return static_cast<bool>(lock.emplace(home, file));
}

bool insert_element(int db, index_handle handle, const index_key& element) {
  if (!check_handle(handle)) return false;
  index_descriptor& index = descriptor_of(handle);
  db = home_of(db, index);
  tree_cursor cursor(db, index);
  if (!seek(cursor, element)) return false;

  tree_change change(db, index, cursor);
  std::optional<index_key> to_insert = element;
  std::optional<index_key> new_last;  // of the child just changed
  for (size_t level = cursor.depth(); to_insert || new_last; --level) {
    index_block block = cursor.block(level);
    const size_t offset = cursor.offset(level);
    if (new_last) block.overwrite(offset, new_last->data());

    if (to_insert && block.has_room()) {
      block.insert(offset, to_insert->data());
      to_insert.reset();
    } else if (to_insert) {
      if (!change.can_split(level)) return false;
      const index_block front = split(block, offset, to_insert->data());
      const dma added = change.add_block(front);
      if (added == 0) return false;
      to_insert = parent_element(front.last(), index, added);
      if (level == 0) {
        if (!push_down(change, index, block)) return false;
        block.insert(index_block::first, to_insert->data());
      }
    }
    change.rewrite(level, block);
    if (level == 0) break;

    new_last.reset();
    if (!block.ends_with(cursor.block(level).last())) {
      new_last = parent_element(block.last(), index, cursor.address(level));
    }
  }
  return change.commit();
}

bool ixela(int db, index_handle index, const index_key& element) {
  const basecore::trace_scope trace(ixela_id);
  std::optional<write_lock> lock;
  return lock_for_change(db, index, lock) && insert_element(db, index, element);
}

put_result putkey(int db, int mode, index_key& element, index_handle handle, int16_t& level) {
  PWS* const task = find_pws();
  if (!task) return put_result::done;
  const basecore::trace_scope trace(putkey_id);
  task->index_fault = true;
  std::optional<write_lock> lock;
  if (!lock_for_change(db, handle, lock)) return put_result::done;

  index_descriptor& index = descriptor_of(handle);
  db = home_of(db, index);
  tree_cursor cursor(db, index);
  if (!seek(cursor, element, level)) return put_result::done;
  if (static_cast<int>(cursor.depth()) != level) {
    return report(msg_flags::structure_fault, "Can't read index block");
  }
  const auto result = put_at(db, index, cursor, mode == put_insert, element, level);
  task->index_fault = !result;
  return result.value_or(put_result::done);
}

}  // namespace record
