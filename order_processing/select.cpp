// `select`: the open orders that are due, by customer, item, end date, interval and cycle, listed
// as the screen's rows with their amounts, tax, totals and the grand total. Nothing in the orders
// is written: only the copies on the screen are completed.
#include <algorithm>
#include <cctype>
#include <string>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/little_endian.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "get/name_lookup.h"
#include "order_processing/filing.h"
#include "order_processing/handlers.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/taxrates/taxrates.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/defaults_fields.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "screen/prompt/prompt_api.h"

namespace order_processing {
namespace {

namespace so = sales_order;
namespace defaults_field = sales::defaults_field;

// select_orders walks the open-order index, keeps the orders that passes accepts and hands them to
// list_order, which appends one row each to the screen's data record. Gaps in an order are filled
// in its buffer, from the item, the customer or the defaults, before its texts are copied to the
// row. The block carries state through the walk: filters, row count, grand total, index key and
// the buffer of the order being listed. Filters and dates must be set before the walk, and the
// position is reset after it so that toggle and move can put the cursor on row 1.
constexpr size_t text_limit = 39, cycle_limit = 19, interval_limit = 5, column_limit = 10'000;
constexpr std::string_view selecting = "Selecting...";
constexpr std::string_view serial_notice =
    "There are invoices which require serial numbers.\rEnter them as you edit the invoice lines.";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

std::string cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// A code of digits only gives its value; anything else 0.
int cycle_value(std::string_view code) {
  // isdigit needs a value in the range of unsigned char, hence the cast. An empty code is caught
  // first because all_of would accept it.
  if (code.empty() || !std::ranges::all_of(code, [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      })) {
    return 0;
  }
  return text::text_to_short(code);
}

// The invoice date outside the current period is told of, with the cursor at DI; the selection
// goes on whatever the answer.
void current_date_check(PWS& task, const work_block& block, uint16_t invoice_date) {
  // The cursor is moved for the length of the call only; prompt and line are put back so the
  // selection continues from where it was.
  const uint16_t prompt = task.cur_prompt, line = task.cur_line;
  task.cur_prompt = prompt_of(block, di);
  task.cur_line = 1;
  acctutil::current_date_check(invoice_date);
  task.cur_prompt = prompt;
  task.cur_line = line;
}

// What stays the same for the whole walk, read once from the screen and the defaults record.
struct selection {
  uint16_t end_date;
  uint16_t invoice_date;
  std::string interval;
  std::string ship_via;  // the defaults'
  std::string terms;
};

// One matching line is enough for the order to be taken; the row then lists its other lines as
// well.
bool has_item(buf_block* order, int64_t item) {
  const int count = field::fld_count_num(order, so::item_links);
  for (int n = 1; n <= count; ++n) {
    if (field::fld_num(order, so::item_links, n) == item) return true;
  }
  return false;
}

// The tests run one after another and the first failure rejects the order. A filter of 0 or an
// empty interval lets orders through, while an empty cycle filter accepts only orders without a
// cycle code.
bool passes(const work_block& block, const selection& chosen, buf_block* order) {
  const int64_t name = field::fld_num(order, so::name_link, 1);
  // An order without a name link is rejected even when no customer is chosen.
  if (name == 0 || (block.customer_filter != 0 && name != block.customer_filter)) return false;
  const std::string code = field::fld_text(order, so::cycle_code, 1);
  const auto last = static_cast<uint16_t>(field::fld_num(order, so::last_invoiced, so::header_width));
  if (!cycle_passes(block.cycle_filter, code, last, chosen.invoice_date)) return false;
  if (!chosen.interval.empty() &&
      text::text_compare(field::fld_text(order, so::interval, 1), chosen.interval) != 0) {
    return false;
  }
  // Closed orders, quotes, orders that stay open and void orders are never invoiced from here.
  const auto status = static_cast<uint16_t>(field::fld_num(order, so::status, so::header_width));
  if (status & (so::status_bit::not_processed | so::status_bit::quote)) return false;
  const auto date = static_cast<uint16_t>(field::fld_num(order, so::date, so::header_width));
  // The end date itself is still included.
  if (date > chosen.end_date) return false;
  return block.item_filter == 0 || has_item(order, block.item_filter);
}

void put_text(int field, int r, std::string_view text) { field::fld_put(0, field, r, text); }

// A link of 0 is not written, so the row's occurrence is left as it was.
void put_link(int field, int r, int64_t link) {
  if (link != 0) field::fld_put_num(0, field, r, link);
}

// One order as row r: its texts, links, line blocks, amounts, tax and total.
void list_order(PWS& task, work_block& block, int db, const selection& chosen, buf_block* order,
                dma address) {
  // Items, quantities and prices may differ in number, so the longest of the three sets how many
  // lines are checked.
  const int largest = std::max({field::fld_count_num(order, so::item_links),
                                field::fld_count(order, so::qty_remaining),
                                field::fld_count(order, so::unit_price)});
  for (int n = 1; n <= largest; ++n) {
    if (field::fld_num(order, so::item_links, n) == 0) continue;
    // Lines without an item, and item lines that carry a line code, are not completed.
    if (!field::fld_text(order, so::line_code, n).empty()) continue;
    if (field::fld_text(order, so::description, n).empty() ||
        field::fld_text(order, so::price_code, n).empty() ||
        field::fld_text(order, so::unit_price, n).empty() ||
        field::fld_num(order, so::line_accounts, 2 * n - 1) == 0) {
      // Changes the order's buffer, and has to happen before the descriptions, codes and prices
      // are copied to the row below.
      fill_order_line(order, task, db, n);
    }
  }

  // Counting up here makes the order the new last row; r is its occurrence in the row fields and
  // its number for the line blocks.
  const int r = ++block.row_count;
  const auto last = static_cast<uint16_t>(field::fld_num(order, so::last_invoiced, so::header_width));
  // A date of 0 means not invoiced yet and is kept as an empty text.
  put_text(row::last_invoiced, r, last ? text::date_to_digits8(last) : "");
  put_text(row::number, r, field::fld_text(order, so::number, 1));
  put_link(row::order, r, static_cast<int64_t>(address));
  put_text(row::invoice_date, r, text::date_to_digits8(chosen.invoice_date));

  const dma name_link = static_cast<dma>(field::fld_num(order, so::name_link, 1));
  const unique_buf name(name_link ? record::rcredf(db, name_link, file_of(db, file_kind::name))
                                  : nullptr);
  unique_buf customer;
  if (name) {
    // row_exists counts the occurrences of this field, so this write is what makes the row exist.
    field::fld_put_num(0, row::customer, r, static_cast<int64_t>(name_link));
    const dma customer_link =
        static_cast<dma>(field::fld_num(name.get(), get::name_field::customer_link, 1));
    if (customer_link) {
      customer.reset(record::rcredf(db, customer_link, file_of(db, file_kind::customer)));
    }
  }
  std::string customer_terms, customer_ship_via, customer_price_code;
  int64_t customer_ship_to = 0, customer_salesman = 0;
  if (customer) {
    buf_block* const c = customer.get();
    // Only the first character of the customer's price code is used.
    customer_price_code = field::fld_text(c, customer::price_code, 1).substr(0, 1);
    const int64_t tax_a = field::fld_num(c, customer::account_b, 1);
    const int64_t tax_b = field::fld_num(c, customer::account_b, 2);
    // The two parts fall back separately: a customer with a main account but no level gets the
    // default's level.
    put_link(row::tax_account, r, tax_a ? tax_a : block.default_tax_account.value.main);
    put_link(row::tax_account + 1, r, tax_b ? tax_b : block.default_tax_account.value.levels[0]);
    customer_terms = field::fld_text(c, customer::terms, 1);
    customer_ship_via = field::fld_text(c, customer::ship_via, 1);
    customer_ship_to = field::fld_num(c, customer::ship_to_links, 1);
    customer_salesman = field::fld_num(c, customer::salesman_link, 1);
  }
  const int64_t salesman = field::fld_num(order, so::salesman_link, 1);
  const int64_t ship_to = field::fld_num(order, so::ship_to_link, 1);
  // The order's own salesman and ship-to address win over the customer's.
  put_link(row::salesman, r, salesman ? salesman : customer_salesman);
  put_link(row::ship_to, r, ship_to ? ship_to : customer_ship_to);

  // The rate of the customer's tax code on the invoice date, else the defaults' rate.
  int64_t rate = text::text_to_long(block.default_tax_rate);
  if (name) {
    std::string work;
    uint16_t exempt = 0;
    char code[16] = {};
    account_value authority{};
    // The ship-to link passed here follows the same choice as the row's: the order's, else the
    // customer's.
    rate = taxrates::get_tax_rate(db, name_link, static_cast<dma>(ship_to ? ship_to : customer_ship_to),
                                  chosen.invoice_date, work, exempt, code, sizeof code, &authority);
    // An exempt customer is taxed at 0 whatever rate was found.
    if (exempt) rate = 0;
  }
  put_text(row::tax_rate, r, std::to_string(rate));
  put_text(row::price_code, r,
           customer_price_code.empty() ? std::string(block.default_price_code) : customer_price_code);

  // Gives the first text that is not empty, in the sequence order, customer, defaults.
  const auto first_of = [](std::string a, const std::string& b, const std::string& c) {
    if (a.empty()) a = b;
    if (a.empty()) a = c;
    return a;
  };
  put_text(row::ordered_by, r, field::fld_text(order, so::ordered_by, 1));
  put_text(row::customer_po, r, field::fld_text(order, so::customer_po, 1));
  const std::string quantities = listed_remaining_text(order);
  put_text(row::quantities, r, quantities);
  // A second copy, because store_order_lines overwrites the quantities with what is typed but
  // leaves this field alone.
  put_text(row::listed_remaining, r, quantities);
  // Occurrence 0 takes the whole column, which becomes one row text of at most 10,000 characters.
  put_text(row::descriptions, r, cut(to_row_text(field::fld_text(order, so::description, 0)), column_limit));
  put_text(row::price_codes, r, cut(to_row_text(field::fld_text(order, so::price_code, 0)), column_limit));
  put_text(row::unit_prices, r, cut(to_row_text(field::fld_text(order, so::unit_price, 0)), column_limit));
  put_text(row::tax_marks, r, cut(to_row_text(field::fld_text(order, so::tax, 0)), column_limit));
  put_text(row::terms, r,
           first_of(field::fld_text(order, so::terms, 1), customer_terms, chosen.terms));
  put_text(row::ship_via, r,
           first_of(field::fld_text(order, so::ship_via, 1), customer_ship_via, chosen.ship_via));

  const int items = row_item_count(quantities);
  const int inventory_file = file_of(db, file_kind::inventory);
  int64_t sum = 0, taxable = 0;
  std::string amounts;
  bool told = false;
  // Runs past the last quantity as long as unit prices follow, the same end test as in
  // store_order_lines.
  for (int n = 1; n <= items || !field::fld_text(order, so::unit_price, n).empty(); ++n) {
    const dma item = static_cast<dma>(field::fld_num(order, so::item_links, n));
    // A line without an item, or whose item cannot be read, gets no item link or inventory and
    // cost accounts, but its account value and amount are still set below.
    const unique_buf record(item ? record::rcredf(db, item, inventory_file) : nullptr);
    if (record) {
      field::fld_put_num(0, line_block_field(r, block_field::item), n, static_cast<int64_t>(item));
      const int64_t serial = field::fld_num(order, so::serial_links, n);
      const int64_t lot = field::fld_num(order, so::lot_links, n);
      const int64_t location = field::fld_num(order, so::location_links, n);
      field::fld_put_num(0, line_block_field(r, block_field::serial), n, serial);
      field::fld_put_num(0, line_block_field(r, block_field::lot), n, lot);
      field::fld_put_num(0, line_block_field(r, block_field::location), n, location);
      const int accounts = sales::price_field::accounts;
      // The item's first two accounts are the inventory account and its level, the third and
      // fourth those for cost of goods.
      field::fld_put_num(0, line_block_field(r, block_field::inventory), n, field::fld_num(record.get(), accounts, 1));
      field::fld_put_num(0, line_block_field(r, block_field::inventory + 1), n, field::fld_num(record.get(), accounts, 2));
      field::fld_put_num(0, line_block_field(r, block_field::cost), n, field::fld_num(record.get(), accounts, 3));
      field::fld_put_num(0, line_block_field(r, block_field::cost + 1), n, field::fld_num(record.get(), accounts, 4));
      // The item supplies only main and first level, so the further levels and the job are written
      // as 0: for inventory these are block fields 16 to 19, for cost 10 to 13.
      for (int k = 2; k <= 5; ++k) {
        field::fld_put_num(0, line_block_field(r, block_field::inventory + k), n, 0);
        field::fld_put_num(0, line_block_field(r, block_field::cost + k), n, 0);
      }
      const auto flags = static_cast<uint16_t>(
          field::fld_num(record.get(), get::item_field::flags, 2));
      // Told once and then held back by serial_notice_shown, so a long list does not stop at each
      // such line. One serial, lot or location link is enough to satisfy it.
      if (block.serial_notice_shown == 0 && (flags & get::item_flag::aux_required) &&
          serial == 0 && lot == 0 && location == 0) {
        block.serial_notice_shown = 1;
        error::msg_show(msg_flags::notice, serial_notice);
      }
    }
    // The line's account value: main and first level, the further levels and the job.
    field::fld_put_num(0, line_block_field(r, block_field::account), n,
                       field::fld_num(order, so::line_accounts, 2 * n - 1));
    field::fld_put_num(0, line_block_field(r, block_field::account + 1), n,
                       field::fld_num(order, so::line_accounts, 2 * n));
    // The three further levels go to block fields 4 to 6 and the job to 7, which completes the six
    // fields of an account value.
    for (int level = 0; level < 3; ++level) {
      field::fld_put_num(0, line_block_field(r, block_field::account + 2 + level), n,
                         field::fld_num(order, so::first_line_level + level, n));
    }
    field::fld_put_num(0, line_block_field(r, block_field::account + 5), n,
                       field::fld_num(order, so::line_job, n));

    const std::string typed = row_item(quantities, n);
    const std::optional<int64_t> quantity = sales::quantity_of(typed);
    const std::optional<int64_t> price = sales::whole_of(field::fld_text(order, so::unit_price, n));
    std::optional<int64_t> line_amount;
    // The amount stays empty if the quantity or price is no number, or if line_amount itself gives
    // no result; the test below handles these cases alike.
    if (quantity && price) line_amount = sales::line_amount(*price, *quantity, 4);
    if (!line_amount) {
      // One message per order, however many of its lines fail; the failing lines count as 0 and
      // keep their place among the amounts.
      if (!told) {
        error::msg_show(msg_flags::internal,
                        text::join("Order ", field::fld_text(order, so::number, 1), " line ", n,
                                   ": the quantity or price is no number; its amount is 0"));
        told = true;
      }
      line_amount = 0;
    }
    sum += *line_amount;
    // The separator goes before every amount, the first included, and the leading one is dropped
    // when the text is stored. Amounts 1500 and 0 thus become 1500, separator, 0.
    amounts += row_separator;
    amounts += std::to_string(*line_amount);
    // A tax mark beginning with N exempts the line; an empty mark leaves it taxable.
    if (!field::fld_text(order, so::tax, n).starts_with('N')) taxable += *line_amount;
  }
  // With a sum of 0 the row gets no tax, total or receivable account, and the grand total stays as
  // it is.
  if (sum != 0) {
    const int64_t tax = sales::tax_of(taxable, rate).value_or(0);
    put_text(row::tax, r, std::to_string(tax));
    put_text(row::total, r, std::to_string(sum + tax));
    // The total added here is the figure that remov later subtracts when the row is taken off the
    // list.
    block.grand_total += sum + tax;
    put_link(row::receivable, r, field::fld_num(order, so::account, 1));
    put_link(row::receivable + 1, r, field::fld_num(order, so::account, 2));
  }
  put_text(row::amounts, r, amounts.empty() ? std::string() : amounts.substr(1));

  // An order with a count above most_lines becomes the current row and is shown while the listing
  // goes on. One count is enough, so the loop stops there.
  for (const int count : {field::fld_count(order, so::description), field::fld_count(order, so::unit_price),
                          field::fld_count(order, so::qty_ordered),
                          field::fld_count_num(order, so::item_links)}) {
    if (count > block.most_lines) {
      block.most_lines = static_cast<uint16_t>(count);
      block.current_row = static_cast<uint16_t>(r);
      show_order_lines(task, db);
      break;
    }
  }
}

}  // namespace

// Shared so that the remainders can be produced in the same form, separators and length limit
// included, as those kept in the row at listing.
std::string listed_remaining_text(buf_block* order) {
  return cut(to_row_text(field::fld_text(order, so::qty_remaining, 0)), column_limit);
}

// A plain filter takes orders with exactly that code. A filter such as >30 also takes higher
// numeric codes, so 45 passes if it is due. An empty filter takes orders without a code and skips
// the date tests.
bool cycle_passes(std::string_view filter, std::string_view code, uint16_t last,
                  uint16_t invoice_date) {
  if (filter.empty()) return code.empty();
  int min = 0;
  if (filter.starts_with('>')) {
    filter.remove_prefix(1);
    min = text::text_to_short(filter);
    // A bare > or >0 means a minimum of 1, so codes without a numeric value still fail.
    if (min == 0) min = 1;
  }
  const int c = cycle_value(code);
  // Due once the code's number of days has passed: last invoiced on day 100 with code 30 is due
  // from day 130. The sum is made in int, so it cannot wrap at 16 bits.
  const auto due = [&] { return static_cast<int>(last) + c <= static_cast<int>(invoice_date); };
  if (filter == code) {
    // A code that is not a number has the value 0, so on an exact match it passes without a due
    // test.
    if (c != 0 && !due()) return false;
    if (min != 0 && c < min) return false;
  } else if (!(min != 0 && c != 0 && c >= min && due())) {
    return false;
  }
  // An order already invoiced on this very date is not taken again.
  return invoice_date != last;
}

void select_orders(PWS& task, work_block& block, int db) {
  if (block.row_count != 0) return;  // a list is on the screen
  put_slot(block, message_line, selecting);
  show_slot(task, block, message_line, show_now);

  selection chosen{};
  {
    // The defaults record is needed only for these two texts, so the block releases it before the
    // walk begins. If it cannot be read they stay empty.
    const unique_buf defaults(record::rcone(db, sales::defaults_record_number));
    if (defaults) {
      chosen.terms = cut(field::fld_text(defaults.get(), defaults_field::settings,
                                         defaults_field::sales_terms), text_limit);
      chosen.ship_via = cut(field::fld_text(defaults.get(), defaults_field::settings,
                                            defaults_field::ship_via), text_limit);
    }
  }
  chosen.end_date = text::text_to_date(slot_text(block, ed));
  chosen.invoice_date = text::text_to_date(slot_text(block, di));
  current_date_check(task, block, chosen.invoice_date);
  chosen.interval = cut(slot_text(block, iv), interval_limit);
  const std::string cycle = cut(slot_text(block, cy), cycle_limit);
  // passes reads the filter from the block, so it has to be stored there before the walk; snprintf
  // keeps it within the array and terminated.
  std::snprintf(block.cycle_filter, sizeof block.cycle_filter, "%s", cycle.c_str());

  if (const std::string number =
          docnumber::next_doc_number(db, "zb", "zb", 0, gbl().station_text.get());
      !number.empty()) {
    // ZB keeps what it shows when no number comes back.
    put_slot(block, zb, number);
  }
  block.most_lines = 0;
  // Armed before the walk, which asks after each listed order whether to stop.
  keyentry::interrupt_arm();

  const int file = record::dadfil(db, so::file_name);
  const unique_buf index(file ? indexes::index_open(db, file, so::open_index) : nullptr);
  if (index) {
    index_key key{};
    block.order_key.fill(0);
    for (;;) {
      const dma address = record::ixstep(db, index.get(), key, 1);
      // The block keeps the leading part of the key just reached, as the place in the index where
      // the walk stands.
      std::copy_n(key.begin(), block.order_key.size(), block.order_key.begin());
      // The walk ends when the index gives no further address, or at the first key whose leading
      // byte is not 0.
      if (address == 0 || key[0] != 0) break;
      block.order_buffer = record::rcredf(db, address, file);
      // An order that cannot be read is passed over; the key has already advanced, so the next
      // step goes on behind it.
      if (!block.order_buffer) continue;
      // Ownership moves from the block to the local holder, which releases the buffer on every way
      // out of this round, including a rejected order.
      const unique_buf order(std::exchange(block.order_buffer, nullptr));
      if (!passes(block, chosen, order.get())) continue;
      // The block only borrows the pointer while list_order runs. It is cleared afterwards because
      // the holder releases the buffer at the end of the round.
      block.order_buffer = order.get();
      list_order(task, block, db, chosen, order.get(), address);
      block.order_buffer = nullptr;
      // Stopping keeps the rows listed so far; the total and the painting below then cover just
      // those.
      if (keyentry::interrupt_requested()) break;
    }
  }

  put_slot(block, gt, std::to_string(block.grand_total));
  // What the clerk picked for the row shown while listing goes back into it before the list
  // starts again at row 1.
  store_order_lines(task);
  block.current_row = 0;
  block.list_line = 0;
  paint_list(task, db, 0);
  task.cur_prompt = prompt_of(block, qo);  // the cursor goes to the list from the line area
  // Because cur_prompt was just set to QO, toggle takes the way to the list and remembers QO as
  // the place to return to. Without a row it leaves the cursor at QO.
  toggle();
  // Code 1 is a step to the next row: from 0 it reaches row 1, sets the scroll bar and shows that
  // order's lines.
  task.exit_code = 1;
  move();
}

void select() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block) return;
  select_orders(*task, *block, task->dataset);
}

}  // namespace order_processing
