// Filing the order on screen. Everything that writes runs in one group of writes under the
// posting turn, with the order file's numbering key held from the number search until the
// counter has moved: a failed write, a refused lock or a used number that cannot be raised gives
// the group up, every record goes back as it was, and the screen and work block are put back as
// they were before "Filing..." (a number without digits sends the clerk back to ZR).
#include "orders/filing.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/file_tables.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "orders/handlers.h"
#include "orders/lines.h"
#include "orders/order.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/delete_question.h"
#include "sales/document_number.h"
#include "sales/file_key.h"
#include "sales/filing_group.h"
#include "sales/hand_back.h"
#include "sales/order_accounts.h"
#include "sales/link_list.h"
#include "sales/record_image.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"

namespace orders {
namespace {

namespace so = sales_order;

constexpr uint32_t blank_number_flags = 0x44;
constexpr uint32_t credit_question_flags = 0x420;
constexpr uint32_t refile_question_flags = 0xc20;
constexpr uint32_t ask_before_refiling = 0x800;
constexpr uint32_t show_label = 0x2000;
constexpr int first_page = 1;
constexpr task_flag order_written{&PWS::flag_word_0, 0x100000};
constexpr task_flag filing_ended{&PWS::flag_word_5, 0x2000};
constexpr int log_refiled = 1, log_deleted = 2;

// The filing group keeps a copy of the block to put back, and plain bytes must be enough for that;
// a member such as `std::string` would stop the build here. Buffers behind the block's pointers
// are not copied with it.
static_assert(std::is_trivially_copyable_v<work_block>);

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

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

using sales::put_handover;

int64_t day_of(const work_block& block, slot s) {
  const std::string text = slot_text(block, s);
  return text.empty() ? 0 : text::text_to_date(text);
}

using sales::image_of;

// Lists the order in (or takes it out of) a linked record's list. A record that is gone is passed
// over; one whose lock is refused, or whose write fails, is a failure.
bool edit_listing(int db, dma record_link, int file, int list_field, dma order, bool add) {
  if (!record_link || file <= 0) return true;
  {
    // The read without a lock tells a record that is gone, which is passed over, from one whose
    // lock is refused, which is a failure; the null of the locked read alone could not.
    const unique_buf exists(record::rcredf(db, record_link, file));
    if (!exists) return true;
  }
  unique_buf record(record::rcredlf(db, record_link, file));
  if (!record) return false;
  bool changed = false;
  if (add) {
    changed = sales::add_link_once(record.get(), list_field, order).changed;
  } else {
    changed = sales::remove_links(record.get(), list_field, order) > 0;
  }
  // A link already listed, or none to remove, needs no write and counts as success, so the same
  // edit may be repeated.
  if (!changed) return true;
  return record::rcwrtd(db, record.release()) != 0;
}

// The quote's list of the orders made from it; a new listing closes the quote unless it stays
// open.
bool list_in_quote(int db, dma quote, dma order) {
  const int file = order_file(db);
  if (!quote || file <= 0) return true;
  {
    const unique_buf exists(record::rcredf(db, quote, file));
    if (!exists) return true;
  }
  unique_buf record(record::rcredlf(db, quote, file));
  if (!record) return false;
  // `changed` decides about the write and `added` about the status: an edit that changes the list
  // without adding the order leaves the status as it was.
  const sales::link_edit edit = sales::add_link_once(record.get(), so::related_links, order);
  if (!edit.changed) return true;
  if (edit.added) {
    const auto status =
        static_cast<uint16_t>(field::fld_num(record.get(), so::status, so::header_width));
    if (!(status & so::status_bit::stays_open)) {
      field::fld_put_num(record.get(), so::status, so::header_width,
                         status | so::status_bit::closed);
    }
  }
  return record::rcwrt(db, record.get()) != 0;
}

// The number of order lines on screen: past the last item link, and QO and UP empty.
int screen_lines(const work_block& block) {
  int last = 0;
  // A line with empty texts still counts while the links at IN reach that far, so an empty line
  // among linked ones does not end the order. The count stops at `so::max_lines`.
  for (int n = 1; n <= so::max_lines; ++n) {
    const bool has_link = field::fld_num_end(0, prompt_of(block, in), n).has_value();
    if (!has_link && slot_text(block, qo, n).empty() && slot_text(block, up, n).empty()) break;
    last = n;
  }
  return last;
}

// Two-decimal prices: each line's UP between the screen's hundredths and the record's
// ten-thousandths.
void convert_prices(const work_block& block, int lines, bool to_record) {
  // A price of 12.50 is 1250 on such a screen and 125000 in the record. `post_order` calls this
  // with one line count before and after its copy, so the same lines are turned back. Screens with
  // other decimals are left alone.
  if (block.up_decimals != 2 || !has_prompt(block, up)) return;
  for (int n = 1; n <= lines; ++n) {
    const std::string price = slot_text(block, up, n);
    if (price.empty() || static_cast<unsigned char>(price[0]) >= 0x80) continue;
    put_slot(block, up, to_record ? price_from_screen(block, price) : price_to_screen(block, price),
             n);
  }
}

// The group of writes of one filing; a used number that has no digits to raise sends the clerk
// back to the number.
struct filing_group : sales::filing_group<work_block> {
  filing_group(PWS& t, work_block& b, const std::string& saved_mode)
      : sales::filing_group<work_block>(
            t, b, not_filed, has_prompt(b, mode_label) ? prompt_of(b, mode_label) : 0,
            saved_mode) {}
  // Gives the writes up before sending the clerk to ZR, so the message comes on a screen already
  // put back. Returns false so that `write_order` can return it directly, as it does with `fail`.
  bool number_error() {
    give_up();
    refuse(task, block, zr, "Order number error");
    return false;
  }
};

// The order file's numbering key, given back on every way out.
struct numbering_key : sales::file_key {
  explicit numbering_key(int db) : file_key(db, order_file(db)) {}
};

// Steps 5 to 14 for a new or a changed stored order. False when the group was given up (told).
bool write_order(PWS& task, work_block& block, int db, const std::string& saved_mode) {
  // The order of the steps matters: the old listings come off while the stored links can still be
  // read, the number is settled before the screen is copied to the record, and the counter moves
  // after the record is written. A failed step returns through `group`, which undoes the writes
  // and puts the block back.
  sales::document_state& document = block.document;
  filing_group group(task, block, saved_mode);
  record::start_delayed_write();
  if (document.loaded_record) {
    // The image for the change log and the links that `unpost_order` reads both come from this
    // buffer, so both steps must precede `rcclr`, which empties it.
    group.stored_image = image_of(document.loaded_record);
    if (!unpost_order(task, db)) return group.fail("its old commitments could not be taken back");
    record::rcclr(document.loaded_record);
    block.refiling = 1;
  } else {
    document.loaded_record = record::rcalc(db, order_file(db));
    if (!document.loaded_record) return group.fail("no record could be made for it");
    block.refiling = 0;
  }
  numbering_key key(db);
  if (!key.take()) return group.fail("the order numbers are held by another filing");

  if (!block.refiling) {
    std::string number = slot_text(block, zr);
    const unique_buf index(order_index(db));
    const sales::number_result assigned = sales::assign_document_number(
        db, index.get(), number, document.loaded_address, has_flag(task, quiet_messages));
    if (assigned == sales::number_result::exhausted) return group.number_error();
    // A replaced number must be on the screen before `post_order` copies the prompts; `filed` is
    // read back from there too.
    if (assigned == sales::number_result::reassigned) put_slot(block, zr, number);
  }

  if (!post_order(task, db)) return group.fail("a record it names could not be written");
  // The second write of the same record: `post_order` writes it once to learn its address and
  // fills in links, dates and status after that, so only this write stores them.
  if (record::rcwrt(db, document.loaded_record) == 0) {
    return group.fail("its record could not be written");
  }
  if (block.refiling &&
      !acctutil::log_change(group.stored_image.get(), document.loaded_record, so::file_name,
                            log_refiled)) {
    return group.fail("the change log could not be written");
  }

  const std::string filed = slot_text(block, zr);
  const std::string counter = docnumber::next_doc_number(db, "zr", "zr", 0,
                                                         gbl().station_text.get());
  put_handover(task, filed);
  task.handover_flag = filed.empty() ? 0 : 1;
  if (!block.refiling &&
      !sales::advance_counter(db, "zr", "zr", gbl().station_text.get(), filed, counter)) {
    return group.fail("the counter could not be moved");
  }
  key.give_back();
  // If the writes are given up below, `fail` puts the block back, and these two flags with it.
  document.change_mode = 0;
  document.dirty_flag = 0;
  if (!record::end_delayed_write()) return group.fail("its writes were given up");
  if (document.file_mode != 2) basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  return true;
}

// Makes the order just filed the start of a new one. SD, LI and FL are emptied, DT gets the
// block's date text, and ZR changes only when the counter gives a number. The address goes, so the
// copy is not taken for the stored order.
void after_copy(PWS& task, work_block& block) {
  sales::document_state& document = block.document;
  put_slot(block, mode_label, "Add:");
  const std::string number = sales::counter_number(task, order_module());
  if (!number.empty()) put_slot(block, zr, number);
  put_slot(block, dt, block.doc_date_text);
  for (const slot s : {sd, li, fl}) put_slot(block, s, "");
  task.cur_prompt = 0;
  document.loaded_address = 0;
  document.file_mode = 0;
  document.copy_mode = 0;
  document.dirty_flag = 1;
}

// The screen after a filing that `savefile` did not ask for; false when it was handed back.
bool after_filing(PWS& task, work_block& block, int db, dma filed) {
  // Printing comes before the reset because the number is read from ZR. An order that was only
  // viewed has `filed` zero and is not printed.
  if (filed) print_after_filing(task, slot_text(block, zr));
  if (sales::opened_from_prompt(task)) {
    sales::hand_back_to_opener(task, slot_text(block, zr), filed);
    // `quit` asks `has_unfiled_changes`, where text at NM without a loaded address counts as a
    // begun order; emptying NM first rules that out.
    put_slot(block, nm, "");
    quit();
    return false;
  }
  std::snprintf(block.title_text, sizeof block.title_text, "%s",
                slot_text(block, title).substr(0, sizeof block.title_text - 1).c_str());
  reset_order_screen(task, db);
  screen::screen_page(first_page);
  clear_flag(task, goto_prompt);
  set_flag(task, filing_ended);
  task.cur_prompt = prompt_of(block, zr);
  task.cur_line = 1;
  return true;
}

void file_order(PWS& task, work_block& block) {
  const int db = task.dataset;
  sales::document_state& document = block.document;
  // Changing means a stored order with a noted change. A new order and one that was only viewed
  // both need the right to file a new one.
  const bool changing = document.loaded_record && document.change_mode;
  if (!userprefs::user_right(rights_group, rights_program,
                             changing ? right::change : right::file_new)) {
    error::msg_show(msg_flags::refusal, "You may not file this order.");
    return;
  }
  if (changing && record::WeBrokeLock(db, document.loaded_address)) {
    // The stored order is no longer this screen's: it stays on screen, to be filed as new.
    error::msg_show(msg_flags::refusal,
                    "Another station broke your lock on this order; it was not filed.");
    return;
  }
  if (validate_order(task, db) != 0) return;
  if (slot_text(block, zr).empty()) {
    error::msg_show(blank_number_flags, "Blank order number is not allowed");
    return;
  }
  // Asked only when the option bit is set and the task is not in `auto_mode`. An answer of no
  // leaves the changes on screen under "Change:", with nothing written.
  if (changing && gbl().option_bits.has(ask_before_refiling) && !task.auto_mode &&
      !error::msg_ask(refile_question_flags, "You've altered this record - refile anyway", 0, 0)) {
    show_mode(task, block, "Change:");
    set_flag(task, goto_prompt);
    return;
  }
  const std::string saved_mode = slot_text(block, mode_label);
  show_mode(task, block, "Filing...");

  dma filed = 0;
  if (document.loaded_record && !document.change_mode) {
    // A stored order that was only viewed: nothing is written, nothing printed.
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    document.dirty_flag = 0;
  } else {
    if (!write_order(task, block, db, saved_mode)) return;
    filed = document.loaded_address;
  }

  // Three endings: a copy becomes a new order, a kept order is loaded again if it was written, and
  // otherwise the screen is cleared or handed back to its opener.
  if (document.file_mode != 0 && document.copy_mode) {
    after_copy(task, block);
  } else if (document.file_mode != 0) {
    if (filed) load_order(task, db);
    put_slot(block, mode_label, "Select:");
    document.file_mode = 0;
  } else {
    if (!after_filing(task, block, db, filed)) return;
    document.loaded_address = 0;
  }
  task.cur_line = 1;
}

}  // namespace

// Returns 0 when the order may be filed and 1 at the first test that fails, so the clerk hears of
// one problem at a time.
uint16_t validate_order(PWS& task, int db) {
  (void)db;
  work_block* const found = block_of(task);
  if (!found) return 1;
  work_block& block = *found;
  if (screen::ck_required() != 0) return 1;
  // Text at OO excuses a missing link at NM, but not a `name_error` already noted in the block.
  if (block.name_error || (slot_text(block, oo).empty() && slot_link(block, nm) == 0)) {
    return refuse(task, block, nm, "Name error");
  }
  if (block.account_error) {
    task.cur_prompt = block.account_error_prompt;
    task.cur_line = 1;
    set_flag(task, goto_prompt);
    error::msg_show(msg_flags::refusal, "Account error");
    return 1;
  }
  if (block.inventory_error) {
    // Cleared as it is told, so the next filing stops here only if the flag has been set again.
    block.inventory_error = 0;
    return refuse(task, block, in, "Inventory error");
  }
  if (slot_text(block, zr).empty()) return refuse(task, block, zr, "Order number error");
  if (slot_text(block, sd).empty()) return refuse(task, block, sd, "Ship date error");
  // A limit of 0 means none. With a balance of 90,000 and a total of 15,000 against a limit of
  // 100,000, the sum of 105,000 raises the question; a sum equal to the limit does not. A yes goes
  // on to the next test.
  if (block.credit_limit != 0) {
    const int64_t total = text::text_to_long(slot_text(block, gt));
    if (block.customer_balance + total > block.credit_limit &&
        !error::msg_ask(credit_question_flags, "?Customer exceeds credit limit - file anyway", 0,
                        0)) {
      return 1;
    }
  }
  if (block.requires_po && slot_text(block, po).empty()) {
    return refuse(task, block, po, "Customer requires a purchase order");
  }
  return 0;
}

// Copies the screen into the record and lists the order in the records it names. `refiling` must
// be set beforehand, and the buffer be new or cleared, as `write_order` leaves them. On false some
// listings may already be written, so the caller must give the group up.
bool post_order(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found || !found->document.loaded_record) return false;
  work_block& block = *found;
  buf_block* const order = block.document.loaded_record;
  const int lines = screen_lines(block);

  convert_prices(block, lines, true);
  // Occurrence 0 moves a whole column at once. Empty prompts are skipped; as a refiled record was
  // cleared before, an emptied prompt leaves no old text behind.
  for (size_t i = 0; i < block.map_count; ++i) {
    const std::string whole = field::fld_text(0, block.map_prompts[i], 0);
    if (!whole.empty()) field::fld_put(order, block.map_fields[i], 0, whole);
  }
  set_flag(task, order_written);
  // This first write gives the address that the listings below store. Fields put after it reach
  // the file by the second write in `write_order`.
  const dma address = record::rcwrt(db, order);
  // Done before the address is tested, so the screen gets its prices back on failure too.
  convert_prices(block, lines, false);
  if (!address) return false;
  block.document.loaded_address = address;

  if (!block.refiling && slot_text(block, nc).empty()) field::fld_put(order, so::cycles_left, 1, "-1");
  field::fld_put_num(order, so::date, so::header_width, day_of(block, dt));
  field::fld_put_num(order, so::name_link, 1, slot_link(block, nm));
  if (const int64_t link = slot_link(block, sm)) field::fld_put_num(order, so::salesman_link, 1, link);
  if (const int64_t link = slot_link(block, st)) field::fld_put_num(order, so::ship_to_link, 1, link);
  field::fld_put_num(order, so::ship_date, so::header_width, day_of(block, sd));
  field::fld_put_num(order, so::cd_date, so::header_width, day_of(block, cd));
  field::fld_put_num(order, so::last_invoiced, so::header_width, day_of(block, li));

  uint32_t status = acctutil::flags_from_text(slot_text(block, fl));
  // Text at FR that begins with E or e sets the `every` bit on top of the flags typed at FL.
  if (!slot_text(block, fr).empty() && text::text_upper(slot_text(block, fr))[0] == 'E') {
    status |= so::status_bit::every;
  }
  if (block.refiling) status |= so::status_bit::refiled;
  if (status) field::fld_put_num(order, so::status, so::header_width, status & 0xFFFF);

  const int items = file_of(db, file_kind::inventory);
  const int auxes = file_of(db, file_kind::inventory_aux);
  const int aux_fields[] = {so::serial_links, so::lot_links, so::location_links};
  for (int n = 1; n <= lines; ++n) {
    const int64_t item = slot_link(block, in, n);
    // A line without an item stores 0, which keeps line n at occurrence n here as in the serial,
    // lot and location fields; `unpost_order` skips the zeros.
    field::fld_put_num(order, so::item_links, n, item);
    if (item) {
      // A closed order is not listed under its items. `unpost_order` may still try to take it out,
      // which `edit_listing` answers with success when there is no link.
      if (!(status & so::status_bit::closed) &&
          !edit_listing(db, item, items, so::item_order_links, address, true)) {
        return false;
      }
      for (int k = 0; k < 3; ++k) {
        // Links 1, 2 and 3 of the line at IN follow the order of `aux_fields`: k = 1 reads link 2
        // and stores it as the lot link.
        const int64_t aux = slot_link(block, in, n, k + 1);
        if (!aux) continue;
        field::fld_put_num(order, aux_fields[k], n, aux);
        if (!edit_listing(db, aux, auxes, so::aux_order_links, address, true)) return false;
      }
    }
    sales::store_line_account(order, n, has_prompt(block, ac) ? prompt_of(block, ac) : 0);
  }

  sales::store_receivable(order, has_prompt(block, ta) ? prompt_of(block, ta) : 0);

  if (const int64_t quote = slot_link(block, qt)) {
    field::fld_put_num(order, so::related_links, 1, quote);
    if (!list_in_quote(db, quote, address)) return false;
  }
  return true;
}

// Undoes the listings from the links in the stored record, not from the screen, which may already
// show other lines. Without a block, record or address there is nothing to take back, and that is
// success.
bool unpost_order(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found || !found->document.loaded_record) return true;
  buf_block* const order = found->document.loaded_record;
  const dma address = found->document.loaded_address;
  if (!address) return true;
  const int items = file_of(db, file_kind::inventory);
  const int auxes = file_of(db, file_kind::inventory_aux);
  const int lines = field::fld_count_num(order, so::item_links);
  for (int n = 1; n <= lines; ++n) {
    const dma item = field::fld_num(order, so::item_links, n);
    if (!item) continue;
    // A failure returns with earlier lines already taken out; giving the group up is what puts
    // those back.
    if (!edit_listing(db, item, items, so::item_order_links, address, false)) return false;
    for (const int aux_field : {so::serial_links, so::lot_links, so::location_links}) {
      const dma aux = field::fld_num(order, aux_field, n);
      if (aux && !edit_listing(db, aux, auxes, so::aux_order_links, address, false)) return false;
    }
  }
  if (const dma quote = field::fld_num(order, so::related_links, 1)) {
    if (!edit_listing(db, quote, order_file(db), so::related_links, address, false)) return false;
  }
  return true;
}

void file() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (block) file_order(*task, *block);
}

void delet() {
  PWS* const found = find_pws();
  work_block* const found_block = found ? block_of(*found) : nullptr;
  if (!found_block) return;
  PWS& task = *found;
  work_block& block = *found_block;
  sales::document_state& document = block.document;
  const int db = task.dataset;
  const sales::delete_rights rights{rights_group, rights_program, right::ask_delete, right::remove};
  const uint16_t mode = has_prompt(block, mode_label) ? prompt_of(block, mode_label) : 0;
  if (!sales::delete_asked(task, document, rights, did_it_change, mode)) return;
  const std::string saved_mode = slot_text(block, mode_label);
  show_mode(task, block, "Deleting...");
  filing_group group(task, block, saved_mode);
  record::start_delayed_write();
  // Logging and unlisting come while the record is still held, since both read it from the buffer
  // that `rcdel` takes.
  if (!acctutil::log_change(document.loaded_record, nullptr, so::file_name, log_deleted)) {
    group.fail("the change log could not be written");
    return;
  }
  if (!unpost_order(task, db)) {
    group.fail("a record it names could not be written");
    return;
  }
  if (!record::rcdel(db, document.loaded_record)) {
    group.fail("its record could not be deleted");
    return;
  }
  document.loaded_record = nullptr;
  if (!record::end_delayed_write()) {
    // The copy that `fail` puts back still holds the old pointer; without this line the block
    // would point to a buffer that is gone.
    group.kept.block.document.loaded_record = nullptr;
    group.fail("its writes were given up");
    return;
  }
  // The title is taken from the screen before the reset, as after a filing.
  std::snprintf(block.title_text, sizeof block.title_text, "%s",
                slot_text(block, title).substr(0, sizeof block.title_text - 1).c_str());
  reset_order_screen(task, db);
  document.loaded_address = 0;
  clear_flag(task, goto_prompt);
  set_flag(task, filing_ended);
  task.cur_prompt = prompt_of(block, zr);
  task.cur_line = 1;
}

}  // namespace orders
