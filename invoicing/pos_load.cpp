// A stored invoice on the point-of-sale screen: its texts, its customer in the notes, and the
// amounts, accounts, tax, amount on account and cash of its ledger transaction.
#include <cstdio>
#include <string>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "get/account_value.h"
#include "get/inventory_fields.h"
#include "get/name_lookup.h"
#include "invoicing/header.h"
#include "invoicing/invoice.h"
#include "invoicing/pos.h"
#include "platform/acctutil/documents.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "platform/taxrates/taxrates.h"
#include "platform/using/using.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "screen/prompt/prompt_api.h"

namespace invoicing {
namespace {

namespace tx = journal::transaction_field;

// Both texts are cut to 99 characters, and snprintf then cuts again to the size of its
// destination.
constexpr size_t title_limit = 99, handover_limit = 99;
constexpr int64_t rate_e5_scale = 10;  // millionths per unit of 1/100,000
// Bits of the parsed terms flags that choose the letter shown in op.
constexpr uint32_t refund_terms = 0x800, status_terms = 0x4000;
constexpr int notes_terms = 6, notes_rate = 7;
constexpr std::string_view rate_picture = "Sales tax rate: ##^####";
// First occurrence of each account pair in the item's accounts field. The main account sits there
// and its centre one further on, so the sales pair is 5 and 6.
constexpr int sales_pair = 5, cost_pair = 3, inventory_pair = 1;

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// Gives the first text of field 1, or an empty string when the link is 0 or the record cannot be
// read. A file of 0 reads through rcred, which takes no file number.
std::string record_text(int db, dma link, int file = 0) {
  const unique_buf record(link ? (file ? record::rcredf(db, link, file) : record::rcred(db, link))
                               : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : std::string();
}

std::string formatted(std::string_view picture, std::string_view value) {
  std::string out;
  pictures::picture_format(picture, value, out);
  return out;
}

// One entry of the transaction: its amount and its six links.
struct entry {
  int64_t amount = 0;
  account_value links{};
  std::string text;
  bool found = false;
};

// Reads the entry at a one-based position. A null transaction or a number of 0 or less gives an
// entry with found false, so callers can pass entry_number's result straight in.
entry entry_of(buf_block* transaction, int64_t number) {
  entry read;
  if (!transaction || number <= 0) return read;
  const int occurrence = static_cast<int>(number);
  // An entry counts as absent when its amount text is empty and its account is 0 too. An entry of
  // amount 0 with an account is still found.
  if (field::fld_text(transaction, tx::amounts, occurrence).empty() &&
      field::fld_num(transaction, tx::accounts, occurrence) == 0) {
    return read;
  }
  read.found = true;
  // An amount that is no whole number reads as 0 while found stays true.
  read.amount = sales::whole_of(field::fld_text(transaction, tx::amounts, occurrence)).value_or(0);
  char text[100] = {};
  get::trnaccount(transaction, occurrence, &read.links, text, sizeof text, nullptr, 0);
  read.text = text;
  return read;
}

// An empty or unreadable position becomes 0, which entry_of takes as no entry.
int64_t entry_number(buf_block* invoice, int field, int line = 1) {
  return sales::whole_of(field::fld_text(invoice, field, line)).value_or(0);
}

void put_group(const work_block& block, slot s, int line, const account_value& value,
               std::string_view text) {
  if (!has_prompt(block, s)) return;
  put_slot(block, s, text, line);
  put_group_links(block, s, line, value);
}

// Copies record links from an invoice field to a slot, line by line, with the text of the linked
// record. A zero link is skipped but still uses up its line number, so the later links stay on
// their own lines.
void put_record_links(const work_block& block, slot s, buf_block* invoice, int field, int db,
                      int file) {
  for (int line = 1; line <= field::fld_count_num(invoice, field); ++line) {
    const dma link = field::fld_num(invoice, field, line);
    if (!link) continue;
    put_slot(block, s, record_text(db, link, file), line);
    put_slot_link(block, s, link, line);
  }
}

// The customer's name, address and phone, the terms and the tax rate in the notes.
void show_customer(work_block& block, buf_block* name, const std::string& terms_text) {
  if (!has_prompt(block, dn)) return;
  put_name_lines(block, name);
  put_slot(block, dn, text::join("Terms: ", terms_text), notes_terms);
  put_slot(block, dn, formatted(rate_picture, std::to_string(block.tax_rate)), notes_rate);
}

// The sales account of a line on an invoice whose status marks it by the terms: the item's price
// row of the line's price code, else the item's sales pair, else the default line account.
account_value item_sales_account(const work_block& block, int db, buf_block* invoice, int line) {
  account_value value{};
  const unique_buf item(record::rcredf(db, field::fld_num(invoice, sales_invoice::item_links, line),
                                       file_of(db, file_kind::inventory)));
  const std::string code = field::fld_text(invoice, sales_invoice::price_code, line);
  if (item && !code.empty()) {
    for (int row = 1; row <= field::fld_count(item.get(), sales::price_field::codes); ++row) {
      const std::string row_code = field::fld_text(item.get(), sales::price_field::codes, row);
      // Codes match on their first character alone, and the first matching row wins. A line code
      // "B2" therefore takes a row coded "B".
      if (!row_code.empty() && row_code[0] == code[0]) {
        // The row's account as filling the line reads it, so a load shows what the sale posted.
        value.main = field::fld_num(item.get(), sales::price_field::row_account, row);
        value.levels[0] = field::fld_num(item.get(), sales::price_field::row_center, row);
        return value;
      }
    }
  }
  if (item) {
    value.main = field::fld_num(item.get(), sales::price_field::accounts, sales_pair);
    value.levels[0] = field::fld_num(item.get(), sales::price_field::accounts, sales_pair + 1);
  }
  // The main account decides whether the fallback applies. The centre is replaced along with it,
  // so the two come from the same default.
  if (value.main == 0) {
    value.main = block.default_line_account.value.main;
    value.levels[0] = block.default_line_account.value.levels[0];
  }
  return value;
}

// What the transaction gives: customer, tax, notes, line amounts and accounts, totals and cash.
void from_transaction(PWS& task, work_block& block, int db, buf_block* invoice,
                      buf_block* transaction, const std::string& terms_text) {
  const entry cash = entry_of(transaction, entry_number(invoice, sales_invoice::cash_line));
  if (cash.found) {
    // paid_amount already holds the invoice's stored figure, set by load_pos_invoice before the
    // call. The cash entry is taken out of it: 10000 stored with a cash entry of 4000 leaves 6000.
    block.paid_amount -= cash.amount;
    // A tender already copied from the invoice is kept, and the cash entry fills te only when it
    // is empty.
    if (slot_text(block, te, 0).empty() && has_prompt(block, te)) {
      field::fld_store(0, prompt_of(block, te), 0, std::to_string(cash.amount));
    }
  }
  const dma name_link = field::fld_num(transaction, tx::name_link, 1);
  const unique_buf name(name_link ? record::rcredf(db, name_link, file_of(db, file_kind::name))
                                  : nullptr);
  if (name) {
    put_slot(block, nm, field::fld_text(name.get(), 1, 1));
    put_slot_link(block, nm, name_link);
  }
  std::string work;
  uint16_t tax_flag = 0;
  account_value authority{};
  // The ship-to link is read back from the screen, so load_pos_invoice must have put the st links
  // there before it calls this method.
  const dma ship_to = has_prompt(block, st) ? field::fld_num(0, prompt_of(block, st), 1) : 0;
  const int64_t found_rate =
      taxrates::get_tax_rate(db, name_link, ship_to, text::text_to_date(slot_text(block, dt)), work,
                             tax_flag, block.tax_code, sizeof block.tax_code, &authority);
  // A rate stored with the invoice wins over the one just looked up, so a later change of the rate
  // tables does not alter the rate shown for an old sale. The lookup still runs, since its tax
  // flag is used below.
  block.tax_rate = block.stored_rate ? block.stored_rate : found_rate;
  put_slot(block, xr, std::to_string(block.tax_rate));
  block.taxable_flag = tax_flag ? 'N' : 'Y';
  if (name) {
    show_customer(block, name.get(), terms_text);
    const dma customer_link = field::fld_num(name.get(), get::name_field::customer_link, 1);
    if (const unique_buf customer(customer_link ? record::rcred(db, customer_link) : nullptr);
        customer) {
      const std::string code = field::fld_text(customer.get(), customer::price_code, 1);
      block.default_price_code[0] = code.empty() ? 0 : code[0];
      // When the customer record can be read, its exemption field replaces the mark derived from
      // the rate lookup. Any text in that field means not taxable.
      block.taxable_flag =
          field::fld_text(customer.get(), customer::tax_exempt, 1).empty() ? 'Y' : 'N';
    }
  }
  const int64_t day = field::fld_num(transaction, tx::date, tx::header_width);
  // A transaction without a date leaves dt as it was.
  if (day) put_slot(block, dt, text::date_to_digits8(static_cast<uint16_t>(day)));

  const uint16_t status = static_cast<uint16_t>(
      field::fld_num(invoice, sales_invoice::status.field, sales_invoice::status.width));
  // void_shown carries over from one load to the next. It tells the load of a valid invoice that
  // the one before it was voided, so that the stamp has to be taken away.
  if (status & sales_invoice::status_bit::voided) {
    block.void_shown[0] = 1;
    if (has_prompt(block, bv)) screen::vanish(prompt_of(block, bv), -1);
  } else if (block.void_shown[0]) {
    block.void_shown[0] = 0;
    if (task.window_dc != dc_handle::none) take_void_stamp_away(task, block);
  }

  int64_t subtotal = 0;
  // The loop ends at the first empty posting text, not at the first zero. A line whose posting
  // position is "0" has no sale entry, yet its cost and inventory entries are still read.
  for (int line = 1; !field::fld_text(invoice, sales_invoice::posting_line, line).empty(); ++line) {
    const int64_t number = entry_number(invoice, sales_invoice::posting_line, line);
    if (number != 0) {
      const entry sale = entry_of(transaction, number);
      // With the terms status bit set, the sales account comes from the item, because the entry's
      // own links are not used for such an invoice.
      const account_value links = status & sales_invoice::status_bit::terms_kind
                                      ? item_sales_account(block, db, invoice, line)
                                      : sale.links;
      put_group_links(block, ac, line, links);
      // Sales are credits and stand in the ledger as negative amounts, so the sign is turned for
      // the screen. An entry of -2500 shows as 2500 and adds 2500 to the subtotal.
      put_slot(block, am, std::to_string(-sale.amount), line);
      subtotal -= sale.amount;
    }
    if (const int64_t cost_number = entry_number(invoice, sales_invoice::cost_line, line)) {
      const entry cost = entry_of(transaction, cost_number);
      // A quantity that cannot be read counts as one unit.
      const int64_t shipped =
          sales::quantity_of(slot_text(block, qs, line)).value_or(sales::quantity_one);
      int64_t unit_cost = 0;
      // The entry holds the cost of the whole line, so it is divided by the quantity to get the
      // cost of one unit. Multiplying first keeps the precision, and the test keeps a zero
      // quantity from dividing by zero; the cost is then shown as 0.
      if (shipped != 0) unit_cost = cost.amount * sales::millionths / shipped;
      put_slot(block, hc, std::to_string(unit_cost), line);
      put_group_links(block, hc, line, cost.links);
    }
    if (const int64_t stock_number = entry_number(invoice, sales_invoice::inventory_line, line)) {
      put_group_links(block, hi, line, entry_of(transaction, stock_number).links);
    }
  }
  int64_t tax = 0;
  if (const entry tax_entry = entry_of(transaction, entry_number(invoice, sales_invoice::tax_line));
      tax_entry.found) {
    // Tax is a credit like the sales, so its sign is turned too. Without a tax entry the tax stays
    // 0 and the default tax account is shown.
    tax = -tax_entry.amount;
    put_slot(block, ta, std::to_string(tax));
    put_group(block, tc, 1, tax_entry.links, tax_entry.text);
  } else {
    put_group(block, tc, 1, block.default_tax_account.value, block.default_tax_account.text);
  }
  put_slot(block, su, std::to_string(subtotal));
  // The grand total is built from the entries just read: lines of 10000 with tax of 825 give
  // 10825.
  put_slot(block, gt, std::to_string(subtotal + tax));

  const uint32_t flags = block.document.terms_block.flags;
  // Starts as the cash entry. When the terms were paid at the sale, the receivable entry takes its
  // place and is shown as the payment; otherwise the receivable is the amount on account and goes
  // to zw and tn.
  entry paid = cash;
  const entry receivable =
      entry_of(transaction, entry_number(invoice, sales_invoice::receivable_line));
  if (receivable.found) {
    if (flags & acctutil::terms_flag::paid_at_sale) {
      paid = receivable;
    } else {
      if (has_prompt(block, zw))
        field::fld_store(0, prompt_of(block, zw), 1, std::to_string(receivable.amount));
      put_group(block, tn, 1, receivable.links, receivable.text);
    }
  } else {
    // With no receivable entry, the tn group still gets an account, the one kept in the work
    // block.
    put_group(block, tn, 1, block.ar_account.value, block.ar_account.text);
  }
  // A payment of 0 writes neither ch nor cc.
  if (paid.found && paid.amount != 0) {
    if (has_prompt(block, ch))
      field::fld_store(0, prompt_of(block, ch), 0, std::to_string(paid.amount));
    put_group(block, cc, 1, paid.links, paid.text);
  }
}

}  // namespace

// Rebuilds the screen in a fixed order: clear, mapped texts, terms, links, transaction, then
// items. The transaction step reads the terms flags, the stored rate, the ship-to link and
// paid_amount, so all four must be set before it.
void load_pos_invoice(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  sales::document_state& document = block.document;
  // The previous record is freed and the pointer set to null before the next read, so no path is
  // left holding a freed buffer. The document owns the new record and keeps it after the load,
  // where tender_entry tests for it.
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  const int file = invoice_file(db);
  document.loaded_record = document.change_mode ? record::rcredlf(db, document.loaded_address, file)
                                                : record::rcredf(db, document.loaded_address, file);
  // A failed read forgets the address and returns before the screen is cleared.
  if (!document.loaded_record) {
    document.loaded_address = 0;
    return;
  }
  buf_block* const invoice = document.loaded_record;
  // The title is taken off the screen first, because rcclr(0) clears the screen record that holds
  // it. It is put back right afterwards.
  const std::string title = slot_text(block, slot::title).substr(0, title_limit);
  std::snprintf(block.title_text, sizeof block.title_text, "%s", title.c_str());
  record::rcclr(0);
  put_slot(block, slot::title, block.title_text);

  for (size_t i = 0; i < block.map_count; ++i) {
    const std::string stored = field::fld_text(invoice, block.map_fields[i], 0);
    // map_fields, map_prompts and field_map are read with the same index, so their order must
    // agree. Empty invoice fields are not copied.
    if (!stored.empty() && has_prompt(block, field_map[i].prompt)) {
      field::fld_put(0, block.map_prompts[i], 0, stored);
    }
  }
  acctutil::terms_block& terms = block.document.terms_block;
  // Fills the flags and the text of the document's terms, which the letter in op and
  // from_transaction both use.
  acctutil::parse_terms(acctutil::terms_mode::from_text,
                        field::fld_text(invoice, sales_invoice::terms, 1), terms);
  const std::string terms_text = terms.text;
  // The refund bit is tested first, so flags of 0x4800, with both bits set, give "R".
  put_slot(block, op, terms.flags & refund_terms ? "R" : terms.flags & status_terms ? "L" : "S", 0);
  // Reset here so that an invoice without a rate does not inherit the one loaded before it.
  block.stored_rate = 0;
  if (const int64_t rate =
          field::fld_num(invoice, sales_invoice::rate_e5.field, sales_invoice::rate_e5.width)) {
    // A stored 8250, in units of 1/100,000, becomes 82500 millionths, which is 8.25 percent.
    block.stored_rate = rate * rate_e5_scale;
    put_slot(block, xr, std::to_string(block.stored_rate));
  }
  const std::string tax_code = field::fld_text(invoice, sales_invoice::tax_code, 1)
                                   .substr(0, sales_invoice::tax_code_length);
  std::snprintf(block.tax_code, sizeof block.tax_code, "%s", tax_code.c_str());

  const int names = file_of(db, file_kind::name);
  // This loop stops at the first zero link, unlike put_record_links, which skips gaps and goes on.
  for (int line = 1; const dma link = field::fld_num(invoice, sales_invoice::cr_links, line);
       ++line) {
    put_slot_link(block, cr, link, line);
  }
  put_record_links(block, sm, invoice, sales_invoice::salesman_link, db, 0);
  put_record_links(block, st, invoice, sales_invoice::ship_to_link, db, names);
  // Must be set before from_transaction, which subtracts the cash entry from it.
  block.paid_amount =
      field::fld_num(invoice, sales_invoice::paid_amount.field, sales_invoice::paid_amount.width);
  document.tx_address =
      field::fld_num(invoice, sales_invoice::transaction_link, sales_invoice::invoice_transaction);
  if (document.tx_address) {
    const unique_buf transaction(
        record::rcredf(db, document.tx_address, file_of(db, file_kind::transaction)));
    if (transaction) from_transaction(task, block, db, invoice, transaction.get(), terms_text);
  }

  const int inventory = file_of(db, file_kind::inventory);
  const int aux = file_of(db, file_kind::inventory_aux);
  for (int line = 1; line <= field::fld_count_num(invoice, sales_invoice::item_links); ++line) {
    const dma link = field::fld_num(invoice, sales_invoice::item_links, line);
    const unique_buf item(link ? record::rcredf(db, link, inventory) : nullptr);
    if (!item || !has_prompt(block, in)) continue;
    const uint16_t first = prompt_of(block, in);
    std::string shown = field::fld_text(item.get(), 1, 1);
    // The order matters: part i is stored in the prompt i + 1 places after the item prompt.
    const int parts[] = {sales_invoice::serial_links, sales_invoice::lot_links,
                         sales_invoice::location_links};
    for (int i = 0; i < 3; ++i) {
      const dma part = field::fld_num(invoice, parts[i], line);
      const std::string number = part ? record_text(db, part, aux) : std::string();
      if (number.empty()) continue;
      // The parts are joined to the item text with dots, and one without text leaves no gap. Item
      // "LAMP" with serial "S12", no lot and location "A3" shows as "LAMP.S12.A3".
      shown += "." + number;
      field::fld_put_num(0, first + 1 + i, line, part);
    }
    field::fld_put(0, first, line, shown);
    // The item prompt holds the text and the link side by side. pos_stock_check reads the link
    // back from this prompt to find the item.
    field::fld_put_num(0, first, line, link);
    const auto pair = [&](int occurrence) {
      return field::fld_num(item.get(), sales::price_field::accounts, occurrence);
    };
    // Runs after the transaction step, so an inventory pair on the item replaces the links taken
    // from the entry. An item whose main account is 0 leaves those links in place, and the cost
    // pair below follows the same rule.
    if (pair(inventory_pair) != 0 && has_prompt(block, hi)) {
      field::fld_put_num(0, prompt_of(block, hi), line, pair(inventory_pair));
      field::fld_put_num(0, prompt_of(block, hi) + 1, line, pair(inventory_pair + 1));
    }
    if (pair(cost_pair) != 0 && has_prompt(block, hc)) {
      field::fld_put_num(0, prompt_of(block, hc), line, pair(cost_pair));
      field::fld_put_num(0, prompt_of(block, hc) + 1, line, pair(cost_pair + 1));
    }
  }

  put_slot(block, mode_label, document.change_mode ? "Change:" : "Select:");
  const std::string number = slot_text(block, zb).substr(0, handover_limit);
  // Both handover texts receive the same value, read after the whole screen has been filled.
  std::snprintf(task.handover_text, sizeof task.handover_text, "%s", number.c_str());
  std::snprintf(task.handover_text2, sizeof task.handover_text2, "%s", number.c_str());
}

}  // namespace invoicing
