// Metafiles written record by record, for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"

namespace gfx::testing {

// Writes metafile records: each `record` call adds one, its size filled in.
struct metafile_writer {
  std::vector<uint8_t> bytes;

  metafile_writer& u32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
  }
  metafile_writer& u16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  metafile_writer& record(uint32_t type, const std::vector<uint32_t>& words) {
    u32(type).u32(static_cast<uint32_t>(8 + 4 * words.size()));
    for (const uint32_t word : words) u32(word);
    return *this;
  }
  // A picture of width x height reference pixels: bounds inclusive, the frame in hundredths of
  // a millimetre with one pixel a hundredth (1000 pixels in 10 millimetres).
  metafile_writer& header(int32_t width, int32_t height, uint16_t handles) {
    u32(EMR_HEADER).u32(88);
    for (const int32_t v : {0, 0, width - 1, height - 1, 0, 0, width, height}) u32(v);
    u32(ENHMETA_SIGNATURE).u32(0x10000).u32(0).u32(0).u16(handles).u16(0);
    u32(0).u32(0).u32(0).u32(1000).u32(1000).u32(10).u32(10);
    return *this;
  }
  std::vector<uint8_t> finish() {
    record(EMR_EOF, {0, 16, 20});
    return bytes;
  }
};

}  // namespace gfx::testing
