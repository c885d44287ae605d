// Which stored invoices match the search keys: each key prompt offers its value of the invoice, or
// of the invoice's ledger transaction, to the search library.
#include <optional>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "get/name_lookup.h"
#include "invoicing/build_options.h"
#include "invoicing/invoice.h"
#include "invoicing/invoice_entries.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/search/search.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/search_answers.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;
namespace tx_field = journal::transaction_field;

constexpr int module_code = 29;      // how the search library knows this module
constexpr int name_second_text = 3;  // a name record's second text: its other names
// Brings the stored rate to the scale of a typed key: a stored 125000 is offered as 1250000.
constexpr int64_t rate_key_scale = 10;
constexpr int quantity_places = 4, price_places = 4;

// The slot whose prompt is `prompt` on this screen; none for a prompt of no slot.
std::optional<slot> slot_of_prompt(const work_block& block, uint16_t prompt) {
  // A linear search in slot order, so if two slots shared a prompt the lower one would win. Slots
  // that this screen does not show are passed over.
  for (size_t s = 0; s < prompt_slot_count; ++s) {
    const slot candidate = static_cast<slot>(s);
    if (has_prompt(block, candidate) && prompt_of(block, candidate) == prompt) return candidate;
  }
  return std::nullopt;
}

// These are the slots that answer_of has a case for, and the two lists must change together. A
// slot named here without a case there would be accepted as a key prompt, yet its answer would be
// unknown_prompt for every invoice.
bool is_table_slot(slot s) {
  switch (s) {
    case zb:
    case dt:
    case od:
    case sd:
    case nm:
    case zr:
    case oo:
    case po:
    case sm:
    case sid:
    case fo:
    case t1:
    case sv:
    case ob:
    case st:
    case tr:
    case to:
    case pd:
    case fl:
    case ca:
    case xr:
    case ta:
    case zw:
    case gt:
    case cc:
    case tc:
    case tn:
    case qo:
    case qs:
    case in:
    case ds:
    case pc:
    case up:
    case uc:
    case am:
    case ac:
    case hc:
    case hi:
    case tx: return true;
    default: return false;
  }
}

// A link of 0 and a record that cannot be read both give an empty text, so the caller matches the
// key against an empty value instead of failing.
std::string record_text(int db, int64_t link, int field) {
  const unique_buf record(link ? record::rcred(db, link) : nullptr);
  return record ? field::fld_text(record.get(), field, 1) : std::string();
}

// What one invoice offers, read once for all its keys.
struct invoice_values {
  // The invoice is borrowed from the caller and must outlive this struct, while the transaction is
  // owned and freed with it. The transaction may be null, when the invoice has no link to one or
  // it could not be read.
  int db;
  buf_block* invoice;
  unique_buf transaction;

  int64_t header(inv::header_value value) const {
    return field::fld_num(invoice, value.field, value.width);
  }
  int64_t amount(int field, int line = 1) const {
    return amount_at(transaction.get(), invoice, field, line);
  }
  int lines() const {
    int count = 0;
    for (int line = 1;; ++line) {
      if (entry_number(invoice, inv::posting_line, line) == 0 &&
          entry_number(invoice, inv::cost_line, line) == 0) {
        return count;
      }
      count = line;
    }
  }
};

using sales::amount_answer;
using sales::day_answer;
using sales::text_answer;

int number_text_answer(search::search_block& state, const std::string& lines, uint16_t places,
                       bool decimal) {
  return sales::number_text_answer(state, lines, places, decimal, true);
}

int name_answer(search::search_block& state, int db, int64_t link) {
  return sales::name_answer(state, db, link, get::name_field::name, name_second_text);
}

// A document the invoice links: the link for a number key, else its number.
int document_answer(search::search_block& state, int db, int64_t link) {
  // A key that wants a link is compared with the link itself, so the linked record is read just
  // for a key typed as text.
  if (search::key_wants_link(state)) {
    state.candidate.link = link;
    return search::key_match_value(state, search::match_kind::record);
  }
  return text_answer(state, record_text(db, link, 1));
}

// Each line's value in turn until one matches.
template <typename Answer>
int each_line(const invoice_values& values, Answer&& answer) {
  return sales::each_line(values.lines(), answer);
}

int line_accounts_answer(search::search_block& state, const invoice_values& values, int field) {
  std::vector<account_value> accounts;
  // The accounts of all lines are gathered first and offered in one call, unlike each_line, which
  // offers one line's value at a time.
  for (int line = 1; line <= values.lines(); ++line) {
    accounts.push_back(account_at(values.transaction.get(), values.invoice, field, line));
  }
  return search::key_match_link(state, values.db, accounts);
}

int header_account_answer(search::search_block& state, const invoice_values& values, int field) {
  const account_value account = account_at(values.transaction.get(), values.invoice, field);
  // The span points at the local account, so it is valid for the length of this call and must not
  // be kept.
  return search::key_match_link(state, values.db, std::span(&account, 1));
}

// Turns a slot into the invoice's value for it and hands that to the matcher of its kind: text,
// day, amount, name, account, status or number. Header values come from the invoice record, while
// the date, the customer and the amounts come from the ledger transaction. The result is the
// search library's own answer code, passed on unchanged.
int answer_of(search::search_block& state, const invoice_values& values, slot s) {
  buf_block* const invoice = values.invoice;
  buf_block* const transaction = values.transaction.get();
  const int db = values.db;
  const auto text_of = [&](int field) { return field::fld_text(invoice, field, 1); };
  // Occurrence 0 asks for the whole field with its lines together, where text_of takes the first
  // occurrence alone.
  const auto whole = [&](int field) { return field::fld_text(invoice, field, 0); };
  switch (s) {
    case zb: return text_answer(state, text_of(inv::number));
    case dt:
      // The invoice's date is kept in its transaction; without one, day 0 is offered.
      return day_answer(
          state,
          transaction ? field::fld_num(transaction, tx_field::date, tx_field::header_width) : 0);
    case od: return day_answer(state, values.header(inv::od_date));
    case sd: return day_answer(state, values.header(inv::ship_date));
    case nm:
      return name_answer(state, db,
                         transaction ? field::fld_num(transaction, tx_field::name_link, 1) : 0);
    case zr: return document_answer(state, db, field::fld_num(invoice, inv::order_link, 1));
    case oo: return text_answer(state, text_of(inv::name_text));
    case po: return text_answer(state, text_of(inv::customer_po));
    case sm: return name_answer(state, db, field::fld_num(invoice, inv::salesman_link, 1));
    case sid: return text_answer(state, text_of(inv::station));
    case fo: return text_answer(state, text_of(inv::fob));
    case t1: return text_answer(state, text_of(inv::col_t1));
    case sv: return text_answer(state, text_of(inv::ship_via));
    case ob: return text_answer(state, text_of(inv::ordered_by));
    case st: return name_answer(state, db, field::fld_num(invoice, inv::ship_to_link, 1));
    case tr: return text_answer(state, text_of(inv::terms));
    // Of the credit links the first alone is offered, so a key for a later one does not match
    // here.
    case to: return document_answer(state, db, field::fld_num(invoice, inv::credit_links, 1));
    case pd: return amount_answer(state, values.header(inv::paid_amount));
    case fl:
      // The status goes into the candidate before the call, because key_match_value takes the
      // value from there and is told just the kind.
      state.candidate.status = static_cast<uint32_t>(values.header(inv::status));
      return search::key_match_value(state, search::match_kind::status);
    case ca: return amount_answer(state, values.amount(inv::cash_line));
    case xr:
      state.candidate.number = values.header(inv::rate_e5) * rate_key_scale;
      state.candidate.number_form = search::number_form::whole;
      return search::key_match_value(state, search::match_kind::number);
    // The sales and tax entries are credits: the screen shows them, and a key is typed, turned.
    case ta: return amount_answer(state, -values.amount(inv::tax_line));
    case zw: return amount_answer(state, values.amount(inv::receivable_line));
    case gt:
      // The total is not read from a field but is the receivable and cash entries together: 80.00
      // owed and 20.00 paid in cash match a key of 100.00.
      return amount_answer(state,
                           values.amount(inv::receivable_line) + values.amount(inv::cash_line));
    case cc: return header_account_answer(state, values, inv::cash_line);
    case tc: return header_account_answer(state, values, inv::tax_line);
    case tn: return header_account_answer(state, values, inv::receivable_line);
    case qo: return number_text_answer(state, whole(inv::qty_ordered), quantity_places, true);
    case qs: return number_text_answer(state, whole(inv::qty_shipped), quantity_places, true);
    case up: return number_text_answer(state, whole(inv::unit_price), price_places, false);
    case in: return search::key_match_field(state, db, invoice, inv::item_links);
    case ds: return text_answer(state, whole(inv::description), true);
    case pc: return text_answer(state, whole(inv::price_code), true);
    case tx: return text_answer(state, whole(inv::tax), true);
    case uc:
      return each_line(values, [&](int line) {
        // A shipped text that gives no quantity counts as one unit, so the line's whole cost is
        // then its unit cost.
        const int64_t shipped = sales::quantity_of(field::fld_text(invoice, inv::qty_shipped, line))
                                    .value_or(sales::quantity_one);
        const int64_t cost = values.amount(inv::cost_line, line);
        // The unit cost is worked out from the line's cost entry: 50.00 for 4 shipped gives 12.50,
        // offered with four decimals. Nothing shipped gives 0 without dividing, and so does a
        // result that cannot be formed.
        const int64_t unit =
            shipped ? sales::unit_price_of_amount(cost, shipped, price_places).value_or(0) : 0;
        return amount_answer(state, unit, price_places);
      });
    case am:
      return each_line(values, [&](int line) {
        // Posting entries are credits too, so an entry of -25.00 is offered as 25.00.
        return amount_answer(state, -values.amount(inv::posting_line, line));
      });
    case ac: return line_accounts_answer(state, values, inv::posting_line);
    case hc: return line_accounts_answer(state, values, inv::cost_line);
    case hi: return line_accounts_answer(state, values, inv::inventory_line);
    default: return search::unknown_prompt;
  }
}

}  // namespace

// The tests run from cheap to costly. A memo is refused even when no key is set, and with no key
// the invoice passes before its transaction is read, which spares a record read for each candidate
// of a plain browse.
bool invoice_key_filter(work_block& block, int db, buf_block* candidate) {
  if (!candidate) return false;
  const uint16_t status = static_cast<uint16_t>(
      field::fld_num(candidate, sales_invoice::status.field, sales_invoice::status.width));
  if (status & sales_invoice::status_bit::memo) return false;
  search::search_block& state = block.document.search_state;
  if (state.key_count == 0) return true;
  const int64_t tx_link =
      field::fld_num(candidate, inv::transaction_link, inv::invoice_transaction);
  // is_slot is tested before db indexes the file tables. A file number of 0 means there is no
  // transaction file, and the invoice is then judged without its transaction.
  const int transactions =
      is_slot(db) ? gbl().file_tables[db].of(file_kind::transaction).file_number.load() : 0;
  // The transaction is read once here and shared by all keys; it is freed when the filter returns,
  // while the candidate stays with the caller.
  const invoice_values values{
      db, candidate,
      unique_buf(tx_link && transactions ? record::rcredf(db, tx_link, transactions) : nullptr)};
  // The search library calls back with a prompt and gets that slot's answer. A prompt that belongs
  // to no slot on this screen is reported as unknown, not as a mismatch.
  return search::record_passes(state, [&](uint16_t prompt) {
    const std::optional<slot> s = slot_of_prompt(block, prompt);
    return s ? answer_of(state, values, *s) : search::unknown_prompt;
  });
}

bool is_key_prompt(work_block& block, uint16_t prompt) {
  // Prompt 0 is refused before the look-up, so it can match no slot.
  if (prompt == 0) return false;
  const std::optional<slot> s = slot_of_prompt(block, prompt);
  // The standard build keeps no T1 key.
  if (s && *s == t1 && standard_build) return false;
  // T1 is in the table for the other builds, so its refusal above has to come before this test.
  if (s && is_table_slot(*s)) return true;
  // A prompt outside the table is not refused yet: the search library decides whether it is a key
  // for this module.
  return search::key_search(block.document.search_state, 3, prompt, module_code) != 0;
}

}  // namespace invoicing
