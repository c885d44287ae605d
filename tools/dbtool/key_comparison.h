// The keys that the live records of one file build in its indexes, against the elements that the
// indexes hold, both ways. Both sides are sorted by record address in a `spill_sort`, and so are
// the addresses of the live records, so that a file of any size is compared in one pass over each.
#pragma once

#include <vector>

#include "platform/basecore/object_table.h"
#include "tools/dbtool/block_places.h"
#include "tools/dbtool/fault_list.h"
#include "tools/dbtool/spill_sort.h"

namespace dbtool {

class key_comparison {
 public:
  key_comparison(int db, int file, std::vector<unique_buf> indexes);

  // Each live record of the file, as its chain gives it.
  void add(buf_block* record, fault_list& faults);

  // Then each index: its root and its tree, whose blocks go to `places`, and its elements against
  // the keys.
  void compare(dma mark, fault_list& faults, block_places& places);

  size_t elements() const { return elements_; }

 private:
  bool tree(size_t position, dma mark, fault_list& faults, block_places& places, spill_sort& found);
  void merge(size_t position, spill_sort& found, fault_list& faults);

  int db_;
  int file_;
  std::vector<unique_buf> indexes_;
  std::vector<bool> refused_;  // whose descriptor builds more keys than a record can have
  spill_sort built_;           // the index's position, the record's address and the key part
  spill_sort live_;            // the addresses of the live records
  size_t elements_ = 0;
};

}  // namespace dbtool
