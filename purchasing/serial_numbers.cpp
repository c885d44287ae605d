/*
 * Turns the text of a numbers field into a list: the text is cut at commas, a range is counted out
 * from its first number to its last, and other elements go in trimmed. One running length covers
 * the whole list, and reaching its limit ends the expansion with what was gathered, while a bad
 * range is reported and skipped.
 */
#include "purchasing/serial_numbers.h"

#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"

namespace purchasing {
namespace {

constexpr uint32_t range_error_flags = 0x44;
constexpr std::string_view range_word = " TO ";
constexpr char occurrence_mark = '\xFF';

// Appends a number while the list has room for it and its comma.
bool append(std::vector<std::string>& numbers, size_t& used, std::string_view number) {
  const size_t needed = number.size() + (numbers.empty() ? 0 : 1);
  if (used + needed > serial_list_limit) return false;
  used += needed;
  numbers.emplace_back(number);
  return true;
}

}  // namespace

std::vector<std::string> expand_serial_numbers(std::string_view whole_field) {
  std::string text(whole_field.substr(0, serial_input_limit));
  for (char& c : text) {
    if (c == occurrence_mark) c = ',';
  }
  std::vector<std::string> numbers;
  size_t used = 0;
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find(',', from);
    if (end == std::string::npos) end = text.size();
    std::string element = text.substr(from, end - from).substr(0, serial_element_limit);
    from = end + 1;
    // Capitals serve the search alone; the pieces keep their typed case. The word's spaces keep
    // "STORE" whole, while "S11 to S13" gives S11, S12 and S13.
    const size_t to = text::text_upper(element).find(range_word);
    if (to == std::string::npos) {
      const std::string_view one(text::text_trim(element));
      if (!one.empty() && !append(numbers, used, one)) break;
      continue;
    }
    const std::string first(text::text_trim(std::string_view(element).substr(0, to)));
    const std::string last(
        text::text_trim(std::string_view(element).substr(to + range_word.size())));
    // Counting on a copy shows whether first can be counted at all before any number of the range
    // is added.
    std::string probe = first;
    if (first.empty() || last.empty() || text::text_compare(first, last) > 0 ||
        !acctutil::next_number(probe)) {
      error::msg_show(range_error_flags, "Range error");
      continue;
    }
    bool full = false;
    for (std::string number = first;;) {
      if (!append(numbers, used, number)) {
        full = true;
        break;
      }
      if (number == last || !acctutil::next_number(number)) break;
      // Counting past the last (a last number of another width) ends the range there.
      if (number.size() > last.size() && text::text_compare(number, last) > 0) break;
    }
    if (full) break;
  }
  return numbers;
}

}  // namespace purchasing
