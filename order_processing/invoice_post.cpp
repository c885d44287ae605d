// `post_processed_invoice`: the invoice of a listed row written, its items taken out of stock and
// its ledger transaction filed. Entries are made in this order: per line its sales entry, then for
// a line with an item its cost and inventory entries; then the tax; then the receivable, or the
// cash of cash and card terms, which balances the rest.
#include <array>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "get/invmod.h"
#include "order_processing/filing.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/journal/entry_list.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/library.h"
#include "record/records.h"
#include "sales/money.h"

namespace order_processing {
namespace {

namespace inv = sales_invoice;
using acctutil::terms_flag::card;
using acctutil::terms_flag::cash;

constexpr uint16_t transaction_flags = 0x8;
constexpr uint16_t invoice_kind = 4;
constexpr uint32_t stock_cost_mode = 2;  // the issue takes the item's own cost

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// The account value of a line's links from k to k + 5: each level only below a level that is set,
// the job always.
account_value chained(int r, int k, int n) {
  std::array<int64_t, 6> links{};
  for (int i = 0; i < 6; ++i) links[i] = field::fld_num(0, line_block_field(r, k + i), n);
  account_value value{static_cast<dma>(links[0]), {}, static_cast<dma>(links[5])};
  value.levels[0] = static_cast<dma>(links[1]);
  for (size_t level = 1; level < account_levels; ++level) {
    value.levels[level] = value.levels[level - 1] ? static_cast<dma>(links[level + 1]) : 0;
  }
  return value;
}

// A row's own account (its main and level 1 fields), else the default's main; without a level of
// its own, the default's levels and job.
account_value row_account(int r, int field, const account_value& fallback) {
  account_value value = fallback;
  const dma own = static_cast<dma>(field::fld_num(0, field, r));
  if (own) value.main = own;
  if (const dma centre = static_cast<dma>(field::fld_num(0, field + 1, r))) {
    value = journal::centre_only(value.main, centre);
  }
  return value;
}

void put_number(buf_block* invoice, int field, int line, int entry) {
  if (entry) field::fld_put(invoice, field, line, text::join(entry));
}

bool is_empty_item(std::string_view text) {
  return text.empty() || static_cast<unsigned char>(text.front()) == 0xFF;
}

}  // namespace

bool post_processed_invoice(PWS& task, work_block& block, int db) {
  const int r = block.current_row;
  buf_block* const invoice = block.invoice_buffer;
  if (!invoice) return false;
  // The number goes in first: no stored image of the invoice is ever without it.
  field::fld_put(invoice, inv::number, 1, block.invoice_number);
  set_flag(task, lock_new_record);  // the written invoice stays the task's until it is whole
  const dma written = record::rcwrt(db, invoice);
  if (written == 0) return record::abort_delayed_write(), false;

  const std::string amounts = field::fld_text(0, row::amounts, r);
  const std::string quantities = field::fld_text(0, row::quantities, r);
  std::vector<journal::transaction_entry> entries;
  journal::entry_list list(entries);
  int64_t sum = 0;
  dma centre = 0;
  const int lines = row_item_count(amounts);
  for (int n = 1; n <= lines; ++n) {
    const int64_t amount = basecore::text_to_int64(row_item(amounts, n));
    if (amount != 0) {
      account_value sales_account = chained(r, block_field::account, n);
      // A line that names no account (one typed without an item) posts to the line default.
      if (sales_account.main == 0) sales_account = block.default_line_account.value;
      put_number(invoice, inv::posting_line, n, list.add(-amount, sales_account));
      sum += amount;
      centre = sales_account.levels[0];
    }
    int64_t item = field::fld_num(0, line_block_field(r, block_field::item), n);
    if (item == 0) continue;
    int64_t serial = field::fld_num(0, line_block_field(r, block_field::serial), n);
    int64_t lot = field::fld_num(0, line_block_field(r, block_field::lot), n);
    int64_t location = field::fld_num(0, line_block_field(r, block_field::location), n);
    const std::string quantity_item = row_item(quantities, n);
    int64_t quantity = is_empty_item(quantity_item)
                           ? sales::quantity_one
                           : sales::quantity_of(quantity_item, 0).value_or(0);
    field::fld_put_num(invoice, inv::item_links, n, item);
    field::fld_put_num(invoice, inv::serial_links, n, serial);
    field::fld_put_num(invoice, inv::lot_links, n, lot);
    field::fld_put_num(invoice, inv::location_links, n, location);
    if (quantity == 0) continue;  // a cleared line ships nothing

    int64_t unit_cost = 0;
    int64_t moved = -quantity;
    int64_t unit_price = basecore::text_to_int64(field::fld_text(invoice, inv::unit_price, n));
    const int64_t result = get::invmod(stock_cost_mode, &item, &serial, &lot, &location, &moved,
                                       nullptr, nullptr, &unit_cost, nullptr, &unit_price, 0, 0);
    if (result == 0 &&
        unique_buf(record::rcredf(db, static_cast<dma>(item), file_of(db, file_kind::inventory)))) {
      return record::abort_delayed_write(), false;  // the stock was refused
    }
    if (unit_cost == 0) continue;
    const int64_t cost = sales::line_amount(unit_cost, quantity, sales::quantity_places).value_or(0);
    account_value cost_account;
    if (field::fld_num(0, line_block_field(r, block_field::cost), n) != 0) {
      cost_account = chained(r, block_field::cost, n);
    } else {
      cost_account = {block.default_cost_account.main, {}, 0};
    }
    if (cost_account.levels[0] == 0) cost_account.levels[0] = centre;
    if (cost_account.levels[0] == 0) {
      cost_account.levels = block.default_cost_account.levels;
      cost_account.job = block.default_cost_account.job;
    }
    put_number(invoice, inv::cost_line, n, list.add(cost, cost_account));
    const account_value stock_account =
        field::fld_num(0, line_block_field(r, block_field::inventory), n) != 0
            ? chained(r, block_field::inventory, n)
            : block.default_inventory_account;
    put_number(invoice, inv::inventory_line, n, list.add(-cost, stock_account));
  }

  const int64_t tax = basecore::text_to_int64(field::fld_text(0, row::tax, r));
  if (tax != 0) {
    const account_value tax_account =
        row_account(r, row::tax_account, block.default_tax_account.value);
    put_number(invoice, inv::tax_line, 1, list.add(-tax, tax_account));
    sum += tax;
  }

  acctutil::terms_block terms{};
  acctutil::parse_terms(acctutil::terms_mode::from_text, field::fld_text(0, row::terms, r), terms);
  if (terms.flags & cash) {
    put_number(invoice, inv::cash_line, 1, list.add(sum, block.cash_terms_account.value));
  } else if (terms.flags & card) {
    put_number(invoice, inv::cash_line, 1, list.add(sum, block.card_cash_account.value));
  } else {
    put_number(invoice, inv::receivable_line, 1,
               list.add(sum, row_account(r, row::receivable, block.default_ar_account.value)));
  }
  if (list.full()) return record::abort_delayed_write(), false;

  journal::transaction_block head{};
  head.name_link = block.filing_customer;
  head.document_link = static_cast<int64_t>(written);
  head.flags = transaction_flags;
  head.date = text::text_to_date(field::fld_text(0, row::invoice_date, r));
  head.source_kind = invoice_kind;
  head.entries = list.finish();
  head.previous = nullptr;
  const int64_t transaction =
      journal::post_transaction(db, file_of(db, file_kind::transaction), head);
  if (transaction == 0) return record::abort_delayed_write(), false;
  field::fld_put_num(invoice, inv::transaction_link, inv::invoice_transaction, transaction);
  return true;
}

}  // namespace order_processing
