// The blocks that a chain, an index or the header reaches: none may lie past the high-water mark,
// and no two may overlap. A file holds millions of them, so they are kept in a `spill_sort`, each
// with only what its name in a message needs.
#pragma once

#include <cstdint>

#include "common/database.h"
#include "tools/dbtool/fault_list.h"
#include "tools/dbtool/spill_sort.h"

namespace dbtool {

struct block_owner {
  enum class kind : uint8_t { free_block, entry, record, index_block, one_of_a_kind };

  kind what;
  uint16_t file = 0;   // of an entry, a record or an index; n of a one-of-a-kind record
  uint16_t index = 0;  // the number of an index
  dma ml_dma = 0;      // of an entry or a record
};

class block_places {
 public:
  void add(dma start, int64_t size, const block_owner& owner);

  // Names each block that ends past the mark, and each that begins inside another.
  void check(dma mark, fault_list& faults);

 private:
  spill_sort blocks_;
};

}  // namespace dbtool
