// What a stored invoice's ledger transaction brings back to the screen: the date, the customer,
// each line's amount, cost and accounts, the tax, the receivable and the cash, and the items.
#include <string>

#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/sales_invoice_record.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "invoicing/customer_parts.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_entries.h"
#include "invoicing/load_parts.h"
#include "invoicing/screen_values.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/money.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;
namespace pr = purchasing_records;
namespace tx_field = journal::transaction_field;
constexpr int customer_mask_field = 34;  // of the customer record: its account mask
constexpr int customer_accounts = 1;     // number field: the line account, occurrences 1 to 6
constexpr int price_places = 4;
constexpr size_t mask_limit = 19;
constexpr char link_separator = '.';

// Gives the text dspaccount writes for an account. The buffer starts zeroed and the value comes by
// copy, since dspaccount is handed a pointer to it.
std::string account_shown(account_value value) {
  char text[get::account_text_size] = {};
  get::dspaccount(&value, text, sizeof text);
  return text;
}

// An account group of a line: the text at its first prompt, the links at it and the five after.
void put_line_account(const work_block& block, slot s, const account_value& value, int line) {
  // A form without this prompt gets nothing; the prompt numbers below are all counted from the one
  // found here. With the first prompt at 40, text and main link go to 40, the levels to 41 onward,
  // and the job to the prompt right after the last level.
  if (!has_prompt(block, s)) return;
  const uint16_t first = prompt_of(block, s);
  // A zero main account puts an empty text, so an account shown earlier on the line does not stay
  // there.
  field::fld_put(0, first, line, value.main ? account_shown(value) : std::string());
  field::fld_put_num(0, first, line, value.main);
  for (size_t level = 0; level < account_levels; ++level) {
    field::fld_put_num(0, first + 1 + static_cast<uint16_t>(level), line, value.levels[level]);
  }
  field::fld_put_num(0, first + 1 + account_levels, line, value.job);
}

// Amounts go in as plain signed digits, -1250 as "-1250", which is the form turn_signs works on
// when it looks at the first character.
void put_amount(const work_block& block, slot s, int64_t amount, int line = 1) {
  put_slot(block, s, std::to_string(amount), line);
}

// The text of a record's first field. A zero link or a record that can't be read gives an empty
// string, which load_items takes as "no such part".
std::string record_number(int db, int64_t link) {
  const unique_buf record(link ? record::rcred(db, link) : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : std::string();
}

// The customer of the transaction: NM, the "#" line, the mask, the line account, the ship-to
// choices and the tax.
void load_customer(PWS& task, work_block& block, int db, int64_t link) {
  // Two records are read in turn: the transaction's link leads to the name record, and that
  // record's customer_link leads to the customer record with the mask and accounts. Without the
  // name record the whole step is skipped. Without the customer record only the mask and line
  // account keep what they had.
  const unique_buf name(link ? record::rcred(db, link) : nullptr);
  if (!name) return;
  put_slot(block, nm, field::fld_text(name.get(), get::name_field::id, 1));
  put_slot_link(block, nm, link);
  put_slot(block, name_line, sales::name_line_text(name.get()));
  const dma customer_link = field::fld_num(name.get(), get::name_field::customer_link, 1);
  if (const unique_buf customer(customer_link ? record::rcred(db, customer_link) : nullptr);
      customer) {
    // The mask is cut to 19 characters here, and snprintf then bounds it again by the size of the
    // block's field and terminates it.
    const std::string mask =
        field::fld_text(customer.get(), customer_mask_field, 1).substr(0, mask_limit);
    std::snprintf(block.account_mask, sizeof block.account_mask, "%s", mask.c_str());
    block.customer_line_account.value = six_links(customer.get(), customer_accounts);
    make_text(block.customer_line_account);
  }
  sales::fill_ship_to_choices(task, name.get(), db,
                              has_prompt(block, st) ? prompt_of(block, st) : 0, false);
  // The invoice's own rate is read before apply_tax and laid over tax_rate and XR after it, so a
  // nonzero stored rate wins. Zero counts as no stored rate and leaves the rate as it stands after
  // apply_tax.
  const int64_t stored = block.stored_rate;
  apply_tax(task, block, db, link, false);
  if (stored) {
    block.tax_rate = stored;
    put_slot(block, xr, std::to_string(block.tax_rate));
  }
}

// The lines' sales, cost and inventory entries; their total.
int64_t load_lines(const work_block& block, buf_block* invoice, buf_block* transaction) {
  int64_t total = 0;
  // The invoice holds, for each line, the numbers of its entries in the transaction; the amounts
  // and accounts are then looked up there by number. Only the sales amounts go into the total
  // returned.
  for (int line = 1; line <= inv::max_lines; ++line) {
    const int sale = entry_number(invoice, inv::posting_line, line);
    const int cost = entry_number(invoice, inv::cost_line, line);
    // The end of the lines is told by the texts, not the numbers: the loop stops at the first line
    // with neither a sales nor a cost entry written. A line with just one of them is still loaded.
    if (field::fld_text(invoice, inv::posting_line, line).empty() &&
        field::fld_text(invoice, inv::cost_line, line).empty()) {
      break;
    }
    if (sale) {
      // A stored sales entry of -12500 shows as 12500 and adds 12500 to the total.
      const int64_t amount = -entry_amount(transaction, sale);  // the sales entries are credits
      put_amount(block, am, amount, line);
      total += amount;
      put_line_account(block, ac, entry_account(transaction, sale), line);
    }
    if (cost) {
      const std::string shipped = field::fld_text(invoice, inv::qty_shipped, line);
      // A shipped text that does not read as a quantity counts as one unit, so the whole cost
      // becomes the unit cost.
      const int64_t quantity = sales::quantity_of(shipped).value_or(sales::quantity_one);
      const int64_t amount = entry_amount(transaction, cost);
      // The entry holds the cost of the whole line, so it is divided by the quantity, which is
      // counted in millionths: a cost of 5000 for a quantity of two gives 2500. A zero quantity
      // gives a unit cost of 0 instead of a division by zero.
      const int64_t unit = quantity ? muldiv_rounded(amount, sales::millionths, quantity) : 0;
      put_amount(block, uc, unit, line);
      put_line_account(block, hc, entry_account(transaction, cost), line);
    }
    if (const int stock = entry_number(invoice, inv::inventory_line, line)) {
      put_line_account(block, hi, entry_account(transaction, stock), line);
    }
  }
  return total;
}

void put_header_account_value(const work_block& block, slot s, const account_value& value) {
  put_account(block, s, value, value.main ? account_shown(value) : std::string());
}

// Each item line: IN with its serial, lot and location, and the item's own accounts.
void load_items(const work_block& block, int db, buf_block* invoice) {
  // The inventory file's number belongs to the dataset, so it is looked up for `db` and passed to
  // each read below.
  const int inventory = gbl().file_tables[db].of(file_kind::inventory).file_number;
  for (int line = 1; line <= field::fld_count_num(invoice, inv::item_links); ++line) {
    const int64_t link = field::fld_num(invoice, inv::item_links, line);
    const unique_buf item(link ? record::rcredf(db, link, inventory) : nullptr);
    // A zero link or an item that can't be read skips just this line; later lines are still
    // loaded.
    if (!item) continue;
    std::string shown = field::fld_text(item.get(), pr::inventory::number, 1);
    put_slot_link(block, in, link, line);
    // The order of this array fixes both the order in the shown text and the prompts used: the
    // serial goes to the first prompt after IN, the lot to the second, the location to the third.
    const int parts[] = {inv::serial_links, inv::lot_links, inv::location_links};
    for (int i = 0; i < 3; ++i) {
      const int64_t part = field::fld_num(invoice, parts[i], line);
      const std::string number = record_number(db, part);
      // A part without a number adds no separator, but its prompt position is not given to the
      // next part. Item A100 with serial S7 and location B2 shows as "A100.S7.B2", and B2's link
      // still goes to the third prompt.
      if (number.empty()) continue;
      shown += text::join(link_separator, number);
      if (has_prompt(block, in)) field::fld_put_num(0, prompt_of(block, in) + 1 + i, line, part);
    }
    put_slot(block, in, shown, line);
    const auto item_account = [&](int occurrence) {
      return field::fld_num(item.get(), pr::inventory::accounts, occurrence);
    };
    // Works on prompts load_lines may already have filled, so it has to run after it. A nonzero
    // first account replaces the link at the prompt; the second goes in only where the next
    // prompt's link is still zero. Only links are put here, not the text.
    const auto take = [&](slot s, int first, int second) {
      if (!has_prompt(block, s)) return;
      const uint16_t at = prompt_of(block, s);
      if (item_account(first)) field::fld_put_num(0, at, line, item_account(first));
      if (item_account(second) && field::fld_num(0, at + 1, line) == 0) {
        field::fld_put_num(0, at + 1, line, item_account(second));
      }
    };
    take(hi, 1, 2);
    take(hc, 3, 4);
  }
}

// A credit memo shows its quantities and amounts with their signs turned.
void turn_signs(const work_block& block) {
  // Turns the sign in the text itself: "-25" becomes "25" and "25" becomes "-25". An empty slot
  // stays empty.
  const auto turned = [&](slot s, int line) {
    const std::string value = slot_text(block, s, line);
    if (value.empty()) return;
    put_slot(block, s, value[0] == '-' ? value.substr(1) : text::join("-", value), line);
  };
  for (int line = 1; line <= inv::max_lines; ++line) {
    // A line with neither an ordered quantity nor an amount ends the list.
    if (slot_text(block, qo, line).empty() && slot_text(block, am, line).empty()) break;
    for (const slot s : {qo, qs, am}) turned(s, line);
  }
  for (const slot s : {ta, zw, ca, gt}) turned(s, 1);
}

}  // namespace

// Runs the steps in a fixed order: customer, lines, tax, total, receivable, cash, items, signs.
// The customer's tax set-up comes before the posted tax, and the lines' total before the tax is
// added to it.
bool load_transaction(PWS& task, work_block& block, int db) {
  sales::document_state& document = block.document;
  buf_block* const invoice = document.loaded_record;
  buf_block* const transaction = document.tx_record;
  if (!transaction) return false;
  put_slot(block, dt,
           text::date_to_digits8(static_cast<uint16_t>(
               field::fld_num(transaction, tx_field::date, tx_field::header_width))));
  load_customer(task, block, db, field::fld_num(transaction, tx_field::name_link, 1));

  int64_t total = load_lines(block, invoice, transaction);
  if (const int tax = entry_number(invoice, inv::tax_line)) {
    // Tax is negated like the sales entries. Lines of 10000 and a tax entry of -800 give TA 800
    // and GT 10800.
    const int64_t amount = -entry_amount(transaction, tax);
    put_amount(block, ta, amount);
    total += amount;
    put_header_account_value(block, tc, entry_account(transaction, tax));
  } else {
    // Without a tax entry TC gets the default account, TA is not put, and the total is that of the
    // lines alone.
    put_account(block, tc, block.default_tax_account.value, block.default_tax_account.text);
  }
  put_amount(block, gt, total);

  const uint32_t terms = document.terms_block.flags;
  const bool paid_at_sale = terms & acctutil::terms_flag::paid_at_sale;
  int cash = entry_number(invoice, inv::cash_line);
  if (const int receivable = entry_number(invoice, inv::receivable_line)) {
    // On an invoice paid at sale the entry in the receivable's place is the cash, so its number
    // replaces the one from the cash line and neither ZW nor TN is put from it.
    if (paid_at_sale) {
      cash = receivable;
    } else {
      put_amount(block, zw, entry_amount(transaction, receivable));
      put_header_account_value(block, tn, entry_account(transaction, receivable));
    }
  } else {
    put_account(block, tn, block.ar_account.value, block.ar_account.text);
  }
  if (cash) {
    const int64_t amount = entry_amount(transaction, cash);
    put_amount(block, ca, amount);
    // The field is lowered, not set, so each call takes the cash amount off once more.
    block.paid_amount -= amount;
    put_header_account_value(block, cc, entry_account(transaction, cash));
  } else {
    // The terms choose an account only when there is no cash entry; a posted one keeps the account
    // it was posted to.
    const account_text& fallback =
        (terms & acctutil::terms_flag::card) ? block.card_cash_account : block.default_cash_account;
    put_account(block, cc, fallback.value, fallback.text);
  }
  load_items(block, db, invoice);
  block.credit_memo_mark = (terms & acctutil::terms_flag::credit_memo) ? 1 : 0;
  // Must stay last of the steps that put amounts, since it reads the slots back and turns what it
  // finds there.
  if (block.credit_memo_mark) turn_signs(block);
  return true;
}

}  // namespace invoicing
