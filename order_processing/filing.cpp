// `file` and `quit` of the order-processing screen.
//
// After "YES" every listed row becomes a stored invoice, in list order. Each row is one group of
// writes: the search for a free number, the invoice, its stock, its transaction, its order and the
// counter stand together or not at all. The group holds the posting turn, so no other station
// files the same number or the same order meanwhile, and no station waits on a whole run. The
// interrupt key is looked at between rows; what was filed before it stays filed, the counter
// stands past it, and the run's invoices print.
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "order_processing/filing.h"
#include "order_processing/handlers.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/journal.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_number.h"
#include "sales/hand_back.h"
#include "sales/print_drive.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"

namespace order_processing {
namespace {

namespace inv = sales_invoice;
using sales::drive_key;
using sales::next_prompt_key;
using sales::print_key;

constexpr uint32_t file_question_flags = 0x100600;
constexpr std::string_view file_question = "File now (YES/NO)";
constexpr int question_row = 10, question_column = 30;
constexpr std::string_view not_created =
    "Invoices were not created.\rType \"YES\" to create invoices.";
constexpr std::string_view filing_text = "Filing...";
constexpr std::string_view interrupt_question = "\\^C interrupt - abort";
constexpr uint32_t quit_question_flags = 0x100400;
constexpr std::string_view quit_question = "There are item lines!\xFEQuit anyway";
constexpr size_t number_limit = 19, kept_date = 29, kept_invoice_date = 99, kept_cycle = 19;
constexpr std::string_view number_error = "Invoice number error";

// The reports a run prints, in this order, by the codes of the user's setting "PIM".
constexpr drive_key invoice_keys[] = {{print_key, {}}};
constexpr drive_key order_form_1[] = {{next_prompt_key, {}}, {next_prompt_key, {}}, {0, "I"},
                                      {next_prompt_key, {}}, {0, "1"},              {print_key, {}}};
constexpr drive_key order_form_2[] = {{next_prompt_key, {}}, {next_prompt_key, {}}, {0, "I"},
                                      {next_prompt_key, {}}, {0, "2"},              {print_key, {}}};
struct report_choice {
  char code;
  std::string_view report;
  std::span<const drive_key> keys;
};
constexpr report_choice reports[] = {
    {'8', "IAT115", invoice_keys}, {'9', "IAT155", order_form_1}, {'A', "IAT155", order_form_2}};
constexpr char print_setting[] = "PIM";
constexpr int user_defaults = 0, user_scope = -1;

index_handle number_index(int db) {
  return gbl().file_tables[db].of(file_kind::sales_invoice).index(inv::number_index);
}

void copy_text(char* to, size_t size, std::string_view text) {
  std::snprintf(to, size, "%.*s", static_cast<int>(text.size()), text.data());
}

bool is_missing_date(std::string_view text) {
  return text.empty() || static_cast<unsigned char>(text.front()) >= 0x80 ||
         text::text_to_date(text) == 0;
}

void end_run(PWS& task, work_block& block) {
  set_flag(task, goto_prompt);
  put_slot(block, message_line, "");
}

enum class row_result { filed, skipped, failed, number_fault };

// One row, all or nothing. `number` is the number to begin the search at; it holds the number
// filed when the row was filed.
row_result file_row(PWS& task, work_block& block, int db, std::string& number, bool quiet) {
  record::start_delayed_write();
  const auto give_up = [&](row_result result) {
    record::abort_delayed_write();
    record::end_delayed_write();
    basecore::buf_free(std::exchange(block.invoice_buffer, nullptr));
    return result;
  };
  // Under the posting turn: no other station files this number before the group ends.
  if (sales::assign_document_number(db, number_index(db), number, 0, quiet) ==
      sales::number_result::exhausted) {
    return give_up(row_result::number_fault);
  }
  copy_text(block.invoice_number, sizeof block.invoice_number, number.substr(0, number_limit));

  const std::string order_number = field::fld_text(0, row::number, block.current_row);
  switch (build_invoice(task, block, db)) {
    case build_outcome::built:
      break;
    case build_outcome::in_use:
      give_up(row_result::skipped);
      error::msg_show(skip_flags, in_use_notice(order_number));
      return row_result::skipped;
    case build_outcome::changed:
      give_up(row_result::skipped);
      error::msg_show(skip_flags, changed_notice(order_number));
      return row_result::skipped;
    case build_outcome::failed:
      return give_up(row_result::failed);
  }
  if (!post_processed_invoice(task, block, db)) return give_up(row_result::failed);
  field::fld_put(block.invoice_buffer, inv::number, 1, block.invoice_number);
  if (record::rcwrtd(db, std::exchange(block.invoice_buffer, nullptr)) == 0) {
    return give_up(row_result::failed);
  }
  // The counter moves in the same group, so a station filing invoices proposes past this one.
  const std::string station = gbl().station_text.get();
  const std::string counter =
      docnumber::next_doc_number(db, inv::file_name, inv::counter_code, 0, station);
  if (!sales::advance_counter(db, inv::file_name, inv::counter_code, station,
                              block.invoice_number, counter)) {
    return give_up(row_result::failed);
  }
  return record::end_delayed_write() ? row_result::filed : row_result::failed;
}

void print_run(PWS& task, const std::string& first, const std::string& last) {
  const std::string options = userprefs::user_setting(user_defaults, user_scope, print_setting);
  for (const report_choice& choice : reports) {
    if (options.find(choice.code) == std::string::npos) continue;
    copy_text(task.handover_text, sizeof task.handover_text, first);
    copy_text(task.handover_text2, sizeof task.handover_text2, last);
    task.handover_flag = last.empty() ? 0 : 1;
    sales::run_driven_report(task, choice.report, choice.keys);
  }
}

// After a run: the screen empty but for ED, DI, CY and the title, and ZB the next number.
void reset_after_run(PWS& task, work_block& block, const std::string& next) {
  const std::string end_date = slot_text(block, ed).substr(0, kept_date);
  const std::string invoice_date = slot_text(block, di).substr(0, kept_invoice_date);
  const std::string cycle = slot_text(block, cy).substr(0, kept_cycle);
  record::rcclr(field::screen_data);
  put_slot(block, ed, end_date);
  put_slot(block, di, invoice_date);
  put_slot(block, cy, cycle);
  put_slot(block, title, block.title_text);
  put_slot(block, zb, next);
  block.current_row = block.row_count = block.list_line = 0;
  block.grand_total = 0;
  block.customer_filter = block.item_filter = 0;
  block.order_key.fill(0);
  task.cur_prompt = prompt_of(block, qo);
  task.cur_line = 1;
}

void file_list(PWS& task, work_block& block, int db) {
  screen::redisplay();
  if (!row_exists(1)) return end_run(task, block);
  const std::string answer = error::msg_input(file_question_flags, file_question, question_row,
                                              question_column, "YESNO");
  if (answer != "YES") {
    if (answer.starts_with('Y')) error::msg_show(msg_flags::notice, not_created);
    rehighlight(task, block.list_line);
    return end_run(task, block);
  }
  put_slot(block, message_line, filing_text);
  show_slot(task, block, message_line, show_now);
  const std::string station = gbl().station_text.get();
  if (slot_text(block, zb).empty()) {
    put_slot(block, zb, docnumber::next_doc_number(db, "zb", "zb", 0, station));
  }

  store_order_lines(task);
  block.current_row = 0;
  block.list_line = 0;
  paint_list(task, db, 0);
  block.current_row = 1;
  block.filing_customer = field::fld_num(0, row::customer, 1);

  // Every row needs its invoice date before anything is filed.
  const int rows = std::max(field::fld_count(0, row::invoice_date),
                            field::fld_count_num(0, row::customer));
  for (int r = 1; r <= rows; ++r) {
    if (!is_missing_date(field::fld_text(0, row::invoice_date, r))) continue;
    error::msg_show(date_missing_flags, date_missing);
    task.cur_prompt = prompt_of(block, zb);
    task.cur_line = 1;
    return end_run(task, block);
  }
  copy_text(block.title_text, sizeof block.title_text, slot_text(block, title));
  keyentry::interrupt_arm();

  std::string number(text::text_trim(slot_text(block, zb).substr(0, 29)));
  std::string first, last;
  bool quiet = false, stopped = false;
  while (block.filing_customer != 0) {
    if (keyentry::interrupt_requested() &&
        error::msg_ask(msg_flags::question, interrupt_question, 0, 0)) {
      stopped = true;
      break;
    }
    read_page_size(task, block);
    if (++block.list_line > block.page_size && block.page_size != 0) {
      block.list_line = block.page_size;
      scroll_list(task, db, 1);
    }
    rehighlight(task, block.list_line ? block.list_line : 1);
    const row_result result = file_row(task, block, db, number, quiet);
    quiet = true;
    if (result == row_result::number_fault) {
      error::msg_show(msg_flags::refusal, number_error);
      break;
    }
    if (result == row_result::failed) {
      error::msg_show(msg_flags::refusal,
                      text::join("Order ", field::fld_text(0, row::number, block.current_row),
                                 " was not invoiced: its writes were refused"));
    }
    if (result == row_result::filed) {
      if (first.empty()) first = block.invoice_number;
      last = block.invoice_number;
      copy_text(task.handover_text, sizeof task.handover_text, first);
      copy_text(task.handover_text2, sizeof task.handover_text2, last);
      acctutil::next_number(number);
    }
    ++block.current_row;
    block.filing_customer = field::fld_num(0, row::customer, block.current_row);
  }

  if (!first.empty()) print_run(task, first, last);
  // ZB goes on at the number after the last one filed: the one prepared for the next row.
  std::string next = number;
  if (last.empty()) next = slot_text(block, zb);
  reset_after_run(task, block, next);
  if (stopped) {
    block.row_count = 0;
    quit();
  }
  end_run(task, block);
}

}  // namespace

void file() {
  const auto [task, block] = current_task();
  if (!block) return;
  file_list(*task, *block, task->dataset);
}

void quit() {
  const auto [task, block] = current_task();
  if (!block) return;
  if (block->row_count != 0 &&
      !error::msg_ask(quit_question_flags, quit_question, question_row, question_column)) {
    set_flag(*task, goto_prompt);
    if (task->cur_prompt == prompt_of(*block, ld)) rehighlight(*task, block->list_line);
    gbl().run_state = run_state_running;
    return;
  }
  sales::give_back_defaults(block->defaults);
  record::WarnPWSLockSet();
  set_flag(*task, close_screen);
  block->serial_notice_shown = 0;
  journal::tx_text_buffer()[0] = 0;
}

}  // namespace order_processing
