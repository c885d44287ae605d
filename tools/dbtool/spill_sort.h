// Sorting more than should be held in memory: byte strings, in the order of their bytes taken as
// unsigned. At most `memory` bytes of them are held at once; what is more goes to sorted runs in a
// temporary file, which is merged as it is read back and is gone with the sort.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/file.h"

namespace dbtool {

class spill_sort {
 public:
  static constexpr size_t default_memory = size_t{4} << 20;
  static constexpr size_t most_item_bytes = 1024;

  explicit spill_sort(size_t memory = default_memory) : memory_(memory) {}
  spill_sort(const spill_sort&) = delete;
  spill_sort& operator=(const spill_sort&) = delete;

  // False when the item is too long or the temporary file could not be written: the sort has
  // failed then, and gives nothing more.
  bool add(std::string_view item);

  // Ends the adding and goes to the first item; again, to read them all once more. False when the
  // sort has failed.
  bool rewind();

  // The item at hand, valid until `next`; none past the last.
  std::optional<std::string_view> current() const;
  void next();

  bool failed() const { return failed_; }
  size_t runs() const { return runs_.size(); }  // in the temporary file

 private:
  struct run {
    int64_t begin, end;
  };

  // One run as it is read back, a buffer at a time.
  struct run_reader {
    int64_t position = 0, end = 0;
    std::vector<char> buffer = {};
    size_t at = 0, have = 0;
    std::string_view item = {};
  };

  bool spill();
  bool write_items(const std::vector<std::string_view>& items);
  bool merge_into_one(size_t first, size_t count);
  bool open_readers(size_t first, size_t count);
  bool advance(run_reader& reader);
  void restore_heap();
  std::string_view item_at(uint32_t offset) const;
  bool fail();

  size_t memory_;
  std::vector<char> arena_;        // each item as its 16-bit length and its bytes
  std::vector<uint32_t> offsets_;  // of the items in `arena_`
  bool sorted_ = false;
  size_t cursor_ = 0;  // in `offsets_`, while nothing was spilled
  std::optional<os::unique_handle> file_;
  int64_t file_end_ = 0;
  std::vector<run> runs_;
  std::vector<run_reader> readers_;
  std::vector<size_t> heap_;  // of `readers_` that have an item, the least on top
  bool merging_ = false;
  bool failed_ = false;
};

// A number in an item, most significant byte first, so that items sort by it.
inline void append_ordered(std::string& item, uint64_t value) {
  for (int shift = 56; shift >= 0; shift -= 8) item += static_cast<char>(value >> shift);
}
inline uint64_t ordered_at(std::string_view item, size_t offset) {
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof value; ++i) value = value << 8 | uint8_t(item[offset + i]);
  return value;
}

}  // namespace dbtool
