/*
 * Holds a copy of one leaf per thread, with the index it came from and the stamp it was read
 * under. `keep_leaf` fills it after a walk, and `offer_kept_leaf` hands it to the next one if the
 * identity and then the stamp still agree.
 */
#include "record/index/leaf_memo.h"

#include "record/io/raw_io.h"
#include "record/io/slots.h"

namespace record {
namespace {

struct kept_leaf {
  index_handle handle = nullptr;
  uint64_t opening = 0;  // of the slot, so that a handle or slot used again is not mistaken
  int db = 0;
  dma root = 0, address = 0;
  uint32_t stamp = 0;
  index_block leaf;
};

thread_local kept_leaf kept;

bool is_kept(index_handle handle, int db, const index_descriptor& index) {
  // A zero address means that nothing has been kept yet.
  return kept.address != 0 && kept.handle == handle && kept.db == db && kept.root == index.root &&
         kept.opening == opening_of(db);
}

}  // namespace

std::optional<uint32_t> offer_kept_leaf(tree_cursor& cursor, index_handle handle, int db,
                                        const index_descriptor& index) {
  if (!is_kept(handle, db, index)) return std::nullopt;
  const auto stamp = read_value(db, index.root, index_block::change_stamp);
  // A failed read gives no value and so differs too, as does a marked stamp, since none is ever
  // kept.
  if (stamp != kept.stamp) return std::nullopt;
  cursor.offer(kept.address, kept.leaf);
  return stamp;
}

void keep_leaf(const tree_cursor& cursor, index_handle handle, int db,
               const index_descriptor& index) {
  const size_t level = cursor.depth();
  if ((index.change_stamp & index_block::changing_bit) || cursor.address(level) == 0) return;
  // The walk ended in the kept leaf itself, so only the stamp needs renewing and the block is not
  // copied again.
  if (cursor.uses_offered(level) && is_kept(handle, db, index)) {
    kept.stamp = index.change_stamp;
    return;
  }
  kept.handle = handle;
  kept.opening = opening_of(db);
  kept.db = db;
  kept.root = index.root;
  kept.address = cursor.address(level);
  kept.stamp = index.change_stamp;
  kept.leaf = cursor.block(level);
}

}  // namespace record
