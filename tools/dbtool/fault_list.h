// The faults that `verify` finds: each is named, up to a number of them, and all are counted.
#pragma once

#include <cstddef>
#include <string>

#include "common/record_layout.h"
#include "tools/dbtool/commands.h"

namespace dbtool {

class fault_list {
 public:
  static constexpr size_t most_named = 40;

  template <typename... Pieces>
  void add(const Pieces&... pieces) {
    if (++count_ <= most_named) complain(pieces...);
  }
  size_t count() const { return count_; }

 private:
  size_t count_ = 0;
};

inline std::string index_name(int file, int number) {
  return file == dictionary_file ? text::join("Dictionary index ", number)
                                 : text::join("Index ", number, " of file ", file);
}

}  // namespace dbtool
