// `dbtool audit`: the audit records of a database, oldest first, laid out as text.
//
// Each record: its date, time, user, action and record type on one line, then its lines and its
// new lines. The lines' display mark-up becomes columns of a fixed-width text at 7 pixels a
// character: "{{xN}}" moves to column N / 7, "{{rN}}" ends the next text at that column, "{{lN}}"
// cuts the next text to N / 7 characters; other mark-up is dropped.
#include <cstdio>
#include <string>

#include "common/file_tables.h"
#include "common/index_key.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/string/time_text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "tools/dbtool/commands.h"

namespace dbtool {
namespace {

constexpr int pixels_per_character = 7;
constexpr std::string_view audit_file = standard_file_names[static_cast<size_t>(file_kind::audit)];
constexpr int time_header = -2, date_header = -4, action_header = -6, header_width = 2;
constexpr int user_field = 1, lines_field = 2, new_lines_field = 3, type_field = 4;
constexpr uint16_t change_action = 0, deletion_action = 2;

std::string action_text(int64_t action) {
  if (action == change_action) return "change";
  if (action == deletion_action) return "deletion";
  return "action " + std::to_string(action);
}

std::string date_text(uint16_t day) {
  if (!day) return "--/--/----";
  const std::string digits = text::date_to_digits8(day);  // MMDDYYYY
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(4));
}

// The number after a command's letter, as a column.
size_t column_of(std::string_view command) {
  const std::string digits(command.substr(1));
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != digits.npos)
    return 0;
  return static_cast<size_t>(std::stoul(digits)) / pixels_per_character;
}

}  // namespace

std::string lay_out_markup(std::string_view line) {
  std::string out;
  size_t right_at = 0, cut_to = 0;
  bool right = false, cut = false;
  const auto put_text = [&](std::string_view segment) {
    std::string shown(segment);
    if (cut && shown.size() > cut_to) shown.resize(cut_to);
    if (right && !shown.empty()) {
      if (out.size() + shown.size() < right_at) {
        out.append(right_at - out.size() - shown.size(), ' ');
      } else if (!out.empty() && out.back() != ' ') {
        out += ' ';  // no room to the column: the texts stay apart
      }
      right = false;
    }
    if (!shown.empty()) cut = false;
    out += shown;
  };
  while (!line.empty()) {
    const size_t open = line.find("{{");
    put_text(line.substr(0, open));
    if (open == line.npos) break;
    const size_t close = line.find("}}", open + 2);
    if (close == line.npos) break;  // an unfinished command shows nothing
    std::string_view commands = line.substr(open + 2, close - open - 2);
    line.remove_prefix(close + 2);
    while (!commands.empty()) {
      const size_t comma = commands.find(',');
      const std::string_view command = text::text_trim(commands.substr(0, comma));
      commands = comma == commands.npos ? std::string_view() : commands.substr(comma + 1);
      if (command.empty()) continue;
      switch (command[0]) {
        case 'x':
          if (const size_t column = column_of(command); out.size() < column) {
            out.append(column - out.size(), ' ');
          } else if (!out.empty()) {
            out += ' ';  // a column already passed: the texts stay apart
          }
          break;
        case 'r':
          right = true;
          right_at = column_of(command);
          break;
        case 'l':
          cut = true;
          cut_to = column_of(command);
          break;
        default: break;
      }
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool show_audit(int db, std::string_view type) {
  const int file = record::dadfil(db, audit_file);
  if (file == 0) {
    std::fprintf(stderr, "There is no audit file.\n");
    return false;
  }
  const std::vector<unique_buf> indexes = open_indexes(db, file);
  if (indexes.empty()) return complain("The audit file has no index by date and time.");
  index_key key{};
  int shown = 0;
  for (int step = 1;; step = 1) {
    const dma address = record::ixstep(db, indexes[0].get(), key, step);
    if (!address) break;
    const unique_buf record(record::rcredf(db, address, file));
    if (!record) continue;
    buf_block* const r = record.get();
    const std::string record_type = field::fld_text(r, type_field, 1);
    if (!type.empty() && !text::text_equal_nocase(record_type, type)) continue;
    if (shown++) std::printf("\n");
    std::printf(
        "%s %s %s %s %s\n",
        date_text(static_cast<uint16_t>(field::fld_num(r, date_header, header_width))).c_str(),
        text::time_to_text(static_cast<uint16_t>(field::fld_num(r, time_header, header_width)))
            .c_str(),
        field::fld_text(r, user_field, 1).c_str(),
        action_text(field::fld_num(r, action_header, header_width)).c_str(), record_type.c_str());
    for (const auto& [field_number, heading] :
         {std::pair{lines_field, "Lines:"}, std::pair{new_lines_field, "New lines:"}}) {
      const int count = field::fld_count(r, field_number);
      if (count == 0 || field::fld_text(r, field_number, 0).empty()) continue;
      std::printf("%s\n", heading);
      for (int n = 1; n <= count; ++n) {
        std::printf("  %s\n", lay_out_markup(field::fld_text(r, field_number, n)).c_str());
      }
    }
  }
  if (shown == 0) std::printf("No audit records.\n");
  return nothing_was_reported();
}

}  // namespace dbtool
