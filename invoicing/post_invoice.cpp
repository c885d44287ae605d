// Posting an invoice: its record from the screen, its order or quote, the invoice it credits, its
// dates, rate and status, and then its ledger transaction.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "invoicing/build_options.h"
#include "invoicing/lines.h"
#include "invoicing/order_posting.h"
#include "invoicing/posting.h"
#include "invoicing/screen_values.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/records.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;

// These are bits of the invoice's 16-bit status word, which status_word builds. The terms_
// constants below are bits of the separate 32-bit terms flags: a credit memo is 0x20 here and
// 0x200 there, so the two sets must not be mixed.
constexpr uint16_t paid = 0x2;
constexpr uint16_t refiled = 0x4;
constexpr uint16_t backordered = 0x10;
constexpr uint16_t credit_memo = 0x20;
constexpr uint16_t cash_at_sale = 0x80;
constexpr uint16_t debit_memo = 0x100;
constexpr uint32_t terms_cash_at_sale = 0x4000;
constexpr uint32_t terms_credit_memo = 0x200;
constexpr uint32_t terms_debit_memo = 0x1000;
constexpr int stored_rate_divisor = 10;  // millionths to hundred-thousandths
constexpr size_t amount_digits = 19;
// The screen's prompt numbers whose links the record keeps without knowing them.
constexpr uint16_t kept_link_prompt = 1;
// Pairs of a screen prompt and the record field it goes to. The numbers do not run in step: prompt
// 48 goes to field 14 and prompt 47 to field 15.
constexpr std::array<std::pair<uint16_t, int>, 3> line_references{{{46, 13}, {48, 14}, {47, 15}}};
constexpr int kept_link_field = sales_invoice::recommendation_link;

int64_t line_count_limit() { return inv::max_lines; }

// Flips the sign of one amount or quantity on the screen itself. An empty text stays empty and
// does not become 0, because the loops over the lines take empty texts as their end. A second call
// would flip the sign back.
void negate(const work_block& block, slot s, int line, int offset = 0) {
  const std::string text = screen_text(block, s, line, offset);
  if (text.empty()) return;
  char written[amount_digits + 1];
  basecore::int64_to_text(-basecore::text_to_int64(text), written, amount_digits);
  put_screen_text(block, s, written, line, offset);
}

// A credit memo is stored with negative quantities and amounts.
void turn_credit_memo(const work_block& block, bool multi_currency) {
  for (int line = 1; line <= line_count_limit(); ++line) {
    // A line without an ordered quantity still counts while it has an amount; the first line that
    // has neither ends the loop.
    if (screen_text(block, qo, line).empty() && screen_text(block, am, line).empty()) break;
    // An ordered quantity that is not ordinary is left as it stands, while the shipped quantity
    // and the amount of the same line are still turned.
    if (is_ordinary(screen_text(block, qo, line))) negate(block, qo, line);
    negate(block, qs, line);
    negate(block, am, line);
    if (multi_currency) negate(block, am, line, 1);
  }
  for (const slot s : {ta, zw, ca}) {
    negate(block, s, 1);
    if (multi_currency) negate(block, s, 1, 1);
  }
}

// Unit prices of a screen that shows two decimals are stored with four, and shown again with two.
void rescale_prices(const work_block& block, bool to_record) {
  if (block.up_decimals != 2) return;
  // The standard build keeps FP as typed.
  constexpr std::array<slot, 2> rescaled{up, fp};
  // Taking only the first element of the array limits the standard build to UP.
  for (const slot s : std::span(rescaled).first(standard_build ? 1 : 2)) {
    for (int line = 1; line <= line_count_limit(); ++line) {
      const std::string text = screen_text(block, s, line);
      if (!is_ordinary(text)) {
        // A line that has only a description or an amount is skipped and does not end the loop, so
        // that prices further down are still converted.
        if (text.empty() && screen_text(block, ds, line).empty() &&
            screen_text(block, am, line).empty()) {
          break;
        }
        continue;
      }
      put_screen_text(block, s, to_record ? screen_price_to_record(2, text)
                                          : record_price_to_screen(2, text), line);
    }
  }
}

// Copies through the work block's own tables of prompts and fields; a zero in either table, or a
// prompt this screen lacks, skips the entry. An empty prompt writes nothing, so the record keeps
// what it already holds in that field.
void copy_mapped_prompts(const work_block& block, buf_block* record) {
  for (size_t i = 0; i < block.map_count; ++i) {
    if (!block.map_prompts[i] || !block.map_fields[i] || !has_prompt(block, field_map[i].prompt)) {
      continue;
    }
    const std::string text = field::fld_text(0, block.map_prompts[i], 0);
    if (!text.empty()) field::fld_put(record, block.map_fields[i], 0, text);
  }
}

// Each prompt is read until fld_num_end reports the end, not until a zero. A line whose reference
// is 0 is therefore copied too, and the later references stay at their own line numbers.
void copy_line_references(buf_block* record) {
  for (const auto& [prompt, stored] : line_references) {
    for (int occurrence = 1;; ++occurrence) {
      const std::optional<int64_t> value = field::fld_num_end(0, prompt, occurrence);
      if (!value) break;
      field::fld_put_num(record, stored, occurrence, *value);
    }
  }
}

// The link kept in the screen's first prompt (a recommendation's) goes with the invoice, in both
// builds, and leaves the screen.
void keep_first_prompt_link(buf_block* record) {
  // The link must be read before the next statement zeroes the prompt; in the other order the
  // record would get 0.
  field::fld_put_num(record, kept_link_field, 1, field::fld_num(0, kept_link_prompt, 1));
  field::fld_put_num(0, kept_link_prompt, 1, 0);
}

// One short line is enough: 10 ordered and 6 shipped leaves 4 and gives true, while 10 ordered and
// 12 shipped gives -2 and does not count.
bool has_backorder(const work_block& block) {
  for (int line = 1; line <= line_count_limit(); ++line) {
    const std::string ordered = screen_text(block, qo, line);
    if (ordered.empty()) break;
    if (!is_ordinary(ordered)) continue;
    if (text::text_to_long(ordered) - text::text_to_long(screen_text(block, qs, line)) > 0) {
      return true;
    }
  }
  return false;
}

// Both credit_the_invoice and status_word rest on this sum, so a change here moves the credited
// invoice's paid amount as well as the paid bit. It is negative once turn_credit_memo has turned
// the two prompts.
int64_t cash_and_charge(const work_block& block) {
  return screen_amount(block, ca) + screen_amount(block, zw);
}

// The receivable of a stored invoice: the entries its texts 15 and 16 name.
int64_t receivable_of(buf_block* invoice, buf_block* transaction) {
  // If the two texts read "1" and "3", the result is entry 1 plus entry 3 of the transaction's
  // field 1. A text that reads as 0 names no entry and adds nothing.
  int64_t sum = 0;
  for (const int named : {inv::receivable_line, inv::cash_line}) {
    const int64_t entry = text::text_to_long(field::fld_text(invoice, named, 1));
    if (entry != 0) {
      sum += basecore::text_to_int64(
          field::fld_text(transaction, 1, static_cast<int>(entry)));
    }
  }
  return sum;
}

// A credit memo goes into the links and the paid amount of the invoice it credits.
bool credit_the_invoice(int db, const work_block& block, buf_block* record, dma address) {
  const int64_t credited = screen_link(block, to);
  // No link, or a link to the invoice being posted, leaves nothing to credit and counts as
  // success.
  if (credited == 0 || credited == address) return true;
  field::fld_put_num(record, inv::credit_links, 0, credited);
  // The link above is stored for any invoice that has one, but only a credit memo goes on to
  // change the other invoice.
  if (!(acctutil::flags_from_text(screen_text(block, fl)) & credit_memo)) return true;
  unique_buf invoice(record::rcredlf(db, credited, invoice_file(db)));
  if (!invoice) return true;  // gone; a refused lock has given the group up
  field::fld_ins_num(invoice.get(), inv::credit_links, 1, address);
  // Subtracting a credit memo's negative sum raises the paid amount: 1000 paid and a sum of -300
  // gives 1000 - (-300) = 1300.
  const int64_t paid_now =
      field::fld_num(invoice.get(), inv::paid_amount.field, inv::paid_amount.width) - cash_and_charge(block);
  field::fld_put_num(invoice.get(), inv::paid_amount.field, inv::paid_amount.width, paid_now);
  const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
  const unique_buf transaction(record::rcredf(
      db, field::fld_num(invoice.get(), inv::transaction_link, 1), transactions));
  // Without the transaction there is no receivable to compare with, so the paid bit is left alone;
  // the link and the new paid amount are still written.
  if (transaction && paid_now >= receivable_of(invoice.get(), transaction.get())) {
    // An exact payoff is paid too.
    field::fld_put_num(invoice.get(), inv::status.field, inv::status.width,
                       field::fld_num(invoice.get(), inv::status.field, inv::status.width) | paid);
  }
  return record::rcwrtd(db, invoice.release()) != 0;
}

// Starts from the flags in the FL prompt and sets or clears only the bits it decides, so the other
// bits pass through. The steps are ordered: the terms can override the paid bit found from the
// amounts, and the file mode overrides both.
uint16_t status_word(const work_block& block, bool backorder, int64_t paid_shown) {
  uint32_t bits = acctutil::flags_from_text(screen_text(block, fl));
  if (backorder) {
    const bool next_says_backorder =
        has_prompt(block, tn) &&
        (acctutil::flags_from_text(field::fld_text(0, prompt_of(block, tn) + 1, 1)) & backordered);
    // The bit stays clear in one case only: FL lacks it while the prompt after TN already shows
    // it.
    if ((bits & backordered) || !next_says_backorder) bits |= backordered;
  } else {
    bits &= ~backordered;
  }
  const int64_t settled = cash_and_charge(block);
  // Two zeros are equal as well, so the sum must also be other than zero; an invoice with nothing
  // in either prompt is not marked paid by this test.
  if (settled != 0 && settled == paid_shown) {
    bits |= paid;
  } else {
    bits &= ~paid;
  }
  if (block.refiling) bits |= refiled;
  const uint32_t terms = block.document.terms_block.flags;
  if (terms & terms_cash_at_sale) {
    bits |= cash_at_sale;
  } else {
    bits &= ~cash_at_sale;
  }
  if (terms & terms_credit_memo) {
    // Credit and debit memo exclude each other, and credit wins. With terms flags 0x1200 the
    // status gets 0x20 and 0x2, and 0x100 is cleared.
    bits = (bits & ~debit_memo) | credit_memo | paid;
  } else {
    bits &= ~credit_memo;
    if (terms & terms_debit_memo) {
      bits |= debit_memo | paid;
    } else {
      bits &= ~debit_memo;
    }
  }
  // This has to come last, because the memo terms above may have set the paid bit again.
  if (block.document.file_mode == 2) bits &= ~paid;
  return static_cast<uint16_t>(bits);
}

// The lines that ship more than the order still holds ship what is left; their amounts and the
// invoice's totals follow, and the clerk is told of each line.
void ship_only_what_is_left(PWS& task, int db, const work_block& block, buf_block* order) {
  const std::vector<cut_line> cut = cut_to_order_remainders(block, order);
  if (cut.empty()) return;
  // The loop moves the task's current prompt and line, so the clerk's position is saved here and
  // put back afterwards.
  const uint16_t kept_prompt = task.cur_prompt, kept_line = task.cur_line;
  for (const cut_line& each : cut) {
    // The old amount belongs to the larger quantity, so it is emptied before the line is
    // recalculated. recalc_line is not passed a line number; the line is set in the task for it.
    put_screen_text(block, am, "", each.line);
    task.cur_prompt = prompt_of(block, qs);
    task.cur_line = static_cast<uint16_t>(each.line);
    recalc_line(task, db);
    error::msg_show(msg_flags::notice,
                    text::join("Another station has delivered part of this order: line ",
                               std::to_string(each.line), " ships ", quantity_text(each.left)));
  }
  task.cur_prompt = kept_prompt;
  task.cur_line = kept_line;
  // Checked once, after all the cut lines have been recalculated, so that it sees the final
  // totals.
  check_credit_limit(db, 0);
}

}  // namespace

bool post_invoice(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found || !found->document.loaded_record) return false;
  work_block& block = *found;
  buf_block* const record = block.document.loaded_record;
  const bool multi_currency = false;  // foreign currencies come with the currency stand-in

  // The signs are turned first, on the screen, so that the order check, the copy into the record
  // and the status all work with the negative values.
  if (block.credit_memo_mark) turn_credit_memo(block, multi_currency);
  if (block.pos_mode && text::text_to_long(screen_text(block, zw)) == 0) {
    const std::string terms = screen_text(block, tr);
    // Empty terms and terms that contain "NET" in any case become "CASH": "Net 30" is replaced,
    // while terms such as "COD" stay.
    if (terms.empty() || text::text_find_nocase(terms, "NET") != std::string_view::npos) {
      put_screen_text(block, tr, "CASH");
    }
  }
  // The order is read under its lock inside the filing's group, before the lines are copied: a
  // delivery another station filed since this invoice took the order is seen here, and this
  // invoice ships only what is left.
  block.order_link = screen_link(block, zr);
  const int orders = record::dadfil(db, sales_order::file_name);
  unique_buf order(block.order_link && orders ? record::rcredlf(db, block.order_link, orders)
                                              : nullptr);
  const bool from_quote = order && (field::fld_num(order.get(), sales_order::status, 2) &
                                    sales_order::status_bit::quote);
  // A quote is not cut to remainders; it is closed further down.
  if (order && !from_quote) ship_only_what_is_left(task, db, block, order.get());

  // The copy reads the screen, so the prices are in the record's form only for the length of the
  // copy and are turned back straight after it.
  rescale_prices(block, true);
  copy_mapped_prompts(block, record);
  rescale_prices(block, false);

  set_flag(task, lock_new_record);
  // The write comes before the order, quote and credit steps because each of them is given the new
  // record's address.
  block.document.loaded_address = record::rcwrt(db, record);
  const dma address = block.document.loaded_address;
  if (address == 0) return false;
  if constexpr (!standard_build) copy_line_references(record);
  keep_first_prompt_link(record);

  bool ok = true;
  bool backorder = false;
  bool recurring = false;
  if (order) {
    field::fld_put_num(record, inv::order_link, 1, block.order_link);
    if (from_quote) {
      ok = close_quote(db, block, order.get(), address);
    } else {
      // release() hands the order's buffer over, so `order` is empty from here on; close_quote
      // above only borrows it.
      ok = apply_to_order(db, block, order.release(), address, recurring);
    }
  } else {
    // Short lines are looked for only when no order was read. With an order `backorder` stays
    // false, and status_word clears the backordered bit.
    backorder = has_backorder(block);
  }
  if (const int64_t salesman = screen_link(block, sm)) {
    field::fld_put_num(record, inv::salesman_link, 1, salesman);
  }
  if (const int64_t ship_to = screen_link(block, st)) {
    field::fld_put_num(record, inv::ship_to_link, 1, ship_to);
  }
  // After a failure the && keeps the credited invoice from being read or changed.
  ok = ok && credit_the_invoice(db, block, record, address);
  for (int occurrence = 1; has_prompt(block, cr); ++occurrence) {
    const int64_t receipt = screen_link(block, cr, occurrence);
    if (receipt == 0) break;
    field::fld_put_num(record, inv::cr_links, occurrence, receipt);
  }

    uint16_t od_date = text::text_to_date(screen_text(block, od));
  // An invoice from a recurring order takes today's date, but filing it again keeps the date on
  // the screen.
  if (recurring && !block.refiling) od_date = acctutil::today();
  if (od_date) field::fld_put_num(record, inv::od_date.field, inv::od_date.width, od_date);
  if (const uint16_t sd_date = text::text_to_date(screen_text(block, sd))) {
    field::fld_put_num(record, inv::ship_date.field, inv::ship_date.width, sd_date);
  }
  if (const uint16_t dd_date = text::text_to_date(screen_text(block, dd))) {
    field::fld_put_num(record, inv::dd_date.field, inv::dd_date.width, dd_date);
  }
  int64_t rate = block.tax_rate;
  // A rate of 82500 millionths, or 8.25 percent, is stored as 8250.
  field::fld_put_num(record, inv::rate_e5.field, inv::rate_e5.width,
                     basecore::int64_div(rate, stored_rate_divisor));
  field::fld_put(record, inv::tax_code, 1, block.tax_code);

  const int64_t paid_shown = screen_amount(block, pd);
  const uint16_t bits = status_word(block, backorder, paid_shown);
  if (paid_shown != 0) {
    field::fld_put_num(record, inv::paid_amount.field, inv::paid_amount.width, paid_shown);
  }
  if (bits != 0) field::fld_put_num(record, inv::status.field, inv::status.width, bits);
  // The mask leaves just 0x2 and 0x80, so a status of 0x92 is passed as 0x82. After an earlier
  // failure no transaction is built.
  ok = ok && build_invoice_transaction(task, db, bits & (paid | cash_at_sale));
  // A failure in any step from the order onwards ends here, and the whole group is given up,
  // including the writes that succeeded.
  if (!ok) record::abort_delayed_write();
  return ok;
}

}  // namespace invoicing
