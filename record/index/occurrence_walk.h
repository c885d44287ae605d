// The occurrences of a record's fields, one after another.
//
// `keys_of` asks for occurrence 1, 2, 3 ... of the same fields. Found from the start of the field
// each time, a record with tens of thousands of them took seconds, in time that grew with the
// square of their number, for every write and every check of it. While a walk lives on a thread,
// each occurrence is found from where the one before it ended. The record must not change
// meanwhile.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/index_descriptor.h"

namespace record {

class occurrence_walk {
 public:
  occurrence_walk();
  ~occurrence_walk();
  occurrence_walk(const occurrence_walk&) = delete;
  occurrence_walk& operator=(const occurrence_walk&) = delete;

  std::optional<std::string_view> text(buf_block* record, int field, int occurrence);

 private:
  // Where the occurrence after the last one asked for begins, in the field's whole text.
  struct place {
    const buf_block* record = nullptr;
    int field = 0;
    int occurrence = 0;
    std::string_view whole;
    size_t next = 0;
  };

  std::array<place, max_key_segments> places_{};
  occurrence_walk* outer_;
};

// The text of an occurrence of a text field (0: the whole field), as `fld_text_end` gives it;
// through the thread's walk when it has one.
std::optional<std::string_view> occurrence_text(buf_block* record, int field, int occurrence);

}  // namespace record
