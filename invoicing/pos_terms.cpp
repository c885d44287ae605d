// The point-of-sale totals and tender: subtotal, tax and grand total from the lines, what is
// tendered, the change due and the amount on account; and the tender handler `by`.
#include <string>
#include <vector>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/record_layout.h"
#include "get/name_lookup.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/line_set.h"
#include "invoicing/lines.h"
#include "invoicing/pos.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "record/records.h"
#include "sales/document_totals.h"
#include "sales/money.h"

namespace invoicing {
namespace {

// The exit code by which tender_entry learns that a tender line was emptied.
constexpr uint16_t exit_emptied_line = 11;
constexpr uint32_t notice_flags = 0x2000000;
constexpr size_t customer_terms_size = 99;
constexpr std::string_view no_change = "000";
constexpr int display_tax_total = 2;
// Where the System Defaults keep the supervisor's password hash, and its question.
constexpr int settings_field = 2, supervisor_password_field = 44;
constexpr uint32_t password_question_flags = 0x100602;
constexpr std::string_view password_question = "Enter supervisor password:";
constexpr int password_row = 10, password_column = 20;

// True when the cursor stands on the slot's prompt. The has_prompt test comes first, so a screen
// without the slot gives false.
bool on(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

// The tender lines 1 up to the first empty TE.
int filled_tender_lines(const work_block& block) {
  int lines = 0;
  while (lines < max_pos_lines && !slot_text(block, te, lines + 1).empty()) ++lines;
  return lines;
}

// Adds up the lines that filled_tender_lines counts, so an amount after a gap is left out. A text
// that is no whole number adds 0.
int64_t tendered(const work_block& block) {
  int64_t sum = 0;
  for (int line = 1, last = filled_tender_lines(block); line <= last; ++line) {
    sum += slot_number(block, te, line);
  }
  return sum;
}

void set_terms(work_block& block, std::string_view text) {
  acctutil::terms_block& terms = block.document.terms_block;
  acctutil::parse_terms(acctutil::terms_mode::from_text, text, terms);
  put_slot(block, dn, std::string("Terms: ") + terms.text, 6);
}

// The kind of tender that terms paid at the sale take, and the account of their CC group. The
// debit and gift card kinds carry the card bit too, so they are tested before it.
struct paid_terms {
  uint32_t flag;
  char kind;
  bool card_account;
};
// The first matching row wins, so the order is part of the rule. Flags of 0x200008 carry both the
// debit and the card bit and give debit, because that row stands before the credit row.
constexpr paid_terms paid_kinds[] = {
    {0x1, tender::cash, false},
    {0x2000000, tender::gift, true},
    {0x200000, tender::debit, false},
    {0x8, tender::credit, true},
};

// Null means that the terms are not paid at the sale, and what is due then goes on account.
const paid_terms* paid_kind(uint32_t flags) {
  for (const paid_terms& each : paid_kinds) {
    if (flags & each.flag) return &each;
  }
  return nullptr;
}

// The customer's own terms, when nothing is tendered yet.
void customer_terms(work_block& block, int db) {
  const dma name_link = field::fld_num(0, prompt_of(block, nm), 1);
  // Without a linked customer the document's terms stay as they are. The same holds when the
  // customer record cannot be read.
  if (name_link == 0 || !has_prompt(block, nm)) return;
  const unique_buf name(record::rcred(db, name_link));
  const dma customer_link =
      name ? field::fld_num(name.get(), get::name_field::customer_link, 1) : 0;
  const unique_buf customer(customer_link ? record::rcred(db, customer_link) : nullptr);
  if (!customer) return;
  set_terms(block,
            field::fld_text(customer.get(), customer::terms, 1).substr(0, customer_terms_size));
}

}  // namespace

// Empty or unreadable text counts as 0, so sums need no check of their own.
int64_t slot_number(const work_block& block, slot s, int line) {
  return sales::whole_of(slot_text(block, s, line)).value_or(0);
}

// With empty_zero set, 0 becomes an empty text, which clears a slot instead of showing a zero.
std::string number_text(int64_t value, bool empty_zero) {
  return empty_zero && value == 0 ? std::string() : std::to_string(value);
}

void put_group_links(const work_block& block, slot s, int line, const account_value& value) {
  sales::put_account_links(block, s, value, line);
}

// Only the main link is tested. A group that is not on the screen counts as not empty, so callers
// do not try to fill it.
bool group_empty(const work_block& block, slot s, int line) {
  return has_prompt(block, s) && field::fld_num(0, prompt_of(block, s), line) == 0;
}

// Works out the totals from the lines and settles what is due. With the cursor away from te it
// only proposes the grand total as tender; on te it shows change, or puts the rest on a further
// tender line or on account, as the terms say.
void pos_customer_terms(PWS& task, work_block& block, int db) {
  std::vector<sales::total_line> lines;
  for (int line = 1; line <= max_pos_lines; ++line) {
    const std::string amount = slot_text(block, am, line);
    // The list ends at the first line with neither amount nor unit price. A line with a price but
    // no amount still counts, as 0.
    if (amount.empty() && slot_text(block, up, line).empty()) break;
    sales::total_line each{};
    each.amount = sales::whole_of(amount).value_or(0);
    each.taxable = slot_text(block, tx, line).starts_with('Y');
    // The amount in am is already that of the whole line, so the quantity is given as one.
    each.shipped = sales::quantity_one;
    lines.push_back(each);
  }
  did_it_change();
  sales::totals_request request{};
  request.lines = lines;
  request.tax_rate = block.tax_rate;
  request.paid_at_sale = true;
  const sales::document_total total = sales::document_totals(request);
  // The totals on the screen stay as they were when the sum does not fit.
  if (total.out_of_range) {
    error::msg_show(msg_flags::internal, "Line amount is out of range");
    return;
  }
  // Read before gt is overwritten below; the test for an unchanged total depends on it.
  const int64_t old_total = slot_number(block, gt);
  put_slot(block, su, std::to_string(total.lines));
  put_slot(block, ta, std::to_string(total.tax));
  put_slot(block, gt, std::to_string(total.grand));

  if (!on(task, block, te)) {
    put_slot(block, zw, "");
    // With the same total, the tender already entered is kept. A changed total replaces it with
    // the new amount and resets the change.
    if (total.grand == old_total) return;
    put_slot(block, te, std::to_string(total.grand), 0);
    put_slot(block, cd, no_change);
    return;
  }
  const int64_t paid = tendered(block);
  acctutil::terms_block& terms = block.document.terms_block;
  // With nothing tendered, the customer's own terms are tried. Cash terms bring only the notice,
  // since such a customer has to pay now; other terms are shown in tr, and the tender slots are
  // emptied.
  if (paid == 0) {
    customer_terms(block, db);
    if (terms.flags & acctutil::terms_flag::cash) {
      error::msg_show(notice_flags, cash_customer_message);
    } else {
      put_slot(block, tr, terms.text);
      for (const slot s : {te, by, bn, an}) put_slot(block, s, "", 0);
    }
  }
  // A total of 10825 with 12000 tendered gives -1175, shown as change of 1175 with nothing on
  // account. With 5000 tendered, 5825 is still due.
  const int64_t due = total.grand - paid;
  if (due <= 0) {
    put_slot(block, cd, std::to_string(paid - total.grand));
    put_slot(block, zw, "");
    return;
  }
  if (const paid_terms* kind = paid_kind(terms.flags)) {
    // What is still due goes on the line after those tendered, which keep their amounts.
    const int line = filled_tender_lines(block) + 1;
    if (line == 1) {
      put_slot(block, te, std::to_string(due), 0);
      put_slot(block, by, std::string_view(&kind->kind, 1), 0);
    } else {
      put_slot(block, te, std::to_string(due), line);
      put_slot(block, by, std::string_view(&kind->kind, 1), line);
    }
    // An account already in the group is kept.
    if (group_empty(block, cc)) {
      put_group_links(
          block, cc, 1,
          kind->card_account ? block.card_cash_account.value : block.default_cash_account.value);
    }
  } else {
    put_slot(block, zw, std::to_string(due));
    if (group_empty(block, tn)) {
      const account_value& customer = block.customer_ar_account.value;
      // The customer's own receivable account is used when it has a main account, else the default
      // one.
      put_group_links(block, tn, 1, customer.main ? customer : block.default_ar_account.value);
    }
  }
  put_slot(block, cd, no_change);
}

// Handles an entry in the tender prompts. It finds its own task, since it takes no arguments, and
// does nothing without a work block. It settles the kind of tender and the terms first, because
// pos_customer_terms decides by the terms flags where the rest goes.
void tender_entry() {
  PWS* const found = find_pws();
  work_block* const block_found = found ? block_of(*found) : nullptr;
  if (!block_found) return;
  PWS& task = *found;
  work_block& block = *block_found;
  const int db = task.dataset;
  if (task.cur_line == 0) task.cur_line = 1;
  const int line = task.cur_line;

  // Runs for a new invoice or one being changed, not for one merely shown. It empties the quantity
  // of a line that has "1" but no unit price, and stops at the first line without a quantity.
  if (block.document.change_mode || !block.document.loaded_record) {
    for (int each = 1; each <= max_pos_lines; ++each) {
      const std::string shipped = slot_text(block, qs, each);
      if (shipped.empty()) break;
      if (shipped == "1" && slot_text(block, up, each).empty()) put_slot(block, qs, "", each);
    }
  }
  show_pos_totals(display_tax_total);
  if (on(task, block, te) && task.exit_code != exit_emptied_line &&
      !line_whole(task, block, te, line)) {
    return;  // a tender that is no number: its message, and nothing changes
  }
  // Emptying a tender skips the choice of kind and terms, and goes straight to new totals.
  if (task.exit_code == exit_emptied_line) {
    put_slot(block, te, "", line);
    pos_customer_terms(task, block, db);
    return;
  }

  std::string kind = slot_text(block, by, line);
  // No kind means cash, the entry "0" of the table below.
  if (kind.empty()) {
    kind = "0";
    put_slot(block, by, kind, line);
  }
  struct payment {
    std::string_view kind, terms;
    bool card_account;
  };
  constexpr payment payments[] = {{"0", "CASH", false},
                                  {"1", "CHECK", false},
                                  {"2", "CC", true},
                                  {"3", "DC", true},
                                  {"4", "GC", true}};
  // A kind outside the table is passed on as the terms text itself.
  std::string terms_text = kind;
  for (const payment& each : payments) {
    if (kind != each.kind) continue;
    terms_text = each.terms;
    // The account is chosen by the kind of tender, but only for a group still empty, so a chosen
    // account is not replaced.
    if (group_empty(block, cc)) {
      put_group_links(
          block, cc, 1,
          each.card_account ? block.card_cash_account.value : block.default_cash_account.value);
    }
  }
  set_terms(block, terms_text);
  put_slot(block, tr, block.document.terms_block.text);

  if (on(task, block, te)) {
    if (block.document.terms_block.flags & acctutil::terms_flag::cash) {
      const int last = filled_tender_lines(block);
      const int target = line == last ? last + 1 : std::max(last, 1);
      const int64_t on_account = slot_number(block, zw);
      const int64_t sum = tendered(block);
      if (sum < on_account) {
        put_slot(block, te, std::to_string(slot_number(block, te, target) + on_account - sum),
                 target);
      }
    } else if (task.last_key == '+' || task.last_key == '-') {
      // Adds the amount in ch to the tender of this line: 2000 with 500 in ch becomes 2500.
      put_slot(block, te, std::to_string(slot_number(block, te, line) + slot_number(block, ch, 0)),
               line);
    }
    // Comes last, because it adds up the tender lines that were changed just above.
    pos_customer_terms(task, block, db);
    return;
  }
  if (on(task, block, by)) {
    if (slot_text(block, by, line).empty() && !slot_text(block, te, line).empty()) {
      put_slot(block, by, "0", line);
    }
    const std::string now = slot_text(block, by, line);
    // Choosing a kind with no amount yet takes over the amount on account as the tender. Kind "2",
    // the credit card, is left out of this, and an amount already typed is kept.
    if (!now.empty() && now != "2" && slot_text(block, te, line).empty() && has_prompt(block, te)) {
      field::fld_store(0, prompt_of(block, te), line, slot_text(block, zw));
    }
  }
}

void clippership() {}

// Returns 1 when the answer is accepted and 0 when it is not.
int ask_supervisor_password() {
  // Read afresh at each question, so that a password changed meanwhile counts at once.
  const int db = dbselect::current_database();
  const unique_buf defaults(db ? record::rcone(db, defaults_record) : nullptr);
  const std::string stored =
      defaults ? field::fld_text(defaults.get(), settings_field, supervisor_password_field) : "";
  if (stored.empty()) return 1;
  const std::string answer = error::msg_input(password_question_flags, password_question,
                                              password_row, password_column, "");
  // The stored text is a hash, so the answer goes through password_matches instead of a plain
  // comparison of texts.
  return acctutil::password_matches(answer, stored) ? 1 : 0;
}

}  // namespace invoicing
