/*
 * Splits a prompt's whole text into one view per line, so that a line is found by index.
 */
#include "sales/line_column.h"

#include "platform/field/field.h"
#include "platform/string/text.h"

namespace sales {
namespace {

constexpr char row_separator = '\xFF';  // between the occurrences of a whole field

}  // namespace

line_column::line_column(record_selector record, uint16_t prompt)
    : whole_(prompt ? field::fld_text(record, prompt, 0) : std::string()) {
  // The rows are views into whole_ and last only as long as it does; an empty text gives no rows.
  if (!whole_.empty()) rows_ = text::split(whole_, row_separator);
}

std::string_view line_column::at(int line) const {
  const size_t index = static_cast<size_t>(line - 1);
  return line >= 1 && index < rows_.size() ? rows_[index] : std::string_view();
}

}  // namespace sales
