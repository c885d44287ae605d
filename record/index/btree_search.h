// Searching, for the rest of the engine: this leaves the task's flags and `exact_match` alone.
#pragma once

#include "record/index/tree_cursor.h"

namespace record {

struct search_result {
  dma address = 0;
  bool exact = false;
  bool failed = false;  // and reported
};

search_result search(int db, index_handle handle, index_key& key,
                     tree_cursor::target where = tree_cursor::target::key);

}  // namespace record
