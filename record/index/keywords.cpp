// The words of a record that a keyword index lists.
#include "record/index/keywords.h"

#include <algorithm>
#include <unordered_set>

#include "platform/field/field.h"
#include "record/indexes.h"

namespace record {
namespace {

constexpr std::string_view separators = "\xFF(),;:!?#=+[]{}";
// The space belongs to each ending, so "A/B" stays one word while "end. " loses its full stop.
constexpr std::string_view word_endings[] = {". ", "- ", "/ "};  // inside a word they stay

std::string indexed_text(buf_block* record, const index_descriptor& index, size_t max_length) {
  std::string all;
  for (const key_segment& segment : index.segments) {
    // A segment without a field ends the list, except a sub-number, which adds no text and is
    // passed over.
    if (segment.field == 0 && segment.type() != segment_type::sub_number) break;
    if (segment.field > 0) all += field::fld_text(record, segment.field, 0) + ' ';
  }
  all.resize(std::min(all.size(), max_length));
  std::ranges::replace_if(
      all, [](char c) { return separators.find(c) != separators.npos; }, ' ');
  // Done after the separators have become spaces, so the full stop in "end.)" is dropped too.
  for (const std::string_view ending : word_endings) all = text::text_replace(all, ending, " ");
  return text::text_upper(all);
}

// Each word is followed by a NUL, and the last by two.
void list_words(std::string_view all, size_t length, char* list) {
  std::unordered_set<std::string_view> seen;
  for (std::string_view word : text::split(all, ' ')) {
    word = word.substr(0, length);
    // Words are compared after the cut: with a length of 4, INDEX and INDEXES both give INDE,
    // listed once.
    if (word.empty() || !seen.insert(word).second) continue;
    list = std::ranges::copy(word, list).out;
    *list++ = '\0';
  }
  *list = '\0';
}

}  // namespace

std::string_view next_keyword(task_block& state, buf_block* record, const index_descriptor& index,
                              size_t length, std::span<char> buffer) {
  // A text of n bytes needs at most n + 2: "AB CD", 5 bytes, becomes AB, NUL, CD, NUL, NUL, 7
  // bytes.
  constexpr size_t terminators = 2;
  if (buffer.size() < terminators) return {};
  // Later calls read on in the same buffer, which must stay untouched until `restart_keywords`.
  if (std::exchange(state.keyword_ready, 1) == 0) {
    list_words(indexed_text(record, index, buffer.size() - terminators), length, buffer.data());
    state.keyword_next = buffer.data();
  }
  const std::string_view word = state.keyword_next;
  // At the end the pointer stays on the closing NUL, so further calls give an empty word again.
  if (!word.empty()) state.keyword_next += word.size() + 1;
  return word;
}

void restart_keywords() {
  if (PWS* task = find_pws()) block_of(*task).keyword_ready = 0;
}

}  // namespace record
