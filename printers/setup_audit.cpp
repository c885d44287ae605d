// The audit record of a changed or deleted printer profile, in the database file "ee".
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"
#include "printers/setup_screen.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace printers::setup {
namespace {

// Records a profile as labelled lines of text and stores two such sets in one audit record.
// `audit_lines` makes the lines for one entry of a profile buffer, and `write_audit` puts the
// earlier set and the later set into separate fields, with the time, date, action and user. Both
// sets follow the order of one table, so the same occurrence number means the same setting in
// each.
constexpr size_t max_line = 199;
// The three header numbers lie two apart, which matches their width of 2.
constexpr int header_time = -2, header_date = -4, header_action = -6, header_width = 2;
constexpr int user_field = 1, before_field = 2, after_field = 3, kind_field = 4;

// Ties the text shown in the audit to the profile field it is read from.
struct audit_value {
  const char* label;
  int field;
};
// The position here becomes the occurrence in the record: the description is 1 and the font weight
// 19. A row inserted in the middle would shift all later ones against records already written.
constexpr audit_value audited[] = {
    {"Printer description: ", profile_field::description},
    {"Windows printer name: ", profile_field::printer},
    {"Station ID: ", profile_field::station},
    {"Paper width: ", profile_field::width},
    {"Paper length: ", profile_field::length},
    {"Top margin: ", profile_field::top},
    {"Bottom margin: ", profile_field::bottom},
    {"Left margin: ", profile_field::left},
    {"Right margin: ", profile_field::right},
    {"Copies: ", profile_field::copies},
    {"Attributes: ", profile_field::attributes},
    {"Lines per inch: ", profile_field::lpi},
    {"Pitch: ", profile_field::pitch},
    {"Paper bin: ", profile_field::bin},
    {"Font: ", profile_field::font},
    {"Font size: ", profile_field::font_size},
    {"Font quality: ", profile_field::quality},
    {"Font width: ", profile_field::font_width},
    {"Font weight: ", profile_field::font_weight},
};

}  // namespace

// Gives one line for every row of the table, even if the field is empty, so that the positions
// hold.
std::vector<std::string> audit_lines(buf_block* profiles, int k) {
  std::vector<std::string> lines;
  for (const auto& [label, field] : audited) {
    std::string line = text::join(label, field::fld_text(profiles, field, k));
    // The limit includes the label: "Font: " takes 6 characters and leaves 193 for the value.
    if (line.size() > max_line) line.resize(max_line);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Either list may be empty, and its field then gets no lines.
void write_audit(int db, int16_t action, const std::vector<std::string>& before,
                 const std::vector<std::string>& after) {
  const int file = record::dadfil(db, "ee");
  if (file == 0) return;  // without the file there is no audit; dadfil has said so
  // The holder frees the buffer on an early exit, until `release` gives it up for the write.
  unique_buf audit(record::rcalc(db, file));
  if (!audit) return;
  buf_block* r = audit.get();
  field::fld_put_num(r, header_time, header_width, acctutil::now_time());
  field::fld_put_num(r, header_date, header_width, acctutil::today());
  field::fld_put_num(r, header_action, header_width, action);
  field::fld_store(r, user_field, 1, gbl().station.user_name);
  field::fld_store(r, kind_field, 1, "PRINTER");
  for (size_t i = 0; i < before.size(); ++i)
    field::fld_store(r, before_field, static_cast<int>(i + 1), before[i]);
  for (size_t i = 0; i < after.size(); ++i)
    field::fld_store(r, after_field, static_cast<int>(i + 1), after[i]);
  record::rcwrtd(db, audit.release());
}

}  // namespace printers::setup
