// Deleting elements. A block that becomes empty is freed; nothing is rebalanced.
#include "platform/string/key_compare.h"
#include "record/index/btree_change.h"
#include "record/index/tree_change.h"
#include "record/indexes.h"

namespace record {
namespace {

constexpr uint16_t ixeld_id = 21;

void report_not_found(std::span<const uint8_t> element, int file_number, int index_number) {
  report(msg_flags::internal, "Can't delete index element - key not found (file ", file_number,
         ", index ", index_number, ")");
  constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  // Two digits and a space per byte: 47 gives 47 / 16 = 2 and 47 % 16 = 15, so "2f ".
  for (const uint8_t byte : element) hex += {digits[byte / 16], digits[byte % 16], ' '};
  report(msg_flags::detail, "Key was:  ", hex);
}

}  // namespace

bool delete_element(int db, index_handle handle, const index_key& element, int file_number,
                    int index_number) {
  if (!check_handle(handle)) return false;
  index_descriptor& index = descriptor_of(handle);
  db = home_of(db, index);
  tree_cursor cursor(db, index);
  if (!cursor.seek(tree_cursor::target::key, element.data())) {
    cursor.report_fault();
    return false;
  }
  // A seek that succeeds may still stop at another element, or at none, so the match is confirmed
  // before anything is changed.
  if (!cursor.element() || text::key_compare(cursor.element(), element.data(), index) != 0) {
    report_not_found({element.data(), index.element_size()}, file_number, index_number);
    return false;
  }

  // A block that holds nothing but the way to this element goes as a whole.
  tree_change change(db, index, cursor);
  size_t level = cursor.depth();
  // Level 0 is the root, which is never freed. With one element in the leaf at level 2, one in its
  // parent and five in the root, levels 2 and 1 are freed and the root loses the entry that led to
  // them.
  while (level > 0 && cursor.block(level).last_offset() == index_block::first) {
    change.free_block(level--);
  }
  index_block block = cursor.block(level);
  block.erase(cursor.offset(level), block.stride());
  if (block.empty()) block.reset(index.key_length, false);  // the root, a leaf again
  change.rewrite(level, block);

  // A parent's entry repeats the last element of its child. If 30 leaves a leaf of 10, 20 and 30,
  // that entry must become 20. The climb ends at the first block whose last element is unchanged.
  while (level > 0 && !block.ends_with(cursor.block(level).last())) {
    // Made before the level drops, because it needs the address of the child.
    const index_key new_last = parent_element(block.last(), index, cursor.address(level));
    block = cursor.block(--level);
    block.overwrite(cursor.offset(level), new_last.data());
    change.rewrite(level, block);
  }
  return change.commit();
}

bool ixeld(int db, index_handle index, const index_key& element, int file_number,
           int index_number) {
  const basecore::trace_scope trace(ixeld_id);
  // Declared out here so that the lock is held until the deletion has returned.
  std::optional<write_lock> lock;
  return lock_for_change(db, index, lock) &&
         delete_element(db, index, element, file_number, index_number);
}

}  // namespace record
