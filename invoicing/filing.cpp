// Filing the invoice on screen: rights, checks, the period, and then, as one group of writes that
// stands whole or not at all, the reversal of a changed invoice's old postings, its number, its
// postings, its record, the change log and the counter. Printing and the screen's next state
// follow the group.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "invoicing/build_options.h"
#include "invoicing/filing.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/posting.h"
#include "invoicing/screen_values.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_number.h"
#include "sales/file_key.h"
#include "sales/filing_period.h"
#include "sales/hand_back.h"
#include "sales/record_image.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"

namespace invoicing {
namespace {

namespace inv = sales_invoice;

constexpr uint32_t add_right = 0x2, change_right = 0x40;
constexpr uint32_t blank_number_flags = 4;
constexpr uint32_t refile_question_flags = 0xc20;
constexpr uint32_t ask_before_refiling = 0x800;
constexpr uint32_t show_label = 0x2000;
constexpr int first_page = 1;

static_assert(std::is_trivially_copyable_v<work_block>);

// The free text of the "@" prompt.
void show_mode(PWS& task, const work_block& block, std::string_view label) {
  put_slot(block, mode_label, label);
  show_slot(task, block, mode_label, 0);
}

std::string copy_text(std::string_view text, size_t size) {
  return std::string(text.substr(0, size - 1));
}

// Step 7: false when the date, or the date the invoice was first filed, keeps it out of the
// period (told, or declined).
bool period_allows(PWS& task, int db, const work_block& block) {
  const uint16_t date = text::text_to_date(slot_text(block, dt));
  std::optional<uint16_t> original;
  buf_block* const stored = block.document.loaded_record;
  const int64_t link = stored ? field::fld_num(stored, inv::transaction_link, 1) : 0;
  if (const unique_buf transaction(link ? record::rcred(db, link) : nullptr); transaction) {
    original = static_cast<uint16_t>(field::fld_num(
        transaction.get(), journal::transaction_field::date, journal::transaction_field::header_width));
  }
  return sales::filing_period_allows(task, date, original, block.period_exempt != 0);
}

// What the screen, the work block and the task held before the group began, to be put back when
// the group is given up.
struct filing_snapshot {
  work_block block;
  unique_buf screen;
  char handover_text[sizeof PWS::handover_text];
  char handover_text2[sizeof PWS::handover_text2];
  int16_t handover_flag;
  uint16_t cur_prompt, cur_line;
};

void take_snapshot(PWS& task, const work_block& block, filing_snapshot& kept) {
  std::memcpy(&kept.block, &block, sizeof block);
  kept.screen.reset(record::rctmp());
  if (kept.screen) record::rccpy(field::screen_data, kept.screen.get());
  std::memcpy(kept.handover_text, task.handover_text, sizeof kept.handover_text);
  std::memcpy(kept.handover_text2, task.handover_text2, sizeof kept.handover_text2);
  kept.handover_flag = task.handover_flag;
  kept.cur_prompt = task.cur_prompt;
  kept.cur_line = task.cur_line;
}

// One filing's group of writes and what it must give back when it fails.
struct filing_group {
  PWS& task;
  work_block& block;
  int db;
  filing_snapshot kept;
  buf_block* tx_before = nullptr;  // the block's transaction when the filing began
  unique_buf tx_set_aside;         // a new invoice's old transaction, freed once filed
  unique_buf invoice_image;        // the changed invoice's stored image
  unique_buf transaction_image;    // and its transaction's
  bool refiling = false;

  // Gives the group up and puts everything back as it was before the group began.
  void fail(std::string_view reason, bool number_error = false) {
    record::abort_delayed_write();
    record::end_delayed_write();
    sales::document_state& now = block.document;
    if (invoice_image && kept.block.document.loaded_record) {
      record::rccpy(invoice_image.get(), kept.block.document.loaded_record);
    }
    if (now.loaded_record && now.loaded_record != kept.block.document.loaded_record) {
      basecore::buf_free(now.loaded_record);
    }
    const bool tx_alive = tx_set_aside || now.tx_record == tx_before;
    if (now.tx_record && now.tx_record != tx_before) basecore::buf_free(now.tx_record);
    std::memcpy(&block, &kept.block, sizeof block);
    if (tx_set_aside) {
      block.document.tx_record = tx_set_aside.release();
    } else if (!tx_alive) {
      block.document.tx_record = nullptr;  // the reversal gave it to the journal; it is read again
    }
    if (kept.screen) record::rccpy(kept.screen.get(), field::screen_data);
    std::memcpy(task.handover_text, kept.handover_text, sizeof kept.handover_text);
    std::memcpy(task.handover_text2, kept.handover_text2, sizeof kept.handover_text2);
    task.handover_flag = kept.handover_flag;
    show_slot(task, block, mode_label, 0);
    screen::redisplay();
    if (number_error) {
      task.cur_prompt = prompt_of(block, zb);
      task.cur_line = 1;
      set_flag(task, goto_prompt);
      error::msg_show(msg_flags::refusal, "Invoice number error");
      return;
    }
    task.cur_prompt = kept.cur_prompt;
    task.cur_line = kept.cur_line;
    error::msg_show(msg_flags::refusal, text::join(not_filed, reason, nothing_changed));
  }
};

using sales::image_of;

// The standard build's hold of the invoice file's key over the number search, the write, the
// change log and the counter, which job billing takes for the same work: taken twice, given back
// once after the change log and once after the counter, and whatever is still held on every other
// way out.
struct invoice_file_key : sales::file_key {
  explicit invoice_file_key(int db) : file_key(db, invoice_file(db)) {}
};

// Steps 9 to 16 for a new or a changed stored invoice. False when the group was given up (told).
bool write_invoice(PWS& task, work_block& block, int db, const std::string& saved_mode) {
  sales::document_state& document = block.document;
  filing_group group{task, block, db, {}, document.tx_record, {}, {}, {}, false};
  take_snapshot(task, block, group.kept);
  // The label as it was before "Filing...": a failed filing shows it again.
  if (group.kept.screen && has_prompt(block, mode_label)) {
    field::fld_put(group.kept.screen.get(), prompt_of(block, mode_label), 1, saved_mode);
  }

  // A group that could not take the posting turn refuses every write: the filing fails below.
  record::start_delayed_write();
  if (!document.loaded_record) {
    document.loaded_record = record::rcalc(db, invoice_file(db));
    if (!document.loaded_record) return group.fail("no record could be made for it"), false;
    group.tx_set_aside.reset(std::exchange(document.tx_record, nullptr));
    block.refiling = 0;
  } else {
    group.refiling = true;
    group.invoice_image = image_of(document.loaded_record);
    if (document.tx_record) group.transaction_image = image_of(document.tx_record);
    if (!unpost_invoice(task, db, 'E', nullptr)) {
      return group.fail("its old postings could not be taken back"), false;
    }
    record::rcclr(document.loaded_record);
    block.refiling = 1;
  }
  std::optional<invoice_file_key> file_key;
  if constexpr (standard_build) {
    file_key.emplace(db);
    if (!file_key->take() || !file_key->take()) {
      return group.fail("the invoice file is held by another filing"), false;
    }
  }

  if (!document.change_mode) {
    std::string number = slot_text(block, zb);
    const sales::number_result assigned = sales::assign_document_number(
        db, number_index(db), number, document.loaded_address, has_flag(task, quiet_messages));
    if (assigned == sales::number_result::exhausted) return group.fail("", true), false;
    if (assigned == sales::number_result::reassigned) put_slot(block, zb, number);
  }

  if (!post_invoice(task, db)) return group.fail("its postings were refused"), false;
  if (record::rcwrt(db, document.loaded_record) == 0) {
    return group.fail("its record could not be written"), false;
  }
  if (block.refiling) {
    if (!acctutil::log_change(group.invoice_image.get(), document.loaded_record, inv::file_name,
                              1)) {
      return group.fail("the change log could not be written"), false;
    }
    if (group.transaction_image && document.tx_address) {
      const unique_buf transaction(record::rcred(db, document.tx_address));
      if (transaction &&
          !acctutil::log_change(group.transaction_image.get(), transaction.get(), "TJ of ZB", 1)) {
        return group.fail("the change log could not be written"), false;
      }
    }
  }

  if (file_key) file_key->give_back();

  const std::string filed = slot_text(block, zb);
  const std::string counter =
      docnumber::next_doc_number(db, inv::file_name, inv::counter_code, 0, gbl().station_text.get());
  sales::put_handover(task, filed);
  task.handover_flag = filed.empty() ? 0 : 1;
  if (block.refiling == 0 && !sales::advance_counter(db, inv::file_name, inv::counter_code,
                                                     gbl().station_text.get(), filed, counter)) {
    return group.fail("the counter could not be moved"), false;
  }
  if (file_key) file_key->give_back();
  document.dirty_flag = 0;
  document.change_mode = 0;
  if (!record::end_delayed_write()) {
    // The group was given up at its end: every record is back as it was.
    return group.fail("its writes were given up"), false;
  }
  if (document.file_mode != 2) basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  return true;
}

void after_copy(PWS& task, work_block& block) {
  sales::document_state& document = block.document;
  put_slot(block, mode_label, "Add:");
  const std::string number = sales::counter_number(task, invoice_module());
  if (!number.empty()) put_slot(block, zb, number);
  const std::string today = text::date_to_digits8(acctutil::today());
  std::snprintf(block.doc_date_text, sizeof block.doc_date_text, "%s", today.c_str());
  put_slot(block, dt, block.doc_date_text);
  for (const slot s : {od, sd, pd}) put_slot(block, s, "");
  if (has_prompt(block, pd)) field::fld_put(0, prompt_of(block, pd) + 1, 1, "");
  block.paid_amount = 0;
  put_slot(block, fl, "");
  put_slot(block, cr, "");
  put_slot_link(block, cr, 0);
  document.file_mode = 0;
  document.copy_mode = 0;
  document.dirty_flag = 1;
}

// Step 17 with `file_mode` 0: false when the screen was handed back and has ended.
bool after_filing(PWS& task, work_block& block, int db, dma filed_address) {
  print_after_filing(task);
  if (sales::opened_from_prompt(task)) {
    sales::hand_back_to_opener(task, slot_text(block, zb), filed_address);
    quit();
    return false;
  }
  std::snprintf(block.title_text, sizeof block.title_text, "%s",
                copy_text(slot_text(block, title), sizeof block.title_text).c_str());
  const std::string date = slot_text(block, dt);
  reset_invoice_screen(task, db);
  if (block.refiling == 0) put_slot(block, dt, date);
  return true;
}

void file_invoice(PWS& task, work_block& block) {
  const int db = task.dataset;
  sales::document_state& document = block.document;

  const bool changing = document.change_mode && document.loaded_record;
  const bool allowed =
      userprefs::user_right(rights_group, invoice_program, changing ? change_right : add_right);
  if (!allowed || (document.change_mode && record::WeBrokeLock(db, document.loaded_address))) {
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    reset_invoice_screen(task, db);
    return;
  }
  if (validate_invoice(task, db) != 0) return;
  if (slot_text(block, zb).empty()) {
    error::msg_show(build_flags(blank_number_flags), "Blank invoice number is not allowed");
    set_flag(task, goto_prompt);
    return;
  }
  check_credit_limit(db, 1);
  const bool save_unchanged = document.file_mode == 1 && document.change_mode == 0;
  if (!save_unchanged && !task.auto_mode && !period_allows(task, db, block)) return;

  if (document.loaded_record && document.change_mode &&
      gbl().option_bits.has(ask_before_refiling) && !task.auto_mode &&
      block.no_refile_question == 0 &&
      !error::msg_ask(refile_question_flags, "You've altered this record - refile anyway", 0, 0)) {
    show_mode(task, block, "Change:");
    set_flag(task, goto_prompt);
    return;
  }

  const std::string saved_mode = slot_text(block, mode_label);
  show_mode(task, block, "Filing...");
  screen::redisplay();
  block.line_bitmap.fill(0);

  dma filed_address = 0;
  if (document.loaded_record && !document.change_mode) {
    // A stored invoice that was only viewed: nothing is written and the counter stays.
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    document.loaded_address = 0;
    document.dirty_flag = 0;
    if constexpr (standard_build) record::end_delayed_write();
  } else {
    if (!write_invoice(task, block, db, saved_mode)) return;
    filed_address = document.loaded_address;
  }

  if (document.file_mode != 0 && document.copy_mode) {
    after_copy(task, block);
  } else if (document.file_mode != 0) {
    put_slot(block, mode_label, "Select:");
    if (has_prompt(block, mode_label)) screen::prompt(show_label, prompt_of(block, mode_label));
    document.file_mode = 0;
  } else if (!after_filing(task, block, db, filed_address)) {
    return;
  }
  document.loaded_address = 0;
  screen::screen_page(first_page);
  clear_flag(task, goto_prompt);
  set_flag(task, filing_ended);
  task.cur_prompt = prompt_of(block, zb);
  task.cur_line = 1;
}

}  // namespace

void file() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (block) file_invoice(*task, *block);
}

}  // namespace invoicing
