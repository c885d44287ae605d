// The dictionary, for the rest of the engine. An empty optional is a failure, already reported.
#pragma once

#include <optional>

#include "common/index_descriptor.h"
#include "platform/basecore/object_table.h"

namespace record {

// Null while the index does not exist.
std::optional<index_handle> dictionary_index(int db, int number);

// The same, after a look at the header, where another station may have changed it.
std::optional<index_handle> reload_dictionary_index(int db, int number);

// Null when the file has no definition.
std::optional<unique_buf> find_definition(int db, int file_number);

}  // namespace record
