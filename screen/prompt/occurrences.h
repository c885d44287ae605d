// Reading the per-prompt fields of a screen record occurrence by occurrence, each field once.
#pragma once

#include <optional>
#include <string_view>

#include "common/record_layout.h"
#include "platform/basecore/int64.h"

namespace screen {

// The occurrences of one text field in order. The views stay valid until the record is changed.
class occurrences {
 public:
  occurrences(buf_block* record, int field);

  // The next occurrence; none once the field has no more.
  std::optional<std::string_view> next();

 private:
  std::string_view rest_;
  bool done_;
};

// An occurrence counts as empty when it has no text or begins with a byte that is not above 0,
// such as a separator.
inline bool is_empty(std::string_view text) {
  return text.empty() || static_cast<signed char>(text.front()) <= 0;
}

inline int64_t number_of(std::string_view text) { return basecore::text_to_int64(text); }

// Occurrence n of a field, read where it lies; empty when the field has none.
std::string_view occurrence_of(buf_block* record, int field, int n);

}  // namespace screen
