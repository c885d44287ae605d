/*
 * Walks a field's text from one separator byte to the next, handing out views rather than copies.
 */
#include "screen/prompt/occurrences.h"

#include "platform/field/field.h"

namespace screen {
namespace {

constexpr char separator = '\xFF';

}  // namespace

occurrences::occurrences(buf_block* record, int field)
    : rest_(field::fld_text_end(record, field, 0).value_or(std::string_view{})),
      done_(rest_.empty()) {}

std::optional<std::string_view> occurrences::next() {
  if (done_) return std::nullopt;
  const size_t end = rest_.find(separator);
  const std::string_view item = rest_.substr(0, end);
  if (end == rest_.npos) {
    done_ = true;
  } else {
    // Text that ends in a separator leaves an empty rest, which the next call still returns as a
    // last, empty occurrence.
    rest_.remove_prefix(end + 1);
  }
  return item;
}

std::string_view occurrence_of(buf_block* record, int field, int n) {
  return field::fld_text_end(record, field, n).value_or(std::string_view{});
}

}  // namespace screen
