// Filling an order line from its item: the special price, the price code, the description, the
// unit price through the sales library's pricing at the order's rule, the price of a kit priced by
// its components, the line account with its fallbacks and mask, the tax mark, and the warning
// against ordering more than is on hand.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/inventory_fields.h"
#include "get/name_lookup.h"
#include "orders/handlers.h"
#include "orders/lines.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/category_item.h"
#include "sales/defaults_fields.h"
#include "sales/linked_text.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "screen/prompt/navigation.h"

namespace orders {
namespace {

constexpr int aux_center_field = 3;  // of a serial, lot or location record
constexpr size_t account_print_size = 100;
constexpr int sales_pair = 5;  // occurrences 5 and 6 of the price record's account pairs
constexpr uint32_t short_stock_flags = 0x3000000;
constexpr std::string_view short_stock_message = "Insufficient quantity on hand";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// The centre of the first serial, lot or location the line names; 0 none.
dma aux_center_of(const work_block& block, int db, int line) {
  for (int offset = 1; offset <= 3; ++offset) {
    const dma link = slot_link(block, in, line, offset);
    if (link == 0) continue;
    const unique_buf aux(record::rcredf(db, link, file_of(db, file_kind::inventory_aux)));
    return aux ? field::fld_num(aux.get(), aux_center_field, 1) : 0;
  }
  return 0;
}

// The first level from `from`, the next levels while they are set, and always its job.
void take_levels(account_value& into, const account_value& from) {
  into.levels[0] = from.levels[0];
  for (size_t level = 1; level < account_levels && from.levels[level] != 0; ++level) {
    into.levels[level] = from.levels[level];
  }
  into.job = from.job;
}

// The line account: the price row's account and centre, the price record's sales pair, the
// customer's line account, the defaults' line account; a centre still missing from the line's
// serial, lot or location before the defaults' levels.
account_value line_account(const work_block& block, buf_block* source, int row, dma aux_center) {
  account_value value{};
  value.main = field::fld_num(source, sales::price_field::row_account, row);
  value.levels[0] = field::fld_num(source, sales::price_field::row_center, row);
  if (value.main == 0) value.main = field::fld_num(source, sales::price_field::accounts, sales_pair);
  if (value.levels[0] == 0) {
    value.levels[0] = field::fld_num(source, sales::price_field::accounts, sales_pair + 1);
  }
  const account_value& customer = block.customer_line_account.value;
  const account_value& fallback = block.default_line_account.value;
  if (value.main == 0) value.main = customer.main;
  if (value.levels[0] == 0) take_levels(value, customer);
  if (value.main == 0) value.main = fallback.main;
  if (value.levels[0] == 0) {
    if (aux_center) {
      value.levels[0] = aux_center;
    } else {
      take_levels(value, fallback);
    }
  }
  return value;
}

void store_account(const work_block& block, int db, int line, account_value value) {
  std::vector<char> printed(account_print_size);
  get::dspaccount(&value, printed.data(), static_cast<int>(printed.size()));
  account_text merged{};
  std::string text = printed.data();
  sales::merge_linked_text(db, value, block.account_mask, text, account_print_size);
  merged.value = value;
  std::snprintf(merged.text, sizeof merged.text, "%s", text.c_str());
  put_account(block, ac, merged, line);
  put_slot(block, ac, text, line);  // the whole text, which may be longer than the block keeps
}

// The kit line above a component priced by its parts takes their prices times their quantities
// over its own quantity.
void price_kit_above(const work_block& block, int line) {
  int kit = line - 1;
  while (kit >= 1 && line_code(slot_text(block, kt, kit)) != kit_line) --kit;
  if (kit < 1) return;
  std::vector<sales::kit_component> parts;
  for (int each = kit + 1; each <= max_lines; ++each) {
    if (line_code(slot_text(block, kt, each)) != unpriced_component) break;
    parts.push_back({sales::whole_of(slot_text(block, kp, each)).value_or(0),
                     sales::quantity_of(slot_text(block, qo, each)).value_or(sales::quantity_one)});
  }
  int64_t kit_quantity = sales::quantity_of(slot_text(block, qo, kit), 0).value_or(0);
  if (kit_quantity == 0) kit_quantity = sales::quantity_one;
  const std::optional<int64_t> price = sales::kit_unit_price(parts, kit_quantity, 4);
  if (!price) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return;
  }
  put_slot(block, up, price_to_screen(block, std::to_string(*price)), kit);
  extend_line(block, kit);
}

}  // namespace

char line_code(std::string_view kt) { return kt.empty() ? 0 : kt[0]; }

const sales::pricing_rule& order_pricing_rule() { return sales::order_line; }

std::optional<int64_t> line_quantity(const work_block& block, int line) {
  const std::string typed = slot_text(block, qo, line);
  const std::optional<int64_t> quantity = sales::quantity_of(typed, 0);
  if (!quantity) {
    error::msg_show(msg_flags::internal,
                    text::join("Line ", line, ": \"", typed, "\" is not a quantity"));
    return std::nullopt;
  }
  return *quantity == 0 ? sales::quantity_one : *quantity;
}

unique_buf order_customer(const work_block& block, int db) {
  const dma name_link = slot_link(block, nm);
  if (name_link == 0) return nullptr;
  const unique_buf name(record::rcredf(db, name_link, file_of(db, file_kind::name)));
  if (!name) return nullptr;
  const dma customer_link = field::fld_num(name.get(), get::name_field::customer_link, 1);
  if (customer_link == 0) return nullptr;
  return unique_buf(record::rcredf(db, customer_link, file_of(db, file_kind::customer)));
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
  const std::optional<int64_t> ordered = line_quantity(block, line);
  if (!ordered) return false;

  const unique_buf customer = order_customer(block, db);
  const auto price_flags = static_cast<uint32_t>(
      field::fld_num(item.get(), sales::price_field::price_flags, sales::price_field::word));
  const auto item_flags = static_cast<uint32_t>(
      field::fld_num(item.get(), sales::price_field::flags, sales::price_field::narrow));
  unique_buf category;
  if ((price_flags & sales::price_bit::category_pricing) || block.category_pricing) {
    category = sales::category_item(db, item.get());
  }
  buf_block* const source = category ? category.get() : item.get();
  // The order's price code is its customer's; an order without one takes the defaults'.
  const std::string order_code =
      block.price_code[0] ? std::string(block.price_code)
                          : field::fld_text(block.document.defaults.record,
                                            sales::defaults_field::settings,
                                            sales::defaults_field::price_code);
  const std::string typed_code = slot_text(block, pc, line);
  const std::string_view code = typed_code.starts_with('\xFF') ? std::string_view() : typed_code;
  const sales::price_request request{
      &order_pricing_rule(),
      item.get(),
      item_link ? item_link : ml_dma_of(item.get()),
      source,
      customer.get(),
      code,
      order_code,
      *ordered,
      text::text_to_date(slot_text(block, dt)),
      block.discount_factor ? rate_one - block.discount_factor : 0,
      // At the price code the code typed stays: a customer row does not replace it.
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
  if (const std::string description =
          field::fld_text(item.get(), get::item_field::description, 1);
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
  } else if (!slot_text(block, qo, line).empty() || answer.price != 0) {
    put_slot(block, up, price_to_screen(block, std::to_string(answer.price)), line);
  }

  if (kind != priced_component && kind != unpriced_component) {
    store_account(block, db, line,
                  line_account(block, source, answer.factor_row, aux_center_of(block, db, line)));
    std::string mark = field::fld_text(source, sales::price_field::row_tax, answer.factor_row)
                           .substr(0, 1);
    const auto source_flags = static_cast<uint32_t>(
        field::fld_num(source, sales::price_field::flags, sales::price_field::narrow));
    if (block.taxable_flag == 'N' || (source_flags & sales::item_bit::not_taxable)) mark = "N";
    if (mark.empty()) mark = "Y";
    put_slot(block, tx, mark, line);
  }
  extend_line(block, line);
  if (block.quantity_guard == 0) quantity();

  if (gbl().option_bits.has(check_stock) && !(item_flags & sales::item_bit::no_stock_rule) &&
      *ordered > sales::quantity_on_hand(item.get())) {
    error::msg_show(short_stock_flags, short_stock_message);
    keyentry::flush_keys();
  }
  if (answer.code_from_row) block.special_price[0] = '1';
  return true;
}

std::vector<uint16_t> line_prompts(const PWS& task, const work_block& block) {
  std::vector<uint16_t> prompts = screen::group_of(task, prompt_of(block, qo));
  if (prompts.empty() && has_prompt(block, qo)) prompts.push_back(prompt_of(block, qo));
  // The line columns kept apart from the shown group: the cost, the marks and "#0" to "#9".
  std::vector<slot> apart{uc, plus_minus};
  for (int column = 0; column <= 9; ++column) apart.push_back(static_cast<slot>(col0 + column));
  for (const slot s : apart) {
    if (has_prompt(block, s)) prompts.push_back(prompt_of(block, s));
  }
  std::ranges::sort(prompts);
  const auto repeated = std::ranges::unique(prompts);
  prompts.erase(repeated.begin(), repeated.end());
  return prompts;
}

}  // namespace orders
