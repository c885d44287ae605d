// `load_order`: a stored order (or a quote, as the source of a new order) on the screen.
#include <cstdio>
#include <cstring>

#include "common/gbl.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "orders/handlers.h"
#include "orders/lines.h"
#include "orders/order.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/text.h"
#include "platform/taxrates/taxrates.h"
#include "platform/userprefs/userprefs.h"
#include "record/dictionary.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/document_flags.h"
#include "sales/money.h"
#include "sales/stored_read.h"
#include "sales/unit_price_text.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"

namespace orders {
namespace {

// Replaces the order on the screen with a stored one. load_order has the record read into
// block.document, clears the screen's record (buffer 0) and refills it: mapped texts first, then
// names, items and accounts with their links. Later steps read the screen back, not the record:
// the tax rate needs the name and ship-to links and the date, and the extensions and totals need
// the quantities, the prices and that rate, so the order of the calls matters. The short functions
// at the end find the order file and its indexes and turn dates into text.
constexpr task_flag loading_mark{&PWS::flag_word_2, 0x2};
constexpr task_flag no_load_repaint{&PWS::flag_word_1, 0x8000};
constexpr size_t title_limit = 99, handover_limit = 99, window_title_limit = 40;
// Counts characters without the terminator; the tax lookup is given one more, ten, as the size of
// its buffer.
constexpr size_t tax_code_limit = 9;
constexpr uint32_t redraw_all = 7;

// The length goes into the format because a string_view need not end in a zero byte. Text longer
// than size - 1 is cut and the result is terminated, so size must be that of the whole array.
void copy_text(char* to, size_t size, std::string_view text) {
  std::snprintf(to, size, "%.*s", static_cast<int>(text.size()), text.data());
}

// True for text led by a byte below 0x80. The cast matters where char is signed: 0xFE would
// otherwise compare as -2 and pass.
bool is_ordinary(std::string_view text) {
  return !text.empty() && static_cast<uint8_t>(text[0]) < 0x80;
}

// Dates and the status are read this way, with header_width in the place where other calls pass a
// line or value number.
int64_t header(buf_block* order, int value) {
  return field::fld_num(order, value, sales_order::header_width);
}

// The first value of field 1 of the linked record, or empty text when the link is 0 or the record
// cannot be read. Callers take empty as "show nothing".
std::string record_number(int db, dma link, int file) {
  const unique_buf record(link ? record::rcredf(db, link, file) : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : std::string();
}

// The stored order's record, read and locked in change mode, else only read.
bool read_stored(PWS& task, work_block& block, int db) {
  return sales::read_stored_document(task, block.document, db, order_file(db), rights_group,
                                     rights_program, right::change);
}

// The mapped texts; unit prices at the prompt's decimals. A stored price that is no number is
// shown as it is and told of once; the record keeps it.
void put_texts(work_block& block, buf_block* order) {
  // One index serves three parallel arrays: map_fields names the record's field, map_prompts the
  // screen's prompt, and field_map the slot that tells whether the screen has that prompt.
  for (size_t i = 0; i < block.map_count; ++i) {
    const std::string stored = field::fld_text(order, block.map_fields[i], 0);
    if (!stored.empty() && has_prompt(block, field_map[i].prompt)) {
      field::fld_put(0, block.map_prompts[i], 0, stored);
    }
  }
  std::string damaged;
  // Counted on the screen, so the mapped texts must already be there.
  const int lines = has_prompt(block, up) ? field::fld_count(0, prompt_of(block, up)) : 0;
  for (int line = 1; line <= lines; ++line) {
    const std::string price = slot_text(block, up, line);
    if (!is_ordinary(price)) continue;
    // Keeping the first bad line alone gives one message after the loop, however many prices are
    // damaged.
    if (!sales::whole_of(price) && damaged.empty()) {
      damaged = text::join("line ", line, ": ", price);
    }
    // The record holds ten-thousandths, so a prompt of any other setting keeps the stored text
    // unchanged.
    if (block.up_decimals == 2) {
      put_slot(block, up,
               sales::unit_price_text(price, block.up_decimals, sales::price_way::to_screen), line);
    }
  }
  if (!damaged.empty()) {
    error::msg_show(msg_flags::internal,
                    text::join("Order ", field::fld_text(order, sales_order::number, 1),
                               " holds a price that is no number, ", damaged));
  }
}

// Fills NM with its link, the name line and the ship-to choices from the order's name link. When
// the name cannot be read, name_error is set and none of these is touched. The customer's terms
// are read only if the name record links to a customer.
void put_customer(PWS& task, work_block& block, int db, buf_block* order) {
  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  const dma link = field::fld_num(order, sales_order::name_link, 1);
  const unique_buf name(link ? record::rcredf(db, link, names) : nullptr);
  if (!name) {
    block.name_error = 1;
    return;
  }
  put_slot(block, nm, field::fld_text(name.get(), get::name_field::id, 1));
  put_slot_link(block, nm, link);
  put_slot(block, name_line, sales::name_line_text(name.get()).substr(0, 199));
  if (const dma customer = field::fld_num(name.get(), get::name_field::customer_link, 1)) {
    read_customer_terms(task, db, customer);
  }
  sales::fill_ship_to_choices(task, name.get(), db,
                              has_prompt(block, st) ? prompt_of(block, st) : 0, false);
  block.name_error = 0;
}

// Text and link are written together or not at all, so an unreadable name never leaves one without
// the other.
void put_name_prompt(const work_block& block, slot s, int db, dma link) {
  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  const std::string id = record_number(db, link, names);
  if (id.empty()) return;
  put_slot(block, s, id);
  put_slot_link(block, s, link);
}

// Each line's item with its serial, lot and location numbers, and their links.
void put_items(const work_block& block, int db, buf_block* order) {
  const int items = gbl().file_tables[db].of(file_kind::inventory).file_number;
  const int aux = gbl().file_tables[db].of(file_kind::inventory_aux).file_number;
  const int lines = field::fld_count_num(order, sales_order::item_links);
  for (int line = 1; line <= lines; ++line) {
    const dma item = field::fld_num(order, sales_order::item_links, line);
    const std::string number = record_number(db, item, items);
    if (number.empty()) continue;
    std::string shown = number;
    put_slot_link(block, in, item, line);
    const int parts[] = {sales_order::serial_links, sales_order::lot_links,
                         sales_order::location_links};
    // The text joins the parts that exist with dots, while each link keeps a fixed place: 1
    // serial, 2 lot, 3 location. An item A1 with lot L7 and no serial shows "A1.L7", and its lot
    // link still goes to place 2, so the kind of a part is known from the link and not from the
    // text.
    for (int i = 0; i < 3; ++i) {
      const dma link = field::fld_num(order, parts[i], line);
      const std::string part = record_number(db, link, aux);
      if (part.empty()) continue;
      shown += "." + part;
      put_slot_link(block, in, link, line, 1 + i);
    }
    put_slot(block, in, shown, line);
  }
}

// A line's account value: field 3 holds the account and the first centre, 17 to 19 the other
// centres, 8 the job.
account_text line_account(buf_block* order, int line) {
  account_text account{};
  account.value.main = field::fld_num(order, sales_order::line_accounts, 2 * line - 1);
  account.value.levels[0] = field::fld_num(order, sales_order::line_accounts, 2 * line);
  // Without a first centre the further ones are not read and stay 0 from the initializer.
  if (account.value.levels[0]) {
    for (size_t level = 1; level < account_levels; ++level) {
      account.value.levels[level] =
          field::fld_num(order, sales_order::first_line_level + static_cast<int>(level) - 1, line);
    }
  }
  account.value.job = field::fld_num(order, sales_order::line_job, line);
  get::dspaccount(&account.value, account.text, static_cast<int>(account_text_size));
  return account;
}

// Puts each line's account text and links into AC, then the order's receivable account into TA.
void put_accounts(const work_block& block, buf_block* order) {
  const int item_lines = field::fld_count_num(order, sales_order::item_links);
  for (int line = 1;; ++line) {
    const bool has_text = !field::fld_text(order, sales_order::qty_ordered, line).empty() ||
                          !field::fld_text(order, sales_order::unit_price, line).empty() ||
                          !field::fld_text(order, sales_order::description, line).empty();
    if (!has_text && line > item_lines) break;
    const account_text account = line_account(order, line);
    if (!account.value.main && !account.value.levels[0] && !account.value.job) continue;
    put_slot(block, ac, account.text, line);
    // Link places in AC are 0 for the account, 1 onward for the centres and the one after the last
    // centre for the job.
    if (account.value.main) put_slot_link(block, ac, account.value.main, line);
    if (account.value.levels[0]) {
      for (size_t level = 0; level < account_levels; ++level) {
        put_slot_link(block, ac, account.value.levels[level], line, 1 + static_cast<int>(level));
      }
    }
    if (account.value.job) put_slot_link(block, ac, account.value.job, line, 1 + account_levels);
  }
  account_text receivable{};
  // Value 0 is tried first and value 1 when that gives nothing; with neither, TA is not written.
  // The centres start at value 2 and the job follows the last of them.
  receivable.value.main = field::fld_num(order, sales_order::account, 0);
  if (!receivable.value.main)
    receivable.value.main = field::fld_num(order, sales_order::account, 1);
  if (!receivable.value.main) return;
  for (size_t level = 0; level < account_levels; ++level) {
    receivable.value.levels[level] =
        field::fld_num(order, sales_order::account, 2 + static_cast<int>(level));
  }
  receivable.value.job = field::fld_num(order, sales_order::account, 2 + account_levels);
  get::dspaccount(&receivable.value, receivable.text, static_cast<int>(account_text_size));
  put_account(block, ta, receivable);
}

// Each priced line's extension in hundredths.
void put_extensions(const work_block& block) {
  const int lines = has_prompt(block, up) ? field::fld_count(0, prompt_of(block, up)) : 0;
  for (int line = 1; line <= lines; ++line) {
    const std::string price = slot_text(block, up, line);
    const std::optional<int64_t> unit = is_ordinary(price) ? sales::whole_of(price) : std::nullopt;
    if (!unit) continue;
    int64_t quantity = sales::quantity_of(slot_text(block, qo, line), 0).value_or(0);
    if (quantity == 0) quantity = sales::quantity_one;
    if (const std::optional<int64_t> amount =
            sales::line_amount(*unit, quantity, block.up_decimals)) {
      put_slot(block, xp, std::to_string(*amount), line);
    }
  }
}

}  // namespace

void load_order(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  sales::document_state& document = block.document;
  // Comes before anything is cleared, so when the read fails this function leaves the screen as it
  // was.
  if (!read_stored(task, block, db)) return;
  buf_block* const order = document.loaded_record;

  task.doc_reset_word = 0;
  copy_text(block.title_text, sizeof block.title_text,
            slot_text(block, slot::title).substr(0, title_limit));
  // The clearing of buffer 0 below wipes these header prompts too. They belong to the screen and
  // not to the order, so they are saved here, like the title above, and put back afterwards.
  const std::string date_shown = slot_text(block, header_date);
  const std::string time_shown = slot_text(block, header_time);
  const std::string page_shown = slot_text(block, page).substr(0, 3);
  const std::string status_shown = slot_text(block, status_line);
  record::rcclr(0);
  put_slot(block, header_date, date_shown);
  put_slot(block, header_time, time_shown);
  put_slot(block, page, page_shown);
  put_slot(block, status_line, status_shown);
  keyentry::flush_keys();
  set_flag(task, loading_mark);
  put_slot(block, slot::title, block.title_text);

  put_texts(block, order);
  put_slot(block, dt, day_text(header(order, sales_order::date)));
  put_customer(task, block, db, order);
  put_name_prompt(block, sm, db, field::fld_num(order, sales_order::salesman_link, 1));
  put_name_prompt(block, st, db, field::fld_num(order, sales_order::ship_to_link, 1));

  // The first line with an ordinary price code sets the code of the block; when there is none, the
  // block keeps the one it has.
  const int price_lines = has_prompt(block, pc) ? field::fld_count(0, prompt_of(block, pc)) : 0;
  for (int line = 1; line <= price_lines; ++line) {
    const std::string code = slot_text(block, pc, line);
    if (!is_ordinary(code)) continue;
    copy_text(block.price_code, sizeof block.price_code, code);
    break;
  }

  // Needs the NM and ST links and the DT text placed above. The rate is stored in the block, where
  // order_totals picks it up.
  std::string work;
  block.tax_rate = taxrates::get_tax_rate(
      db, slot_link(block, nm), slot_link(block, st), text::text_to_date(slot_text(block, dt)),
      work, block.tax_flag, block.tax_code, tax_code_limit + 1, nullptr);

  put_slot(block, sd, day_text(header(order, sales_order::ship_date)));
  // Unlike the ship date, which is written even when empty, these two prompts are written only for
  // a date other than 0.
  if (const int64_t day = header(order, sales_order::cd_date)) put_slot(block, cd, day_text(day));
  if (const int64_t day = header(order, sales_order::last_invoiced)) {
    put_slot(block, li, day_text(day));
  }
  // A fallback for when the mapped texts left TR empty.
  if (slot_text(block, tr).empty()) {
    put_slot(block, tr, field::fld_text(order, sales_order::terms, 1));
  }
  if (const auto status = static_cast<uint16_t>(header(order, sales_order::status))) {
    put_slot(block, fl, acctutil::flags_to_text(status));
  }

  put_items(block, db, order);
  put_accounts(block, order);

  // The quote is shown only if its record can still be read; otherwise QT gets neither number nor
  // link from here.
  if (const dma quote = field::fld_num(order, sales_order::related_links, 1)) {
    const std::string number = record_number(db, quote, order_file(db));
    if (!number.empty()) {
      put_slot(block, qt, number);
      put_slot_link(block, qt, quote);
    }
  }

  put_extensions(block);
  // The result is ignored on purpose of loading: when a sum is refused, the message has been shown
  // and SU, SX and GT are not written, but the order stays loaded.
  order_totals(task, block);

  put_slot(block, mode_label, document.change_mode ? "Change:" : "Select:");
  const std::string number = slot_text(block, zr).substr(0, handover_limit);
  copy_text(task.handover_text, sizeof task.handover_text, number);
  copy_text(task.handover_text2, sizeof task.handover_text2, number);
  task.handover_flag = number.empty() ? 0 : 1;

  // The limit covers number, separator and name together: a number of 4 characters leaves 34 of
  // the 40 for the name.
  const std::string caption = text::join(slot_text(block, zr), ", ", slot_text(block, name_line))
                                  .substr(0, window_title_limit);
  // A caller that paints the screen itself sets no_load_repaint; the window title is set either
  // way.
  if (!has_flag(task, no_load_repaint)) screen::scrndspl(redraw_all);
  menu::set_window_title(text::join("Sales Ord (", caption, ")"));
}

int order_file(int db) { return record::dadfil(db, sales_order::file_name); }

unique_buf order_index(int db, int which) {
  const int file = order_file(db);
  return unique_buf(file > 0 ? indexes::index_open(db, file, which) : nullptr);
}

// The day must fit 16 bits, as the cast drops anything above them.
std::string day_text(int64_t day) {
  return day ? text::date_to_digits8(static_cast<uint16_t>(day)) : std::string();
}

// Cuts the eight digits MMDDYYYY: 03152024 becomes 03/15/2024 with the year from position 4, or
// 03/15/24 from position 6. Text of another length, such as the empty text of day 0, is returned
// as it is.
std::string listed_date(int64_t day, bool four_digit_year) {
  const std::string digits = day_text(day);
  if (digits.size() != 8) return digits;
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/",
                    digits.substr(four_digit_year ? 4 : 6));
}

}  // namespace orders
