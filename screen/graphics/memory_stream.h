// The runtime's memory stream: a growable buffer that a stored picture's bytes are written into,
// from its start, before the image loader reads them back. One resolution uses it at a time, under
// `bitmap_lock`.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/export.h"

namespace screen {

class memory_stream {
 public:
  // Writes the bytes from the start; the stream holds exactly them afterwards. It grows as needed
  // and never shrinks, so that the next picture of the same size needs no allocation.
  void rewrite(std::span<const uint8_t> bytes);
  std::span<const uint8_t> contents() const { return {buffer_.data(), length_}; }

 private:
  std::vector<uint8_t> buffer_;
  size_t length_ = 0;
};

// The stream of the screen runtime's resources.
OMBRIX_EXPORT memory_stream& screen_res_stream();

}  // namespace screen
