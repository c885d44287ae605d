// The lines of a listed order: completing an order line from its item with the order-processing
// pricing rule, and showing a row's lines in the line area, which may ask for serial numbers.
#include <algorithm>
#include <string>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "common/sales_order_record.h"
#include "get/account_value.h"
#include "get/inventory_fields.h"
#include "get/name_lookup.h"
#include "order_processing/handlers.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "sales/price_line.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"

namespace order_processing {
namespace {

namespace so = sales_order;
namespace pf = sales::price_field;

// Prices lines from their item records and loads a row into the line area. `price_line` and
// `fill_order_line` follow the same path: read item and customer, build a request for
// `price_line_from_item`, then write back code, price, account and tax mark. The first works on
// the screen line under the cursor, the second on line n of an order record, where it mostly fills
// what is still empty. Both report through the work block's `special_price`, `price_code` and
// `discount_factor`. `show_order_lines` sets the default price code that they fall back on, clears
// the old links, rebuilds the lines and may then run `serial_pick`.
constexpr int sales_pair = 5;  // occurrences 5 and 6 of the item's account pairs
constexpr size_t special_limit = 15, shown_account = 60, item_text_limit = 59;
constexpr uint32_t serial_question_flags = 0x100400;
constexpr int question_row = 19, question_column = 20;
constexpr std::string_view serial_question = "This invoice requires serial numbers. Select them now";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// Cuts text that is too long and always terminates it. The precision argument is needed because a
// string_view need not end in a zero byte.
void copy_text(char* to, size_t size, std::string_view text) {
  std::snprintf(to, size, "%.*s", static_cast<int>(text.size()), text.data());
}

void write_line_account(buf_block* order, int n, const account_value& value) {
  field::fld_put_num(order, so::line_accounts, 2 * n - 1, static_cast<int64_t>(value.main));
  field::fld_put_num(order, so::line_accounts, 2 * n, static_cast<int64_t>(value.levels[0]));
  for (int level = 1; level < 4; ++level) {
    field::fld_put_num(order, so::first_line_level + level - 1, n,
                       static_cast<int64_t>(value.levels[level]));
  }
  field::fld_put_num(order, so::line_job, n, static_cast<int64_t>(value.job));
}

// Links of an account group into prompts `first` to `first` + 5: the first five as long as each
// is set, the sixth (the job) whenever it is.
void put_group(int first, int line, const std::array<int64_t, 6>& links) {
  // Stops at the first gap: links {7, 0, 9, 0, 0, 4} put 7 in the first prompt and 4 in the sixth,
  // and the 9 is not shown. Zeros are not written, so the caller has to clear the prompts
  // beforehand.
  for (int i = 0; i < 5 && links[i] != 0; ++i) field::fld_put_num(0, first + i, line, links[i]);
  if (links[5] != 0) field::fld_put_num(0, first + 5, line, links[5]);
}

// Reads six consecutive fields of row r's line block, starting at kind k, at occurrence n. The
// order matches `put_group`: main account, four levels, job.
std::array<int64_t, 6> block_links(int r, int k, int n) {
  std::array<int64_t, 6> links{};
  for (int i = 0; i < 6; ++i) links[i] = field::fld_num(0, line_block_field(r, k + i), n);
  return links;
}

// The sales account of an item at its price row: the row's account and centre, else the item's
// sales pair.
account_value item_line_account(buf_block* item, int row) {
  account_value value{};
  value.main = static_cast<dma>(field::fld_num(item, pf::row_account, row));
  value.levels[0] = static_cast<dma>(field::fld_num(item, pf::row_center, row));
  // Account and centre are replaced as a pair, so a centre on the price row is dropped when that
  // row has no account. Levels 2 to 4 and the job stay 0, and a main account of 0 tells the caller
  // to use a default.
  if (value.main == 0) {
    value.main = static_cast<dma>(field::fld_num(item, pf::accounts, sales_pair));
    value.levels[0] = static_cast<dma>(field::fld_num(item, pf::accounts, sales_pair + 1));
  }
  return value;
}

// The customer of a name, as its lines are priced: its record, discount and price code.
struct customer_pricing {
  unique_buf customer;
  int64_t discount = 0;
  std::string code;
};

// Goes from the name link to the name record and from there to the customer record. A break
// anywhere on the way returns the empty pricing, so the line is still priced, just without
// customer terms.
customer_pricing customer_of(int db, dma name_link) {
  customer_pricing pricing;
  if (name_link == 0) return pricing;
  const unique_buf name(record::rcredf(db, name_link, file_of(db, file_kind::name)));
  const dma customer_link =
      name ? static_cast<dma>(field::fld_num(name.get(), get::name_field::customer_link, 1)) : 0;
  if (customer_link) pricing.customer.reset(record::rcred(db, customer_link));
  if (pricing.customer) {
    buf_block* const c = pricing.customer.get();
    pricing.discount = basecore::text_to_int64(field::fld_text(c, customer::discount_pct, 1));
    pricing.code = field::fld_text(c, customer::price_code, 1).substr(0, 1);
  }
  return pricing;
}

// The account value on a line's AC prompts, with its display text.
void put_line_account(const work_block& block, int line, const account_value& value) {
  // `dspaccount` takes a pointer it could write through, so it gets a copy and the links below
  // come from the untouched value.
  account_value shown_value = value;
  char shown[shown_account + 1] = {};
  get::dspaccount(&shown_value, shown, static_cast<int>(sizeof shown));
  put_slot(block, ac, shown, line);
  put_slot_link(block, ac, static_cast<int64_t>(value.main), line, 0);
  for (int level = 0; level < 4; ++level) {
    put_slot_link(block, ac, static_cast<int64_t>(value.levels[level]), line, level + 1);
  }
  put_slot_link(block, ac, static_cast<int64_t>(value.job), line, 5);
}

}  // namespace

// Prices the cursor line from its item link and overwrites what the item decides. Callers must
// have stored the link first; without one, or without a readable item, the line stays as it is.
void price_line(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  const int line = task.cur_line;
  // Cleared before the early returns, so that `enter_line_item` can't show the special price
  // notice for an earlier line.
  block.special_price[0] = 0;
  const dma item_link = static_cast<dma>(slot_link(block, in, line));
  if (item_link == 0) return;
  const unique_buf item(record::rcredf(db, item_link, file_of(db, file_kind::inventory)));
  if (!item) return;
  const customer_pricing buyer = customer_of(
      db, static_cast<dma>(field::fld_num(0, row::customer, std::max<int>(1, block.current_row))));
  // The factor is the share left after the discount: a discount of a quarter of `rate_one` leaves
  // three quarters. A factor of 0 stands for no discount, not for a price of nothing.
  block.discount_factor = buyer.discount ? rate_one - buyer.discount : 0;
  std::string code = slot_text(block, cd, line).substr(0, 1);
  // The customer's own code wins over the block's default. It is passed apart from the line's
  // code, which stays blank in the request if the line has none.
  const std::string default_code =
      buyer.code.empty() ? std::string(block.default_price_code) : buyer.code;
  int64_t quantity = sales::quantity_of(slot_text(block, qo, line), 0).value_or(0);
  // A missing, zero or unreadable quantity is priced as one unit, so an item entered before its
  // quantity still gets a price.
  if (quantity == 0) quantity = sales::quantity_one;
  // The day comes from the invoice date slot `da`, and from `di` if that gives no date.
  uint16_t day = text::text_to_date(slot_text(block, da));
  if (day == 0) day = text::text_to_date(slot_text(block, di));
  // The request holds bare pointers to the item and customer records; `item` and `buyer` keep them
  // alive until the answer is back.
  const sales::price_request request{&sales::processing_line, item.get(), item_link, item.get(),
                                     buyer.customer.get(), code, default_code, quantity, day,
                                     buyer.discount};
  const sales::price_answer answer = sales::price_line_from_item(request);
  // On a fault the line's slots are left untouched; only the discount factor has been set by then.
  if (!answer.fault.empty()) {
    error::msg_show(msg_flags::internal, answer.fault);
    return;
  }
  copy_text(block.price_code, sizeof block.price_code, answer.line_code.substr(0, 1));
  if (answer.code_from_row) put_slot(block, cd, answer.line_code, line);
  // Two cases leave the unit price alone: a kit part being filled by `expand_kit_lines`, and an
  // answer marked out of range.
  if (block.keep_price == 0 && !answer.out_of_range) put_slot(block, up, std::to_string(answer.price), line);

  // With no factor row in the answer, account and tax mark are taken from row 1.
  const int row = answer.factor_row > 0 ? answer.factor_row : 1;
  const account_value value = item_line_account(item.get(), row);
  // The item's account replaces the one on the line, while the default only fills a line that has
  // none. An account typed earlier is therefore kept only if the item brings none.
  if (value.main != 0) {
    put_line_account(block, line, value);
  } else if (slot_link(block, ac, line) == 0) {
    put_line_account(block, line, block.default_line_account.value);
  }
  const std::string mark = field::fld_text(item.get(), pf::row_tax, row).substr(0, 1);
  put_slot(block, tx, mark.empty() ? "Y" : mark, line);
  if (answer.code_from_row) copy_text(block.special_price, sizeof block.special_price, "1");
}

// Completes line n of the order record in place. Description, unit price, account and tax mark are
// filled only where empty, so values already agreed on the order survive; the price code may be
// replaced by one from the price row.
void fill_order_line(buf_block* order, PWS& task, int db, int n) {
  work_block* const found = block_of(task);
  if (!found || !order) return;
  work_block& block = *found;
  block.special_price[0] = 0;
  const dma item_link = static_cast<dma>(field::fld_num(order, so::item_links, n));
  if (item_link == 0) return;
  const unique_buf item(record::rcredf(db, item_link, file_of(db, file_kind::inventory)));
  if (!item) return;
  if (field::fld_text(order, so::description, n).empty()) {
    field::fld_store(order, so::description, n,
                     field::fld_text(item.get(), get::item_field::description, 1));
  }

  const customer_pricing buyer =
      customer_of(db, static_cast<dma>(field::fld_num(order, so::name_link, 1)));
  const unique_buf& customer = buyer.customer;
  const int64_t discount = buyer.discount;
  const std::string& customer_code = buyer.code;
  block.discount_factor = discount ? rate_one - discount : 0;

  const std::string line_code = field::fld_text(order, so::price_code, n).substr(0, 1);
  const std::string default_code =
      customer_code.empty() ? std::string(block.default_price_code) : customer_code;
  // Prices the quantity still to be shipped. A 0 is passed on as it is, where `price_line` would
  // put one unit.
  const int64_t quantity =
      sales::quantity_of(field::fld_text(order, so::qty_remaining, n), 0).value_or(0);
  uint16_t day = text::text_to_date(slot_text(block, da));
  if (day == 0) day = text::text_to_date(slot_text(block, di));
  const sales::price_request request{&sales::processing_line,
                                     item.get(),
                                     item_link,
                                     item.get(),
                                     customer.get(),
                                     line_code,
                                     default_code,
                                     quantity,
                                     day,
                                     discount};
  const sales::price_answer answer = sales::price_line_from_item(request);
  if (!answer.fault.empty()) {
    error::msg_show(msg_flags::internal, answer.fault);
    return;
  }
  copy_text(block.price_code, sizeof block.price_code, answer.line_code.substr(0, 1));
  // A code the line already has is kept unless the answer took its code from a price row.
  if (line_code.empty() || answer.code_from_row) {
    field::fld_store(order, so::price_code, n, answer.line_code);
  }
  // Here the answer's own special price text is kept, cut to 15 characters, and replaced by "1" at
  // the end if the code came from a row. `price_line` sets just the "1".
  copy_text(block.special_price, sizeof block.special_price,
            answer.special_price.substr(0, special_limit));
  if (field::fld_text(order, so::unit_price, n).empty() && block.keep_price == 0 &&
      !answer.out_of_range) {
    field::fld_store(order, so::unit_price, n, std::to_string(answer.price));
  }

  const int row = answer.factor_row > 0 ? answer.factor_row : 1;
  if (field::fld_num(order, so::line_accounts, 2 * n - 1) == 0) {
    const account_value value = item_line_account(item.get(), row);
    write_line_account(order, n, value.main != 0 ? value : block.default_line_account.value);
  }
  if (field::fld_text(order, so::tax, n).empty()) {
    const std::string mark = field::fld_text(item.get(), pf::row_tax, row).substr(0, 1);
    field::fld_store(order, so::tax, n, mark.empty() ? "Y" : mark);
  }
  if (answer.code_from_row) copy_text(block.special_price, sizeof block.special_price, "1");
}

// Fills the line area from the current row: first the header and the plain columns, then the links
// and texts of each line. With no row, or one that doesn't exist, the columns and links are still
// emptied before the return, so no lines of another row stay visible.
void show_order_lines(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  const int r = block.current_row;
  const auto row_text = [&](int field) {
    return r > 0 ? field::fld_text(0, field, r) : std::string();
  };
  // Put, not only stored: the line area's header is repainted with the row.
  put_slot(block, da, row_text(row::invoice_date));
  put_slot(block, li, row_text(row::last_invoiced));
  put_slot(block, zr, row_text(row::number));
  const std::pair<slot, int> columns[] = {{qo, row::quantities},  {ds, row::descriptions},
                                          {cd, row::price_codes}, {up, row::unit_prices},
                                          {la, row::amounts},     {tx, row::tax_marks}};
  for (const auto& [s, field] : columns) {
    // One row field holds a whole column, and it is put at occurrence 0, for the column as a whole
    // and not for one line.
    if (has_prompt(block, s)) field::fld_put(0, prompt_of(block, s), 0, to_column_text(row_text(field)));
  }
  if (r > 0 && row_exists(r)) {
    // Later entries on this row take their default price code from here. Without an existing row
    // the former defaults stay.
    copy_text(block.default_price_code, sizeof block.default_price_code,
              row_text(row::price_code).substr(0, 1));
    copy_text(block.default_tax_rate, sizeof block.default_tax_rate,
              row_text(row::tax_rate).substr(0, 9));
  }
  for (const auto& [s, width] : {std::pair{in, 4}, {ac, 6}, {hc, 6}, {hi, 6}}) {
    if (!has_prompt(block, s)) continue;
    // Needed because `put_group` skips zero links: without this, a shorter row would keep links of
    // the row shown before it.
    for (int i = 0; i < width; ++i) field::fld_del_num(0, prompt_of(block, s) + i, 0);
  }
  if (has_prompt(block, in)) field::fld_put(0, prompt_of(block, in), 0, "");
  if (has_prompt(block, ac)) field::fld_put(0, prompt_of(block, ac), 0, "");
  if (r == 0 || !row_exists(r)) return;

  const int inventory_file = file_of(db, file_kind::inventory);
  const int aux_file = file_of(db, file_kind::inventory_aux);
  const std::string quantities = row_text(row::quantities);
  const int items = row_item_count(quantities);
  std::vector<int> needing;
  for (int n = 1; n <= items || !slot_text(block, up, n).empty(); ++n) {
    if (has_prompt(block, ac)) {
      std::array<int64_t, 6> links = block_links(r, block_field::account, n);
      account_value value{static_cast<dma>(links[0]),
                          {static_cast<dma>(links[1]), static_cast<dma>(links[2]),
                           static_cast<dma>(links[3]), static_cast<dma>(links[4])},
                          static_cast<dma>(links[5])};
      char shown[shown_account + 1] = {};
      get::dspaccount(&value, shown, static_cast<int>(sizeof shown));
      field::fld_put(0, prompt_of(block, ac), n, shown);
      put_group(prompt_of(block, ac), n, links);
    }
    if (has_prompt(block, hc)) put_group(prompt_of(block, hc), n, block_links(r, block_field::cost, n));
    if (has_prompt(block, hi)) {
      put_group(prompt_of(block, hi), n, block_links(r, block_field::inventory, n));
    }
    const dma item = static_cast<dma>(field::fld_num(0, line_block_field(r, block_field::item), n));
    const unique_buf record(item ? record::rcredf(db, item, inventory_file) : nullptr);
    // A line without a readable item keeps the accounts put above but gets no item text and is not
    // counted as needing serial numbers.
    if (!record || !has_prompt(block, in)) continue;
    const uint16_t first = prompt_of(block, in);
    field::fld_put_num(0, first, n, static_cast<int64_t>(item));
    std::string text(text::text_trim(field::fld_text(record.get(), get::item_field::number, 1)));
    bool has_aux = false;
    for (int offset = 1; offset <= 3; ++offset) {
      const dma aux = static_cast<dma>(
          field::fld_num(0, line_block_field(r, block_field::serial + offset - 1), n));
      if (aux == 0) continue;
      // Set by the link, before the record is read: a line whose serial record can't be read isn't
      // asked for again. Readable ones are appended with a dot, so item A100 with serial 77 shows
      // as A100.77.
      has_aux = true;
      const unique_buf aux_record(record::rcredf(db, aux, aux_file));
      if (!aux_record) continue;
      field::fld_put_num(0, first + offset, n, static_cast<int64_t>(aux));
      text += ".";
      text += text::text_trim(field::fld_text(aux_record.get(), get::aux_field::number, 1));
    }
    if (text.size() > item_text_limit) text.resize(item_text_limit);
    field::fld_put(0, first, n, text);
    const auto flags =
        static_cast<uint16_t>(field::fld_num(record.get(), get::item_field::flags, 2));
    if ((flags & get::item_flag::aux_required) && !has_aux) needing.push_back(n);
  }
  if (needing.empty()) return;
  // Paints the lines just loaded, so they are on screen when the question is asked.
  screen::redisplay();
  if (!error::msg_ask2(serial_question_flags, serial_question, question_row, question_column)) {
    return;
  }
  const uint16_t line = task.cur_line;
  // A pick may open lines below its own: the lines still to pick move down with them.
  int moved = 0;
  for (const int n : needing) {
    const int before = field::fld_count(0, prompt_of(block, qo));
    task.cur_line = static_cast<uint16_t>(n + moved);
    serial_pick(task, db);
    moved += std::max(0, field::fld_count(0, prompt_of(block, qo)) - before);
  }
  // The picks moved the cursor; it goes back to the line it was on before the first one.
  task.cur_line = line;
}

}  // namespace order_processing
