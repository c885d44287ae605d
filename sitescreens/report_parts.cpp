/*
 * Gives the report screens their common steps: working out which document was handed over, finding
 * its record, shaping its values into columns and printing the finished lines. Lookups that find
 * nothing give a null buffer, an empty text, a bare label or 0, so a report can go on with gaps.
 * The lines reach the printer only through `print`, which needs a task with a printer state.
 */
#include "sitescreens/report_parts.h"

#include <algorithm>

#include "common/find_pws.h"
#include "get/name_lookup.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/journal/transactions.h"
#include "platform/printout/printout.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "printers/printer_state.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"

namespace sitescreens {
namespace {
constexpr char default_printer[] = "D";
}  // namespace

PWS& opener_of(PWS& pws) {
  PWS* const parent = pws.pws_parent.load();
  return parent ? *parent : pws;
}

std::string handed_number(PWS& task) {
  const std::string own = task.handover_text;
  return own.empty() ? std::string(opener_of(task).handover_text) : own;
}

std::string handed_last_number(PWS& task) {
  // The first text decides for both numbers: a task with its own first number and an empty second
  // one gives the empty text, not the opener's last number.
  const PWS& from = task.handover_text[0] != 0 ? task : opener_of(task);
  return from.handover_text2;
}

unique_buf find_document(int db, std::string_view file_name, std::string_view number,
                         int number_field) {
  const int file = record::dadfil(db, file_name);
  if (!file || number.empty()) return unique_buf();
  const unique_buf index(indexes::index_open(db, file, 1));
  if (!index) return unique_buf();
  index_key key{};
  // A number longer than the key is cut to fit, and the rest of a shorter key stays zero.
  const size_t length = std::min<size_t>(number.size(), record::index_sig(index.get()));
  std::copy_n(number.begin(), length, key.begin());
  const dma found = record::ixbest(db, index.get(), key);
  unique_buf document(found ? record::rcredf(db, found, file) : nullptr);
  // The search may stop at a later key: for "100" it can find "1001", whose number differs, so
  // that record is dropped.
  if (document && field::fld_text(document.get(), number_field, 1) != number) document.reset();
  return document;
}

std::string date_text(int64_t day) {
  const std::string digits = text::date_to_digits8(static_cast<uint16_t>(day));
  // Eight digits such as 03152024 become 03/15/2024; a text of another length is returned as it
  // is.
  if (digits.size() != 8) return digits;
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(4));
}

std::string money(int64_t hundredths) { return text::text_unscale(hundredths, amount_places); }

// Neither this nor `right` shortens a text: one that is too long pushes the following columns
// along, so callers cut it first.
std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}
std::string right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::vector<std::string> name_lines(int db, dma name, std::string_view label) {
  const unique_buf record(name ? record::rcred(db, name) : nullptr);
  if (!record) return {std::string(label)};
  const auto text_of = [&](int field) { return field::fld_text(record.get(), field, 1); };
  std::vector<std::string> lines{
      text::join(label, " ", text_of(get::name_field::id), "  ", text_of(get::name_field::name))};
  if (!text_of(get::name_field::address).empty()) {
    lines.push_back(text::join("         ", text_of(get::name_field::address)));
  }
  const std::string place =
      text::join(text_of(get::name_field::city), ", ", text_of(get::name_field::state), " ",
                 text_of(get::name_field::zip));
  // The separators alone make three characters, so a longer text means that the city, state or zip
  // is filled.
  if (place.size() > 3) lines.push_back(text::join("         ", place));
  return lines;
}

std::string item_number(int db, dma item) {
  const unique_buf record(item ? record::rcred(db, item) : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : "";
}

// The document's text is an index into the transaction's amounts: "3" gives the third amount, in
// hundredths and with its sign. An empty, zero or negative entry number gives 0, as does a null
// transaction.
int64_t entry_amount(buf_block* invoice, buf_block* transaction, int field, int occurrence) {
  const int64_t entry = basecore::text_to_int64(field::fld_text(invoice, field, occurrence));
  if (!transaction || entry <= 0) return 0;
  return basecore::text_to_int64(
      field::fld_text(transaction, journal::transaction_field::amounts, static_cast<int>(entry)));
}

void print(const std::vector<std::string>& lines, std::string_view title, std::string_view how) {
  PWS* const task = find_pws();
  printers::printer_state* const state = task ? printers::state_of(*task) : nullptr;
  if (lines.empty() || !state) return;
  // A dataset that the task already has is kept; only a zero one is filled from the current
  // database, before the printer is opened.
  if (!task->dataset) task->dataset = static_cast<uint16_t>(dbselect::current_database());
  state->open_device = 1;
  printout::print_block_of_task();
  // An empty `how`, or a printer that does not open, leads to the default printer; if that fails
  // too, nothing is printed.
  if (how.empty() || printout::printer_open(how) != 1) {
    if (printout::printer_open(default_printer) != 1) return;
  }
  printout::print_lines(lines, title);
}

bool confirmed(const PWS& task) {
  const uint16_t ok = screen::pmtlbl("OK");
  std::string answer = ok ? field::fld_text(0, ok, 1) : "";
  // With no "OK" prompt or an empty one, the task's input text is the answer. Blanks and case do
  // not matter, so " n " refuses, while an empty answer confirms.
  if (answer.empty()) answer = task.input_text;
  return text::text_upper(text::text_trim(answer)) != "N";
}


}  // namespace sitescreens
