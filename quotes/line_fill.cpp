// Filling a quote line from its item: the special price, the price code, the description, the
// unit price through the sales library's pricing at the quote's rule, the price of a kit priced
// by its components, the unit cost as the inventory would give it, the line account with its
// fallbacks, the tax mark, and the notice of quoting more than is on hand.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/inventory_fields.h"
#include "get/invmod.h"
#include "get/name_lookup.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "quotes/handlers.h"
#include "quotes/lines.h"
#include "quotes/quote.h"
#include "record/records.h"
#include "sales/category_item.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "screen/prompt/navigation.h"

namespace quotes {
namespace {

constexpr size_t account_print_size = 100;
constexpr int sales_pair = 5;  // occurrences 5 and 6 of the price record's account pairs
constexpr uint32_t short_stock_flags = 0x3000000;
constexpr std::string_view short_stock_message = "Insufficient quantity on hand";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// The line account: the price row's account and centre, else the price record's sales pair, else
// the quote's line account; a centre still missing is the line account's.
account_value line_account_of(const work_block& block, buf_block* source, int row) {
  account_value value{};
  value.main = field::fld_num(source, sales::price_field::row_account, row);
  value.levels[0] = field::fld_num(source, sales::price_field::row_center, row);
  if (value.main == 0) {
    value.main = field::fld_num(source, sales::price_field::accounts, sales_pair);
    value.levels[0] = field::fld_num(source, sales::price_field::accounts, sales_pair + 1);
  }
  const account_value& fallback = block.line_account.value;
  if (value.main == 0) value = fallback;
  if (value.levels[0] == 0) {
    value.levels = fallback.levels;
    value.job = fallback.job;
  }
  return value;
}

void store_account(const work_block& block, int line, account_value value) {
  std::vector<char> printed(account_print_size);
  get::dspaccount(&value, printed.data(), static_cast<int>(printed.size()));
  account_text account{};
  account.value = value;
  std::snprintf(account.text, sizeof account.text, "%s", printed.data());
  put_account(block, ac, account, line);
  put_slot(block, ac, printed.data(), line);  // the whole text, which may be longer
}

// The kit line above a component priced by its parts takes their prices times their quantities
// over its own quantity. A part without a kit line above it keeps its own price and prices
// nothing.
void price_kit_above(const work_block& block, int line) {
  int kit = line - 1;
  while (kit >= 1 && line_code(slot_text(block, kt, kit)) == unpriced_component) --kit;
  if (kit < 1 || line_code(slot_text(block, kt, kit)) != kit_line) return;
  std::vector<sales::kit_component> parts;
  for (int each = kit + 1; each <= max_lines; ++each) {
    if (line_code(slot_text(block, kt, each)) != unpriced_component) break;
    parts.push_back({sales::whole_of(slot_text(block, kp, each)).value_or(0),
                     line_quantity(block, each).value_or(sales::quantity_one)});
  }
  // A kit quantity of 0 counts as 1.
  const int64_t kit_quantity = line_quantity(block, kit).value_or(sales::quantity_one);
  const std::optional<int64_t> price = sales::kit_unit_price(parts, kit_quantity, 4);
  if (!price) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return;
  }
  put_slot(block, up, std::to_string(*price), kit);
  extend_line(block, kit);
}

}  // namespace

char line_code(std::string_view kt) { return kt.empty() ? 0 : kt[0]; }

const sales::pricing_rule& quote_pricing_rule() { return sales::quote_line; }

unique_buf quote_customer(const work_block& block, int db) {
  const dma name_link = slot_link(block, nm);
  if (name_link == 0) return nullptr;
  const unique_buf name(record::rcredf(db, name_link, file_of(db, file_kind::name)));
  if (!name) return nullptr;
  const dma customer_link = field::fld_num(name.get(), get::name_field::customer_link, 1);
  if (customer_link == 0) return nullptr;
  return unique_buf(record::rcredf(db, customer_link, file_of(db, file_kind::customer)));
}

int64_t preview_unit_cost(PWS& task, const work_block& block, int line, int64_t price) {
  int64_t item = slot_link(block, in, line), serial = slot_link(block, in, line, 1),
          lot = slot_link(block, in, line, 2), location = slot_link(block, in, line, 3);
  if (item == 0) return 0;
  // An issue of the line's quantity at its price, which the inventory computes and does not post.
  int64_t quantity = -line_quantity(block, line).value_or(sales::quantity_one);
  int64_t cost = 0;
  const flag_scope preview(task, cost_only);
  get::invmod(block.cost_mode, &item, &serial, &lot, &location, &quantity, nullptr, nullptr, &cost,
              nullptr, &price, 0, 0);
  return cost;
}

bool fill_line_from_item(PWS& task, int db, buf_block* given) {
  unique_buf item(given);
  work_block* const found = block_of(task);
  if (!found) return false;
  work_block& block = *found;
  const int line = task.cur_line ? task.cur_line : 1;
  block.special_price[0] = 0;
  block.special_discount = 0;
  const dma item_link = slot_link(block, in, line);
  if (!item) {
    if (item_link == 0) return false;
    item.reset(record::rcredf(db, item_link, file_of(db, file_kind::inventory)));
    if (!item) return false;
  }
  const std::optional<int64_t> quoted = line_quantity(block, line);
  if (!quoted) return false;

  const unique_buf customer = quote_customer(block, db);
  const auto price_flags = static_cast<uint32_t>(
      field::fld_num(item.get(), sales::price_field::price_flags, sales::price_field::word));
  unique_buf category;
  if ((price_flags & sales::price_bit::category_pricing) || block.category_pricing) {
    category = sales::category_item(db, item.get());
  }
  buf_block* const source = category ? category.get() : item.get();
  const std::string typed_code = slot_text(block, pc, line);
  const std::string_view code = typed_code.starts_with('\xFF') ? std::string_view() : typed_code;
  const sales::price_request request{
      &quote_pricing_rule(), item.get(), item_link ? item_link : ml_dma_of(item.get()), source,
      customer.get(), code, block.price_code, *quoted, text::text_to_date(slot_text(block, dt)),
      // A quote without a discount holds 1,000,000, one without a customer record 0: both none.
      block.discount_factor ? rate_one - block.discount_factor : 0,
      has_prompt(block, pc) && task.cur_prompt == prompt_of(block, pc)};
  const sales::price_answer answer = sales::price_line_from_item(request);
  if (!answer.notice.empty()) error::msg_show(msg_flags::internal, answer.notice);
  if (!answer.fault.empty()) {
    error::msg_show(msg_flags::internal, answer.fault);
    return false;
  }
  if (answer.out_of_range) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return false;
  }

  // The line changes from here on.
  std::snprintf(block.special_price, sizeof block.special_price, "%s",
                answer.special_price.c_str());
  block.special_discount = answer.special_discount != 0 ? 1 : 0;
  put_slot(block, up, "", line);
  if (answer.line_code != typed_code) put_slot(block, pc, answer.line_code, line);
  if (const std::string description = field::fld_text(item.get(), get::item_field::description, 1);
      !description.empty()) {
    put_slot(block, ds, description, line);
  }

  const char kind = line_code(slot_text(block, kt, line));
  if (kind == unpriced_component) {
    put_slot(block, kp, std::to_string(answer.price), line);
    price_kit_above(block, line);
  } else if (kind == priced_component) {
    // The kit line carries the price.
  } else if (kind == kit_line && !answer.factor_row_priced &&
             (answer.price_text.empty() || answer.price_text.starts_with('0'))) {
    // A kit priced by its components.
  } else {
    put_slot(block, up, std::to_string(answer.price), line);
  }

  put_slot(block, uc, std::to_string(preview_unit_cost(task, block, line, answer.price)), line);
  extend_line(block, line);

  if (kind != priced_component && kind != unpriced_component) {
    store_account(block, line, line_account_of(block, source, answer.factor_row));
    std::string mark =
        field::fld_text(source, sales::price_field::row_tax, answer.factor_row).substr(0, 1);
    if (block.taxable_flag == 'N') mark = "N";
    if (mark.empty()) mark = "Y";
    put_slot(block, tx, mark, line);
  }
  if (block.recalc_busy == 0) quantity();

  const auto source_flags = static_cast<uint32_t>(
      field::fld_num(source, sales::price_field::flags, sales::price_field::narrow));
  if (gbl().option_bits.has(check_stock) && !(source_flags & sales::item_bit::no_stock_rule) &&
      sales::quantity_on_hand(item.get()) < *quoted) {
    error::msg_show(short_stock_flags, short_stock_message);
    keyentry::flush_keys();
  }
  if (answer.code_from_row) block.special_price[0] = '1';
  return true;
}

std::vector<uint16_t> line_prompts(const PWS& task, const work_block& block) {
  std::vector<uint16_t> prompts = screen::group_of(task, prompt_of(block, qo));
  if (prompts.empty() && has_prompt(block, qo)) prompts.push_back(prompt_of(block, qo));
  // The line columns the screen may keep apart from its shown group.
  std::vector<slot> apart{uc, pp, lp, kt, kp};
  for (int column = 0; column <= 9; ++column) apart.push_back(static_cast<slot>(col0 + column));
  for (const slot s : apart) {
    if (has_prompt(block, s)) prompts.push_back(prompt_of(block, s));
  }
  std::ranges::sort(prompts);
  const auto repeated = std::ranges::unique(prompts);
  prompts.erase(repeated.begin(), repeated.end());
  return prompts;
}

}  // namespace quotes
