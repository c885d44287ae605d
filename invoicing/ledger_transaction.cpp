// The ledger transaction of an invoice: an entry per line amount, a cost and an inventory entry
// per line that leaves stock, the tax, the receivable, the cash that balances the rest, and the
// split of these over the profit centres of the lines when the last entry has no centre.
#include <set>
#include <vector>

#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "invoicing/build_options.h"
#include "invoicing/posting.h"
#include "invoicing/screen_values.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/journal/entry_list.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;
using journal::transaction_entry;

constexpr uint16_t cash_at_sale = 0x80;
constexpr uint16_t paid = 0x2;
constexpr uint16_t always = 0x8;
// Holds the bit of always too (0x18 is 0x10 and 0x8), so the flags of the cash transaction do not
// add always separately.
constexpr uint16_t second_transaction = 0x18;
constexpr uint16_t invoice_kind = 4;
constexpr uint32_t no_charge_line = 0x8;  // a line code letter: posted without an item
constexpr uint32_t cash_terms = 0x1;
constexpr int64_t no_cost_account = 10;  // an HC link of exactly 10: the line posts no cost
constexpr uint32_t negative_cost_flags = 0x30;
constexpr int entries_per_line = 3;      // sales, cost, inventory
constexpr int entries_per_centre = 5;    // cost, inventory, tax, cash, receivable
constexpr int header_entries = 3;        // tax, receivable, balancing
constexpr int closing_entries = 4;
// The worst case is a different profit centre on each line, which makes 3 + 5 entries a line. A
// new tx.add in post_lines, split_by_centre or the invoice's own entries has to be counted in the
// constant it belongs to. The two entries of the cash transaction are filed apart and do not count
// here.
static_assert(inv::max_lines * (entries_per_line + entries_per_centre) + header_entries +
                      closing_entries <
                  static_cast<int>(journal::max_entries),
              "the biggest invoice fits one transaction, with its end");

// A link of 0 means not set, so b stands in just when a is 0.
int64_t first_of(int64_t a, int64_t b) { return a != 0 ? a : b; }

// The links of an account group on the screen at a line.
account_value group_at(const work_block& block, slot s, int line) {
  account_value value{screen_link(block, s, line), {}, screen_link(block, s, line, 5)};
  for (int level = 0; level < 4; ++level) value.levels[level] = screen_link(block, s, line, level + 1);
  return value;
}

// The fallbacks of an entry: the levels and the job of GP, level 1 also the station's default,
// each level only below a level that is set.
account_value with_fallbacks(const work_block& block, account_value value, bool global) {
  // The GP group is read one place higher than the group it backs: its main link stands in for
  // level 1, its levels 1 to 3 for levels 2 to 4, and its level 4 for the job.
  const account_value general = group_at(block, gp, 1);
  value.levels[0] = first_of(value.levels[0], general.main);
  if (global) value.levels[0] = first_of(value.levels[0], gbl().global_gl_link.load());
  for (int level = 1; level < 4; ++level) {
    // Below an empty level even a level that was set is cleared. With levels 0, 7, 0, 0 and no
    // fallback for level 1, the 7 goes too; with a level 1 of 5 from GP, the result starts 5, 7.
    value.levels[level] =
        value.levels[level - 1] ? first_of(value.levels[level], general.levels[level - 1]) : 0;
  }
  value.job = first_of(value.job, general.levels[3]);
  return value;
}

using journal::centre_only;

// The invoice's entries, filed as a transaction of the database.
class transaction : public journal::entry_list {
 public:
  using entry_list::entry_list;

  // The head is copied, so that the caller can base a second transaction on it. The entries come
  // from finish() here, which is why heads are built with a null entry pointer. The callers treat
  // an address of 0 as a failed filing.
  int64_t file(int db, const journal::transaction_block& head) {
    journal::transaction_block block = head;
    block.entries = finish();
    return journal::post_transaction(db, gbl().file_tables[db].of(file_kind::transaction).file_number,
                                     block);
  }
};

// A number of 0 stands for no entry and leaves the record's field as it is.
void put_entry_number(buf_block* record, int field, int line, int number) {
  if (number) field::fld_put(record, field, line, text::join(number));
}

bool line_is_marked(const work_block& block, int line) {
  const size_t bit = static_cast<size_t>(line);
  return bit / 8 < block.line_bitmap.size() && (block.line_bitmap[bit / 8] & (1u << (bit % 8)));
}

// Both texts must be empty, so a line with just a description does not end the invoice.
bool line_ends(const work_block& block, int line) {
  return screen_text(block, am, line).empty() && screen_text(block, ds, line).empty();
}

int64_t line_quantity(const work_block& block, int line) {
  const std::string shipped = screen_text(block, qs, line);
  return is_ordinary(shipped) ? quantity_of(shipped) : one_quantity;
}

// The level 1 of the cost account of a line, for the split.
int64_t cost_centre(const work_block& block, int line) {
  // A line with its own cost account answers with its own level 1, even when that is 0; the
  // default's centre counts just for a line without one.
  return screen_link(block, hc, line) ? screen_link(block, hc, line, 1)
                                      : block.default_cost_account.value.levels[0];
}

// The sum holds the line amounts with their screen sign, while their entries are posted negated.
// Costs are left out, because each cost entry has an inventory entry that cancels it.
struct posted_lines {
  int64_t sum = 0;
  int end = 1;  // the first line that is no line
  bool ok = true;
};

posted_lines post_lines(PWS& task, work_block& block, buf_block* record, transaction& tx,
                        uint16_t status) {
  posted_lines result;
  // The end moves on in the loop header, so that the continue statements below count their line as
  // well. With three lines it is 4, with none it stays 1, and with a full invoice it is max_lines
  // + 1.
  for (int line = 1; line <= inv::max_lines; ++line, result.end = line) {
    if (line_ends(block, line)) break;
    const int64_t amount = screen_amount(block, am, line);
    // A line without an amount gets no sales entry but can still move stock and post cost.
    if (amount != 0) {
      put_entry_number(record, inv::posting_line, line,
                       tx.add(-amount, with_fallbacks(block, group_at(block, ac, line), true)));
      result.sum += amount;
    }
    int64_t item = screen_link(block, in, line);
    // The serial, lot and location links count just with an item; without one they are taken as 0,
    // whatever the screen holds.
    int64_t serial = item ? screen_link(block, in, line, 1) : 0;
    int64_t lot = item ? screen_link(block, in, line, 2) : 0;
    int64_t location = item ? screen_link(block, in, line, 3) : 0;
    // The standard build costs a line without an item by its unit cost too.
    const bool costed_without_item = standard_build && screen_amount(block, uc, line) != 0;
    if (!item && !costed_without_item &&
        !(acctutil::flags_from_text(screen_text(block, kt, line)) & no_charge_line)) {
      continue;
    }
    // One is assumed when both quantities are blank. When just the ordered quantity is typed, the
    // blank shipped quantity is read as it stands.
    const bool has_quantity =
        !screen_text(block, qs, line).empty() || !screen_text(block, qo, line).empty();
    int64_t quantity = has_quantity ? quantity_of(screen_text(block, qs, line)) : one_quantity;
    int64_t backorder = 0;
    // With this status bit the whole quantity becomes backorder and 0 is shipped: 5 gives a
    // quantity of 0 and a backorder of 5. The item is still posted below, but the line then gets
    // no cost or inventory entry.
    if (status & cash_at_sale) {
      backorder = std::exchange(quantity, 0);
    } else if (!block.standing_order_mark && screen_link(block, zr) == 0) {
      const std::string ordered_text = screen_text(block, qo, line);
      const int64_t ordered = ordered_text.empty() ? one_quantity : quantity_of(ordered_text);
      // Ordered 10 and shipped 6 leave 4; shipping more than was ordered leaves 0, not a negative
      // backorder.
      backorder = std::max<int64_t>(ordered - quantity, 0);
    }
    int64_t unit_cost = screen_amount(block, uc, line);
    if (!line_is_marked(block, line) && item) {
      int64_t unit_price = screen_amount(block, up, line);
      // The posting gets a copy of the quantity, so the cost below is worked out on the line's own
      // quantity whatever the call does to the copy. The unit cost is passed itself, and the value
      // the call leaves in it is the one posted.
      int64_t moved = quantity;
      post_item_quantity(&unit_cost, &moved, task, &item, &serial, &lot, &location, line,
                         &backorder, &unit_price, result.ok);
      // The caller sees ok as false, frees the earlier transaction record and files nothing.
      if (!result.ok) return result;
    }
    // Written after the posting, since the links went to it by pointer and the record must hold
    // what it left in them.
    field::fld_put_num(record, inv::item_links, line, item);
    if (serial) field::fld_put_num(record, inv::serial_links, line, serial);
    if (lot) field::fld_put_num(record, inv::lot_links, line, lot);
    if (location) field::fld_put_num(record, inv::location_links, line, location);

    if (quantity == 0 || unit_cost == 0) continue;
    const int64_t cost_link = screen_link(block, hc, line);
    // The default cost account serves a line without its own just on a first filing; when the
    // invoice is filed again, such a line posts no cost.
    if (cost_link == no_cost_account || (cost_link == 0 && block.refiling)) continue;
    const account_value cost_group =
        cost_link ? group_at(block, hc, line) : block.default_cost_account.value;
    // Cost and inventory are left out together, since one without the other would put the
    // transaction out of balance.
    if (cost_group.main == 0) continue;
    // This is a message and nothing more: the negative cost is still posted.
    if (unit_cost < 0) error::msg_show(negative_cost_flags, "?Negative cost encountered (ZB)");
    const int64_t cost = extend(unit_cost, quantity);
    put_entry_number(record, inv::cost_line, line,
                     tx.add(cost, with_fallbacks(block, cost_group, true)));
    account_value stock = group_at(block, hi, line);
    stock.main = first_of(stock.main, block.default_inventory_account.value.main);
    // Unlike the other groups, inventory does not take the station's default for level 1, so this
    // entry may stay without a centre.
    put_entry_number(record, inv::inventory_line, line,
                     tx.add(-cost, with_fallbacks(block, stock, false)));
  }
  return result;
}

// Each profit centre of the lines gets its cost, inventory, tax and its share of the cash and the
// receivable; closing entries without a centre bring the sum back to 0.
void split_by_centre(const work_block& block, transaction& tx, int end, int64_t cash,
                     int64_t charged, int64_t tax, slot closing) {
  // The cash and the receivable together are the invoice total, so e is the sum of the line
  // amounts and serves as the base for sharing the tax.
  const int64_t d = cash + charged;
  const int64_t e = d - tax;
  const int64_t cost_account = first_of(screen_link(block, hc, 1),
                                        block.default_cost_account.value.main);
  const int64_t stock_account =
      first_of(screen_link(block, hi, 1), block.default_inventory_account.value.main);
  int64_t all_cost = 0, all_stock = 0, all_tax = 0, all_sales = 0;
  std::set<int64_t> seen;
  for (int i = 1; i < end; ++i) {
    const int64_t centre = screen_link(block, ac, i, 1);
    // The first line of a centre gathers all its lines, so a later line of that centre is passed
    // over. That is also why the inner loop can start at i. Lines without a centre take no share.
    if (centre == 0 || !seen.insert(centre).second) continue;
    int64_t sales = 0, taxed = 0, cost = 0, stock = 0;
    for (int j = i; j < end; ++j) {
      if (screen_link(block, ac, j, 1) != centre) continue;
      const int64_t amount = screen_amount(block, am, j);
      sales += amount;
      // A line of 1000 in a base of 4000 with a tax of 240 takes 60. Rounding may leave the shares
      // short of or above the tax; this does no harm to the balance, because the closing entry
      // reverses the sum of the shares and not the tax itself.
      if (tax != 0 && screen_text(block, slot::tx, j) == "Y") taxed += muldiv_rounded(amount, tax, e);
      const int64_t line_cost = extend(screen_amount(block, uc, j), line_quantity(block, j));
      // Where the cost or inventory account has a centre of its own, the line's amount is left out
      // here, or it would be given to a centre twice.
      if (cost_centre(block, j) == 0) cost += line_cost;
      if (screen_link(block, hi, j, 1) == 0) stock += line_cost;
    }
    if (cost != 0) tx.add(cost, centre_only(cost_account, centre));
    if (stock != 0) tx.add(-stock, centre_only(stock_account, centre));
    if (taxed != 0) tx.add(-taxed, centre_only(screen_link(block, tc, 1), centre));
    // The cash and the receivable take the centre's sales and tax between them to the cent.
    const int64_t total = sales + taxed;
    if (total != 0) {
      // Just the cash part is rounded and the receivable takes the remainder. A total of 1060 with
      // cash of 1000 in a d of 4240 gives 250 to cash and 810 to the receivable.
      const int64_t to_cash = charged == 0 ? total : cash == 0 ? 0 : muldiv_rounded(total, cash, d);
      if (to_cash != 0) tx.add(to_cash, centre_only(screen_link(block, cc, 1), centre));
      if (total - to_cash != 0) {
        tx.add(total - to_cash, centre_only(screen_link(block, tn, 1), centre));
      }
    }
    all_cost += cost;
    all_stock += stock;
    all_tax += taxed;
    all_sales += sales;
  }
  // Each closing entry reverses what the loop gave to the centres on the same account. The split
  // therefore moves amounts between centres and leaves the account totals of cost, inventory and
  // tax unchanged.
  if (all_cost != 0) tx.add(-all_cost, centre_only(cost_account, 0));
  if (all_stock != 0) tx.add(all_stock, centre_only(stock_account, 0));
  if (all_tax != 0) tx.add(all_tax, centre_only(screen_link(block, tc, 1), 0));
  // The shares went to cash and receivable alike; the closing entry takes them all off where the
  // invoice's own entries put the rest.
  tx.add(-(all_tax + all_sales), centre_only(screen_link(block, closing, 1), 0));
}

bool file_cash_transaction(int db, work_block& block, buf_block* record, transaction& tx,
                           const journal::transaction_block& head, uint16_t status) {
  const int64_t cash = screen_amount(block, ca);
  tx.add(cash, with_fallbacks(block, group_at(block, cc, 1), true));
  // Just the main link and level 1 are taken from the posting account; the deeper levels and the
  // job come from GP where it has them.
  account_value posting{block.posting_account.main, {block.posting_account.levels[0], 0, 0, 0}, 0};
  tx.add(-cash, with_fallbacks(block, posting, true));
  journal::transaction_block second = head;
  second.flags = (status & paid) | second_transaction;
  // The earlier record went with the first transaction and must not be handed over a second time.
  second.previous = nullptr;
  const int64_t address = tx.file(db, second);
  if (address == 0) return false;
  block.document.tx_address = address;
  field::fld_put_num(record, inv::transaction_link, inv::void_transaction, address);
  return true;
}

}  // namespace

// Needs a work block with a loaded invoice record, and writes entry numbers, item links and the
// transaction's address into that record. The order matters: the lines give the sum, tax adds to
// it, the receivable takes its part, cash takes the rest, and the split looks at the last entry.
// False means that a step failed, which for the cash transaction is after the invoice's own was
// filed.
bool build_invoice_transaction(PWS& task, int db, uint16_t status) {
  work_block* const found = block_of(task);
  if (!found || !found->document.loaded_record) return false;
  work_block& block = *found;
  buf_block* const record = block.document.loaded_record;
  thread_local std::vector<transaction_entry> entries;
  entries.reserve(journal::max_entries);
  transaction tx(entries);

  // The earlier transaction record leaves the document here and belongs to the head. Each exit
  // before the filing therefore has to free it.
  journal::transaction_block head{
      screen_link(block, nm, 1),
      block.document.loaded_address,
      static_cast<uint16_t>((status & paid) | always | ((status & cash_at_sale) ? 0x1 : 0)),
      text::text_to_date(screen_text(block, dt)),
      invoice_kind,
      nullptr,
      std::exchange(block.document.tx_record, nullptr)};

  const posted_lines lines = post_lines(task, block, record, tx, status);
  if (!lines.ok) {
    basecore::buf_free(head.previous);
    return false;
  }
  int64_t sum = lines.sum;
  const int64_t tax = screen_amount(block, ta);
  int64_t split_tax = 0;
  if (screen_link(block, tc, 1) != 0 || tax != 0) {
    const int number = tx.add(-tax, with_fallbacks(block, group_at(block, tc, 1), true));
    put_entry_number(record, inv::tax_line, 1, number);
    sum += tax;
    // The tax is shared out just when its own entry has no centre; otherwise split_tax stays 0 and
    // split_by_centre leaves the tax alone.
    if (number && tx.last().levels[0] == 0) split_tax = tax;
  }
  const uint32_t terms = block.document.terms_block.flags;
  int64_t charged = 0;
  bool receivable = false;
  // An invoice that comes to 0 still gets a receivable entry when its terms are set and are not
  // cash terms.
  if (sum != 0 || (terms != 0 && !(terms & cash_terms))) {
    charged = screen_amount(block, zw);
    receivable = charged != 0 || sum == 0;
  }
  if (receivable) {
    put_entry_number(record, inv::receivable_line, 1,
                     tx.add(charged, with_fallbacks(block, group_at(block, tn, 1), true)));
    sum -= charged;
  }
  int64_t cash = 0;
  // Lines of 1000 and tax of 60 with 1000 charged leave 60 for cash, so the entries add up to 0.
  // Without a receivable the cash entry is added even for a sum of 0.
  if (!receivable || sum != 0) {
    cash = sum;
    put_entry_number(record, inv::cash_line, 1,
                     tx.add(sum, with_fallbacks(block, group_at(block, cc, 1), true)));
  }
  if (!tx.empty() && tx.last().levels[0] == 0) {
    split_by_centre(block, tx, lines.end, cash, charged, split_tax, receivable ? tn : cc);
  }
  // Tested before filing, so that a list that ran full is refused whole and not filed with entries
  // left out.
  if (tx.full()) {
    basecore::buf_free(head.previous);
    error::msg_show(msg_flags::refusal, "The invoice has more ledger entries than a transaction holds");
    return false;
  }
  const int64_t address = tx.file(db, head);
  if (address == 0) return false;
  field::fld_put_num(record, inv::transaction_link, inv::invoice_transaction, address);
  if (!(status & cash_at_sale)) return true;
  // The entry vector is used again, which is possible because the invoice's transaction has
  // already been filed.
  transaction cash_tx(entries);
  return file_cash_transaction(db, block, record, cash_tx, head, status);
}

}  // namespace invoicing
