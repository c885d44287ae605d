#pragma once

#include <span>
#include <string_view>

#include "record/engine.h"

namespace record {

// The next distinct word of the record's indexed texts, cut to `length`; empty after the last. The
// first call for a record lays the words out in `buffer`.
std::string_view next_keyword(task_block& state, buf_block* record, const index_descriptor& index,
                              size_t length, std::span<char> buffer);

}  // namespace record
