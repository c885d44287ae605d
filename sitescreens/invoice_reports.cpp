#include "sitescreens/invoice_reports.h"
#include "sitescreens/report_parts.h"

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
  for (std::string& line : name_lines(db, name, "Customer")) lines.push_back(std::move(line));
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
  for (std::string& line : name_lines(db, field::fld_num(o, so::name_link, 1), "Customer")) {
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
