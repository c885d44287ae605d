/*
 * Overwrites one buffer from its start and tracks the used length apart from the buffer's size, so
 * leftovers of a longer write stay outside the contents.
 */
#include "screen/graphics/memory_stream.h"

#include <algorithm>

namespace screen {

void memory_stream::rewrite(std::span<const uint8_t> bytes) {
  if (buffer_.size() < bytes.size()) buffer_.resize(bytes.size());
  std::ranges::copy(bytes, buffer_.begin());
  length_ = bytes.size();
}

memory_stream& screen_res_stream() {
  static memory_stream stream;
  return stream;
}

}  // namespace screen
