// The invoice total and the paid amount: ZW is the lines' amounts and the freight not yet
// allocated; a cash or card invoice is paid by its total, a stored invoice on account by the A/P
// checks and the memos applied to it.
#include <set>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "purchasing/lines.h"
#include "record/records.h"
#include "sales/money.h"

namespace purchasing {
namespace {

namespace recs = purchasing_records;
namespace pi = purchasing_records::purchase_invoice;

// Computes the invoice total into ZW and settles the paid amount in PD. `compute_paid_amount` adds
// up the screen's amounts, then decides whether the invoice counts as cash. If it does, PD simply
// follows the total. Otherwise a stored invoice has its checks and memos read back through their
// ledger transactions, once per `paid_recomputed`, and a new one counts as unpaid. A difference
// from PD is then reported or offered to the user. Amounts are whole hundredths.
constexpr uint32_t ask_flags = 0xC30;
constexpr std::string_view amount_picture = "#,###,###,###^##";
constexpr std::string_view cash_refusal =
    "Can't change the paid amount on\ncash or credit card invoice.";
constexpr std::string_view change_question =
    "Computed {Paid Amount} is different than\xFE"
    "amount displayed. Change it";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// A text that is no number counts as 0 here: the totals are shown, never refused.
int64_t whole_or_zero(const work_block& block, slot s, int line) {
  return sales::whole_of(text::text_trim(text_at(block, s, line))).value_or(0);
}

// Gives 0 for no link, an unreadable record and an account without flags alike; a caller that must
// tell these apart asks `readable_account` first.
uint32_t gl_flags(int db, dma account) {
  const unique_buf read(account ? record::rcredf(db, account, file_of(db, file_kind::ledger))
                                : nullptr);
  if (!read) return 0;
  return static_cast<uint32_t>(
      field::fld_num(read.get(), recs::gl::flags.field, recs::gl::flags.width));
}

// Keeps an unreadable payable from passing for one that is not of the payable type, which would
// turn an invoice on account into a cash one.
bool readable_account(int db, dma account) {
  const unique_buf read(account ? record::rcredf(db, account, file_of(db, file_kind::ledger))
                                : nullptr);
  return read != nullptr;
}

// The caller owns the buffer returned; it is null when the record has no transaction link.
buf_block* read_transaction(int db, buf_block* record, int link_field) {
  const dma link = field::fld_num(record, link_field, 1);
  return link ? record::rcredf(db, link, file_of(db, file_kind::transaction)) : nullptr;
}

int64_t entry_amount(buf_block* transaction, int entry) {
  return sales::whole_of(
             text::text_trim(field::fld_text(transaction, recs::transaction::amounts, entry)))
      .value_or(0);
}

// What the checks and memos applied to the stored invoice have paid of it.
int64_t paid_by_payments(int db, const work_block& block) {
  buf_block* const invoice = block.document.loaded_record;
  const dma self = block.document.loaded_address;
  if (!invoice) return 0;
  int64_t paid = 0;
  // A check may be linked more than once, yet the inner loop already takes all its entries for
  // this invoice. Linked twice with entries of 30000 and 20000, it must add 50000 and not 100000.
  std::set<dma> seen;
  const int checks = field::fld_count_num(invoice, pi::payment_links);
  for (int n = 1; n <= checks; ++n) {
    const dma link = field::fld_num(invoice, pi::payment_links, n);
    if (!link || !seen.insert(link).second) continue;
    const unique_buf check(record::rcredf(db, link, file_of(db, file_kind::disbursement)));
    if (!check) continue;
    const unique_buf transaction(
        read_transaction(db, check.get(), recs::disbursement::transaction_link));
    if (!transaction) continue;
    // The check's invoice links and entry numbers run in parallel: occurrence k of one belongs to
    // occurrence k of the other.
    const int paid_count =
        field::fld_count_num(check.get(), recs::disbursement::paid_invoice_links);
    for (int k = 1; k <= paid_count; ++k) {
      if (field::fld_num(check.get(), recs::disbursement::paid_invoice_links, k) != self) continue;
      const int entry =
          static_cast<int>(sales::whole_of(text::text_trim(field::fld_text(
                                               check.get(), recs::disbursement::paid_entries, k)))
                               .value_or(0));
      // Entries count from 1, so a blank or unreadable number, which becomes 0, names no entry.
      if (entry <= 0) continue;
      const dma account = field::fld_num(transaction.get(), recs::transaction::accounts, entry);
      // An entry on another kind of account is reported and left out, while the check's other
      // entries still count.
      if (!(gl_flags(db, account) & recs::gl::payable_type)) {
        error::msg_show(
            refusal_flags,
            text::join("Disbursement check #",
                       field::fld_text(check.get(), recs::disbursement::check_number, 1),
                       " which pays\nthis invoice is not an A/P check. Its amount\ns "
                       "not included in the Paid Amount."));
        continue;
      }
      paid += entry_amount(transaction.get(), entry);
    }
  }
  // A memo is read with the purchase invoice's own field numbers, and its `payable_line` names the
  // single entry that counts.
  const int memos = field::fld_count_num(invoice, pi::memo_links);
  for (int n = 1; n <= memos; ++n) {
    const dma link = field::fld_num(invoice, pi::memo_links, n);
    const unique_buf memo(link ? record::rcred(db, link) : nullptr);
    if (!memo) continue;
    const unique_buf transaction(read_transaction(db, memo.get(), pi::transaction_link));
    if (!transaction) continue;
    const int entry = static_cast<int>(
        sales::whole_of(text::text_trim(field::fld_text(memo.get(), pi::payable_line, 1)))
            .value_or(0));
    if (entry > 0) paid += entry_amount(transaction.get(), entry);
  }
  return paid;
}

std::string shown_amount(int64_t hundredths) {
  std::string formatted;
  pictures::picture_format(amount_picture, std::to_string(hundredths), formatted);
  return std::string(text::text_trim(formatted));
}

}  // namespace

void compute_paid_amount(PWS& task, int db) {
  work_block* const held = block_of(task);
  if (!held) return;
  work_block& block = *held;
  // With FA 500 and lines of 80000 and 20000, ZW becomes 100500. It is written before any of the
  // returns below, so the total is refreshed even when PD is left alone.
  int64_t total = whole_or_zero(block, fa, 1);
  const int lines = lines_on_screen(block);
  for (int line = 1; line <= lines; ++line) total += whole_or_zero(block, am, line);
  put_text(block, zw, whole_text(total));

  const bool in_pd = at_slot(task, block, pd);
  bool cash = (block.document.terms_block.flags & acctutil::terms_flag::paid_at_sale) != 0;
  // A stored invoice also counts as cash when its payable in TN can be read and is not of the
  // payable type, whatever its terms say.
  if (!cash && block.document.loaded_address) {
    const dma payable = link_at(block, tn);
    cash = readable_account(db, payable) && !(gl_flags(db, payable) & recs::gl::payable_type);
  }
  if (cash) {
    // The message appears just when the user stands in PD; elsewhere PD is set to the total
    // silently.
    if (in_pd) error::msg_show(refusal_flags, cash_refusal);
    put_text(block, pd, whole_text(total));
    return;
  }

  int64_t paid = 0;
  if (block.document.loaded_address) {
    if (block.paid_recomputed) return;
    // Marked before the payments are read and the question is put, so a user who declines the
    // change is not asked again by the next call.
    block.paid_recomputed = 1;
    paid = paid_by_payments(db, block);
  }
  const int64_t shown = whole_or_zero(block, pd, 1);
  if (paid == shown) return;
  // A typed amount is not overwritten while the user is in PD: with 5000 typed and 3000 computed,
  // the computed figure is shown and 5000 stays. An empty or zero PD goes on to the question.
  if (in_pd && shown != 0) {
    error::msg_show(refusal_flags,
                    text::join("Computed Paid Amount is $", shown_amount(paid), "."));
    return;
  }
  // A new invoice on account arrives here with `paid` at 0, so a PD of 5000 brings the offer to
  // set it back to 0.
  if (error::msg_ask2(ask_flags, change_question, 0, 0)) put_text(block, pd, whole_text(paid));
}

}  // namespace purchasing
