/*
 * Lays the statement out as plain text, taking its lines from the engine one by one with get_famt.
 * A line is a label of fixed width followed by one amount per data column, with a rule beneath
 * where the engine asks for one. The lines gather in a body first, because the title above them is
 * fetched only when the first line arrives; the page starts are then moved down by the height of
 * the head. Captions and page breaks come from the form, by the form line the engine reports. The
 * units' totals close the text.
 */
#include "platform/statex2/printing/statement_text.h"

#include <cmath>
#include <cstdio>

#include "common/find_pws.h"
#include "common/statement_block.h"
#include "common/statement_calls.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/statex2/printing/column_ranges.h"
#include "platform/statex2/printing/statement_lines.h"
#include "platform/string/text.h"

namespace statex2 {
namespace {

constexpr int heading_field = 38;
constexpr int selector_field = 19;
constexpr int caption_field = 20;
constexpr int formula_field = 25;
constexpr int unit_places = 4;
constexpr uint16_t single_rule = 0x1;
constexpr uint16_t double_rule = 0x2;
constexpr int account_record = 1;
constexpr int centre_record = 2;
constexpr size_t amounts_capacity = statements::max_data_columns;

// Text wider than the column is returned whole, so a large amount pushes the line out instead of
// losing digits.
std::string right(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ') + std::string(text);
}

// Cuts as well as pads: to width 5, "abc" gains two blanks and "abcdefg" becomes "abcde".
std::string fitted(std::string_view text, size_t width) {
  std::string shown(text.substr(0, width));
  shown.resize(width, ' ');
  return shown;
}

// Works from the right, so an inserted comma does not shift the places still to come: 1234567
// becomes 1234,567 and then 1,234,567. Stopping above 0 keeps a comma from the front of 123.
std::string with_thousands(uint64_t whole) {
  std::string digits = std::to_string(whole);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

// The total is in ten-thousandths: -12345 gives "-1.2345". It is widened before the negation, as
// the lowest int32_t has no positive counterpart.
std::string units_text(int32_t total) {
  const bool negative = total < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<int64_t>(total) : total;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%s%s.%04llu", negative ? "-" : "",
                with_thousands(magnitude / 10000).c_str(),
                static_cast<unsigned long long>(magnitude % 10000));
  return shown;
}

// Whether the form line has amounts at all: a selector or a formula.
bool has_amounts(buf_block* form, uint16_t form_line) {
  return !text::text_trim(field::fld_text(form, selector_field, form_line)).empty() ||
         !text::text_trim(field::fld_text(form, formula_field, form_line)).empty();
}

bool starts_page(buf_block* form, uint16_t form_line) {
  return field::fld_text(form, formula_field, form_line).find("@FORMFEED(") != std::string::npos;
}

}  // namespace

// Rounding comes before the split, so a carry reaches the whole part: 1.999 gives 200 hundredths
// and "2.00". The sign is read after rounding, so -0.004 gives "0.00" without a minus.
std::string amount_text(double value) {
  const double hundredths = std::round(value * 100);  // half away from zero
  const bool negative = hundredths < 0;
  const uint64_t magnitude = static_cast<uint64_t>(std::fabs(hundredths));
  char cents[8];
  std::snprintf(cents, sizeof cents, ".%02llu", static_cast<unsigned long long>(magnitude % 100));
  return (negative ? "-" : "") + with_thousands(magnitude / 100) + cents;
}

statement_text deliver_statement(const statement_calls& calls, int database, buf_block* form,
                                 uint16_t from, uint16_t to) {
  statement_text text;
  PWS* const task = find_pws();
  const statements::statement_block* const block =
      task ? static_cast<const statements::statement_block*>(task->lib_slots[lib_slot::statements])
           : nullptr;
  // The columns and their headings are read before the loop, because the engine releases the
  // statement when the loop ends.
  const int columns = block ? block->data_column_count : 0;
  std::string headings(label_width, ' ');
  for (int d = 0; d < columns; ++d) {
    // Cut to one less than the column, so neighbouring headings stay at least a blank apart.
    headings += right(
        field::fld_text(form, heading_field, block->columns[d].heading).substr(0, amount_width - 1),
        amount_width);
  }
  const auto db = static_cast<int16_t>(database);
  char title[statements::title_size] = {}, short_title[statements::short_title_size] = {};
  double amounts[amounts_capacity] = {};
  buf_block* record = nullptr;
  uint16_t level = 0, form_line = 0, print = 0, style = 0, rule = 0;
  uint32_t line_flags = 0;
  int64_t group_link = 0;
  std::vector<std::string> body;
  uint16_t previous_form_line = 0;
  while (calls.get_famt(db, amounts, &record, &level, &form_line, &line_flags, &print, &style,
                        &rule, title, short_title, &group_link) == 1) {
    ++text.delivered;
    if (text.delivered == 1) {
      // The titles of the first line's company.
      char number[statements::header_number_size] = {};
      char description[statements::header_description_size] = {};
      buf_block* scratch = nullptr;
      calls.get_header_gl(db, 0, &scratch, number, description, title, short_title);
      if (scratch) basecore::buf_free(scratch);
    }
    // One form line can give several statement lines, and only the first of a run begins a page.
    // Nothing is noted while the body is empty, since the text begins a page anyway.
    if (form_line != previous_form_line && starts_page(form, form_line) && !body.empty()) {
      text.page_starts.push_back(body.size());
    }
    previous_form_line = form_line;
    std::string label;
    if (record) {
      // A record whose first text begins with '.' is a centre, otherwise an account; this picks
      // the kind of header asked for.
      const bool centre = field::fld_text(record, 1, 1).starts_with('.');
      char number[statements::header_number_size] = {};
      char description[statements::header_description_size] = {};
      buf_block* header = nullptr;
      calls.get_header_gl(db, centre ? centre_record : account_record, &header, number, description,
                          nullptr, nullptr);
      if (header) basecore::buf_free(header);
      label = text::join(number, " ", description);
    } else {
      label = field::fld_text(form, caption_field, form_line);
    }
    // Levels 0 and 1 are not indented and level 3 gets four blanks. The test also keeps level 0
    // from wrapping. The indent takes its room from the label's width.
    const size_t indent = level > 1 ? 2u * (level - 1u) : 0;
    std::string line = fitted(std::string(indent, ' ') + label, label_width);
    // A line with a caption alone gets no amounts, which would otherwise show as zeros.
    if (has_amounts(form, form_line)) {
      for (int d = 0; d < columns; ++d) line += right(amount_text(amounts[d]), amount_width);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    body.push_back(line);
    if ((rule & (single_rule | double_rule)) && columns > 0) {
      // The double rule wins when both bits are set.
      const char mark = (rule & double_rule) ? '=' : '-';
      std::string ruled(label_width, ' ');
      for (int d = 0; d < columns; ++d) ruled += " " + std::string(amount_width - 1, mark);
      body.push_back(ruled);
    }
  }
  // One pointer serves all the get_famt calls, so the record is freed once, after the last.
  if (record) basecore::buf_free(record);
  // The text is left without even its head; print_statement looks at `delivered` to report this.
  if (text.delivered == 0) return text;
  const size_t head = 4;
  text.lines = {title, field::fld_text(form, 2, 1), date_text(from) + " to " + date_text(to),
                headings};
  while (!text.lines.back().empty() && text.lines.back().back() == ' ')
    text.lines.back().pop_back();
  for (size_t& start : text.page_starts) start += head;
  text.lines.insert(text.lines.end(), body.begin(), body.end());
  std::vector<std::string> units;
  // Slots are numbered from 1. One with a blank label is passed over whatever its total, and
  // "Units:" appears only if some slot is left.
  for (int16_t n = 1; n <= statements::unit_slots; ++n) {
    char label[statements::unit_label_size] = {};
    const int32_t total = calls.get_units(n, label);
    if (text::text_trim(label).empty()) continue;
    units.push_back(text::join("  ", fitted(label, statements::unit_label_size),
                               right(units_text(total), amount_width)));
  }
  if (!units.empty()) {
    text.lines.push_back("Units:");
    text.lines.insert(text.lines.end(), units.begin(), units.end());
  }
  return text;
}

}  // namespace statex2
