// `purchase_key_filter`: which stored purchase invoices match the search keys. The search prompts
// are known by the screen's fixed prompt numbers; each offers its value of the invoice, of its
// ledger transaction or of a record it links to the search library.
#include <algorithm>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/search/search.h"
#include "purchasing/purchasing.h"
#include "purchasing/records.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/search_answers.h"
#include "sales/transaction_entries.h"

namespace purchasing {
namespace {

namespace pi = purchasing_records::purchase_invoice;
namespace recs = purchasing_records;
namespace tx_field = journal::transaction_field;

constexpr int name_other_names = 3;  // a name record's second text
constexpr uint16_t quantity_places = 4, price_places = 4;
using sales::amount_answer;
using sales::amount_places;
using sales::day_answer;
using sales::number_text_answer;
using sales::text_answer;

int name_answer(search::search_block& state, int db, dma link) {
  return sales::name_answer(state, db, link, recs::name::name_text, name_other_names);
}

// What one invoice offers, read once for all its keys.
struct invoice_values {
  // The transaction is owned here and the invoice is borrowed, so the values must not be used
  // after the invoice buffer is freed.
  int db;
  buf_block* invoice;
  unique_buf transaction;

  int64_t header(recs::header_value value) const {
    return field::fld_num(invoice, value.field, value.width);
  }
  // An amount takes two steps: the invoice's field holds the number of a ledger entry for the
  // line, and the amount is read from that entry of the transaction. `account` goes the same way.
  int64_t amount(int field, int line = 1) const {
    return sales::entry_amount(transaction.get(), sales::entry_number(invoice, field, line));
  }
  account_value account(int field, int line = 1) const {
    return sales::entry_account(transaction.get(), sales::entry_number(invoice, field, line));
  }
  // The longest of the three columns sets the count, so a line that has just a description or a
  // quantity is included: 2 entries, 4 descriptions and 3 quantities make 4 lines.
  int lines() const {
    return std::max({field::fld_count(invoice, pi::line_entries),
                     field::fld_count(invoice, pi::description),
                     field::fld_count(invoice, pi::qty_received)});
  }
};

// A link of 0 or a record that can't be read gives an empty text, which is then matched like any
// other.
std::string record_text(int db, dma link, int field) {
  const unique_buf record(link ? record::rcred(db, link) : nullptr);
  return record ? field::fld_text(record.get(), field, 1) : std::string();
}

// All the accounts go to the search library in one call, which gives one answer for the invoice.
// Lines without a ledger entry are left out, so they add no empty account; a header account is
// passed on without that test.
int accounts_answer(search::search_block& state, const invoice_values& values, int field,
                    bool per_line) {
  std::vector<account_value> accounts;
  if (per_line) {
    for (int line = 1; line <= values.lines(); ++line) {
      if (sales::entry_number(values.invoice, field, line)) {
        accounts.push_back(values.account(field, line));
      }
    }
  } else {
    accounts.push_back(values.account(field));
  }
  return search::key_match_link(state, values.db, accounts);
}

// Gives the answer for one key of one invoice; `passes_search` hands it to the search library as a
// callback. Prompts listed here must also stand in `is_table_prompt`, which tells the screen what
// can be searched.
int answer_of(search::search_block& state, const invoice_values& values, uint16_t prompt) {
  buf_block* const invoice = values.invoice;
  buf_block* const transaction = values.transaction.get();
  const int db = values.db;
  const auto text_of = [&](int field, int line = 1) { return field::fld_text(invoice, field, line); };
  namespace p = key_prompt;
  switch (prompt) {
    case p::number: return text_answer(state, text_of(pi::number));
    // The vendor is kept on the ledger transaction, not on the invoice. Without a transaction the
    // link is 0.
    case p::vendor:
      return name_answer(state, db,
                         transaction ? field::fld_num(transaction, tx_field::name_link, 1) : 0);
    case p::vendor_invoice: return text_answer(state, text_of(pi::vendor_invoice));
    // The invoice holds a link to the order and not its number, so a key on this prompt reads one
    // more record for each invoice it is asked about.
    case p::order: {
      const dma order = field::fld_num(invoice, pi::order_link, 1);
      return text_answer(state, record_text(db, order, recs::purchase_order::number));
    }
    // Like the vendor, the invoice date comes from the transaction and counts as 0 without one;
    // the due date below is the invoice's own.
    case p::date:
      return day_answer(
          state,
          transaction ? field::fld_num(transaction, tx_field::date, tx_field::header_width) : 0);
    case p::due_date: return day_answer(state, values.header(pi::due_date));
    case p::second_name: return name_answer(state, db, field::fld_num(invoice, pi::st_links, 1));
    case p::original_order: return text_answer(state, text_of(pi::original_order));
    case p::ordered_by: return text_answer(state, text_of(pi::ordered_by));
    case p::ship_via: return text_answer(state, text_of(pi::ship_via));
    case p::terms: return text_answer(state, text_of(pi::terms));
    case p::status:
      // The status has to be in the search state before the call, because `key_match_value` is
      // told just the kind of match and gets no value.
      state.candidate.status = static_cast<uint32_t>(values.header(pi::status));
      return search::key_match_value(state, search::match_kind::status);
    case p::ordered: return number_text_answer(state, text_of(pi::qty_ordered), quantity_places, true);
    case p::received:
      return number_text_answer(state, text_of(pi::qty_received), quantity_places, true);
    // The library gets the invoice and the field number here instead of a value, so it does the
    // reading of the item links itself.
    case p::item: return search::key_match_field(state, db, invoice, pi::item_links);
    case p::description: return text_answer(state, field::fld_text(invoice, pi::description, 0), true);
    case p::unit_price:
      return number_text_answer(state, text_of(pi::unit_price), price_places, false);
    case p::line_freight:
      return number_text_answer(state, text_of(pi::freight), amount_places, false);
    case p::line_amount:
      // Line amounts are offered one by one, each read through its own ledger entry, up to the
      // line count of the longest column.
      return sales::each_line(values.lines(), [&](int line) {
        return amount_answer(state, values.amount(pi::line_entries, line));
      });
    case p::payable_account: return accounts_answer(state, values, pi::payable_line, false);
    case p::freight_account: return accounts_answer(state, values, pi::freight_entry, false);
    case p::line_account: return accounts_answer(state, values, pi::line_entries, true);
    case p::freight: return amount_answer(state, values.amount(pi::freight_entry));
    // The check number is taken from the record behind the first payment link.
    case p::check: {
      const dma check = field::fld_num(invoice, pi::payment_links, 1);
      return text_answer(state, record_text(db, check, recs::disbursement::check_number));
    }
    case p::paid: return amount_answer(state, values.header(pi::paid_amount));
    // The payable entry is a credit: the screen shows it, and a key is typed, turned.
    case p::payable: return amount_answer(state, -values.amount(pi::payable_line));
    default:
      // The distance from the first column prompt picks the text: the prompt three after it reads
      // field `first_col` + 3, which is text 17. The range test comes first, so the subtraction
      // can't go below 0.
      if (prompt >= p::first_column && prompt <= p::last_column) {
        // The hidden columns "#0" to "#9" keep texts 14 to 23, a line each.
        return text_answer(state, field::fld_text(invoice, pi::first_col + (prompt - p::first_column), 0),
                           true);
      }
      return search::unknown_prompt;
  }
}

// Keeps the same prompts as the cases of `answer_of`, the hidden columns again as a range. A
// prompt added there and not here is reported as unknown in mode 1, unless the search library
// knows it.
bool is_table_prompt(uint16_t prompt) {
  namespace p = key_prompt;
  static constexpr uint16_t table[] = {
      p::number,         p::vendor,      p::vendor_invoice,  p::order,       p::date,
      p::due_date,       p::second_name, p::original_order,  p::ordered_by,  p::ship_via,
      p::terms,          p::status,      p::ordered,         p::received,    p::item,
      p::description,    p::unit_price,  p::line_freight,    p::line_amount, p::payable_account,
      p::freight_account, p::line_account, p::freight,       p::check,       p::paid,
      p::payable};
  return std::ranges::find(table, prompt) != std::end(table) ||
         (prompt >= p::first_column && prompt <= p::last_column);
}

}  // namespace

// No candidate never passes, and without keys every candidate does. That second test stands before
// the transaction is read, so an empty search costs no record reads.
bool passes_search(work_block& block, int db, buf_block* candidate) {
  if (!candidate) return false;
  search::search_block& state = block.document.search_state;
  if (state.key_count == 0) return true;
  const dma tx_link = field::fld_num(candidate, pi::transaction_link, pi::filing_transaction);
  // `db` is tested before it is used as an index. A file number of 0, like a link of 0, means that
  // no transaction is read, and the keys are then answered without one.
  const int transactions =
      is_slot(db) ? gbl().file_tables[db].of(file_kind::transaction).file_number.load() : 0;
  const invoice_values values{
      db, candidate,
      unique_buf(tx_link && transactions ? record::rcredf(db, tx_link, transactions) : nullptr)};
  // The callback borrows `state` and `values`, which both live until `record_passes` returns. The
  // transaction is thus read once, however many keys there are.
  return search::record_passes(state, [&](uint16_t prompt) { return answer_of(state, values, prompt); });
}

// The two modes answer in opposite senses. Mode 1 asks about the current prompt and gives 0 when
// it can be searched, 1 when it can't; other modes judge the loaded invoice and give 1 for a
// match, 0 for none.
uint16_t purchase_key_filter(PWS& task, int mode) {
  work_block* const block = block_of(task);
  if (!block) return 0;
  if (mode == 1) {
    const uint16_t prompt = task.cur_prompt;
    // The search library is asked just for prompts that the table does not hold.
    const bool known = is_table_prompt(prompt) ||
                       search::key_search(block->document.search_state, 3, prompt,
                                          search_module_code) != 0;
    return known ? 0 : 1;
  }
  return passes_search(*block, task.dataset, block->document.loaded_record) ? 1 : 0;
}

}  // namespace purchasing
