// `delet`: the remove command of a stored purchase invoice. It voids the invoice (its receipts and
// order draws given back, its transaction turned round by a void transaction, the invoice kept and
// marked), un-voids a voided one (the void undone and the invoice posted anew from the screen) or
// deletes it with its postings. Each runs as one group of writes under the invoice's record lock:
// a failure gives the whole group up and is told.
#include <string>
#include <utility>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "purchasing/posting.h"
#include "purchasing/purchasing.h"
#include "purchasing/records.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "sales/filing_period.h"
#include "sales/transaction_entries.h"
#include "screen/prompt/prompt_api.h"

namespace purchasing {
namespace {

namespace pi = purchasing_records::purchase_invoice;

constexpr uint32_t void_right = 0x8, delete_right = 0x80;
constexpr uint32_t paid_question_flags = 0x420;
constexpr uint32_t outside_flags = 0x44;
constexpr uint32_t not_written_flags = msg_flags::internal;
constexpr int log_voided = 8, log_unvoided = 128, log_deleted = 2;
constexpr task_flag removed{&PWS::flag_word_5, 0x2000};

bool has_right(uint32_t bit) { return userprefs::user_right(rights_group, rights_program, bit); }

// The invoice and its transaction go out of the block; the locks that the removal's load took
// go with their buffers.
void release_records(sales::document_state& document) {
  basecore::buf_free(std::exchange(document.tx_record, nullptr));
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
}

// Step 8: a new invoice on the screen.
void reset_screen(PWS& task, work_block& block, int db) {
  text::copy_text(block.title_text, sizeof block.title_text,
                  text_at(block, title).substr(0, sizeof block.title_text - 1));
  block.document.search_key.fill(0);
  reset_purchase_screen(task, db);
  block.document.loaded_address = 0;
  block.document.change_mode = 0;
  block.document.dirty_flag = 0;
  task.cur_prompt = prompt_of(block, zk);
  task.cur_line = 1;
  clear_flag(task, goto_prompt);
  set_flag(task, removed);
}

// The void: the receipts and order draws given back and the transaction turned round by one of
// its own; the invoice marked voided and given the void transaction's address.
std::string void_invoice(PWS& task, work_block& block, int db) {
  sales::document_state& document = block.document;
  int64_t void_address = 0;
  if (!unpost_purchase(task, db, 'V', &void_address) || !void_address) {
    return "its postings could not be taken back";
  }
  buf_block* const invoice = document.loaded_record;
  field::fld_put_num(invoice, pi::status.field, pi::status.width,
                     status_of(invoice) | pi::status_bit::voided);
  field::fld_put_num(invoice, pi::transaction_link, pi::first_void_transaction, void_address);
  const dma written = record::rcwrtd(db, std::exchange(document.loaded_record, nullptr));
  return written ? std::string() : "its record could not be written";
}

// The un-void. The invoice is on the screen under its lock, read with its transaction, so the
// screen holds its amounts, date and vendor: the void transactions are taken back and the first
// transaction deleted, and the invoice is posted anew from the screen, with a transaction of its
// own as the only one it names.
std::string unvoid_invoice(PWS& task, work_block& block, int db) {
  sales::document_state& document = block.document;
  buf_block* const invoice = document.loaded_record;
  if (const std::string refused =
          sales::take_back_void(db, document, pi::transaction_link, pi::first_void_transaction);
      !refused.empty()) {
    return refused;
  }
  put_text(block, fl, acctutil::flags_to_text(status_of(invoice) & ~pi::status_bit::voided));
  record::rcclr(invoice);
  block.refiling = 0;
  if (!post_purchase(task, db)) return "its postings were refused";
  const dma written = record::rcwrtd(db, std::exchange(document.loaded_record, nullptr));
  return written ? std::string() : "its record could not be written";
}

// The delete: the postings back once (a void gave a voided invoice's stock back already), every
// transaction taken back, the jobs' links to it dropped, and the record gone.
std::string delete_invoice(PWS& task, work_block& block, int db, char choice) {
  sales::document_state& document = block.document;
  if (!unpost_purchase(task, db, choice, nullptr)) return "its postings could not be taken back";
  if (!sales::unpost_linked_transactions(db, document.loaded_record, pi::transaction_link,
                                         pi::first_void_transaction)) {
    return "its void transaction could not be taken back";
  }
  if (!record::rcdel(db, document.loaded_record)) return "its record could not be deleted";
  document.loaded_record = nullptr;  // freed with the record
  return {};
}

// A removal given up before anything changed puts back the mode the screen was in: a stored
// invoice that was only being looked at lets go of its locks and is shown again as stored.
void give_up_removal(PWS& task, work_block& block, uint16_t mode_before) {
  sales::document_state& document = block.document;
  if (mode_before == 0 && document.change_mode) {
    release_records(document);
    document.change_mode = 0;
    load_purchase(task);
  }
  document.change_mode = mode_before;
}

std::string period_date(const work_block& block) { return text_at(block, dt); }

}  // namespace

void delet() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const int db = task.dataset;
  sales::document_state& document = block->document;
  if (!task.auto_mode && !has_right(void_right)) return;
  if (!document.loaded_record) return;
  if ((status_of(document.loaded_record) & pi::status_bit::paid) &&
      !error::msg_ask(paid_question_flags, "Document is paid. You should un-pay it first. Continue",
                      0, 0)) {
    return;
  }
  const uint16_t mode_before = document.change_mode;
  // The stored invoice is read again under its lock, with its transaction: what another station
  // did to it meanwhile is seen, and nobody changes it until the removal is done.
  if (!document.change_mode) {
    document.change_mode = 1;
    load_purchase(task);
    if (!document.change_mode || !document.loaded_record) {
      document.change_mode = 0;
      if (document.loaded_address && !document.loaded_record) load_purchase(task);
      return;
    }
  }
  const bool voided = status_of(document.loaded_record) & pi::status_bit::voided;
  char choice = 'Q';
  if ((voided ? acctutil::ask_voided_mode(choice) : acctutil::ask_remove_mode(choice)) == 'Q') {
    return give_up_removal(task, *block, mode_before);
  }
  if (!task.auto_mode &&
      !sales::removal_period_allows(text::text_to_date(period_date(*block)), choice,
                                    block->period_override != 0, outside_flags)) {
    return give_up_removal(task, *block, mode_before);
  }

  if (choice == 'V' || choice == 'U') {
    if (!has_right(void_right)) return give_up_removal(task, *block, mode_before);
    if ((choice == 'V') == voided) {
      error::msg_show(msg_flags::refusal,
                      choice == 'V' ? "Document already voided" : "Document isn't voided");
      release_records(document);
      return reset_screen(task, *block, db);
    }
  } else if (!task.auto_mode && !has_right(delete_right)) {
    return give_up_removal(task, *block, mode_before);
  }
  const std::string number = text_at(*block, zk);
  // A void or un-void turns the transaction round or takes it back: one that does not read
  // refuses them, with nothing changed.
  if (choice != 'D' && !document.tx_record) {
    error::msg_show(not_written_flags,
                    text::join("?Purchase invoice ", number,
                               " was not written: its ledger transaction can't be read. Nothing "
                               "was changed."));
    return give_up_removal(task, *block, mode_before);
  }

  const int mode = choice == 'V' ? log_voided : choice == 'U' ? log_unvoided : log_deleted;
  record::start_delayed_write();
  put_text(*block, mode_label,
           task.auto_mode      ? ""
           : choice == 'V'     ? "Voiding..."
           : choice == 'U'     ? "Un-Voiding..."
                               : "Deleting...");
  if (has_prompt(*block, mode_label)) {
    screen::prompt(screen::prompt_flag::with_labels_only, prompt_of(*block, mode_label));
  }
  std::string failure;
  if (!acctutil::log_change(document.loaded_record, nullptr, pi::file_name, mode) ||
      (document.tx_record &&
       !acctutil::log_change(document.tx_record, nullptr, "TJ of ZK", mode))) {
    failure = "the change log could not be written";
  } else if (choice == 'V') {
    failure = void_invoice(task, *block, db);
  } else if (choice == 'U') {
    failure = unvoid_invoice(task, *block, db);
  } else {
    failure = delete_invoice(task, *block, db, choice);
  }
  if (!failure.empty()) record::abort_delayed_write();
  const bool ended = record::end_delayed_write();
  if (failure.empty() && !ended) failure = "its writes were given up";
  release_records(document);
  if (!failure.empty()) {
    error::msg_show(not_written_flags, text::join("?Purchase invoice ", number,
                                                  " was not written: ", failure,
                                                  ". Nothing was changed."));
  }
  reset_screen(task, *block, db);
}

}  // namespace purchasing
