// Reading a screen file. The lines are checked and turned into field writes first; the record is
// made only from a file that is sound throughout.
#include <set>
#include <vector>

#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "record/space.h"
#include "tools/screen_text/bit_words.h"
#include "tools/screen_text/function_lists.h"
#include "tools/screen_text/screen_text.h"

namespace screen_text {
namespace {

using words = std::span<const token>;

constexpr std::string_view screen_word = "screen";  // begins every file
constexpr std::string_view no_value = "-";          // an area number left empty
constexpr int area_numbers = 4;                     // y, x, width, height

// One pending store into the record. Writes are applied in the order of the file, so of two for
// the same place the later one decides.
struct field_write {
  int field;
  int occurrence;  // 0: the whole field
  std::string text;
  int line = 0;  // of the file, for a record that grows too large with it
};

// A group line names its leader by code, which a later prompt may have.
struct group_reference {
  // Position in writes_ of the empty text that finish fills in. An index stays valid while the
  // vector grows, where a pointer would not.
  size_t write;
  std::string code;
  int line;
};

// Collects the content of a file in one pass: read_line for each line in order, then finish, then
// make_record. The order matters, because the write of a group line holds an empty text until
// finish puts the leader's number there. Each step that fails leaves its message in fault().
class parser {
 public:
  parser(std::string_view file_name, const screen_resolver& screens)
      : file_name_(file_name), screens_(screens) {}

  // One line may hold several clauses without a separator. Each reader moves `at` behind the words
  // it used, and the loop takes the next word as a new keyword. A line without tokens passes, even
  // before the screen line.
  bool read_line(int line, words line_words) {
    line_ = line;
    for (size_t at = 0; at < line_words.size();) {
      if (line_words[at].quoted) {
        return fail(text::join("a word is wanted before ", quote(line_words[at].text)));
      }
      const std::string& keyword = line_words[at++].text;
      if (!have_screen_ && keyword != screen_word) {
        return fail("the file must begin with a screen line");
      }
      const clause* const found = find_clause(keyword);
      if (!found) return fail(text::join("unknown word \"", keyword, "\""));
      // A second screen line is refused here once a prompt has begun; before that, the test for
      // words given twice catches it.
      if (found->where == level::screen && prompt_ != 0) {
        return fail(text::join(keyword, " belongs to the screen, before the first prompt"));
      }
      if (found->where == level::prompt && prompt_ == 0) {
        return fail(text::join(keyword, " belongs to a prompt"));
      }
      // Only words marked `once` are remembered. read_prompt empties the set, so "label" may come
      // once in each prompt.
      if (found->once && !given_.insert(keyword).second) {
        return fail(
            text::join(keyword, " is given twice ", prompt_ ? "in this prompt" : "for the screen"));
      }
      // The reader has already set the fault, with the line, when it returns false.
      if (!(this->*found->read)(line_words, at)) return false;
    }
    return true;
  }

  // Turns the codes of group lines into prompt numbers, which has to wait for the last line
  // because a group may name a prompt further down. Prompts may share a code as long as no group
  // line uses it.
  bool finish() {
    if (!have_screen_) {
      line_ = 1;
      return fail("the file has no screen line");
    }
    for (const group_reference& group : groups_) {
      // fail() reports line_, so it is set back to the group line; otherwise the message would
      // name the last line of the file.
      line_ = group.line;
      int leader = 0;
      // The loop goes on after a match to find a second one. Prompt numbers begin at 1, which
      // leaves 0 to mean that none was found.
      for (size_t prompt = 1; prompt <= codes_.size(); ++prompt) {
        if (codes_[prompt - 1] != group.code) continue;
        if (leader != 0) {
          return fail(text::join("more than one prompt has the code ", quote(group.code)));
        }
        leader = static_cast<int>(prompt);
      }
      if (leader == 0) return fail(text::join("no prompt has the code ", quote(group.code)));
      // With the codes "A", "B" and "C", the line `group B` stores "2".
      writes_[group.write].text = std::to_string(leader);
    }
    return true;
  }

  // The record, or null with the fault: a screen whose record the engine could not store (larger
  // than a record may be) is refused at the line that makes it so.
  unique_buf make_record() {
    unique_buf record(record::rctmp());
    // Once this is false, the remaining steps are skipped through the && and the loop over the
    // writes has no effect.
    bool made = record != nullptr;
    // The members start at 0, so flags, start and variant are stored as 0 when the file does not
    // give them.
    for (const auto& [value, number] :
         {std::pair{fields::kind, int64_t{record::definition::screen_kind}},
          {fields::variant, variant_},
          {fields::number, number_},
          {fields::flags, flags_},
          {fields::start_prompt, start_}}) {
      made = made && field::fld_put_num(record.get(), value, fields::header_width, number);
    }
    made = made && field::fld_put(record.get(), fields::name, 1, name_);
    // The name goes in ahead of the collected writes, so a `field` line for the same field can
    // still replace it with a text of several occurrences.
    for (const field_write& write : writes_) {
      // The length of the text is tested first, so one that is longer than a whole record never
      // reaches fld_put.
      const bool put = made && static_cast<int64_t>(write.text.size()) <= record::max_allocation &&
                       field::fld_put(record.get(), write.field, write.occurrence, write.text);
      // The size is taken after each write and not once at the end, because only then is
      // write.line the line that passed the limit. A failure from before the loop is left to the
      // message below.
      if (made && (!put || size_of(record.get()) > record::max_allocation)) {
        line_ = write.line;
        fail(text::join("the screen's record would be larger than the ", record::max_allocation,
                        " bytes that a record may hold"));
        return nullptr;
      }
    }
    // The header values and the name failed here, and no line is kept for them, so the message
    // names only the file.
    if (!made) fault_ = text::join(file_name_, ": the screen does not fit in a record");
    return made ? std::move(record) : nullptr;
  }

  const std::string& fault() const { return fault_; }

 private:
  enum class level { screen, prompt, any };
  struct clause {
    std::string_view keyword;
    level where;
    bool once;  // in the screen's part of the file, or in one prompt
    // Called with `at` behind the keyword; on success it leaves `at` behind the last word it used.
    bool (parser::*read)(words, size_t&);
  };
  static const clause* find_clause(std::string_view keyword);

  // The result is false in every case, so that a reader can report a fault and return in one
  // statement.
  bool fail(std::string_view reason) {
    fault_ = text::join(file_name_, ":", line_, ": ", reason);
    return false;
  }

  bool take_text(words line_words, size_t& at, std::string_view what, std::string& text) {
    if (at == line_words.size() || !line_words[at].quoted) {
      return fail(text::join(what, " takes a text in double quotes"));
    }
    text = line_words[at++].text;
    return true;
  }

  // Moves `at` and sets `number` only on success. A missing word, a quoted one, one that is no
  // number and one out of range all give the same message.
  bool take_number(words line_words, size_t& at, std::string_view what, int64_t lowest,
                   int64_t highest, int64_t& number) {
    // The test against size() must stay first, as it keeps line_words[at] from being read behind
    // the end.
    const auto value = at < line_words.size() && !line_words[at].quoted
                           ? parse_number(line_words[at].text)
                           : std::nullopt;
    if (!value || *value < lowest || *value > highest) {
      return fail(text::join(what, " takes a number from ", lowest, " to ", highest));
    }
    number = *value;
    ++at;
    return true;
  }

  // Occurrences of a prompt are single texts: 0xFF would split them.
  bool put(int field, std::string text) {
    // Before the first prompt the text is written as the whole field, where 0xFF rightly separates
    // occurrences, so it is refused only inside a prompt.
    if (prompt_ != 0 && text.find(occurrence_separator) != std::string::npos) {
      return fail("a text of a prompt cannot hold \\xFF");
    }
    // prompt_ doubles as the occurrence: a text given in the third prompt goes to occurrence 3,
    // and one given before any prompt goes to 0, the whole field.
    writes_.push_back({field, prompt_, std::move(text), line_});
    return true;
  }

  bool read_screen(words line_words, size_t& at) {
    if (!take_text(line_words, at, "screen", name_) ||
        !take_number(line_words, at, "the screen's number", 0, fields::max_header_value, number_)) {
      return false;
    }
    have_screen_ = true;
    // Trimming serves only this test; the name is stored with its blanks as written.
    if (text::text_trim(name_).empty()) return fail("the screen needs a name");
    if (name_.size() > record::definition::name_length) {
      return fail(text::join("a screen's name has at most ", record::definition::name_length,
                             " characters"));
    }
    if (name_.find(occurrence_separator) != std::string::npos) {
      return fail("a screen's name cannot hold \\xFF");
    }
    return true;
  }

  bool read_flags(words line_words, size_t& at) {
    return take_number(line_words, at, "flags", 0, fields::max_header_value, flags_);
  }
  bool read_start(words line_words, size_t& at) {
    return take_number(line_words, at, "start", 0, fields::max_header_value, start_);
  }
  bool read_variant(words line_words, size_t& at) {
    return take_number(line_words, at, "variant", 0, fields::max_header_value, variant_);
  }

  bool read_prompt(words line_words, size_t& at) {
    std::string code;
    if (!take_text(line_words, at, "prompt", code)) return false;
    // Each prompt takes one occurrence of every prompt field, so the highest occurrence also
    // limits the prompts.
    if (prompt_ == field::max_occurrence) {
      return fail(text::join("a screen has at most ", field::max_occurrence, " prompts"));
    }
    // Counted before put is called, which files the code under the current prompt_.
    ++prompt_;
    given_.clear();
    prompt_list_.clear();
    // Keeps codes_[n - 1] the code of prompt n, which finish relies on. Equal and empty codes are
    // kept as well, so that the positions stay right.
    codes_.push_back(code);
    return put(fields::code, code);
  }

  // A text, then four numbers or none.
  bool read_area(words line_words, size_t& at, std::string_view what, int text_field,
                 const std::array<int, area_numbers>& number_fields) {
    std::string text;
    if (!take_text(line_words, at, what, text) || !put(text_field, text)) return false;
    int given = 0;
    // The numbers end at four, at the end of the line, at a quoted text or at a word that is
    // neither a number nor "-". That word is not consumed, since it may be the next keyword.
    for (; given < area_numbers && at < line_words.size() && !line_words[at].quoted; ++given) {
      const std::string& word = line_words[at].text;
      const auto number = parse_number(word);
      if (word != no_value && !number) break;
      if (number && (*number < 0 || *number > fields::max_area_number)) {
        return fail(text::join(what, " takes numbers from 0 to ", fields::max_area_number));
      }
      ++at;
      // A "-" counts towards the four but writes nothing: `label "Name" 3 - 10 -` stores y 3 and
      // width 10 and leaves x and height alone.
      if (number && !put(number_fields[given], std::to_string(*number))) return false;
    }
    // In `label "Name" 3 5 rows 2` the loop stops at "rows" with two numbers given, which is
    // refused here.
    if (given != 0 && given != area_numbers) {
      return fail(text::join(what, " takes a text, then y, x, width and height or nothing"));
    }
    return true;
  }
  bool read_label(words line_words, size_t& at) {
    return read_area(line_words, at, "label", fields::label,
                     {fields::label_y, fields::label_x, fields::label_width, fields::label_height});
  }
  bool read_value(words line_words, size_t& at) {
    return read_area(line_words, at, "value", fields::mask,
                     {fields::value_y, fields::value_x, fields::value_width, fields::value_height});
  }

  bool read_attributes(words line_words, size_t& at) {
    if (at == line_words.size() || line_words[at].quoted) {
      return fail("attr takes attribute words or a number");
    }
    std::string reason;
    // Only one token is read, so several attributes have to be written as a single word.
    const auto stored = parse_attributes(line_words[at++].text, reason);
    return stored ? put(fields::attributes, *stored) : fail(reason);
  }

  bool read_page(words line_words, size_t& at) {
    std::string page;
    return take_text(line_words, at, "page", page) && put(fields::page, page);
  }

  bool read_rows(words line_words, size_t& at) {
    int64_t rows = 0;
    return take_number(line_words, at, "rows", 0, fields::max_rows, rows) &&
           put(fields::rows, std::to_string(rows));
  }

  bool read_group(words line_words, size_t& at) {
    // The code may be bare or quoted, unlike the text of a prompt line, which must be quoted.
    if (at == line_words.size()) return fail("group takes the code of the group's first prompt");
    // writes_.size() is the index that the put below is about to fill, so the reference must be
    // recorded first.
    groups_.push_back({writes_.size(), line_words[at++].text, line_});
    // An empty text cannot fail put's test for 0xFF, so the reference above does get its write.
    return put(fields::group_leader, "");
  }

  bool read_default(words line_words, size_t& at) {
    std::string text;
    return take_text(line_words, at, "default", text) && put(fields::default_value, text);
  }

  // Each list line writes the list so far, so that later lines win as they do elsewhere.
  bool read_list(words line_words, size_t& at) {
    std::string reason;
    const auto entry = parse_entry(line_words, at, screens_, reason);
    if (!entry) return fail(reason);
    const bool of_prompt = prompt_ != 0;
    // The screen's list lasts for the whole file, while read_prompt empties the other one for each
    // prompt.
    std::vector<list_entry>& entries = of_prompt ? prompt_list_ : screen_list_;
    entries.push_back(*entry);
    const list_texts texts =
        join_entries(entries, of_prompt ? fields::list_item_separator : occurrence_separator);
    const int first = of_prompt ? fields::first_prompt_list : fields::first_list;
    // All five fields are written each time, empty ones too. After two lines in a prompt with the
    // modules 35 and 36, the first module write holds 35 and the second holds 35 and 36 joined by
    // 0xFE.
    for (size_t i = 0; i < texts.size(); ++i) {
      writes_.push_back({first + static_cast<int>(i), prompt_, texts[i], line_});
    }
    return true;
  }

  bool read_field(words line_words, size_t& at) {
    int64_t number = 0;
    std::string text;
    // The && fixes the order of reading: number, then text, then the write. Inside a prompt the
    // write touches only that prompt's occurrence of the field.
    return take_number(line_words, at, "field", 1, field::max_field, number) &&
           take_text(line_words, at, "field", text) && put(static_cast<int>(number), text);
  }

  // A view of the caller's text, and below it a reference to the caller's resolver; both must
  // outlive the parser.
  std::string_view file_name_;
  const screen_resolver& screens_;
  int line_ = 0;
  std::string fault_;

  bool have_screen_ = false;
  std::string name_;
  int64_t number_ = 0, flags_ = 0, start_ = 0, variant_ = 0;
  int prompt_ = 0;  // 0 before the first prompt
  std::set<std::string> given_;
  std::vector<std::string> codes_;  // of prompts 1, 2, ...
  std::vector<list_entry> screen_list_, prompt_list_;
  std::vector<field_write> writes_;
  std::vector<group_reference> groups_;
};

const parser::clause* parser::find_clause(std::string_view keyword) {
  // A new word needs a row here and a reader. "prompt" is allowed at any level because it opens
  // the first prompt as well as later ones. The table is static, so the pointer returned stays
  // valid.
  static constexpr clause clauses[] = {
      {screen_word, level::screen, true, &parser::read_screen},
      {"flags", level::screen, true, &parser::read_flags},
      {"start", level::screen, true, &parser::read_start},
      {"variant", level::screen, true, &parser::read_variant},
      {"list", level::any, false, &parser::read_list},
      {"field", level::any, false, &parser::read_field},
      {"prompt", level::any, false, &parser::read_prompt},
      {"label", level::prompt, true, &parser::read_label},
      {"value", level::prompt, true, &parser::read_value},
      {"attr", level::prompt, true, &parser::read_attributes},
      {"page", level::prompt, true, &parser::read_page},
      {"rows", level::prompt, true, &parser::read_rows},
      {"group", level::prompt, true, &parser::read_group},
      {"default", level::prompt, true, &parser::read_default},
  };
  for (const clause& each : clauses) {
    if (each.keyword == keyword) return &each;
  }
  return nullptr;
}

}  // namespace

// Returns a record with an empty message, or null with the first fault found; reading stops there.
parsed_screen parse(std::string_view text, std::string_view file_name,
                    const screen_resolver& screens) {
  parser reader(file_name, screens);
  std::vector<token> line_words;
  std::string reason;
  int line = 0;
  for (const std::string_view each : text::split(text, '\n')) {
    ++line;
    // split_line knows neither file nor line, so its reason gets them here, in the same form that
    // parser::fail uses.
    if (!split_line(each, line_words, reason)) {
      return {nullptr, text::join(file_name, ":", line, ": ", reason)};
    }
    if (!reader.read_line(line, line_words)) return {nullptr, reader.fault()};
  }
  if (!reader.finish()) return {nullptr, reader.fault()};
  unique_buf record = reader.make_record();
  if (!record) return {nullptr, reader.fault()};
  return {std::move(record), ""};
}

}  // namespace screen_text
