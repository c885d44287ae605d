/*
 * Writes a form record as the text that parse_forms reads: the form line, options, headings,
 * lines, statements and then the remaining fields by number. The repeated parts are counted first,
 * by the field with the most occurrences, and then printed one occurrence at a time.
 */
#include <algorithm>

#include "platform/field/field.h"
#include "platform/string/text.h"
#include "tools/form_text/form_fields.h"
#include "tools/form_text/form_text.h"
#include "tools/screen_text/tokens.h"

namespace form_text {
namespace {

constexpr int max_text_field = 1000;

template <size_t N>
int most_occurrences(buf_block* record, const std::array<named_field, N>& words, int also = 0) {
  // With `also` at 0 the count starts from nothing; print_form passes the heading's text field
  // there, so a heading with a text and no word values is still printed.
  int count = also ? field::fld_count(record, also) : 0;
  for (const named_field& each : words)
    count = std::max(count, field::fld_count(record, each.field));
  return count;
}

template <size_t N>
std::string words_of(buf_block* record, const std::array<named_field, N>& words, int at) {
  std::string out;
  for (const named_field& each : words) {
    // An empty value is left out with its word. If no value is left, the bare "line" is still
    // printed, which keeps the later lines at their occurrences.
    const std::string value = field::fld_text(record, each.field, at);
    if (!value.empty()) out += text::join(" ", each.word, " ", screen_text::quote(value));
  }
  return out;
}

}  // namespace

std::string print_form(buf_block* record) {
  using screen_text::quote;
  std::string out = text::join("form ", quote(field::fld_text(record, name_field, 1)), " ",
                               quote(field::fld_text(record, title_field, 1)), "\n");
  if (const std::string options = field::fld_text(record, options_field, 1); !options.empty()) {
    out += text::join("options ", quote(options), "\n");
  }
  const int headings = most_occurrences(record, heading_fields, heading_field);
  for (int h = 1; h <= headings; ++h) {
    out += text::join("heading ", quote(field::fld_text(record, heading_field, h)),
                      words_of(record, heading_fields, h), "\n");
  }
  const int lines = most_occurrences(record, line_fields);
  for (int n = 1; n <= lines; ++n)
    out += text::join("line", words_of(record, line_fields, n), "\n");
  int statements = 0;
  for (int each : statement_fields)
    statements = std::max(statements, field::fld_count(record, each));
  for (int k = 1; k <= statements; ++k) {
    out += "statement";
    // Empty parts are printed too, since the reader takes exactly three values after "statement".
    for (int each : statement_fields) out += " " + quote(field::fld_text(record, each, k));
    out += "\n";
  }
  for (int number = 1; number <= max_text_field; ++number) {
    if (is_named_field(number)) continue;
    // Occurrence 0 takes the field whole, as the reader stores it again.
    const std::string whole = field::fld_text(record, number, 0);
    if (!whole.empty()) out += text::join("field ", number, " ", quote(whole), "\n");
  }
  return out;
}

}  // namespace form_text
