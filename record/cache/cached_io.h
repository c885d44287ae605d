// Reads and writes through the page cache.
#pragma once

#include <cstdint>
#include <span>

#include "common/database.h"

namespace record {

// False when the cache is off or a page cannot be loaded; the caller then reads the file itself.
bool cache_read(int db, int64_t position, std::span<uint8_t> destination);

// Has `write` put the bytes into the file, inside a batch, and brings the cache in line with what
// came of it. The cache is on.
using file_writer = bool (*)(int db, int64_t position, std::span<const uint8_t> bytes);
bool cache_write(int db, int64_t position, std::span<const uint8_t> bytes, file_writer write);

// These do nothing while the cache is off.
void refresh_cache();  // drops what other stations have changed
void drop_page(dma position);
void drop_pages_of(int db);

}  // namespace record
