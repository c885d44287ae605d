/*
 * Turns a purchase invoice into fixed-width text lines and prints them when the report screen's
 * print handler runs. The handler takes the document number from the hand-over text,
 * `purchase_lines` reads the invoice and then the ledger transaction it links to, and `print` puts
 * the lines out. The invoice holds entry numbers rather than most of the amounts, so those are
 * looked up in the transaction through `entry_amount`. An empty list of lines stands for an
 * invoice that was not found, and `print` then does nothing.
 */
#include "sitescreens/purchase_report.h"

#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/purchasing_records.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"
#include "sitescreens/report_parts.h"

namespace sitescreens {
namespace {

namespace pi = purchasing_records::purchase_invoice;

constexpr size_t item_width = 10, description_width = 34, quantity_width = 9, price_width = 10,
                 amount_width = 9;
// The four columns before the amount, 10 + 34 + 9 + 10 = 63 characters, so that the totals stand
// under the amount column.
constexpr size_t label_width = item_width + description_width + quantity_width + price_width;

std::string total_line(std::string_view label, int64_t hundredths) {
  return text::join(padded(std::string(label), label_width), right(money(hundredths), amount_width));
}

std::vector<std::string> purchase_lines(int db, std::string_view number) {
  const unique_buf invoice(find_document(db, pi::file_name, number, pi::number));
  if (!invoice) return {};
  buf_block* const in = invoice.get();
  const dma link = field::fld_num(in, pi::transaction_link, pi::filing_transaction);
  // Without a linked transaction the report still prints, but it has no dates, the vendor block is
  // the bare label, and amounts taken from entries are 0.
  const unique_buf transaction(link ? record::rcred(db, link) : nullptr);
  buf_block* const tx = transaction.get();
  std::vector<std::string> lines{"PURCHASE INVOICE",
                                 text::join("Control number ", number, "    Vendor invoice ",
                                            field::fld_text(in, pi::vendor_invoice, 1))};
  if (tx) {
    std::string dates =
        text::join("Date ", date_text(field::fld_num(tx, journal::transaction_field::date,
                                                     journal::transaction_field::header_width)));
    if (const int64_t due = field::fld_num(in, pi::due_date.field, pi::due_date.width)) {
      dates = text::join(dates, "    Due ", date_text(due));
    }
    lines.push_back(std::move(dates));
  }
  const dma vendor = tx ? field::fld_num(tx, journal::transaction_field::name_link, 1) : 0;
  for (std::string& line : name_lines(db, vendor, "Vendor")) lines.push_back(std::move(line));
  lines.push_back("");
  lines.push_back(text::join(padded("Item", item_width), padded("Description", description_width),
                             right("Received", quantity_width), right("Price", price_width),
                             right("Amount", amount_width)));
  // The freight: what was spread over the lines' amounts, and what was posted on its own.
  int64_t freight = entry_amount(in, tx, pi::freight_entry, 1);
  // The descriptions decide how many lines there are, and the same line number picks the matching
  // occurrence in the other fields. A line with a blank description is left out together with its
  // freight.
  const int count = field::fld_count(in, pi::description);
  for (int line = 1; line <= count; ++line) {
    const std::string description = field::fld_text(in, pi::description, line);
    if (description.empty()) continue;
    freight += basecore::text_to_int64(field::fld_text(in, pi::freight, line));
    lines.push_back(text::join(
        padded(item_number(db, field::fld_num(in, pi::item_links, line)), item_width),
        padded(description.substr(0, description_width - 1), description_width),
        right(field::fld_text(in, pi::qty_received, line), quantity_width),
        right(text::text_unscale(basecore::text_to_int64(field::fld_text(in, pi::unit_price, line)),
                                 price_places),
              price_width),
        right(money(entry_amount(in, tx, pi::line_entries, line)), amount_width)));
  }
  // The payable entry has the opposite sign of the total: -12500 in the transaction prints as
  // 125.00.
  const int64_t total = -entry_amount(in, tx, pi::payable_line, 1);
  const int64_t paid = field::fld_num(in, pi::paid_amount.field, pi::paid_amount.width);
  lines.push_back("");
  lines.push_back(total_line("Freight", freight));
  lines.push_back(total_line("Total", total));
  lines.push_back(total_line("Paid", paid));
  return lines;
}

}  // namespace

void print_purchase_invoice() {
  PWS* const task = find_pws();
  if (!task) return;
  if (confirmed(*task)) {
    const std::string number = handed_number(*task);
    print(purchase_lines(dbselect::current_database(), number),
          text::join("PURCHASE INVOICE ", number), "");
  }
  // The screen ends after a refused confirmation too, and when no invoice was found.
  screen::popscreen();
}

}  // namespace sitescreens
