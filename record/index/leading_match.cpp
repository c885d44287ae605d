// Finding an element by the leading bytes of its key.
#include <algorithm>

#include "record/engine.h"
#include "record/indexes.h"

namespace record {

dma ixlead(int db, index_handle index, index_key& key, size_t length, dma other_than) {
  if (!basecore::buf_valid(index) || !index->is_index) return 0;
  const index_descriptor& descriptor = descriptor_of(index);
  length = std::min<size_t>(length, std::min<size_t>(descriptor.key_length, max_key_length));
  if (length == 0) return 0;
  // The lowest key that has those leading bytes: every later byte, and the address, zero.
  index_key at{};
  std::copy_n(key.begin(), length, at.begin());
  for (dma found = ixbest(db, index, at); found != 0; found = ixstep(db, index, at, 1)) {
    if (!std::equal(key.begin(), key.begin() + length, at.begin())) break;
    if (other_than != 0 && found == other_than) continue;
    key = at;
    return found;
  }
  return 0;
}

}  // namespace record
