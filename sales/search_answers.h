// What a document module offers the search library of one stored document, value by value: a
// text, a day, an amount, a number kept as text, a linked name, or each line's value in turn.
// Each gives the library's answer for the key being tested (`search::key_match_value`).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/buf_block.h"
#include "platform/search/search.h"

namespace sales {

inline constexpr uint16_t amount_places = 2;

int text_answer(search::search_block& state, const std::string& value, bool per_line = false);
int day_answer(search::search_block& state, int64_t day);
int amount_answer(search::search_block& state, int64_t amount, uint16_t places = amount_places);
// A number kept as text: a decimal as typed (`decimal`), or a whole number of `places`; with
// `per_line` the text is a whole field and each line is tried.
int number_text_answer(search::search_block& state, const std::string& value, uint16_t places,
                       bool decimal, bool per_line = false);
// A linked name: the link itself for a number key, else the name record's text `name_field` and,
// when that does not decide, its text `other_names`.
int name_answer(search::search_block& state, int db, dma link, int name_field, int other_names);

// Each line's value in turn, lines 1 to `lines` (at least line 1), until one matches.
template <typename Answer>
int each_line(int lines, Answer&& answer) {
  int result = search::not_tested;
  for (int line = 1; line <= std::max(lines, 1); ++line) {
    result = search::either_answer(result, answer(line));
    if (result == search::key_matched) break;
  }
  return result;
}

}  // namespace sales
