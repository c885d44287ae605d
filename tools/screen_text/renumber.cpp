/*
 * Rearranges the prompts of a screen's text, and renames their codes, as a table says.
 * read_renumber_table reads the table into moves, runs, code changes and dropped lines;
 * renumbered_screen cuts the text at its prompt lines, finds a new number for each prompt and
 * writes the blocks in the new order. Both work on text alone and make no record. A prompt's
 * number is its place among the prompt lines, so renumbering means moving whole blocks. A table
 * that does not fit the screen ends in a std::runtime_error that names the table's file.
 */
#include "tools/screen_text/renumber.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/string/text.h"

namespace screen_text {
namespace {

[[noreturn]] void fail(const std::string& file, int line, const std::string& why) {
  throw std::runtime_error(text::join(file, ":", line, ": ", why));
}

// The words of a table line: numbers and quoted texts (without escapes).
std::vector<std::string> words_of(std::string_view line, const std::string& file, int number) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t') {
      ++at;
    } else if (line[at] == '#') {
      // A '#' begins a comment only where a word could begin; inside a bare word, as in a#b, it
      // belongs to the word.
      break;
    } else if (line[at] == '"') {
      const size_t end = line.find('"', at + 1);
      if (end == line.npos) fail(file, number, "a text has no closing quote");
      // Quoting allows blanks and also an empty word, which a bare word cannot be.
      words.emplace_back(line.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      size_t end = at;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
      words.emplace_back(line.substr(at, end - at));
      at = end;
    }
  }
  return words;
}

int number_of(const std::string& word, const std::string& file, int line) {
  // Five digits at most keep std::stoi and the sums made with these numbers, such as from + count
  // - 1, well within an int. A sign is refused too, as it is no digit.
  if (word.empty() || word.size() > 5 || word.find_first_not_of("0123456789") != word.npos) {
    fail(file, line, text::join("\"", word, "\" is no prompt number"));
  }
  const int value = std::stoi(word);
  if (value < 1) fail(file, line, "prompt numbers begin at 1");
  return value;
}

// A screen's text cut at its prompts: what comes before the first, and each prompt's lines.
struct cut_screen {
  std::vector<std::string> head;
  std::vector<std::vector<std::string>> prompts;
  std::vector<std::string> codes;
};

std::string code_of_prompt_line(std::string_view line) {
  // Without any quote, open + 1 wraps round to 0 and the second search fails as well, so the
  // result is an empty code.
  const size_t open = line.find('"'), close = line.find('"', open + 1);
  return open == line.npos || close == line.npos
             ? std::string()
             : std::string(line.substr(open + 1, close - open - 1));
}

cut_screen cut(std::string_view screen) {
  cut_screen parts;
  std::istringstream in{std::string(screen)};
  for (std::string line; std::getline(in, line);) {
    // Matches the unindented line that printer::print_prompt writes. The line itself becomes the
    // first of its block, which renumbered_screen relies on.
    if (line.starts_with("prompt ")) {
      parts.prompts.emplace_back();
      parts.codes.push_back(code_of_prompt_line(line));
    }
    (parts.prompts.empty() ? parts.head : parts.prompts.back()).push_back(line);
  }
  return parts;
}

void check_named(const cut_screen& parts, const prompt_move& row, const std::string& file) {
  const int count = static_cast<int>(parts.prompts.size());
  // The last prompt the row names must exist: from 4 with count 3 needs a prompt 6.
  if (row.from + row.count - 1 > count) {
    fail(file, row.line, text::join("the screen has no prompt ", row.from + row.count - 1));
  }
  // The row gives the code beside the number, so a table whose numbers no longer match the screen
  // stops here. Only the first prompt of the row is compared.
  if (parts.codes[row.from - 1] != row.code) {
    fail(file, row.line,
         text::join("prompt ", row.from, " is \"", parts.codes[row.from - 1], "\", not \"",
                    row.code, "\""));
  }
}

// A prompt's `group CODE` follows the code's new name, quoted or not.
std::string renamed_group(std::string line, const renumber_table& table) {
  // Returns after the first replacement, so with the changes A to B and B to C a group A becomes B
  // and not C.
  for (const auto& [old_code, new_code] : table.codes) {
    for (const bool quoted : {false, true}) {
      const std::string quote = quoted ? "\"" : "";
      const std::string word = text::join("group ", quote, old_code, quote);
      const size_t at = line.find(word);
      const size_t end = at + word.size();
      // The code must end at a blank or at the end of the line, so that `group AB` is not taken
      // for the code A.
      if (at == std::string::npos || (end < line.size() && line[end] != ' ')) continue;
      line.replace(at, word.size(), text::join("group ", quote, new_code, quote));
      return line;
    }
  }
  return line;
}

}  // namespace

renumber_table read_renumber_table(std::string_view table_text, std::string file) {
  renumber_table table;
  table.file = std::move(file);
  std::istringstream in{std::string(table_text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::vector<std::string> words = words_of(line, table.file, number);
    if (words.empty()) continue;
    const std::string& verb = words[0];
    // The forms are `move FROM CODE TO [COUNT]` and `run FROM CODE COUNT`.
    if ((verb == "move" && (words.size() == 4 || words.size() == 5)) ||
        (verb == "run" && words.size() == 4)) {
      prompt_move row;
      row.from = number_of(words[1], table.file, number);
      row.code = words[2];
      row.line = number;
      if (verb == "move") {
        row.to = number_of(words[3], table.file, number);
        row.count = words.size() == 5 ? number_of(words[4], table.file, number) : 1;
        table.moves.push_back(row);
      } else {
        // A run names no target; renumbered_screen looks for a free place. 0 is no prompt number,
        // so it cannot be mistaken for one.
        row.to = 0;
        row.count = number_of(words[3], table.file, number);
        table.runs.push_back(row);
      }
    } else if (verb == "code" && words.size() == 3) {
      table.codes.emplace_back(words[1], words[2]);
    } else if (verb == "drop" && words.size() == 2) {
      table.dropped.push_back(words[1]);
    } else {
      fail(table.file, number, text::join("cannot read \"", text::text_trim(line), "\""));
    }
  }
  return table;
}

// Places the moved prompts first, then gives the others, in their old order, the lowest numbers
// still free. With four prompts and a move of 1 to 4, the prompts 2, 3 and 4 become 1, 2 and 3.
std::string renumbered_screen(std::string_view screen, const renumber_table& table) {
  const cut_screen parts = cut(screen);
  const int count = static_cast<int>(parts.prompts.size());
  std::map<int, int> target;  // old number to new
  std::set<int> taken;
  for (const prompt_move& row : table.moves) {
    check_named(parts, row, table.file);
    for (int k = 0; k < row.count; ++k) {
      if (row.to + k > count) fail(table.file, row.line, "the move runs past the last prompt");
      // The first test finds a prompt that is moved twice, the second a new number that two
      // prompts want.
      if (target.contains(row.from + k) || !taken.insert(row.to + k).second) {
        fail(table.file, row.line, "the move collides with another");
      }
      target[row.from + k] = row.to + k;
    }
  }
  std::map<int, int> run_length;
  for (const prompt_move& row : table.runs) {
    check_named(parts, row, table.file);
    run_length[row.from] = row.count;
  }
  for (int old = 1; old <= count;) {
    if (target.contains(old)) {
      ++old;
      continue;
    }
    // A run needs neighbouring free numbers, so that its prompts stay together. With five prompts,
    // a move of 5 to 2 and a run of two from 1, number 2 is taken, so the prompts 1 and 2 become 3
    // and 4.
    const int length = run_length.contains(old) ? run_length[old] : 1;
    // The search begins at 1 every time, so a later prompt can fill a gap that was too short for a
    // run; in that example prompt 3 becomes 1.
    int first = 1;
    auto fits = [&](int at) {
      for (int k = 0; k < length; ++k)
        if (at + k > count || taken.contains(at + k)) return false;
      return true;
    };
    while (first <= count && !fits(first)) ++first;
    if (first > count)
      throw std::runtime_error(table.file + ": no room for prompt " + std::to_string(old));
    for (int k = 0; k < length; ++k) {
      target[old + k] = first + k;
      taken.insert(first + k);
    }
    old += length;
  }
  // Only checks that the old codes exist; the renaming itself happens while the lines are written.
  for (const auto& [old_code, new_code] : table.codes) {
    if (std::find(parts.codes.begin(), parts.codes.end(), old_code) == parts.codes.end()) {
      throw std::runtime_error(table.file + ": the screen has no prompt \"" + old_code + "\"");
    }
  }

  // The reverse of `target`, for writing in the new order. Slot 0 stays unused, as numbers begin
  // at 1.
  std::vector<int> order(count + 1, 0);  // new number to old
  for (const auto& [old, fresh] : target) order[fresh] = old;
  // Compares the whole line without its outer blanks, so the table need not repeat the indent, and
  // every line with that text is dropped.
  auto kept = [&](const std::string& line) {
    const std::string trimmed(text::text_trim(line));
    return std::find(table.dropped.begin(), table.dropped.end(), trimmed) == table.dropped.end();
  };
  std::string out;
  for (std::string line : parts.head) {
    if (!kept(line)) continue;
    // The starting prompt follows its prompt.
    if (line.starts_with("screen ")) {
      const size_t at = line.find(" start ");
      if (at != line.npos) {
        // 7 is the length of " start ", so `at + 7` is the first digit.
        size_t end = at + 7;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        const int start = std::stoi(line.substr(at + 7, end - at - 7));
        // A start without a prompt of that number, such as 0, is left as it is.
        if (target.contains(start)) {
          line.replace(at + 7, end - at - 7, std::to_string(target[start]));
        }
      }
    }
    out += line + "\n";
  }
  for (int fresh = 1; fresh <= count; ++fresh) {
    const int old = order[fresh];
    bool first = true;
    for (std::string line : parts.prompts[old - 1]) {
      // The prompt line is written anew and is not tested against the dropped lines, so no block
      // can lose the line that begins it.
      if (first) {
        std::string code = parts.codes[old - 1];
        for (const auto& [old_code, new_code] : table.codes)
          if (code == old_code) {
            // Stops at the first match, so the new code is not renamed again by a later row;
            // renamed_group keeps the same rule, and the two have to agree.
            code = new_code;
            break;
          }
        // The comment behind the code shows the prompt's new number.
        line = text::join("prompt \"", code, "\"  # ", fresh);
        first = false;
      } else if (!kept(line)) {
        continue;
      } else {
        line = renamed_group(line, table);
      }
      out += line + "\n";
    }
  }
  return out;
}

}  // namespace screen_text
