// Multi-list entries, for the rest of the engine.
#pragma once

#include <optional>

#include "record/file_format.h"

namespace record {

// Without a message for an address at which no entry can lie.
std::optional<mle_image> read_entry(int db, dma ml_dma);

// Reports a file number that has no chain.
bool check_file_number(int file);

// Frees the entry and takes it out of the file's record count.
bool retire_entry(int db, dma ml_dma, int file);

}  // namespace record
