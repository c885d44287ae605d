// Filing the purchase invoice on screen: rights, the checks, and then, as one group of writes that
// stands whole or not at all, the reversal of a changed invoice's old postings, its number, its
// postings, its record, the change log and the counter. The screen's next state follows the group.
#include <array>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "purchasing/filing.h"
#include "purchasing/lines.h"
#include "purchasing/posting.h"
#include "purchasing/purchasing.h"
#include "purchasing/records.h"
#include "purchasing/work_block.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_number.h"
#include "sales/file_key.h"
#include "sales/filing_period.h"
#include "sales/hand_back.h"
#include "sales/print_drive.h"
#include "sales/record_image.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"

namespace purchasing {
namespace {

namespace pi = purchasing_records::purchase_invoice;

constexpr uint32_t add_right = 0x2, change_right = 0x40;
constexpr uint32_t refusal = 0x2000000;
constexpr uint32_t blank_number_flags = 0x44;
constexpr uint32_t refile_question_flags = 0xC20;
constexpr uint32_t cash_question_flags = 0x100400;
constexpr uint32_t ask_before_refiling = 0x800;
constexpr uint32_t cash_terms = 0x1;
constexpr uint16_t voided = 0x1;
constexpr uint16_t exported = 0x8000;
constexpr task_flag quiet_messages{&PWS::flag_word_6, 0x800000};
constexpr task_flag filing_ended{&PWS::flag_word_5, 0x2000};
constexpr dma not_looked_up = -1;
constexpr std::array<std::string_view, 2> wip_settings{"WIP G/L", "WIP GL"};
constexpr char print_setting[] = "PIM";
constexpr char print_after_filing = '4';
constexpr std::string_view invoice_report = "IAT134";
constexpr sales::drive_key report_keys[] = {{sales::print_key, {}}};
constexpr std::string_view not_filed = "Purchase invoice not filed: ";
constexpr std::string_view nothing_changed = ". Nothing was changed.";

static_assert(std::is_trivially_copyable_v<work_block>);

bool refuse(PWS& task, std::string_view text, uint16_t prompt, int line = 1) {
  error::msg_show(refusal, text);
  task.cur_prompt = prompt;
  task.cur_line = static_cast<uint16_t>(line);
  set_flag(task, goto_prompt);
  return false;
}

// What a filing puts back when its group is given up: the work block, the screen's record, the
// hand-over texts and the cursor.
struct filing_group {
  PWS& task;
  work_block& block;
  work_block kept_block;
  unique_buf kept_screen;
  char kept_handover[sizeof(PWS::handover_text)];
  char kept_handover2[sizeof(PWS::handover_text2)];
  uint16_t kept_flag, kept_prompt, kept_line;
  buf_block* tx_before;
  unique_buf record_image;  // the changed invoice's stored image, for the change log
  unique_buf tx_image;

  filing_group(PWS& t, work_block& b, std::string_view saved_mode)
      : task(t), block(b), kept_block(b), kept_screen(record::rctmp()),
        kept_flag(t.handover_flag), kept_prompt(t.cur_prompt), kept_line(t.cur_line),
        tx_before(b.document.tx_record) {
    if (kept_screen) record::rccpy(field::screen_data, kept_screen.get());
    if (kept_screen && has_prompt(b, mode_label)) {
      field::fld_put(kept_screen.get(), prompt_of(b, mode_label), 1, saved_mode);
    }
    std::memcpy(kept_handover, t.handover_text, sizeof kept_handover);
    std::memcpy(kept_handover2, t.handover_text2, sizeof kept_handover2);
  }

  void fail(std::string_view reason, bool number_error = false) {
    record::abort_delayed_write();
    record::end_delayed_write();
    sales::document_state& now = block.document;
    if (record_image && kept_block.document.loaded_record) {
      record::rccpy(record_image.get(), kept_block.document.loaded_record);
    }
    if (now.loaded_record && now.loaded_record != kept_block.document.loaded_record) {
      basecore::buf_free(now.loaded_record);
    }
    const bool tx_alive = now.tx_record == tx_before;
    if (now.tx_record && now.tx_record != tx_before) basecore::buf_free(now.tx_record);
    std::memcpy(&block, &kept_block, sizeof block);
    if (!tx_alive) block.document.tx_record = nullptr;  // the journal took it; it is read again
    if (kept_screen) record::rccpy(kept_screen.get(), field::screen_data);
    std::memcpy(task.handover_text, kept_handover, sizeof kept_handover);
    std::memcpy(task.handover_text2, kept_handover2, sizeof kept_handover2);
    task.handover_flag = kept_flag;
    screen::redisplay();
    if (number_error) {
      refuse(task, "Invoice number error", prompt_of(block, zk));
      return;
    }
    task.cur_prompt = kept_prompt;
    task.cur_line = kept_line;
    error::msg_show(refusal, text::join(not_filed, reason, nothing_changed));
  }
};

// The filing key of the invoice file, held over the number, the postings, the write and the
// counter, and given back on every way out.
struct filing_key : sales::file_key {
  explicit filing_key(int db) : file_key(db, invoice_file(db)) {}
};

// The stored invoice's transaction, when it has one that reads.
unique_buf stored_transaction(int db, buf_block* stored) {
  const dma at = stored ? field::fld_num(stored, pi::transaction_link, pi::filing_transaction) : 0;
  const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
  return unique_buf(at ? record::rcredf(db, at, transactions) : nullptr);
}

// The document's date, and a stored invoice's first filing date, against the current period.
bool period_allows(PWS& task, const work_block& block, int db) {
  std::optional<uint16_t> original;
  if (const unique_buf tx = stored_transaction(db, block.document.loaded_record)) {
    original = static_cast<uint16_t>(field::fld_num(tx.get(), journal::transaction_field::date,
                                                    journal::transaction_field::header_width));
  }
  return sales::filing_period_allows(task, text::text_to_date(text_at(block, dt)), original,
                                     block.period_override != 0);
}

// The work-in-process account of the settings, looked up once per work block.
void look_up_wip_account(work_block& block) {
  if (block.wip_account[0] != not_looked_up) return;
  account_value value{};
  for (const std::string_view key : wip_settings) {
    const std::string typed(text::text_trim(userprefs::user_setting(0, userprefs::user_scope, key)));
    if (typed.empty()) continue;
    get::defaccount(typed.c_str(), &value);
    break;
  }
  block.wip_account = {value.main, value.levels[0]};
}

// A job line without item posts to the job's work in process: the job's account, else the
// settings'; without either the line keeps its typed account.
void put_wip_account(work_block& block, buf_block* job, int line) {
  dma account = field::fld_num(job, purchasing_records::job::wip_account, 1);
  dma centre = 0;
  if (account == 0) {
    look_up_wip_account(block);
    account = block.wip_account[0];
    centre = block.wip_account[1];
  }
  if (account == 0 || account == not_looked_up) return;
  account_value value = account_links(block, ac, line);
  value.main = account;
  if (centre != 0) value.levels[0] = centre;
  put_account_links(block, ac, value, line);
}

// Prints the filed invoice through the report screen when the user's setting asks for it.
void print_filed(PWS& task) {
  const std::string options = userprefs::user_setting(0, userprefs::user_scope, print_setting);
  if (options.find(print_after_filing) == std::string::npos) return;
  sales::run_driven_report(task, invoice_report, report_keys);
}

void put_handover(PWS& task, std::string_view number) {
  const size_t size = std::min(number.size(), sizeof task.handover_text - 1);
  std::memcpy(task.handover_text, number.data(), size);
  task.handover_text[size] = 0;
  std::memcpy(task.handover_text2, number.data(), std::min(size, sizeof task.handover_text2 - 1));
  task.handover_text2[std::min(size, sizeof task.handover_text2 - 1)] = 0;
  task.handover_flag = number.empty() ? 0 : 1;
}

// The group of writes for a new or a changed stored invoice. False when it was given up (told).
bool write_purchase(PWS& task, work_block& block, int db, std::string_view saved_mode) {
  sales::document_state& document = block.document;
  filing_group group(task, block, saved_mode);
  record::start_delayed_write();
  if (!document.loaded_record) {
    document.loaded_record = record::rcalc(db, invoice_file(db));
    if (!document.loaded_record) return group.fail("no record could be made for it"), false;
    basecore::buf_free(std::exchange(document.tx_record, nullptr));
    group.tx_before = nullptr;
    block.refiling = 0;
  } else {
    group.record_image = sales::image_of(document.loaded_record);
    if (document.tx_record) group.tx_image = sales::image_of(document.tx_record);
    if (!unpost_purchase(task, db, 'E', nullptr)) {
      return group.fail("its old postings could not be taken back"), false;
    }
    if (document.tx_record && !group.tx_image) group.tx_image = sales::image_of(document.tx_record);
    basecore::buf_free(std::exchange(document.tx_record, nullptr));
    record::rcclr(document.loaded_record);
    block.refiling = 1;
  }
  filing_key key(db);
  if (!key.take()) return group.fail("the invoice file is held by another filing"), false;

  if (!document.change_mode) {
    std::string number = text_at(block, zk);
    const sales::number_result assigned = sales::assign_document_number(
        db, number_index(db), number, document.loaded_address, has_flag(task, quiet_messages));
    if (assigned == sales::number_result::exhausted) return group.fail("", true), false;
    if (assigned == sales::number_result::reassigned) put_text(block, zk, number);
  }
  if (!post_purchase(task, db)) return group.fail("its postings were refused"), false;
  if (record::rcwrt(db, document.loaded_record) == 0) {
    return group.fail("its record could not be written"), false;
  }
  if (block.refiling) {
    if (!acctutil::log_change(group.record_image.get(), document.loaded_record, pi::file_name, 1)) {
      return group.fail("the change log could not be written"), false;
    }
    if (group.tx_image && document.tx_address) {
      const unique_buf transaction(record::rcred(db, document.tx_address));
      if (transaction &&
          !acctutil::log_change(group.tx_image.get(), transaction.get(), "TJ of ZK", 1)) {
        return group.fail("the change log could not be written"), false;
      }
    }
  }
  const std::string filed = text_at(block, zk);
  const std::string counter = docnumber::next_doc_number(db, pi::counter_file, pi::counter_code, 0,
                                                         gbl().station_text.get());
  put_handover(task, filed);
  if (block.refiling == 0 && !sales::advance_counter(db, pi::counter_file, pi::counter_code,
                                                     gbl().station_text.get(), filed, counter)) {
    return group.fail("the counter could not be moved"), false;
  }
  key.give_back();
  document.dirty_flag = 0;
  document.change_mode = 0;
  if (!record::end_delayed_write()) return group.fail("its writes were given up"), false;
  basecore::buf_free(std::exchange(document.tx_record, nullptr));
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  return true;
}

// A copy of the filed invoice stays on the screen as a new one: the next number, today's date,
// and no vendor invoice number, due date, paid amount or status.
void copy_filed(work_block& block, int db) {
  put_text(block, mode_label, "Add:");
  const std::string next = docnumber::next_doc_number(db, pi::counter_file, pi::counter_code, 0,
                                                      gbl().station_text.get());
  if (!next.empty()) put_text(block, zk, next);
  for (const slot emptied : {vi, dd, pd, fl}) put_text(block, emptied, "");
  put_text(block, pb, "");
  put_link(block, pb, 0);
  put_text(block, dt, block.today_text);
  block.save_and_stay = 0;
  block.copy_after_filing = 0;
  block.document.dirty_flag = 1;
  screen::redisplay();
}

void file_purchase(PWS& task, work_block& block) {
  const int db = task.dataset;
  sales::document_state& document = block.document;
  const bool changing = document.change_mode && document.loaded_record;
  if (!task.auto_mode &&
      !userprefs::user_right(rights_group, rights_program, changing ? change_right : add_right)) {
    error::msg_show(refusal, "You may not file this purchase invoice.");
    return;
  }
  if (document.change_mode && record::WeBrokeLock(db, document.loaded_address)) {
    error::msg_show(refusal,
                    "Another station broke your lock on this purchase invoice; it was not filed.");
    return;
  }
  if (validate_purchase(task, db) != 0) return;
  if (text_at(block, zk).empty()) {
    error::msg_show(blank_number_flags, "Blank control number is not allowed");
    set_flag(task, goto_prompt);
    return;
  }
  compute_paid_amount(task, db);
  if (!task.auto_mode && !(block.save_and_stay && !document.change_mode) &&
      !period_allows(task, block, db)) {
    return;
  }
  if (document.loaded_record && document.change_mode &&
      gbl().option_bits.has(ask_before_refiling) && !task.auto_mode &&
      !error::msg_ask(refile_question_flags, "You've altered this record - refile anyway", 0, 0)) {
    put_text(block, mode_label, "Change:");
    set_flag(task, goto_prompt);
    return;
  }
  const std::string saved_mode = text_at(block, mode_label);
  put_text(block, mode_label, "Filing...");
  screen::redisplay();
  block.unchanged_lines.reset();

  dma filed_address = 0;
  if (document.loaded_record && !document.change_mode) {
    // A stored invoice that was only viewed: nothing is written and the counter stays.
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    document.loaded_address = 0;
    put_handover(task, text_at(block, zk));
  } else {
    if (!write_purchase(task, block, db, saved_mode)) return;
    filed_address = document.loaded_address;
  }
  document.dirty_flag = 0;
  if (!block.save_and_stay) {
    print_filed(task);
    if (sales::opened_from_prompt(task)) {
      sales::hand_back_to_opener(task, text_at(block, zk), filed_address);
      record::rcclr(field::screen_data);
      quit();
      return;
    }
    text::copy_text(block.title_text, sizeof block.title_text,
                    text_at(block, title).substr(0, sizeof block.title_text - 1));
    reset_purchase_screen(task, db);
  }
  if (block.save_and_stay && block.copy_after_filing) copy_filed(block, db);
  if (block.save_and_stay) {
    // The filed invoice comes back on the screen as stored.
    document.loaded_address = filed_address;
    block.save_and_stay = 0;
    load_purchase(task);
  } else {
    document.loaded_address = 0;
  }
  clear_flag(task, goto_prompt);
  set_flag(task, filing_ended);
  task.cur_prompt = prompt_of(block, zk);
  task.cur_line = 1;
}

}  // namespace

uint16_t validate_purchase(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return 1;
  work_block& block = *found;
  if (block.name_error || link_at(block, nm, 1) == 0) {
    return refuse(task, "Name error", prompt_of(block, nm)), 1;
  }
  if (block.account_error) return refuse(task, "Account error", block.account_error_prompt), 1;
  if (block.inventory_error_prompt) {
    return refuse(task, "Inventory error", block.inventory_error_prompt,
                  block.inventory_error_line ? block.inventory_error_line : 1),
           1;
  }
  if (text_at(block, zk).empty()) return refuse(task, "Invoice number error", prompt_of(block, zk)), 1;
  buf_block* const stored = block.document.loaded_record;
  const uint16_t stored_status =
      stored ? static_cast<uint16_t>(field::fld_num(stored, pi::status.field, pi::status.width)) : 0;
  if (stored && (stored_status & voided)) {
    if (!block.save_and_stay) return refuse(task, "Can't alter voided document", task.cur_prompt), 1;
    remove_void_stamp(task, block);
  }
  if (stored) {
    const unique_buf tx = stored_transaction(db, stored);
    if (tx && (field::fld_num(tx.get(), -6, 2) & exported)) {
      return refuse(task, "Transaction has been exported. You can't alter this document",
                    task.cur_prompt),
             1;
    }
  }
  if ((acctutil::flags_from_text(text_at(block, fl)) & voided) && !(stored_status & voided)) {
    return refuse(task, "You must use F8 to void a document", prompt_of(block, fl)), 1;
  }
  if ((block.document.terms_block.flags & cash_terms) &&
      !error::msg_ask(cash_question_flags, "This is a CASH purchase invoice. File anyway", 0, 0)) {
    return 1;
  }
  const int lines = lines_on_screen(block);
  const int job_prompt = prompt_of(block, ac) + static_cast<int>(account_levels) + 1;
  for (int line = 1; line <= lines && has_prompt(block, ac); ++line) {
    const dma job = field::fld_num(0, job_prompt, line);
    if (job == 0) continue;
    const unique_buf record(record::rcred(db, job));
    if (!record) continue;
    const auto flags = static_cast<uint16_t>(
        field::fld_num(record.get(), purchasing_records::job::flags.field,
                       purchasing_records::job::flags.width));
    if (flags & (purchasing_records::job::closed | purchasing_records::job::voided)) {
      return refuse(task,
                    text::join("Job ", field::fld_text(record.get(), purchasing_records::job::number, 1),
                               " is closed or voided. You can't file or change this purchase "
                               "invoice"),
                    prompt_of(block, ac), line),
             1;
    }
    // A line with an item posts to stock, not to the job.
    if (link_at(block, in, line) != 0) {
      field::fld_put_num(0, job_prompt, line, 0);
    } else if (block.use_wip) {
      put_wip_account(block, record.get(), line);
    }
  }
  return screen::ck_required();
}

void file() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (block) file_purchase(*task, *block);
}

}  // namespace purchasing
