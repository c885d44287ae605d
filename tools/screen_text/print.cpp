// Writing a screen record as text. Whatever the words cannot give back exactly is written as
// `field` lines, so that every field survives the way back.
#include <algorithm>
#include <set>
#include <vector>

#include "platform/field/field.h"
#include "platform/string/text.h"
#include "tools/screen_text/bit_words.h"
#include "tools/screen_text/function_lists.h"
#include "tools/screen_text/screen_fields.h"
#include "tools/screen_text/screen_text.h"

namespace screen_text {
namespace {

constexpr std::string_view indent = "  ";

// A bare word that `split_line` reads back as itself.
bool is_plain_word(std::string_view word) {
  // Limited to printable ASCII without blanks and quotes. A word that fails this is written in
  // quotes by group_code.
  return !word.empty() && word.front() != '#' &&
         std::ranges::all_of(word, [](char c) { return c > ' ' && c <= '~' && c != '"'; });
}

std::string hex_word(int64_t value) { return value == 0 ? "0" : hex_text(value); }

// Writes one record into out_. The constructor settles the number of prompts and collects all
// their codes first, because a group line may need the code of a prompt that is printed later.
class printer {
 public:
  explicit printer(record_selector record) : record_(record) {
    for (int field = 1; field::fld_text_end(record_, field, 0); ++field) {
      if (field >= fields::first_prompt_field) {
        // The prompt field with the most occurrences decides: with two codes but three masks there
        // are three prompts, the last with an empty code.
        prompts_ = std::max(prompts_, field::fld_count(record_, field));
      }
      last_field_ = field;
    }
    for (int prompt = 1; prompt <= prompts_; ++prompt) {
      codes_.push_back(occurrence(fields::code, prompt));
    }
  }

  std::string print() {
    print_screen();
    for (int prompt = 1; prompt <= prompts_; ++prompt) print_prompt(prompt);
    // This moves the text out, so a printer serves for one call.
    return std::move(out_);
  }

 private:
  std::string occurrence(int field, int prompt) const {
    return field::fld_text(record_, field, prompt);
  }
  int64_t header(int field) const { return field::fld_num(record_, field, fields::header_width); }

  void line(int depth, std::string_view words) {
    for (int i = 0; i < depth; ++i) out_ += indent;
    out_ += words;
    out_ += '\n';
  }

  // A field as stored; `prompt` 0 for the whole field.
  void raw(int field, int prompt, std::string_view text) {
    line(prompt == 0 ? 0 : 1, text::join("field ", field, " ", quote(text)));
  }

  void print_screen() {
    const std::string name = occurrence(fields::name, 1);
    line(0, text::join("screen ", quote(name), " ", header(fields::number), " flags ",
                       hex_word(header(fields::flags)), " start ", header(fields::start_prompt)));
    // Left out when 0, which is also what the parser stores when the line is missing.
    if (const int64_t variant = header(fields::variant)) line(0, text::join("variant ", variant));
    // The screen line gives only the first occurrence. If the field holds more, a `field` line
    // follows with all of it, and when the file is read this later write replaces the name.
    if (const std::string whole = field::fld_text(record_, fields::name, 0); whole != name) {
      raw(fields::name, 0, whole);
    }
    const bool list_printed = print_list(0, fields::first_list, occurrence_separator);
    // Starts behind the name, which is done above, and ends before the prompt fields or at the
    // record's last field, whichever comes first.
    for (int field = fields::name + 1;
         field < std::min(last_field_ + 1, fields::first_prompt_field); ++field) {
      const bool is_list = field >= fields::first_list && field <= fields::last_list;
      const std::string whole = field::fld_text(record_, field, 0);
      if (!whole.empty() && !(is_list && list_printed)) raw(field, 0, whole);
    }
  }

  // List lines when the entries read back as the same fields; false when they would not.
  bool print_list(int prompt, int first, char separator) {
    list_texts texts;
    for (size_t i = 0; i < texts.size(); ++i) {
      texts[i] = field::fld_text(record_, first + static_cast<int>(i), prompt);
    }
    const std::vector<list_entry> entries = split_entries(texts, separator);
    std::vector<std::string> lines;
    for (const list_entry& entry : entries) {
      const auto words = entry_text(entry);
      // Leaves fewer lines than entries, which makes the size test below fail, so a list is never
      // printed in part.
      if (!words) break;
      lines.push_back("list " + *words);
    }
    // Joining again catches fields whose form would change though every entry is sound. In a
    // prompt with two modules but the number field "5", joining gives 5 and a trailing 0xFE, so
    // the list is left to `field` lines.
    if (lines.size() == entries.size() && join_entries(entries, separator) == texts) {
      for (const std::string& each : lines) line(prompt == 0 ? 0 : 1, each);
      return true;
    }
    return false;
  }

  // Label or value: its text and four numbers, "-" for an empty one. A number that would not read
  // back the same is written as its field.
  void print_area(int prompt, std::string_view what, int text_field,
                  std::array<int, 4> number_fields) {
    std::string words = text::join(what, " ", quote(occurrence(text_field, prompt)));
    std::string numbers;
    bool any = false;
    for (const int field : number_fields) {
      const std::string text = occurrence(field, prompt);
      const bool plain = is_plain_number(text, 0, fields::max_area_number);
      // A "-" holds the place of a number, since the four are read by position. A stored "03"
      // becomes "-" here and is kept for a `field` line, because reading it as a number would turn
      // it into "3".
      numbers += plain ? " " + text : " -";
      any |= plain;
      if (!plain && !text.empty()) leftover_.insert(field);
    }
    // With an empty text but some plain number the line is still needed, and starts with `label
    // ""` or `value ""`.
    const bool present = any || !occurrence(text_field, prompt).empty();
    if (present) line(1, any ? words + numbers : words);
  }

  // The words for the fields of one line; what they do not cover is left over.
  void print_settings(int prompt) {
    std::vector<std::string> words;
    if (const std::string attributes = occurrence(fields::attributes, prompt);
        !attributes.empty()) {
      // The full 64-bit range is enough here, as it is what std::stoll can convert without
      // throwing.
      if (is_plain_number(attributes, INT64_MIN, INT64_MAX)) {
        words.push_back("attr " + attributes_text(std::stoll(attributes)));
      } else {
        leftover_.insert(fields::attributes);
      }
    }
    if (const std::string page = occurrence(fields::page, prompt); !page.empty()) {
      words.push_back("page " + quote(page));
    }
    if (const std::string rows = occurrence(fields::rows, prompt); !rows.empty()) {
      if (is_plain_number(rows, 0, fields::max_rows)) {
        words.push_back("rows " + rows);
      } else {
        leftover_.insert(fields::rows);
      }
    }
    if (const std::string leader = occurrence(fields::group_leader, prompt); !leader.empty()) {
      if (const auto code = group_code(leader)) {
        words.push_back("group " + *code);
      } else {
        leftover_.insert(fields::group_leader);
      }
    }
    if (const std::string value = occurrence(fields::default_value, prompt); !value.empty()) {
      words.push_back("default " + quote(value));
    }
    std::string joined;
    for (const std::string& each : words) joined += (joined.empty() ? "" : "  ") + each;
    if (!joined.empty()) line(1, joined);
  }

  // The code of the leader's prompt, when it is the only prompt with that code.
  std::optional<std::string> group_code(const std::string& leader) const {
    // Keeps the index below within codes_, which has one code for each of the prompts_ prompts.
    if (!is_plain_number(leader, 1, prompts_)) return std::nullopt;
    const std::string& code = codes_[std::stoi(leader) - 1];
    // parser::finish refuses a code that several prompts share, so such a leader is written by its
    // number in a `field` line instead.
    if (code.empty() || std::ranges::count(codes_, code) != 1) return std::nullopt;
    return is_plain_word(code) ? code : quote(code);
  }

  void print_prompt(int prompt) {
    // Holds the fields of one prompt only; print_area, print_settings and the list below fill it
    // before the last loop reads it.
    leftover_.clear();
    line(0, text::join("prompt ", quote(codes_[prompt - 1])));
    print_area(prompt, "label", fields::label,
               {fields::label_y, fields::label_x, fields::label_width, fields::label_height});
    print_area(prompt, "value", fields::mask,
               {fields::value_y, fields::value_x, fields::value_width, fields::value_height});
    print_settings(prompt);
    if (!print_list(prompt, fields::first_prompt_list, fields::list_item_separator)) {
      for (int field = fields::first_prompt_list; field <= fields::last_prompt_list; ++field) {
        leftover_.insert(field);
      }
    }
    for (int field = fields::first_prompt_field; field <= last_field_; ++field) {
      const std::string text = occurrence(field, prompt);
      // Prints what the words above did not carry: fields marked as left over, and fields that
      // have no word at all. Rows stored as "x", for example, come out as a `field` line.
      if (!text.empty() && (leftover_.contains(field) || !has_words(field))) {
        raw(field, prompt, text);
      }
    }
  }

  // The prompt fields that the lines above give.
  static bool has_words(int field) {
    // Must match what print_prompt writes. A field that gets a word but is missing here would be
    // printed twice, and one listed here without being printed or marked as left over would be
    // lost.
    static const std::set<int> covered = {
        fields::code,        fields::label,        fields::label_y,      fields::label_x,
        fields::label_width, fields::label_height, fields::mask,         fields::value_y,
        fields::value_x,     fields::value_width,  fields::value_height, fields::attributes,
        fields::page,        fields::rows,         fields::group_leader, fields::default_value};
    return covered.contains(field) ||
           (field >= fields::first_prompt_list && field <= fields::last_prompt_list);
  }

  record_selector record_;
  int prompts_ = 0;
  int last_field_ = 0;
  std::vector<std::string> codes_;
  std::set<int> leftover_;
  std::string out_;
};

}  // namespace

std::string print(record_selector record) { return printer(record).print(); }

}  // namespace screen_text
