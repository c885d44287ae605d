/*
 * Turns stored invoices and orders into fixed-width text lines and hands them to `print` with a
 * title and a printer text. A print handler takes the document number from the running task, a
 * builder reads the record in the current database, and an empty list comes back when the number
 * is not on file. `report_start` and `report_confirm` prepare the screen beforehand: one sets the
 * confirmation flag and shows the number, the other moves to the OK prompt. Invoice, order and
 * acknowledgement print only once `confirmed` agrees, while the receipt does not ask. Once a task
 * is found, each print handler ends by popping the screen, printed or not.
 */
#include "sitescreens/invoice_reports.h"

#include "sitescreens/report_parts.h"

#include <optional>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "get/name_lookup.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/journal/transactions.h"
#include "platform/printout/printout.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/taxrates/taxrates.h"
#include "printers/printer_state.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/document_totals.h"
#include "sales/money.h"
#include "screen/prompt/prompt_api.h"

namespace sitescreens {
namespace {

namespace inv = sales_invoice;
namespace so = sales_order;

constexpr task_flag asks_confirmation{&PWS::flag_word_8, 0x400000};
// Compared with the upper-cased text of prompt "CH", so it has to stay a capital letter.
constexpr std::string_view order_kind = "O";
constexpr int run_step_limit = 10'000;  // the most numbers a printed run of invoices spans  // the order report's kind: an order

// Amounts come from the linked transaction's entries through `entry_amount`, while quantities and
// unit prices come from the invoice record itself. `in` and `tx` are borrowed from the two
// `unique_buf` owners and must not outlive this call.
std::vector<std::string> invoice_lines(int db, std::string_view number) {
  const unique_buf invoice(find_document(db, inv::file_name, number));
  if (!invoice) return {};
  buf_block* const in = invoice.get();
  const dma link = field::fld_num(in, inv::transaction_link, 1);
  // A zero link is not read, and `tx` is then null: the date line is left out and the customer
  // link stays 0, but the item lines are still built.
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
  // The columns add up to 12 + 26 + 10 + 12 + 12 = 72 characters. The foot lines use 60 + 12, so
  // their amounts end under the Amount column; change both together.
  lines.push_back(text::join(padded("Item", 12), padded("Description", 26), right("Quantity", 10),
                             right("Price", 12), right("Amount", 12)));
  const int count = field::fld_count(in, inv::description);
  for (int line = 1; line <= count; ++line) {
    const std::string description = field::fld_text(in, inv::description, line);
    // A line without a description is passed over, but `line` still counts it, so the other fields
    // keep matching. The printed total does not depend on this, as it comes from the receivable
    // entry and not from a sum of the printed lines.
    if (description.empty()) continue;
    // The sign is turned for item lines and tax because sales are credits, while the receivable
    // below is a debit and keeps its sign. An entry of -50.00 prints as 50.00.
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
  // The receivable entry holds only what was left on account, so the paid part is added back for
  // the total: 80.00 receivable and 20.00 paid print Total 100.00, Paid 20.00 and On account
  // 80.00.
  const int64_t paid = field::fld_num(in, inv::paid_amount.field, inv::paid_amount.width);
  lines.push_back("");
  lines.push_back(text::join(padded("Tax", 60), right(money(tax), 12)));
  lines.push_back(text::join(padded("Total", 60), right(money(total + paid), 12)));
  lines.push_back(text::join(padded("Paid", 60), right(money(paid), 12)));
  lines.push_back(text::join(padded("On account", 60), right(money(total), 12)));
  return lines;
}

// Used when the report's kind is not "O". The form changes only the title here: form "2" is headed
// as a picking list but has the same columns, prices included.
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
    // Cutting the description at 29 characters leaves at least one blank in its column of 30, so
    // it never runs into the quantity.
    lines.push_back(text::join(
        padded(description.substr(0, 29), 30), right(field::fld_text(o, so::qty_ordered, line), 10),
        right(field::fld_text(o, so::qty_remaining, line), 10),
        right(text::text_unscale(basecore::text_to_int64(field::fld_text(o, so::unit_price, line)),
                                 price_places),
              12)));
  }
  return lines;
}

// The head of a printed order: its title and number, dates, customer, ship-to and PO.
std::vector<std::string> order_head(int db, buf_block* o, std::string_view title,
                                    std::string_view number) {
  // The caller has already found the order and keeps owning `o`. Ship date, ship-to and PO each
  // get a line only when the order has them, so the head varies in length; it ends with a blank
  // line.
  std::vector<std::string> lines{
      text::join(title, " ", number),
      text::join("Date ", date_text(field::fld_num(o, so::date, so::header_width)))};
  if (const int64_t ship = field::fld_num(o, so::ship_date, so::header_width)) {
    lines.push_back(text::join("Ship date ", date_text(ship)));
  }
  for (std::string& line : name_lines(db, field::fld_num(o, so::name_link, 1), "Customer")) {
    lines.push_back(std::move(line));
  }
  if (const dma ship_to = field::fld_num(o, so::ship_to_link, 1)) {
    const unique_buf record(record::rcred(db, ship_to));
    // The ship-to link can be set while its record cannot be read; the line is then left out and
    // the rest of the head goes on.
    if (record) {
      lines.push_back(text::join("Ship to  ", field::fld_text(record.get(), get::name_field::id, 1),
                                 "  ", field::fld_text(record.get(), get::name_field::name, 1)));
    }
  }
  if (const std::string po = field::fld_text(o, so::customer_po, 1); !po.empty()) {
    lines.push_back(text::join("PO ", po));
  }
  lines.push_back("");
  return lines;
}

// A line's ordered quantity (empty counts 1, as the order screen extends it) and its extension
// at the stored unit price; none when a text is no number or the product does not fit.
std::optional<int64_t> extension(buf_block* o, int line) {
  // Price and quantity are parsed strictly here, unlike the price column, which converts its text
  // without a check. A line can therefore show a price and still have no extension.
  const std::optional<int64_t> price = sales::whole_of(field::fld_text(o, so::unit_price, line));
  std::optional<int64_t> quantity =
      sales::quantity_of(field::fld_text(o, so::qty_ordered, line), 0);
  if (!price || !quantity) return std::nullopt;
  // A quantity of zero is taken as one before multiplying, so a line with an empty quantity and a
  // price of 5.00 extends to 5.00.
  if (*quantity == 0) quantity = sales::quantity_one;
  return sales::line_amount(*price, *quantity, price_places);
}

// The order acknowledgement: the head, each line's item, description, quantity ordered, unit price
// and extension, then the subtotal, the tax at the customer's rate on the order's date and the
// total.
std::vector<std::string> acknowledgement_lines(int db, std::string_view number) {
  const unique_buf order(find_document(db, so::file_name, number));
  if (!order) return {};
  buf_block* const o = order.get();
  std::vector<std::string> lines = order_head(db, o, "ORDER ACKNOWLEDGEMENT", number);
  lines.push_back(text::join(padded("Item", 12), padded("Description", 26), right("Ordered", 10),
                             right("Price", 12), right("Amount", 12)));
  std::vector<sales::total_line> totals;
  const int count = field::fld_count(o, so::description);
  for (int line = 1; line <= count; ++line) {
    const std::string description = field::fld_text(o, so::description, line);
    if (description.empty()) continue;
    // A line that cannot be extended prints as zero and adds zero to the subtotal, so the printed
    // amounts and the subtotal agree.
    const int64_t amount = extension(o, line).value_or(0);
    // Only a tax text starting with a capital Y makes the line taxable; an empty text or a small y
    // does not.
    totals.push_back({amount, field::fld_text(o, so::tax, line).starts_with('Y'), false, 0, 0});
    lines.push_back(text::join(
        padded(item_number(db, field::fld_num(o, so::item_links, line)), 12),
        padded(description.substr(0, 25), 26), right(field::fld_text(o, so::qty_ordered, line), 10),
        right(text::text_unscale(basecore::text_to_int64(field::fld_text(o, so::unit_price, line)),
                                 price_places),
              12),
        right(money(amount), 12)));
  }
  std::string work;
  uint16_t exempt = 0;
  char code[16] = {};
  sales::totals_request request{};
  request.lines = totals;
  // The rate depends on customer, ship-to and order date together. The call also sets `exempt`,
  // which has to be tested afterwards, before the totals are worked out.
  request.tax_rate = taxrates::get_tax_rate(
      db, field::fld_num(o, so::name_link, 1), field::fld_num(o, so::ship_to_link, 1),
      static_cast<uint16_t>(field::fld_num(o, so::date, so::header_width)), work, exempt, code,
      sizeof code, nullptr);
  // An exempt customer's rate is cleared whatever the lookup returned, so the tax is worked out at
  // zero even on lines marked taxable.
  if (exempt) request.tax_rate = 0;
  const sales::document_total total = sales::document_totals(request);
  lines.push_back("");
  lines.push_back(text::join(padded("Subtotal", 60), right(money(total.lines), 12)));
  lines.push_back(text::join(padded("Tax", 60), right(money(total.tax), 12)));
  lines.push_back(text::join(padded("Total", 60), right(money(total.grand), 12)));
  return lines;
}

// The order report of an order (kind "O"): form "1" with its prices, form "2" as a picking list
// of what is still to deliver, without prices.
std::vector<std::string> order_form_lines(int db, std::string_view number, std::string_view form) {
  const unique_buf order(find_document(db, so::file_name, number));
  if (!order) return {};
  buf_block* const o = order.get();
  // Any form text other than "2", an empty one included, gives the priced layout.
  const bool picking = form == "2";
  std::vector<std::string> lines =
      order_head(db, o, picking ? "PICKING LIST" : "SALES ORDER", number);
  lines.push_back(
      picking ? text::join(padded("Item", 12), padded("Description", 30), right("To deliver", 12))
              : text::join(padded("Item", 12), padded("Description", 26), right("Ordered", 10),
                           right("Price", 12), right("Amount", 12)));
  const int count = field::fld_count(o, so::description);
  for (int line = 1; line <= count; ++line) {
    const std::string description = field::fld_text(o, so::description, line);
    if (description.empty()) continue;
    const std::string item = item_number(db, field::fld_num(o, so::item_links, line));
    // The picking layout takes the remaining quantity, not the ordered one, and moves on before
    // any price is read. Lines with nothing left to deliver are still listed.
    if (picking) {
      lines.push_back(text::join(padded(item, 12), padded(description.substr(0, 29), 30),
                                 right(field::fld_text(o, so::qty_remaining, line), 12)));
      continue;
    }
    lines.push_back(text::join(
        padded(item, 12), padded(description.substr(0, 25), 26),
        right(field::fld_text(o, so::qty_ordered, line), 10),
        right(text::text_unscale(basecore::text_to_int64(field::fld_text(o, so::unit_price, line)),
                                 price_places),
              12),
        right(money(extension(o, line).value_or(0)), 12)));
  }
  return lines;
}

// The invoices of a run, from the first number to the last, each number after the one before as
// the filing gave them; numbers not on file are passed over. One invoice when the last is empty
// or the first.
std::vector<std::string> run_lines(int db, std::string_view first, std::string_view last) {
  // If the first number is not on file the list starts empty, and the walk to the last number
  // still goes on.
  std::vector<std::string> lines = invoice_lines(db, first);
  if (last.empty() || last == first) return lines;
  std::string number(first);
  // The numbers are compared as text, so the last must be written just as `next_number` produces
  // it. From 100 to 103 the loop tries 101, 102 and 103, then stops. If the last is never met, the
  // step limit ends the run; it counts numbers tried, not invoices found.
  for (int step = 0; step < run_step_limit && number != last; ++step) {
    if (!acctutil::next_number(number)) break;
    std::vector<std::string> more = invoice_lines(db, number);
    // A gap in the numbers uses up a step but adds no blank separator line.
    if (more.empty()) continue;
    lines.push_back("");
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

}  // namespace

void report_start() {
  PWS* const task = find_pws();
  if (!task) return;
  set_flag(*task, asks_confirmation);
  // The number is shown only on a screen that has a "NO" prompt; the flag above is set either way.
  if (const uint16_t shown = screen::pmtlbl("NO")) {
    field::fld_put(0, shown, 1, handed_number(*task));
  }
}

void report_confirm() {
  PWS* const task = find_pws();
  const uint16_t ok = screen::pmtlbl("OK");
  if (!task || !ok) return;
  // Prompt and line are both set before the flag that asks for the move, so the target is complete
  // when it is acted on.
  task->cur_prompt = ok;
  task->cur_line = 1;
  set_flag(*task, goto_prompt);
}

void print_invoice() {
  PWS* const task = find_pws();
  if (!task) return;
  if (confirmed(*task)) {
    const std::string number = handed_number(*task);
    // An empty last number, or one equal to the first, prints the single invoice. The title
    // carries the first number even for a run.
    print(run_lines(dbselect::current_database(), number, handed_last_number(*task)),
          text::join("INVOICE ", number), "");
  }
  screen::popscreen();
}

void print_order() {
  PWS* const task = find_pws();
  if (!task) return;
  if (confirmed(*task)) {
    const uint16_t form_prompt = screen::pmtlbl("FO");
    // A screen without the "FO" prompt gets form "1"; a prompt that is there but blank gives an
    // empty form, which the builders treat as not "2".
    const std::string form = form_prompt ? field::fld_text(0, form_prompt, 1) : "1";
    const uint16_t kind_prompt = screen::pmtlbl("CH");
    // Without a "CH" prompt the kind is not an order, and the plainer `order_lines` layout is
    // used. A small "o" counts as "O".
    const bool of_order =
        kind_prompt && text::text_upper(field::fld_text(0, kind_prompt, 1)) == order_kind;
    const std::string number = handed_number(*task);
    const int db = dbselect::current_database();
    print(of_order ? order_form_lines(db, number, form) : order_lines(db, number, form),
          text::join("SALES ORDER ", number, " FORM ", form), "");
  }
  screen::popscreen();
}

void print_acknowledgement() {
  PWS* const task = find_pws();
  if (!task) return;
  if (confirmed(*task)) {
    const std::string number = handed_number(*task);
    print(acknowledgement_lines(dbselect::current_database(), number),
          text::join("ORDER ACKNOWLEDGEMENT ", number), "");
  }
  screen::popscreen();
}

void print_receipt() {
  PWS* const task = find_pws();
  if (!task) return;
  const printers::printer_state* const state = printers::state_of(*task);
  // The task may have no printer state, so that is tested before the name is read. "P;" is put
  // before the point-of-sale printer's name only when there is one.
  const std::string receipt_printer =
      state && state->pos_printer[0] ? text::join("P;", state->pos_printer) : "";
  const std::string number = handed_number(*task);
  // The receipt has the same lines as the invoice, for one number only; no run is read here.
  print(invoice_lines(dbselect::current_database(), number), text::join("RECEIPT ", number),
        receipt_printer);
  screen::popscreen();
}

}  // namespace sitescreens
