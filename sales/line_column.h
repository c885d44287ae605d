// The texts of a document's line prompt at every line, read once: a walk over the lines then costs
// no more than reading the column, where reading each line on its own would read the column from
// its start every time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_layout.h"

namespace sales {

class line_column {
 public:
  // Prompt 0 is a column without text.
  line_column(record_selector record, uint16_t prompt);
  std::string_view at(int line) const;  // from 1; empty past the last
  int lines() const { return static_cast<int>(rows_.size()); }

 private:
  std::string whole_;
  std::vector<std::string_view> rows_;
};

}  // namespace sales
