// The checks that an invoice passes before it is filed.
#include <string>

#include "common/find_pws.h"
#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "invoicing/build_options.h"
#include "invoicing/filing.h"
#include "invoicing/invoice.h"
#include "invoicing/screen_values.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/userprefs/userprefs.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/prompt/prompt_api.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;

constexpr int credit_right_group = 4, credit_right_program = 5;
constexpr uint32_t credit_right = 0x8000;
constexpr uint32_t redraw_screen = 1, cursor_to_prompt = 36;
constexpr uint16_t voided_flag = 0x1;
constexpr uint32_t question_flags = 0x420;

// The refusal: the cursor goes to the prompt and line, and the text is shown.
uint16_t refuse(PWS& task, uint16_t prompt, int line, std::string_view text) {
  // Prompt 0 leaves the cursor's prompt as it is; only the line changes.
  if (prompt) task.cur_prompt = prompt;
  task.cur_line = static_cast<uint16_t>(line);
  set_flag(task, goto_prompt);
  error::msg_show(msg_flags::refusal, text);
  return 1;
}

// A ledger transaction that has been exported is no longer this invoice's to change.
constexpr int tx_status_field = -6, tx_status_width = 2;
constexpr uint16_t tx_exported = 0x8000;
// Without a transaction record, nothing can have been exported and the answer is false.
bool transaction_exported(const work_block& block) {
  buf_block* const tx = block.document.tx_record;
  return tx && (field::fld_num(tx, tx_status_field, tx_status_width) & tx_exported);
}

// This reads the record as it was loaded, not the flags now on the screen, so validate_invoice can
// tell a void that was filed from one that was typed. With no loaded record it is false.
bool stored_voided(const work_block& block) {
  const buf_block* const stored = block.document.loaded_record;
  return stored &&
         (field::fld_num(const_cast<buf_block*>(stored), inv::status.field, inv::status.width) &
          inv::status_bit::voided);
}

// What the stored invoice's transaction already charged the customer, at its receivable entry.
int64_t stored_receivable(int db, const work_block& block) {
  buf_block* const stored = block.document.loaded_record;
  const int64_t link = stored ? field::fld_num(stored, inv::transaction_link, 1) : 0;
  if (!link) return 0;
  // The receivable line is a position counted from 1 among the transaction's amounts: "4" reads
  // the fourth. Empty or zero means there is no entry, and nothing is taken off.
  const int64_t entry = basecore::text_to_int64(field::fld_text(stored, inv::receivable_line, 1));
  if (entry <= 0) return 0;
  const unique_buf transaction(record::rcred(db, link));
  if (!transaction) return 0;
  return basecore::text_to_int64(field::fld_text(
      transaction.get(), journal::transaction_field::amounts, static_cast<int>(entry)));
}

// True when the credit limit stops the filing.
bool over_credit_limit(PWS& task, int db, const work_block& block) {
  // A limit of zero means that the customer has none.
  if (block.credit_limit == 0) return false;
  // The balance already contains what this invoice charged when it was last filed, so that part
  // comes off before the new total goes on. With a balance of 900, 200 stored and 300 on the
  // screen the amount is 1000, not 1200.
  const int64_t amount =
      block.customer_balance - stored_receivable(db, block) + screen_amount(block, zw);
  // Reaching the limit counts as exceeding it: 1000 against a limit of 1000 goes on to the rights
  // check.
  if (amount < block.credit_limit) return false;
  bool allowed = false;
  {
    // The scope ends before any message is shown, so the query flag covers the look-up alone.
    const flag_scope query(task, sales::rights_query);
    allowed = userprefs::user_right(credit_right_group, credit_right_program, credit_right);
  }
  if (!allowed) {
    error::msg_show(msg_flags::refusal, "Customer exceeds credit limit. Redo as {CASH} sale");
    return true;
  }
  // A user with the right decides for himself; an answer of zero stops the filing.
  return !error::msg_ask(question_flags, "Customer exceeds credit limit - file anyway", 0, 0);
}

}  // namespace

// Returns 0 when the invoice may be filed and 1 when it may not. The checks run in a fixed order
// and the first failure ends them, so the user sees one problem at a time.
uint16_t validate_invoice(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return 1;
  work_block& block = *found;
  if (screen::ck_required() != 0) return 1;
  task.cur_line = 1;

  if (block.name_error_flag) return refuse(task, block.name_error_prompt, 1, "Name error");
  // A name is good enough if OO has text or NM is linked to a customer. The prompt is also stored
  // in the block, as for errors found earlier.
  if (screen_text(block, oo).empty() && screen_link(block, nm) == 0) {
    block.name_error_prompt = prompt_of(block, nm);
    return refuse(task, prompt_of(block, nm), 1, "Name error");
  }
  if (block.account_error_flag) {
    return refuse(task, block.account_error_prompt, block.account_error_line, "Account error");
  }
  // Either mark alone is an error, but the cursor goes to the IN prompt whichever it was.
  if (block.item_error_prompt || block.item_error_line) {
    return refuse(task, prompt_of(block, in), block.item_error_line, "Inventory error");
  }
  if (screen_text(block, zb).empty()) {
    return refuse(task, prompt_of(block, zb), 1, "Invoice number error");
  }
  if (stored_voided(block)) {
    // File mode 0 may not touch a voided invoice. The other modes go on, and the void mark is
    // taken off the screen first.
    if (block.document.file_mode == 0) {
      error::msg_show(msg_flags::refusal, "Can't alter voided document");
      return 1;
    }
    block.void_shown = {0, 0};
    // A missing BV would have prompt 1 as its number, and vanish would then hide another prompt.
    if (has_prompt(block, bv)) screen::vanish(prompt_of(block, bv), 1);
    screen::prompt(redraw_screen, 0);
    // The redraw comes first, and the cursor is then put back on the current prompt if there is
    // one.
    if (task.cur_prompt) screen::prompt(cursor_to_prompt, task.cur_prompt);
  }
  if (standard_build && transaction_exported(block)) {
    error::msg_show(msg_flags::refusal,
                    "Transaction has been exported. You can't alter this document");
    return 1;
  }
  if (over_credit_limit(task, db, block)) return 1;
  if (const int64_t order = screen_link(block, zr)) {
    const int orders = record::dadfil(db, sales_order::file_name);
    // With no order file or no readable order the record is null, and the customer comparison is
    // left out.
    const unique_buf record(orders ? record::rcredf(db, order, orders) : nullptr);
    if (record &&
        field::fld_num(record.get(), sales_order::name_link, 1) != screen_link(block, nm)) {
      return refuse(task, prompt_of(block, zr), 1, "Sales order doesn't belong to customer");
    }
  }
  // The voided flag is refused only when it is new on the screen. An invoice that was already
  // voided when loaded has passed the file mode check above and may keep it.
  if ((acctutil::flags_from_text(screen_text(block, fl)) & voided_flag) && !stored_voided(block)) {
    return refuse(task, prompt_of(block, fl), 1, "You must use F8 to void a document");
  }
  if (block.po_required && screen_text(block, po).empty()) {
    return refuse(task, prompt_of(block, po), 1, "Customer requires purchase order");
  }
  return 0;
}

}  // namespace invoicing
