// `delet`: the remove command of a stored invoice. It voids the invoice (its postings turned round
// by a void transaction, the invoice kept and marked), un-voids a voided one (the void undone and
// the invoice posted anew) or deletes it with its postings. Each runs as one group of writes: a
// failure gives the whole group up.
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "invoicing/build_options.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/job_release.h"
#include "invoicing/posting.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "sales/filing_period.h"
#include "sales/transaction_entries.h"
#include "screen/prompt/page_switch.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;

constexpr uint32_t void_right = 0x8, delete_right = 0x80;
constexpr uint32_t question_flags = 0x420;
constexpr uint32_t outside_flags = msg_flags::internal;
constexpr uint32_t not_written_flags = msg_flags::internal;
constexpr uint32_t mode_shown = 0x2000;
constexpr int log_voided = 8, log_unvoided = 128, log_deleted = 2;
constexpr std::string_view unvoid_billed_message =
    "Invoice billed job records: bill the job again instead of un-voiding";
constexpr task_flag close_screen{&PWS::flag_word_0, 0x10};
constexpr task_flag remove_mark{&PWS::flag_word_2, 0x4000};
constexpr task_flag after_remove{&PWS::flag_word_2, 0x10000};
constexpr task_flag removed{&PWS::flag_word_5, 0x2000};

bool has_right(uint32_t bit) { return userprefs::user_right(rights_group, invoice_program, bit); }

uint16_t status_of(buf_block* invoice) {
  return static_cast<uint16_t>(field::fld_num(invoice, inv::status.field, inv::status.width));
}

// Step 7: false when the invoice's date keeps it out of the period (told, or declined).
bool period_allows(const work_block& block, char choice) {
  return sales::removal_period_allows(text::text_to_date(slot_text(block, dt)), choice,
                                      block.period_exempt != 0, build_flags(outside_flags));
}

// The invoice and its transaction go out of the block with their locks.
void release_records(int db, sales::document_state& document) {
  if (document.tx_record) {
    record::rcdunlok(db, document.tx_address);
    basecore::buf_free(std::exchange(document.tx_record, nullptr));
  }
  if (document.loaded_record) {
    record::rcdunlok(db, document.loaded_address);
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  }
}

// Step 12: a new invoice on the screen.
void reset_screen(PWS& task, work_block& block, int db) {
  const std::string title = slot_text(block, slot::title).substr(0, sizeof block.title_text - 1);
  std::snprintf(block.title_text, sizeof block.title_text, "%s", title.c_str());
  put_slot(block, page, std::to_string(screen::screen_page(0)));
  block.document.search_key.fill(0);
  reset_invoice_screen(task, db);
  block.document.loaded_address = 0;
  clear_flag(task, goto_prompt);
  set_flag(task, removed);
  if constexpr (!standard_build) clear_flag(task, after_remove);
  task.cur_prompt = prompt_of(block, zb);
  task.cur_line = 1;
}

// The void: the postings back (stock, order, credits) and the transaction turned round by one of
// its own; the invoice marked and given the void transaction.
std::string void_invoice(PWS& task, work_block& block, int db) {
  sales::document_state& document = block.document;
  int64_t void_address = 0;
  if (!unpost_invoice(task, db, 'V', &void_address)) return "its postings could not be taken back";
  buf_block* const invoice = document.loaded_record;
  field::fld_put_num(invoice, inv::status.field, inv::status.width,
                     status_of(invoice) | inv::status_bit::voided);
  field::fld_put_num(invoice, inv::transaction_link, inv::void_transaction, void_address);
  if (record::rcwrtd(db, invoice) == 0) return "its record could not be written";
  document.loaded_record = nullptr;  // written and released
  return {};
}

// The un-void: the void transactions taken back and the first deleted, under the invoice's lock;
// then the invoice, as the screen shows it, posted anew with a transaction of its own.
std::string unvoid_invoice(PWS& task, work_block& block, int db) {
  sales::document_state& document = block.document;
  buf_block* const invoice = document.loaded_record;
  if (const std::string refused =
          sales::take_back_void(db, document, inv::transaction_link, inv::void_transaction);
      !refused.empty()) {
    return refused;
  }
  put_slot(block, fl, acctutil::flags_to_text(status_of(invoice) & ~inv::status_bit::voided));
  record::rcclr(invoice);
  block.refiling = 1;
  if (!post_invoice(task, db)) return "its postings were refused";
  if (record::rcwrtd(db, document.loaded_record) == 0) return "its record could not be written";
  document.loaded_record = nullptr;
  return {};
}

// The delete: the postings back once (the void gave a voided invoice's stock back already), every
// transaction taken back, and the record gone.
std::string delete_invoice(PWS& task, work_block& block, int db, char choice) {
  sales::document_state& document = block.document;
  buf_block* const invoice = document.loaded_record;
  if (status_of(invoice) & inv::status_bit::voided) {
    if (document.tx_record &&
        !journal::unpost_transaction(db, std::exchange(document.tx_record, nullptr))) {
      return "its transaction could not be taken back";
    }
    if (!sales::unpost_linked_transactions(db, invoice, inv::transaction_link,
                                           inv::void_transaction)) {
      return "its void transaction could not be taken back";
    }
  } else if (!unpost_invoice(task, db, choice, nullptr)) {
    return "its postings could not be taken back";
  }
  if (!record::rcdel(db, invoice)) return "its record could not be deleted";
  document.loaded_record = nullptr;
  return {};
}

// A removal given up before anything changed puts back the mode the screen was in: a stored
// invoice that was only being looked at lets go of its locks again, and leaving it asks nothing
// about changes that were never made.
void give_up_removal(work_block& block, int db, uint16_t mode_before) {
  sales::document_state& document = block.document;
  if (mode_before == 0 && document.change_mode) {
    if (document.tx_record) record::rcdunlok(db, document.tx_address);
    if (document.loaded_record) record::rcdunlok(db, document.loaded_address);
    put_slot(block, mode_label, "Select:");
  }
  document.change_mode = mode_before;
}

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
  if ((status_of(document.loaded_record) & inv::status_bit::paid) &&
      !error::msg_ask(question_flags, "Document is paid. You should un-pay it first. Continue", 0,
                      0)) {
    return;
  }
  const uint16_t mode_before = document.change_mode;
  // The stored invoice is read again under its lock, with its transaction.
  if (!document.change_mode) {
    document.change_mode = 1;
    load_invoice(task, db);
    if (!document.change_mode || !document.loaded_record) return;
  }
  const bool voided = status_of(document.loaded_record) & inv::status_bit::voided;
  char choice = 'Q';
  if ((voided ? acctutil::ask_voided_mode(choice) : acctutil::ask_remove_mode(choice)) == 'Q')
    return give_up_removal(*block, db, mode_before);
  if constexpr (!standard_build) {
    clear_flag(task, close_screen);
    clear_flag(task, remove_mark);
  }
  if (!period_allows(*block, choice)) return give_up_removal(*block, db, mode_before);

  if (choice == 'V' || choice == 'U') {
    if (!has_right(void_right)) return give_up_removal(*block, db, mode_before);
    if (choice == 'V' && voided) {
      error::msg_show(msg_flags::refusal, "Document already voided");
      release_records(db, document);
      return reset_screen(task, *block, db);
    }
    if (choice == 'U' && !voided) {
      error::msg_show(msg_flags::refusal, "Document isn't voided");
      release_records(db, document);
      return reset_screen(task, *block, db);
    }
    // The void freed the records the invoice billed; posting it again without marking them would
    // let the work be billed twice.
    if (standard_build && choice == 'U' && invoice_billed_records(document.loaded_record)) {
      error::msg_show(msg_flags::refusal, unvoid_billed_message);
      release_records(db, document);
      return reset_screen(task, *block, db);
    }
  } else if (!task.auto_mode && !has_right(delete_right)) {
    return give_up_removal(*block, db, mode_before);
  }
  // A void needs the transaction it turns round; one that does not read refuses it.
  if (choice == 'V' && !document.tx_record) {
    error::msg_show(not_written_flags,
                    text::join("?Invoice ", slot_text(*block, zb),
                               " was not written: its ledger transaction can't be read. Nothing "
                               "was changed."));
    return;
  }

  const std::string number = slot_text(*block, zb);
  const int mode = choice == 'V' ? log_voided : choice == 'U' ? log_unvoided : log_deleted;
  record::start_delayed_write();
  put_slot(*block, mode_label,
           choice == 'V'   ? "Voiding..."
           : choice == 'U' ? "Un-Voiding..."
                           : "Deleting...");
  show_slot(task, *block, mode_label, mode_shown);
  std::string failure;
  if (!acctutil::log_change(document.loaded_record, nullptr, inv::file_name, mode) ||
      (document.tx_record &&
       !acctutil::log_change(document.tx_record, nullptr, "TJ of ZB", mode))) {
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
  release_records(db, document);
  if (!failure.empty()) {
    error::msg_show(
        not_written_flags,
        text::join("?Invoice ", number, " was not written: ", failure, ". Nothing was changed."));
  }
  reset_screen(task, *block, db);
}

}  // namespace invoicing
