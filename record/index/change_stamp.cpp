/*
 * Reads the change stamp from the root block on every call; a null handle or a zero root gives no
 * value.
 */
#include "record/index/index_block.h"
#include "record/index_stamp.h"
#include "record/io/raw_io.h"

namespace record {

std::optional<uint32_t> index_change_stamp(int db, index_handle index) {
  if (!index) return std::nullopt;
  const dma root = descriptor_of(index).root;
  if (root == 0) return std::nullopt;
  return read_value(db, root, index_block::change_stamp);
}

}  // namespace record
