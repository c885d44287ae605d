// Reading the records around a recommendation: each through its own file, so that a link that
// names a record of another file reads as none.
#pragma once

#include <string>

#include "advisory/work_block.h"
#include "platform/basecore/object_table.h"

namespace advisory {

inline constexpr size_t name_limit = name_size - 1;
inline constexpr size_t description_limit = 49;

// A header value of a record, as the unsigned number of its width.
uint32_t header_of(buf_block* record, recommendation_records::header_value value);

// The record of the file slot at the link; null for 0, when it does not read, and, without a
// message, when it is a record of another file.
unique_buf read_linked(int db, const work_block& block, file_slot file, dma link);
// A name record of the task's database; null for 0 or when it does not read.
unique_buf read_name(int db, dma link);

// The `name.name` of a name record, at most 59 characters; empty when it does not read.
std::string name_of(int db, dma link);

// The grower's name of the crop at the link; empty when a record on the way does not read.
std::string grower_name_of_crop(int db, const work_block& block, dma crop);

}  // namespace advisory
