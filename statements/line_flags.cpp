// The flags of a form line: letters before the first "LEVEL", and the letters of each clause
// "LEVEL n LETTERS" whose n is the run's detail level.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "statements/engine.h"

namespace statements {
namespace {

constexpr std::string_view level_word = "LEVEL";
constexpr int detail_level_prompt = 6;

size_t skip_blanks(std::string_view text, size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

}  // namespace

int16_t detail_level() {
  return text::text_to_short(field::fld_text(field::screen_data, detail_level_prompt, 1));
}

// The text is cut before its first clause in place, so that a later call on the same text sees
// only what stands before it. When the text begins with "LEVEL", the cut is its first character:
// nothing is written before the text.
uint32_t line_flag(char* flags_text) {
  if (!flags_text) return 0;
  const std::string_view text(flags_text);
  size_t clause = text.find(level_word);
  uint32_t flags = acctutil::flags_from_text(text.substr(0, clause));
  if (clause == text.npos) return flags;
  const int16_t level = detail_level();
  std::vector<size_t> cuts;
  while (clause != text.npos) {
    const size_t next = text.find(level_word, clause + level_word.size());
    const size_t number = skip_blanks(text, clause + level_word.size());
    size_t number_end = text.find(' ', number);
    if (number_end == text.npos || number_end > next) number_end = std::min(next, text.size());
    const size_t letters = skip_blanks(text, number_end);
    size_t letters_end = next == text.npos ? text.size() : next;
    if (letters_end > letters && letters_end < text.size() && text[letters_end - 1] == ' ') {
      --letters_end;
    }
    if (text::text_to_short(text.substr(number, number_end - number)) == level &&
        letters < letters_end) {
      flags |= acctutil::flags_from_text(text.substr(letters, letters_end - letters));
    }
    cuts.push_back(clause == 0 ? 0 : clause - 1);
    clause = next;
  }
  for (const size_t at : cuts) flags_text[at] = '\0';
  return flags;
}

}  // namespace statements
