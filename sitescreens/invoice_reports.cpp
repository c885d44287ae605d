#include "sitescreens/invoice_reports.h"

#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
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

namespace inv = sales_invoice;
namespace so = sales_order;

constexpr task_flag asks_confirmation{&PWS::flag_word_8, 0x400000};
constexpr int price_places = 4, amount_places = 2;
constexpr int number_field = 1;  // of an invoice and of a sales order: the number as typed
constexpr char default_printer[] = "D";

// The task that started the report: its hand-over text names the document.
PWS& opener_of(PWS& pws) {
  PWS* const parent = pws.pws_parent.load();
  return parent ? *parent : pws;
}

std::string handed_number(PWS& task) {
  const std::string own = task.handover_text;
  return own.empty() ? std::string(opener_of(task).handover_text) : own;
}

// The document of that number in its file's number index; null when there is none. The index may
// go on after the number (the sales orders' status word follows it): the first key at or after
// the number is taken when its record has that number.
unique_buf find_document(int db, std::string_view file_name, std::string_view number) {
  const int file = record::dadfil(db, file_name);
  if (!file || number.empty()) return unique_buf();
  const unique_buf index(indexes::index_open(db, file, 1));
  if (!index) return unique_buf();
  index_key key{};
  const size_t length = std::min<size_t>(number.size(), record::index_sig(index.get()));
  std::copy_n(number.begin(), length, key.begin());
  const dma found = record::ixbest(db, index.get(), key);
  unique_buf document(found ? record::rcredf(db, found, file) : nullptr);
  if (document && field::fld_text(document.get(), number_field, 1) != number) document.reset();
  return document;
}

// A day number as the screens show a date: month, day and year with slashes.
std::string date_text(int64_t day) {
  const std::string digits = text::date_to_digits8(static_cast<uint16_t>(day));
  if (digits.size() != 8) return digits;
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(4));
}

std::string money(int64_t hundredths) { return text::text_unscale(hundredths, amount_places); }

std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}
std::string right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The customer's number and name, then the lines of its address.
std::vector<std::string> customer_lines(int db, dma name) {
  const unique_buf record(name ? record::rcred(db, name) : nullptr);
  if (!record) return {"Customer"};
  const auto text_of = [&](int field) { return field::fld_text(record.get(), field, 1); };
  std::vector<std::string> lines{
      text::join("Customer ", text_of(get::name_field::id), "  ", text_of(get::name_field::name))};
  if (!text_of(get::name_field::address).empty()) {
    lines.push_back(text::join("         ", text_of(get::name_field::address)));
  }
  const std::string place =
      text::join(text_of(get::name_field::city), ", ", text_of(get::name_field::state), " ",
                 text_of(get::name_field::zip));
  if (place.size() > 3) lines.push_back(text::join("         ", place));
  return lines;
}

std::string item_number(int db, dma item) {
  const unique_buf record(item ? record::rcred(db, item) : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : "";
}

// An entry's amount in the transaction, by the entry number a text field of the invoice names.
int64_t entry_amount(buf_block* invoice, buf_block* transaction, int field, int occurrence) {
  const int64_t entry = basecore::text_to_int64(field::fld_text(invoice, field, occurrence));
  if (!transaction || entry <= 0) return 0;
  return basecore::text_to_int64(
      field::fld_text(transaction, journal::transaction_field::amounts, static_cast<int>(entry)));
}

std::vector<std::string> invoice_lines(int db, std::string_view number) {
  const unique_buf invoice(find_document(db, inv::file_name, number));
  if (!invoice) return {};
  buf_block* const in = invoice.get();
  const dma link = field::fld_num(in, inv::transaction_link, 1);
  const unique_buf transaction(link ? record::rcred(db, link) : nullptr);
  buf_block* const tx = transaction.get();
  std::vector<std::string> lines{text::join("INVOICE ", number)};
  if (tx) {
    lines.push_back(
        text::join("Date ", date_text(field::fld_num(tx, journal::transaction_field::date,
                                                     journal::transaction_field::header_width))));
  }
  const dma name = tx ? field::fld_num(tx, journal::transaction_field::name_link, 1) : 0;
  for (std::string& line : customer_lines(db, name)) lines.push_back(std::move(line));
  lines.push_back("");
  lines.push_back(text::join(padded("Item", 12), padded("Description", 26), right("Quantity", 10),
                             right("Price", 12), right("Amount", 12)));
  const int count = field::fld_count(in, inv::description);
  for (int line = 1; line <= count; ++line) {
    const std::string description = field::fld_text(in, inv::description, line);
    if (description.empty()) continue;
    const int64_t amount = -entry_amount(in, tx, inv::posting_line, line);
    lines.push_back(text::join(
        padded(item_number(db, field::fld_num(in, inv::item_links, line)), 12),
        padded(description.substr(0, 25), 26),
        right(field::fld_text(in, inv::qty_shipped, line), 10),
        right(
            text::text_unscale(basecore::text_to_int64(field::fld_text(in, inv::unit_price, line)),
                               price_places),
            12),
        right(money(amount), 12)));
  }
  const int64_t tax = -entry_amount(in, tx, inv::tax_line, 1);
  const int64_t total = entry_amount(in, tx, inv::receivable_line, 1);
  const int64_t paid = field::fld_num(in, inv::paid_amount.field, inv::paid_amount.width);
  lines.push_back("");
  lines.push_back(text::join(padded("Tax", 60), right(money(tax), 12)));
  lines.push_back(text::join(padded("Total", 60), right(money(total + paid), 12)));
  lines.push_back(text::join(padded("Paid", 60), right(money(paid), 12)));
  lines.push_back(text::join(padded("On account", 60), right(money(total), 12)));
  return lines;
}

std::vector<std::string> order_lines(int db, std::string_view number, std::string_view form) {
  const unique_buf order(find_document(db, so::file_name, number));
  if (!order) return {};
  buf_block* const o = order.get();
  std::vector<std::string> lines{
      text::join(form == "2" ? "PICKING LIST " : "SALES ORDER ", number),
      text::join("Date ", date_text(field::fld_num(o, so::date, so::header_width)))};
  for (std::string& line : customer_lines(db, field::fld_num(o, so::name_link, 1))) {
    lines.push_back(std::move(line));
  }
  lines.push_back("");
  lines.push_back(text::join(padded("Description", 30), right("Ordered", 10),
                             right("Remaining", 10), right("Price", 12)));
  const int count = field::fld_count(o, so::description);
  for (int line = 1; line <= count; ++line) {
    const std::string description = field::fld_text(o, so::description, line);
    if (description.empty()) continue;
    lines.push_back(text::join(
        padded(description.substr(0, 29), 30), right(field::fld_text(o, so::qty_ordered, line), 10),
        right(field::fld_text(o, so::qty_remaining, line), 10),
        right(text::text_unscale(basecore::text_to_int64(field::fld_text(o, so::unit_price, line)),
                                 price_places),
              12)));
  }
  return lines;
}

// The printer: `how` as `printer_open` takes it, else the default.
void print(const std::vector<std::string>& lines, std::string_view title, std::string_view how) {
  PWS* const task = find_pws();
  printers::printer_state* const state = task ? printers::state_of(*task) : nullptr;
  if (lines.empty() || !state) return;
  if (!task->dataset) task->dataset = static_cast<uint16_t>(dbselect::current_database());
  state->open_device = 1;
  printout::print_block_of_task();
  if (how.empty() || printout::printer_open(how) != 1) {
    if (printout::printer_open(default_printer) != 1) return;
  }
  printout::print_lines(lines, title);
}

bool confirmed(const PWS& task) {
  const uint16_t ok = screen::pmtlbl("OK");
  std::string answer = ok ? field::fld_text(0, ok, 1) : "";
  if (answer.empty()) answer = task.input_text;
  return text::text_upper(text::text_trim(answer)) != "N";
}

}  // namespace

void report_start() {
  PWS* const task = find_pws();
  if (!task) return;
  set_flag(*task, asks_confirmation);
  if (const uint16_t shown = screen::pmtlbl("NO")) {
    field::fld_put(0, shown, 1, handed_number(*task));
  }
}

void report_confirm() {
  PWS* const task = find_pws();
  const uint16_t ok = screen::pmtlbl("OK");
  if (!task || !ok) return;
  task->cur_prompt = ok;
  task->cur_line = 1;
  set_flag(*task, goto_prompt);
}

void print_invoice() {
  PWS* const task = find_pws();
  if (!task) return;
  if (confirmed(*task)) {
    const std::string number = handed_number(*task);
    print(invoice_lines(dbselect::current_database(), number), text::join("INVOICE ", number), "");
  }
  screen::popscreen();
}

void print_order() {
  PWS* const task = find_pws();
  if (!task) return;
  if (confirmed(*task)) {
    const uint16_t form_prompt = screen::pmtlbl("FO");
    const std::string form = form_prompt ? field::fld_text(0, form_prompt, 1) : "1";
    const std::string number = handed_number(*task);
    print(order_lines(dbselect::current_database(), number, form),
          text::join("SALES ORDER ", number, " FORM ", form), "");
  }
  screen::popscreen();
}

void print_receipt() {
  PWS* const task = find_pws();
  if (!task) return;
  const printers::printer_state* const state = printers::state_of(*task);
  const std::string receipt_printer =
      state && state->pos_printer[0] ? text::join("P;", state->pos_printer) : "";
  const std::string number = handed_number(*task);
  print(invoice_lines(dbselect::current_database(), number), text::join("RECEIPT ", number),
        receipt_printer);
  screen::popscreen();
}

}  // namespace sitescreens
