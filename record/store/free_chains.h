// The free chains. The callers hold the `space_lock`, except of `free_index_block`.
#pragma once

#include <optional>

#include "record/file_format.h"

namespace record {

// The allocator's part of the header.
struct space_header {
  std::array<uint8_t, file_header::space_bytes> bytes;

  int64_t allocated_size() const { return file_header::allocated_size.load(bytes.data()); }
  dma mark() const { return file_header::high_water.load(bytes.data()); }
  dma head(int chain) const { return file_header::free_chain(chain).load(bytes.data()); }
};

// Reports a mark that has gone backwards, as found at the place numbered `place`.
std::optional<space_header> read_space_header(int db, int place);

void report_mark_went_back(int db, int place, dma mark);

// Takes `size` bytes, an even number, from the first chain that can serve: their address, 0 when
// none can, or nothing after a failure. `header` may have been read again.
std::optional<dma> take_from_chains(int db, space_header& header, int64_t size);

void free_index_block(int db, dma address);

}  // namespace record
