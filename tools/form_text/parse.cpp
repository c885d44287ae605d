/*
 * Turns the text of a form file into form records, one line at a time. parse_forms cuts off each
 * line, has it split into tokens and hands them to the reader, which picks a branch by the first
 * word and writes the values into the record of the form begun last. The reader's counters give
 * the occurrence at which a heading, line or statement is stored, and start again with each form.
 * The first fault ends the reading, and a result with a fault carries no forms.
 */
#include <algorithm>

#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "tools/form_text/form_fields.h"
#include "tools/form_text/form_text.h"
#include "tools/screen_text/tokens.h"

namespace form_text {
namespace {

// print.cpp prints numbered fields up to the same bound, so the two must agree for a printed form
// to be read back.
constexpr int max_text_field = 1000;

struct reader {
  std::string_view file_name;
  int line_number = 0;
  parse_result result;
  int headings = 0, lines = 0, statements = 0;

  bool fail(std::string_view reason) {
    result.fault = text::join(file_name, ":", line_number, ": ", reason);
    return false;
  }

  buf_block* record() { return result.forms.back().record.get(); }

  // A numbered occurrence refuses the byte 0xFF, while occurrence 0, the whole field as the
  // "field" word writes it, may hold it. On failure the fault is set, so callers just pass the
  // false on.
  bool put(int field, int occurrence, std::string_view value) {
    if (value.find('\0') != value.npos || (occurrence != 0 && value.find('\xFF') != value.npos)) {
      return fail(text::join("field ", field, " cannot hold that text"));
    }
    const bool formula = field == 18 || field == 25 || field == statement_formula;
    if (formula && value.size() > max_formula) {
      return fail(text::join("the formula is longer than ", max_formula, " characters"));
    }
    if (!field::fld_put(record(), field, occurrence, value)) {
      return fail(text::join("field ", field, " cannot hold that text"));
    }
    return true;
  }

  // WORD VALUE pairs of a heading or a line at occurrence `at`.
  template <size_t N>
  bool put_words(const std::vector<screen_text::token>& tokens, size_t from,
                 const std::array<named_field, N>& words, int at) {
    // Words sit at from, from + 2 and so on. Pairs before a faulty one are already stored by then,
    // which does no harm because a fault discards every form.
    for (size_t i = from; i < tokens.size(); i += 2) {
      const auto found = std::ranges::find(words, tokens[i].text, &named_field::word);
      if (tokens[i].quoted || found == words.end()) {
        return fail(text::join("\"", tokens[i].text, "\" is not a word of ", tokens[0].text));
      }
      if (i + 1 == tokens.size()) return fail(text::join(tokens[i].text, " needs a value"));
      if (!put(found->field, at, tokens[i + 1].text)) return false;
    }
    return true;
  }

  bool read(const std::vector<screen_text::token>& tokens) {
    const std::string& word = tokens[0].text;
    if (tokens[0].quoted) return fail("a line begins with a word");
    if (word == "form") {
      if (tokens.size() != 3) return fail("form takes a name and a title");
      if (text::text_trim(tokens[1].text).empty()) return fail("the form has no name");
      // The form is added before the puts because record() takes the last one. The name beside the
      // record is trimmed and in upper case; the name field keeps it as typed.
      result.forms.push_back(
          {text::text_upper(text::text_trim(tokens[1].text)), unique_buf(record::rctmp())});
      headings = lines = statements = 0;
      return put(name_field, 1, tokens[1].text) && put(title_field, 1, tokens[2].text);
    }
    if (result.forms.empty()) return fail(text::join(word, " before the first form"));
    if (word == "options") {
      if (tokens.size() != 2) return fail("options takes one text");
      return put(options_field, 1, tokens[1].text);
    }
    if (word == "heading") {
      if (tokens.size() < 2 || tokens.size() % 2 != 0) {
        return fail("heading takes a text and pairs of a word and a value");
      }
      ++headings;
      return put(heading_field, headings, tokens[1].text) &&
             put_words(tokens, 2, heading_fields, headings);
    }
    if (word == "line") {
      // A bare "line" still counts, so the values of the line after it go to the next occurrence
      // and an empty line keeps its place.
      ++lines;
      return put_words(tokens, 1, line_fields, lines);
    }
    if (word == "statement") {
      if (tokens.size() != 4) return fail("statement takes a target, a condition and a formula");
      ++statements;
      for (size_t i = 0; i < statement_fields.size(); ++i) {
        if (!put(statement_fields[i], statements, tokens[i + 1].text)) return false;
      }
      return true;
    }
    if (word == "field") {
      const auto number = tokens.size() == 3 && !tokens[1].quoted
                              ? screen_text::parse_number(tokens[1].text, false)
                              : std::nullopt;
      if (!number || *number < 1 || *number > max_text_field) {
        return fail(text::join("field takes a number from 1 to ", max_text_field, " and a text"));
      }
      // Otherwise a write of the whole field could replace occurrences that its own word has
      // stored.
      if (is_named_field(static_cast<int>(*number))) {
        return fail(text::join("field ", *number, " is written by its own word"));
      }
      return put(static_cast<int>(*number), 0, tokens[2].text);
    }
    return fail(text::join("\"", word, "\" is not a statement of a form file"));
  }
};

}  // namespace

parse_result parse_forms(std::string_view text, std::string_view file_name) {
  reader in;
  in.file_name = file_name;
  // Empty text still passes once, as a first line without tokens, and then gets the fault below
  // for holding no form.
  for (std::string_view rest = text; !rest.empty() || in.line_number == 0;) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == rest.npos ? std::string_view() : rest.substr(end + 1);
    ++in.line_number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<screen_text::token> tokens;
    std::string fault;
    if (!screen_text::split_line(line, tokens, fault)) {
      in.fail(fault);
      break;
    }
    if (!tokens.empty() && !in.read(tokens)) break;
  }
  if (in.result.fault.empty() && in.result.forms.empty()) {
    in.result.fault = text::join(file_name, ":1: the file holds no form");
  }
  if (!in.result.fault.empty()) in.result.forms.clear();
  return std::move(in.result);
}

}  // namespace form_text
