// What this layer remembers about each open file beyond what the kernel does. Private to it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os/file.h"

namespace os {

struct held_range {
  int64_t start, end;  // end is exclusive
  bool exclusive;
};

struct open_file_state {
  bool writable = false;
  std::string delete_on_close;  // a path, or empty
  std::vector<held_range> ranges;
};

struct open_file_table {
  std::mutex mutex;
  std::unordered_map<handle, std::shared_ptr<open_file_state>> states;  // duplicates share one

  open_file_state* find(handle file) {
    const auto found = states.find(file);
    return found == states.end() ? nullptr : found->second.get();
  }
};

inline open_file_table& open_files() {
  static auto* const table = new open_file_table;
  return *table;
}

// Asks the kernel again for every range of `state`; the table's mutex is held.
bool retake_ranges(handle file, const open_file_state& state);

}  // namespace os
