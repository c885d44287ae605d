// Filing and deleting the quote on screen. A filing's writes run in one group, with the quote
// file's numbering key held from the number search until the counter has moved: a failed write,
// a refused lock or a used number that cannot be raised gives the group up, every record goes
// back as it was, and the screen and work block are put back as they were before "Filing...".
#include "quotes/filing.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_tables.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "quotes/handlers.h"
#include "quotes/quote.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/delete_question.h"
#include "sales/document_number.h"
#include "sales/file_key.h"
#include "sales/filing_group.h"
#include "sales/hand_back.h"
#include "sales/order_accounts.h"
#include "sales/record_image.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"

namespace quotes {
namespace {

namespace so = sales_order;

constexpr uint32_t refile_question_flags = 0xc20;
constexpr uint32_t ask_before_refiling = 0x800;  // of `option_bits`
constexpr uint32_t show_label = 0x2000;
constexpr task_flag quote_written{&PWS::flag_word_0, 0x100000};
constexpr int log_refiled = 1, log_deleted = 2;
constexpr char quote_marker_value = 1;     // the first byte of a quote's key in the quote index
constexpr char counter_file[] = "quote", counter_code[] = "qn";
constexpr size_t status_key_bytes = so::number_key_length - so::number_key_text;

struct handler_context {
  PWS* task;
  work_block* block;
};

handler_context context() {
  PWS* const task = find_pws();
  return {task, task ? block_of(*task) : nullptr};
}

int quote_file(int db) { return record::dadfil(db, so::file_name); }

uint16_t refuse(PWS& task, const work_block& block, slot s, std::string_view text) {
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = 1;
  set_flag(task, goto_prompt);
  error::msg_show(msg_flags::refusal, text);
  return 1;
}

void show_mode(PWS& task, const work_block& block, std::string_view label) {
  put_slot(block, mode_label, label);
  show_slot(task, block, mode_label, show_label);
}

int64_t day_of(const work_block& block, slot s) {
  const std::string text = slot_text(block, s);
  return text.empty() ? 0 : text::text_to_date(text);
}

void keep_title(work_block& block) {
  std::snprintf(block.title_text, sizeof block.title_text, "%s",
                slot_text(block, slot::title).substr(0, sizeof block.title_text - 1).c_str());
}

// The cursor on the customer, line 1, as after every filing and deletion.
void cursor_to_customer(PWS& task, const work_block& block) {
  task.cur_prompt = prompt_of(block, nm);
  task.cur_line = 1;
  clear_flag(task, goto_prompt);
}

// The lines on screen: from line 1 while IN has a link occurrence at the line or QO has text.
int screen_lines(const work_block& block) {
  int last = 0;
  for (int n = 1; n <= so::max_lines; ++n) {
    const bool has_link =
        has_prompt(block, in) && field::fld_num_end(0, prompt_of(block, in), n).has_value();
    if (!has_link && slot_text(block, qo, n).empty()) break;
    last = n;
  }
  return last;
}

struct filing_group : sales::filing_group<work_block> {
  filing_group(PWS& t, work_block& b, std::string_view lead, const std::string& saved_mode)
      : sales::filing_group<work_block>(
            t, b, lead, has_prompt(b, mode_label) ? prompt_of(b, mode_label) : 0, saved_mode) {}
  bool number_error() {
    give_up();
    refuse(task, block, qn, "Quote number error");
    return false;
  }
};

// The quote file's numbering key, given back on every way out.
struct numbering_key : sales::file_key {
  explicit numbering_key(int db) : file_key(db, quote_file(db)) {}
};

// The writes of a new or a changed stored quote. False when the group was given up (told).
bool write_quote(PWS& task, work_block& block, int db, const std::string& saved_mode) {
  sales::document_state& document = block.document;
  filing_group group(task, block, not_filed, saved_mode);
  record::start_delayed_write();
  if (document.loaded_record) {
    group.stored_image = sales::image_of(document.loaded_record);
    if (!group.stored_image) return group.fail("its stored copy could not be kept");
    record::rcclr(document.loaded_record);
    block.refiling = 1;
  } else {
    document.loaded_record = record::rcalc(db, quote_file(db));
    if (!document.loaded_record) return group.fail("no record could be made for it");
    block.refiling = 0;
  }
  // Held until the counter is stored, so that two stations' numbers and counter writes never
  // cross.
  numbering_key key(db);
  if (!key.take()) return group.fail("the quote numbers are held by another filing");

  if (!block.refiling) {
    std::string number = slot_text(block, qn);
    const int file = quote_file(db);
    const unique_buf index(file > 0 ? indexes::index_open(db, file, so::number_index) : nullptr);
    // Numbers are compared without the status word that ends the key: a quote's is never 0.
    const sales::number_result assigned = sales::assign_document_number(
        db, index.get(), number, document.loaded_address, false, status_key_bytes);
    if (assigned == sales::number_result::exhausted) return group.number_error();
    if (assigned == sales::number_result::reassigned) put_slot(block, qn, number);
  }

  if (!write_quote_lines(task, db) || record::rcwrt(db, document.loaded_record) == 0) {
    return group.fail("its record could not be written");
  }
  if (block.refiling && !acctutil::log_change(group.stored_image.get(), document.loaded_record,
                                              so::file_name, log_refiled)) {
    return group.fail("the change log could not be written");
  }

  const std::string filed = slot_text(block, qn);
  const std::string counter = docnumber::next_doc_number(db, counter_file, counter_code, 0,
                                                         gbl().station_text.get());
  sales::put_handover(task, filed);
  task.handover_flag = filed.empty() ? 0 : 1;
  if (!block.refiling && !sales::advance_counter(db, counter_file, counter_code,
                                                 gbl().station_text.get(), filed, counter)) {
    return group.fail("the counter could not be moved");
  }
  key.give_back();
  document.change_mode = 0;
  document.dirty_flag = 0;
  block.refiling = 0;
  if (!record::end_delayed_write()) return group.fail("its writes were given up");
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  return true;
}

// The copy of `savefile`: the filed quote's contents stay as a new, unfiled quote.
void after_copy(PWS& task, work_block& block) {
  sales::document_state& document = block.document;
  put_slot(block, mode_label, "Add:");
  const std::string number = sales::counter_number(task, quote_module());
  if (!number.empty()) put_slot(block, qn, number);
  put_slot(block, fl, "5");
  document.loaded_address = 0;
  document.file_mode = 0;
  document.copy_mode = 0;
  document.dirty_flag = 1;
}

// The screen after a plain filing: handed back to the prompt that opened it, or a new quote.
// False when the screen was left.
bool after_filing(PWS& task, work_block& block, int db) {
  if (sales::opened_from_prompt(task)) {
    sales::hand_back_to_opener(task, slot_text(block, nm), block.document.loaded_address);
    put_slot(block, nm, "");
    quit();
    return false;
  }
  keep_title(block);
  reset_quote_screen(task, db);
  screen::screen_page(1);
  block.document.loaded_address = 0;
  return true;
}

void file_quote(PWS& task, work_block& block) {
  const int db = task.dataset;
  sales::document_state& document = block.document;
  const bool changing = document.loaded_record && document.change_mode;
  // The clerk is told, and keeps the screen: a quote typed is never dropped without a word.
  if (!userprefs::user_right(rights_group, rights_program,
                             changing ? right::change : right::file_new)) {
    error::msg_show(msg_flags::refusal, "You may not file this quote.");
    return;
  }
  if (changing && record::WeBrokeLock(db, document.loaded_address)) {
    error::msg_show(msg_flags::refusal,
                    "Another station broke your lock on this quote; it was not filed.");
    return;
  }
  if (validate_quote(task) != 0) return;
  if (changing && gbl().option_bits.has(ask_before_refiling) && !task.auto_mode &&
      !error::msg_ask(refile_question_flags, "You've altered this record - refile anyway", 0, 0)) {
    show_mode(task, block, "Change:");
    set_flag(task, goto_prompt);
    return;
  }
  const std::string saved_mode = slot_text(block, mode_label);
  show_mode(task, block, "Filing...");

  if (document.loaded_record && !document.change_mode) {
    // A stored quote that was only viewed: nothing is written, nothing logged.
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    document.dirty_flag = 0;
  } else if (!write_quote(task, block, db, saved_mode)) {
    return;
  }

  if (document.file_mode != 0 && document.copy_mode) {
    after_copy(task, block);
  } else if (document.file_mode != 0) {
    document.file_mode = 0;
    if (document.loaded_address) load_quote(task, db);
  } else if (!after_filing(task, block, db)) {
    return;
  }
  cursor_to_customer(task, block);
}

// Takes the quote out of a document made from it: an order's first cross reference, an
// invoice's order link, each only when it names this quote. Anything else is passed over. False
// when the record's lock was refused or its write failed.
bool unlink_document(int db, dma link, dma quote) {
  if (!link) return true;
  const unique_buf peek(record::rcred(db, link));
  if (!peek) return true;  // gone
  const int file = file_number_of(peek.get());
  int field_number = 0;
  if (file == quote_file(db)) {
    field_number = so::related_links;
  } else if (file == gbl().file_tables[db].of(file_kind::sales_invoice).file_number) {
    field_number = sales_invoice::order_link;
  } else {
    return true;
  }
  if (field::fld_num(peek.get(), field_number, 1) != quote) return true;
  unique_buf held(record::rcredlf(db, link, file));
  if (!held) return false;
  if (field::fld_num(held.get(), field_number, 1) != quote) return true;
  field::fld_put_num(held.get(), field_number, 1, 0);
  return record::rcwrtd(db, held.release()) != 0;
}

void delete_quote(PWS& task, work_block& block) {
  sales::document_state& document = block.document;
  const int db = task.dataset;
  const sales::delete_rights rights{rights_group, rights_program, right::ask_delete, right::remove};
  const uint16_t mode = has_prompt(block, mode_label) ? prompt_of(block, mode_label) : 0;
  if (!sales::delete_asked(task, document, rights, did_it_change, mode)) return;
  const std::string saved_mode = slot_text(block, mode_label);
  show_mode(task, block, "Deleting...");
  filing_group group(task, block, not_deleted, saved_mode);
  record::start_delayed_write();
  if (!acctutil::log_change(document.loaded_record, nullptr, so::file_name, log_deleted)) {
    group.fail("the change log could not be written");
    return;
  }
  const dma quote = document.loaded_address;
  const int links = field::fld_count_num(document.loaded_record, so::related_links);
  for (int n = 1; n <= links; ++n) {
    if (!unlink_document(db, field::fld_num(document.loaded_record, so::related_links, n), quote)) {
      group.fail("a document made from it could not be written");
      return;
    }
  }
  if (!record::rcdel(db, document.loaded_record)) {
    group.fail("its record could not be deleted");
    return;
  }
  document.loaded_record = nullptr;
  if (!record::end_delayed_write()) {
    group.kept.block.document.loaded_record = nullptr;
    group.fail("its writes were given up");
    return;
  }
  keep_title(block);
  reset_quote_screen(task, db);
  document.loaded_address = 0;
  task.cur_prompt = prompt_of(block, nm);
  task.cur_line = 1;
  set_flag(task, goto_prompt);
}

}  // namespace

uint16_t validate_quote(PWS& task) {
  work_block* const found = block_of(task);
  if (!found) return 1;
  work_block& block = *found;
  if (screen::ck_required() != 0) return 1;
  if (slot_text(block, oo).empty() && (block.name_error || slot_link(block, nm) == 0)) {
    return refuse(task, block, nm, "Name error");
  }
  if (block.inventory_error) return refuse(task, block, in, "Inventory error");
  if (slot_text(block, qn).empty()) return refuse(task, block, qn, "Quote number error");
  return 0;
}

bool write_quote_lines(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found || !found->document.loaded_record) return false;
  work_block& block = *found;
  buf_block* const quote = block.document.loaded_record;

  for (size_t i = 0; i < block.map_count; ++i) {
    // A code the screen lacks resolves to prompt 1: nothing of it is stored.
    if (!block.map_prompts[i] || !block.map_fields[i] || !has_prompt(block, field_map[i].prompt)) {
      continue;
    }
    const std::string whole = field::fld_text(0, block.map_prompts[i], 0);
    if (!whole.empty()) field::fld_put(quote, block.map_fields[i], 0, whole);
  }
  // The quote index keeps quotes apart from orders by this first byte.
  field::fld_put_num(quote, so::quote_marker, so::marker_width, quote_marker_value);
  set_flag(task, quote_written);
  const dma address = record::rcwrt(db, quote);
  if (!address) return false;
  block.document.loaded_address = address;

  // The quantity remaining is the quantity quoted.
  field::fld_put(quote, so::qty_remaining, 0, field::fld_text(quote, so::qty_ordered, 0));
  field::fld_put_num(quote, so::date, so::header_width, day_of(block, dt));
  field::fld_put_num(quote, so::name_link, 1, slot_link(block, nm));
  if (const int64_t link = slot_link(block, sm)) field::fld_put_num(quote, so::salesman_link, 1, link);
  if (const int64_t link = slot_link(block, st)) field::fld_put_num(quote, so::ship_to_link, 1, link);
  field::fld_put_num(quote, so::cd_date, so::header_width, day_of(block, ex));
  field::fld_put_num(quote, so::last_invoiced, so::header_width, day_of(block, nc));

  uint32_t status = acctutil::flags_from_text(slot_text(block, fl)) | so::status_bit::quote;
  if (block.refiling) status |= so::status_bit::refiled;
  field::fld_put_num(quote, so::status, so::header_width, status & 0xFFFF);

  const int lines = screen_lines(block);
  for (int n = 1; n <= lines; ++n) {
    field::fld_put_num(quote, so::item_links, n, slot_link(block, in, n));
    sales::store_line_account(quote, n, has_prompt(block, ac) ? prompt_of(block, ac) : 0);
  }
  sales::store_receivable(quote, has_prompt(block, ta) ? prompt_of(block, ta) : 0);
  return true;
}

void file() {
  const auto [task, block] = context();
  if (block) file_quote(*task, *block);
}

void savefile() {
  const auto [task, block] = context();
  if (task) sales::file_and_keep(*task, block, quote_module());
}

void delet() {
  const auto [task, block] = context();
  if (block) delete_quote(*task, *block);
}

}  // namespace quotes
