// A screen made from another screen's text by a table of moves: its prompts take new numbers
// (runs of prompts move together), codes are renamed and named lines left out. Everything else of
// each prompt (geometry, attributes, function lists) is kept as written.
//
// A table is lines of words; `#` begins a comment:
//
//   move FROM "CODE" TO [COUNT]   the COUNT prompts from FROM (whose first has CODE) go to TO on
//   run FROM "CODE" COUNT         the COUNT prompts from FROM keep together when filling
//   code "OLD" "NEW"              the prompt of code OLD is called NEW
//   drop "LINE"                   a line of the screen that reads LINE (trimmed) is left out
//
// The prompts that no move names fill the numbers that no move takes, in their order, a run on
// the first free numbers that hold it whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace screen_text {

struct prompt_move {
  int from, to, count;
  std::string code;
  int line;  // of the table, for its faults
};

struct renumber_table {
  std::string file;  // its name, for its faults
  std::vector<prompt_move> moves, runs;
  std::vector<std::pair<std::string, std::string>> codes;
  std::vector<std::string> dropped;
};

// The table of a text; throws std::runtime_error naming the file and line of a row it cannot read.
renumber_table read_renumber_table(std::string_view text, std::string file);

// The screen text renumbered by the table; throws std::runtime_error naming the table's file and
// line when a row names a prompt the screen lacks, or the moves collide.
std::string renumbered_screen(std::string_view screen, const renumber_table& table);

}  // namespace screen_text
