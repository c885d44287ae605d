// `load_order`: a stored seed order on the screen, read only, or locked for the task in change
// mode.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "platform/_glnget/glnget.h"
#include "platform/_glnzb/origin_text.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/taxrates/taxrates.h"
#include "platform/userprefs/userprefs.h"
#include "record/dictionary.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/money.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "seed_orders/filing.h"
#include "seed_orders/handlers.h"
#include "seed_orders/order_fields.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

// Passed with the refusal text when the change right is missing; read_stored then ends without an
// order.
constexpr uint32_t refusal_flags = 0x2000000;
constexpr char no_edit_right[] = "You have insufficient privileges to edit this record.";
constexpr const char* check_mark = pls_picture;
// Each limit cuts a text before it is kept or copied: substr gives a longer text's first bytes and
// a shorter text whole.
constexpr size_t header_text_limit = 199, stamp_limit = 11, address_limit = 199;
constexpr size_t handover_limit = 99, window_title_limit = 40, price_code_limit = 9;
constexpr size_t mask_limit = 19;
constexpr int max_lines = seed_order::max_lines;
constexpr uint32_t redisplay_value = 4;
constexpr uint32_t quotation_expiry_shown = 0x1000000, quotation_expiry_hidden = 0x200;
constexpr uint32_t redraw_all = 7;
// Weights are held as pounds times 10,000, so dividing by this leaves whole pounds: 500,000 is 50,
// and 9,999 is 0.
constexpr int64_t one = 10'000;
constexpr int64_t discount_scale = 1;  // `customer.discount_pct` is millionths already

// Reads one value of the order's header in the width that store_dates_and_lines writes it with. A
// zero date counts as not set, and put_mapped then leaves its prompt blank.
int64_t header(buf_block* order, int value) {
  return field::fld_num(order, value, seed_order::header_width);
}

int names_file(int db) { return gbl().file_tables[db].of(file_kind::name).file_number; }

// The stored order into `loaded_order`: locked in change mode (when the user may change it), read
// without a lock otherwise, so that looking at an order holds nothing.
bool read_stored(PWS& task, work_block& block, int db) {
  // The earlier order's buffer is given up first, and its pointer set to null, so that a refusal
  // further down cannot leave the block holding the order shown before.
  basecore::buf_free(std::exchange(block.loaded_order, nullptr));
  if (block.order_changed) {
    bool may_change = false;
    {
      // The flag scope covers just the question of the right: the inner braces end it before the
      // refusal message is shown.
      const flag_scope rights(task, seed_startup);
      may_change = userprefs::user_right(rights_group, rights_program, right::change);
    }
    if (!may_change) {
      error::msg_show(refusal_flags, no_edit_right);
      block.entry_made = 0;
      block.order_changed = 0;
      return false;
    }
    constexpr unsigned keep_and_name = record::test_lock::keep | record::test_lock::name_holder;
    // A nonzero result, an empty buffer and a record of another file all count as failure. The
    // buffer is then freed and both entry_made and order_changed are cleared, so the task does not
    // stay in change mode without an order.
    if (record::TestLock(db, block.order_address, keep_and_name, nullptr, &block.loaded_order) ||
        !block.loaded_order || file_number_of(block.loaded_order) != order_file(db)) {
      basecore::buf_free(std::exchange(block.loaded_order, nullptr));
      block.entry_made = 0;
      block.order_changed = 0;
      return false;
    }
    return true;
  }
  block.loaded_order = record::rcredf(db, block.order_address, order_file(db));
  // An address that could not be read is dropped, so the block no longer names an order it does
  // not hold.
  if (!block.loaded_order) block.order_address = 0;
  return block.loaded_order != nullptr;
}

// Goes through the parallel arrays map_prompts and map_fields, where a zero prompt means there is
// nowhere to show the field. Empty texts are not written, which relies on load_order having
// cleared the screen's data first; otherwise texts of the order shown before would remain.
void put_mapped(const work_block& block, buf_block* order) {
  for (size_t i = 0; i < block.map_count; ++i) {
    if (!block.map_prompts[i]) continue;
    const std::string stored = field::fld_text(order, block.map_fields[i], 0);
    if (!stored.empty()) field::fld_put(0, block.map_prompts[i], 0, stored);
  }
  const std::pair<slot, int> dates[] = {{od, seed_order::order_date},
                                        {sd, seed_order::sd_date},
                                        {dd, seed_order::dd_date},
                                        {ddt, seed_order::ddt_date}};
  for (const auto& [s, value] : dates) {
    if (const int64_t day = header(order, value)) put_slot(block, s, day_text(day));
  }
  // The origin is stored as one text per line and taken apart here into its PA and LOC halves;
  // store_dates_and_lines joins them again with describe_element.
  for (int line = 1; line <= field::fld_count(order, seed_order::origin); ++line) {
    const auto [pack, location] =
        glnzb::code_description(field::fld_text(order, seed_order::origin, line));
    put_slot(block, pa, pack, line);
    put_slot(block, loc, location, line);
  }
}

// Shows the status letters and whatever depends on them: the expiry prompt of a quotation and the
// marks of a voided order. Besides the order it looks at void_shown and void_stamped, which carry
// over from the order loaded before.
void put_status(PWS& task, work_block& block, buf_block* order) {
  const std::string status = field::fld_text(order, seed_order::status, 1);
  put_slot(block, fl, status);
  const bool quotation = text::set_has(status, std::string(1, seed_order::letter::quotation));
  if (const uint16_t n = prompt_of(block, qe)) {
    if (quotation) {
      // The expiry prompt is painted while screen page 2 is up. On another page a quotation's
      // prompt is made to vanish, and for other orders nothing is done.
      if (screen::screen_page(0) == 2) {
        screen::prompt(quotation_expiry_shown, n);
      } else {
        screen::vanish(n, -1);
      }
    } else if (screen::screen_page(0) == 2) {
      screen::prompt(quotation_expiry_hidden, n);
    }
  }
  if (text::set_has(status, std::string(1, seed_order::letter::voided))) {
    block.void_shown = 1;
  } else if (block.void_shown) {
    block.void_shown = 0;
    if (block.void_stamped) {
      block.void_stamped = 0;
      if (const uint16_t n = prompt_of(block, bv)) screen::vanish(n, 1);
      // Without a window there is nothing to repaint. The current prompt is painted after the
      // whole screen, since the full repaint would otherwise cover it.
      if (task.window_dc != dc_handle::none) {
        screen::prompt(screen::prompt_flag::whole, 0);
        if (task.cur_prompt) screen::prompt(screen::prompt_flag::current, task.cur_prompt);
      }
      // These two replace the date and time that load_order has just put back, so they must be
      // written after it restores them.
      put_slot(block, header_date, block.date_text);
      put_slot(block, header_time, acctutil::now_time_text());
    }
  }
}

// The "#" line: name, street, and city, state and zip; a part that is empty leaves no separator.
std::string name_address_text(buf_block* name) {
  const auto text = [&](int field) { return field::fld_text(name, field, 1); };
  // Three empty parts join to nothing but blanks; trimming makes that an empty text, which the
  // loop below then leaves out together with its comma.
  const std::string place(
      text::text_trim(text::join(text(get::name_field::city), " ", text(get::name_field::state),
                                 " ", text(get::name_field::zip))));
  std::string line;
  for (const std::string& part :
       {text(get::name_field::name), text(get::name_field::address), place}) {
    if (part.empty()) continue;
    if (!line.empty()) line += ", ";
    line += part;
  }
  return line.substr(0, address_limit);
}

// Takes the customer's terms into the block: order number rule, price code, line account, account
// mask, balance, credit limit and discount. No link, no customer file in this database and a
// failed read are handled alike, as a customer with no credit limit and no order number required.
void read_customer(work_block& block, int db, dma customer_link) {
  const int customers = gbl().file_tables[db].of(file_kind::customer).file_number;
  const unique_buf customer(
      customer_link && customers ? record::rcredf(db, customer_link, customers) : nullptr);
  if (!customer) {
    block.customer_requires_po = 0;
    block.credit_limit = 0;
    return;
  }
  buf_block* const record = customer.get();
  const auto flags = field::fld_num(record, customer::flags, customer::flags_width);
  block.customer_requires_po = (flags & customer::flag::po_required) != 0;
  text::copy_text(block.customer_price_code, sizeof block.customer_price_code,
                  field::fld_text(record, customer::price_code, 1).substr(0, price_code_limit));
  account_text& account = block.customer_line_account;
  account = {};
  account.value.main = field::fld_num(record, customer::account_a, 1);
  account.value.levels[0] = field::fld_num(record, customer::account_a, 2);
  // Levels are read until the first zero, since a level has no meaning without the one above it.
  // With entries 2 and 3 set and entry 4 zero, the third level becomes 0 and entry 5 is not looked
  // at. The job in entry 6 is read regardless.
  for (size_t level = 1; level < account_levels && account.value.levels[level - 1]; ++level) {
    account.value.levels[level] =
        field::fld_num(record, customer::account_a, 2 + static_cast<int>(level));
  }
  account.value.job = field::fld_num(record, customer::account_a, 6);
  get::dspaccount(&account.value, account.text, static_cast<int>(account_text_size));
  text::copy_text(block.account_mask, sizeof block.account_mask,
                  field::fld_text(record, customer::account_mask, 1).substr(0, mask_limit));
  block.credit_balance = field::fld_num(record, customer::balance, customer::balance_width);
  // The limit is stored as text; a text that is no number counts as 0 instead of stopping the
  // load. The discount below is treated the same way.
  block.credit_limit =
      sales::whole_of(field::fld_text(record, customer::credit_limit, 1)).value_or(0);
  block.blanket_discount =
      sales::whole_of(field::fld_text(record, customer::discount_pct, 1)).value_or(0) *
      discount_scale;
  // load_order sets the profit centre to 0 before this runs, so the customer's first account level
  // serves as the default. store_account later uses it when the order's account has no second
  // link.
  if (block.order_profit_centre == 0) block.order_profit_centre = account.value.levels[0];
}

// The order links to a name record, and that record links on to the customer record, so two reads
// are needed. If the name cannot be read, the NA prompt is noted as the one in error and the
// credit limit is set to 0; a good read clears the note at the end.
void put_customer(PWS& task, work_block& block, int db, buf_block* order) {
  const dma link = field::fld_num(order, seed_order::customer, 1);
  const unique_buf name(link ? record::rcredf(db, link, names_file(db)) : nullptr);
  if (!name) {
    block.name_error_prompt = prompt_of(block, na);
    block.credit_limit = 0;
    return;
  }
  put_slot(block, na, field::fld_text(name.get(), get::name_field::id, 1));
  put_slot_link(block, na, link);
  put_slot(block, address_line, name_address_text(name.get()));
  fill_ship_to_choices(task, block, name.get());
  // Ship-to link and order date come from the stored order and not from the screen, because
  // put_links, which shows the ship-to, runs later in load_order.
  take_tax_rate(block, db, link, field::fld_num(order, seed_order::ship_to, 1),
                static_cast<uint16_t>(header(order, seed_order::order_date)));
  read_customer(block, db, field::fld_num(name.get(), get::name_field::customer_link, 1));
  block.name_error_prompt = 0;
}

// Text 1 of the linked record, or an empty text when the link is zero or the record cannot be
// read; callers take empty as nothing to show. With file 0 the record is read without naming the
// file it must belong to.
std::string number_of(int db, dma link, int file = 0) {
  const unique_buf record(link ? (file ? record::rcredf(db, link, file) : record::rcred(db, link))
                               : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : std::string();
}

// Links shown as their record's text 1 beside the link: header ones at line 1, line ones at each.
void put_links(work_block& block, int db, buf_block* order) {
  const struct {
    int field;
    slot s;
    bool per_line;
  } shown[] = {
      {seed_order::contract_orders, cs, true},
      {seed_order::salesman, sa, false},
      {seed_order::br, br, false},
      {seed_order::fb, fb, false},
      {seed_order::end_user, eu, true},
      {seed_order::contracts, cc, true},
      {seed_order::sh, sh, false},
      {seed_order::invoices, zb, true},
      {seed_order::ship_to, st, false},
  };
  for (const auto& one_link : shown) {
    const int count = one_link.per_line ? field::fld_count_num(order, one_link.field) : 1;
    for (int n = 1; n <= count; ++n) {
      const dma link = field::fld_num(order, one_link.field, n);
      const std::string number = number_of(db, link);
      if (number.empty()) continue;
      put_slot(block, one_link.s, number, n);
      put_slot_link(block, one_link.s, link, n);
    }
  }
  for (int n = 1; n <= field::fld_count_num(order, seed_order::pr); ++n) {
    const dma link = field::fld_num(order, seed_order::pr, n);
    const unique_buf record(link ? record::rcred(db, link) : nullptr);
    if (!record) continue;
    // These lines show two texts of the linked record, so number_of, which gives just the first,
    // does not serve.
    put_slot(
        block, pr,
        text::join(field::fld_text(record.get(), 1, 1), ", ", field::fld_text(record.get(), 2, 1)),
        n);
    put_slot_link(block, pr, link, n);
  }
  for (int n = 1; n <= field::fld_count_num(order, seed_order::op); ++n) {
    const dma link = field::fld_num(order, seed_order::op, n);
    const unique_buf record(link ? record::rcred(db, link) : nullptr);
    if (!record) continue;
    // Number field 1 of the record links to a name record and is separate from its text field 1,
    // shown before the comma. If that name cannot be read, the line still appears with its number.
    const unique_buf name(record::rcredf(db, field::fld_num(record.get(), 1, 1), names_file(db)));
    put_slot(block, op,
             text::join(field::fld_text(record.get(), 1, 1), ", ",
                        name ? field::fld_text(name.get(), get::name_field::name, 1) : ""),
             n);
    put_slot_link(block, op, link, n);
  }
}

// Entry 1 is the main account, the levels follow from entry 2 and entry 6 is the job, the layout
// store_account writes. Unlike read_customer this takes every level without stopping at a zero.
void put_order_account(work_block& block, buf_block* order) {
  account_text account{};
  account.value.main = field::fld_num(order, seed_order::account, 1);
  for (size_t level = 0; level < account_levels; ++level) {
    account.value.levels[level] =
        field::fld_num(order, seed_order::account, 2 + static_cast<int>(level));
  }
  account.value.job = field::fld_num(order, seed_order::account, 6);
  // An account without its main part is not shown, even if a level or the job is set.
  if (!account.value.main) return;
  get::dspaccount(&account.value, account.text, static_cast<int>(account_text_size));
  put_account(block, ag, account);
}

// Shows each line's item number, with the lot number after a dot when there is one: item 1045 and
// lot B7 give "1045.B7". The item link goes into the prompt's first link and the lot link into
// link 1, where show_pls_line looks for it.
void put_items(work_block& block, int db, buf_block* order) {
  const int items = gbl().file_tables[db].of(file_kind::inventory).file_number;
  const int lots = gbl().file_tables[db].of(file_kind::seed_lot).file_number;
  for (int line = 1; line <= field::fld_count_num(order, seed_order::item); ++line) {
    const dma item = field::fld_num(order, seed_order::item, line);
    const std::string number = number_of(db, item, items);
    if (number.empty()) continue;
    std::string shown = number;
    put_slot_link(block, in, item, line);
    const dma lot = field::fld_num(order, seed_order::lot, line);
    // The test for a lot file is needed here: number_of takes file 0 as permission to read a
    // record of any file, so a database without lots would otherwise read the link unchecked.
    const std::string lot_number = lots ? number_of(db, lot, lots) : std::string();
    if (!lot_number.empty()) {
      shown += "." + lot_number;
      put_slot_link(block, in, lot, line, 1);
      // A unit weight already on the line wins; the lot's own weight only fills a blank. The
      // stored texts must therefore be on the screen before this runs.
      if (slot_text(block, ps, line).empty()) {
        if (const auto weight = glnget::lot_unit_weight(db, lot)) {
          put_slot(block, ps, std::to_string(*weight), line);  // pounds x 10,000
        }
      }
    }
    put_slot(block, in, shown, line);
  }
}

void put_line_accounts(work_block& block, buf_block* order) {
  for (int line = 1; line <= max_lines; ++line) {
    // The first line with neither a contracted quantity nor a description ends the list, so
    // accounts on later lines are not reached.
    if (field::fld_text(order, seed_order::contracted_quantity, line).empty() &&
        field::fld_text(order, seed_order::description, line).empty()) {
      break;
    }
    account_text account{};
    get::GetRelGL(0, order, seed_order::line_account, line, &account.value, account.text);
    // A job alone is enough to show an account; a line with neither main account nor job keeps its
    // prompt blank.
    if (!account.value.main && !account.value.job) continue;
    put_account(block, lg, account, line);
  }
}

// A PLS line stores PLS pounds and prices per PLS pound; the screen shows units of the lot. A
// line whose figures are no numbers is shown as stored, and told of once with its order and line.
void show_pls_lines(work_block& block, buf_block* order) {
  std::string damaged;
  // A line without a mark is passed over: a PLS line may follow one that has none.
  const int marked_lines = prompt_of(block, pl) ? field::fld_count(0, prompt_of(block, pl)) : 0;
  for (int line = 1; line <= std::min(marked_lines, max_lines); ++line) {
    // The conversion stands first in the condition so that it runs for every marked line. After a
    // damaged line the rest are still converted, and the message names the first one found.
    if (!show_pls_line(block, line) && damaged.empty()) damaged = text::join("line ", line);
  }
  if (!damaged.empty()) {
    error::msg_show(msg_flags::internal,
                    text::join("Order ", field::fld_text(order, seed_order::number, 1),
                               " holds a PLS figure that is no number, ", damaged));
  }
}

}  // namespace

// Converts one line on the screen from PLS figures to units of its lot, and returns false if a
// figure is no number or the conversion fails. It must run once for a freshly loaded line: the
// picture it leaves in PL passes the same tests as the stored mark, so a second call would convert
// the figures again.
bool show_pls_line(const work_block& block, int line) {
  const std::string mark = slot_text(block, pl, line);
  if (mark.empty()) return true;
  // A mark starting with a byte of 0x80 or more is left alone: no figure is converted and the mark
  // is not replaced.
  if (static_cast<uint8_t>(mark[0]) >= 0x80) return true;
  if (mark[0] != '.') {
    const auto factor = sales::whole_of(slot_text(block, ps, line));
    const auto quantity = sales::quantity_of(slot_text(block, qo, line), 0);
    const auto contracted = sales::quantity_of(slot_text(block, oq, line), 0);
    const auto price = sales::whole_of(slot_text(block, up, line));
    const auto cost = sales::whole_of(slot_text(block, uc, line));
    const bool has_lot = slot_link(block, in, line, 1) != 0;
    if (!factor || !quantity || !contracted || !price || !cost) return false;
    // The factor must come to at least one whole pound and the line must have a lot. A factor of
    // 500,000 gives 50 and is converted; one of 9,999 gives 0, and the figures stay as stored.
    if (*factor / one != 0 && has_lot) {
      // The conversion works on copies, so a failure returns before any prompt has been written
      // and never leaves a line half converted.
      int64_t q = *quantity, oq_value = *contracted, p = *price, c = *cost;
      if (!glnget::convert_weight_pair(*factor, q, oq_value, p, c)) return false;
      char buffer[32];
      // A figure that comes out as zero is not written, and its prompt keeps the text it had.
      if (q) put_slot(block, qo, sales::quantity_text(q, buffer), line);
      if (oq_value) put_slot(block, oq, sales::quantity_text(oq_value, buffer), line);
      if (p) put_slot(block, up, std::to_string(p), line);
      if (c) put_slot(block, uc, std::to_string(c), line);
    }
  }
  put_slot(block, pl, check_mark, line);
  return true;
}

// Replaces what the screen shows with the order at order_address. Everything that can still call
// the load off comes first: a filing in progress, an unfiled order, a refused right or a failed
// read. After that the screen data is cleared and filled, the handover texts and the browse key
// are set, and the screen is repainted.
void load_order(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  // An order that is still being filed must not be read half written. The first test keeps a zero
  // address from matching when nothing is being filed.
  if (block.order_address && block.order_address == posting_of(block)) {
    wait_for_filing(task, block);
  }
  // When this returns true the load ends here, before the stored order is read and before anything
  // on the screen is cleared.
  if (offer_unfiled_order(task, block)) return;
  if (!read_stored(task, block, db)) return;
  buf_block* const order = block.loaded_order;

  // The clearing of the screen record below would take the header text, date and time with it, so
  // they are saved first and put back after it.
  const std::string kept_header = slot_text(block, header_text).substr(0, header_text_limit);
  const std::string kept_date = slot_text(block, header_date).substr(0, stamp_limit);
  const std::string kept_time = slot_text(block, header_time).substr(0, stamp_limit);
  record::rcclr(0);
  put_slot(block, header_text, kept_header);
  put_slot(block, header_date, kept_date);
  put_slot(block, header_time, kept_time);
  put_slot(block, title, block.bang_text);
  keyentry::flush_keys();
  // Reset so that read_customer can fill in this customer's profit centre and the one of the order
  // before does not linger.
  block.order_profit_centre = 0;

  // The order of these steps matters. The mapped texts go first because later steps read prompts
  // back: the terms are parsed from TE, and put_items checks whether PS is blank. put_items also
  // has to set the lot links before show_pls_lines tests for them.
  put_mapped(block, order);
  put_status(task, block, order);
  put_customer(task, block, db, order);
  acctutil::parse_terms(0, slot_text(block, te), block.terms_block);
  put_links(block, db, order);
  put_order_account(block, order);
  put_items(block, db, order);
  put_line_accounts(block, order);
  // Runs before the PLS conversion, while the prompts still hold the figures as stored.
  price_line(db, 1);
  show_pls_lines(block, order);

  put_slot(block, mode, block.order_changed ? "Change:" : "Select:");
  const std::string number = slot_text(block, on).substr(0, handover_limit);
  text::copy_text(task.handover_text, sizeof task.handover_text, number);
  text::copy_text(task.handover_text2, sizeof task.handover_text2, number);
  // The flag tells whether the handover texts hold a number, so a blank one clears it.
  task.handover_flag = number.empty() ? 0 : 1;

  // Builds the index key of this order: the trimmed number in capitals, zeros up to the key
  // length, then the record address. A number typed as " so12 " becomes "SO12" and zeros. Zeroing
  // first keeps the tail of a longer earlier number out of the key.
  block.browse_key.fill(0);
  const std::string key =
      text::text_upper(text::text_trim(number)).substr(0, block.number_key_length);
  std::memcpy(block.browse_key.data(), key.data(), key.size());
  store_le(block.browse_key.data() + seed_order::number_index_key_length, block.order_address);

  const bool quotation = text::set_has(field::fld_text(order, seed_order::status, 1),
                                       std::string(1, seed_order::letter::quotation));
  if (const uint16_t n = prompt_of(block, title)) {
    field::fld_put(task.screen_record, screen::screen_field::label_text, n,
                   quotation ? "{{a=17A,c=black}}Add/Change{{0,14,s=16,a=0127A,c=base}}Quotation"
                             : "{{a=17A,c=black}}Add/Change{{0,14,s=16,a=0127A,c=base}}"
                               "Sales Order/Contract");
  }
  // These four were written to the screen's data and are shown again one by one.
  for (const slot s : {title, header_date, header_time, header_text}) {
    show_slot(task, block, s, redisplay_value);
  }

  // The name line is used up to its first 0xFE byte, or whole if it has none, and the caption with
  // the order number is cut to 40 bytes.
  const std::string name_line = slot_text(block, address_line);
  const std::string caption = text::join(number, ", ", name_line.substr(0, name_line.find('\xFE')))
                                  .substr(0, window_title_limit);
  // Once the screen has been shown, its marked prompts alone would be repainted, and lines of the
  // order shown before could stay in the list: the whole screen is painted again.
  screen::scrndspl(redraw_all);
  menu::set_window_title(text::join("Sales Ord (", caption, ")"));
}

// Gives the filing one second to end without a word. Only after that is the message shown and the
// wait made endless, so this does not return before the filing has signalled. Without events there
// is nothing to wait for.
void wait_for_filing(PWS& task, work_block& block, std::string_view note) {
  constexpr uint32_t first_wait_ms = 1000;
  if (!block.events || block.events->busy.wait(first_wait_ms)) return;
  error::msg_box(still_filing_flags, note, 0, 0);
  clear_flag(task, filing_note_shown);
  block.events->busy.wait(manual_event::forever);
  // Keys pressed during the wait are dropped, so they do not act on the order that appears next.
  keyentry::flush_keys();
}

int order_file(int db) { return record::dadfil(db, seed_order::file_name); }

bool salesman_may_view(int db, buf_block* order) {
  return sales::salesman_may_view(db, field::fld_num(order, seed_order::salesman, 1),
                                  gbl().station.user_name);
}

// Day 0 means no date and gives an empty text instead of the first day of the calendar; other days
// are taken as 16-bit numbers.
std::string day_text(int64_t day) {
  return day ? text::date_to_digits8(static_cast<uint16_t>(day)) : std::string();
}

}  // namespace seed_orders
