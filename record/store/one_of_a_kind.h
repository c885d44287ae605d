// Writing one-of-a-kind records. They have no entry and no indexes; the header points at them.
#pragma once

#include "common/buf_block.h"

namespace record {

// Reports a number that the header has no place for.
bool check_one_of_a_kind_number(int64_t n);

// Returns the record's address, 0 after a message. The buffer's size is even.
dma write_one_of_a_kind(int db, buf_block* buffer, bool may_create_defaults = false);

// Writes an empty record n, unless the header no longer points at `seen`: then another station has
// been quicker, and what it wrote stays.
bool make_one_of_a_kind(int db, int n, dma seen);

// Makes the size even and the last byte NUL, as a stored record has them.
bool pad_for_writing(buf_block* buffer);

}  // namespace record
