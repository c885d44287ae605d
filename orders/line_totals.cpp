// The order's line extensions and totals, the credit warning, the unit-price texts of UP and the
// exports other programs price orders with: `zr_total_price`, `zr_getup`, `zr_putup`.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/export.h"
#include "common/find_pws.h"
#include "common/sales_order_record.h"
#include "orders/lines.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "sales/defaults_fields.h"
#include "sales/document_totals.h"
#include "sales/line_column.h"
#include "sales/money.h"
#include "sales/unit_price_text.h"

namespace orders {
namespace {

constexpr uint32_t credit_flags = 0x10;
constexpr uint32_t paid_at_sale_terms = 0x1;
constexpr std::string_view credit_message = "Customer exceeds credit limit. Redo as CASH sale";

// A line's quantity in ten-thousandths, an empty or zero one counting 1; none for a text that is
// no quantity.
std::optional<int64_t> quantity_or_one(std::string_view text) {
  const std::optional<int64_t> quantity = sales::quantity_of(text, 0);
  if (!quantity) return std::nullopt;
  return *quantity == 0 ? sales::quantity_one : *quantity;
}

// The stored unit price of a line, ten-thousandths; none for a text that is no price.
std::optional<int64_t> stored_price(const work_block& block, int line) {
  return sales::whole_of(price_from_screen(block, slot_text(block, up, line)));
}

// The line columns that the totals read, each read once.
struct total_columns {
  explicit total_columns(const work_block& block)
      : qo(0, column(block, orders::qo)),
        up(0, column(block, orders::up)),
        ds(0, column(block, orders::ds)),
        in(0, column(block, orders::in)),
        kt(0, column(block, orders::kt)),
        kp(0, column(block, orders::kp)),
        tx(0, column(block, orders::tx)) {}
  static uint16_t column(const work_block& block, slot s) {
    return has_prompt(block, s) ? prompt_of(block, s) : 0;
  }
  bool empty_at(int line) const {
    return qo.at(line).empty() && up.at(line).empty() && ds.at(line).empty() &&
           in.at(line).empty();
  }
  sales::line_column qo, up, ds, in, kt, kp, tx;
};

// A kit line priced by the parts coded "4" below it: its unit price from theirs, written into the
// line with its extension. None when it does not fit.
std::optional<int64_t> rebuild_kit_price(const work_block& block, const total_columns& columns,
                                         int line) {
  std::vector<sales::kit_component> parts;
  for (int each = line + 1; each <= max_lines; ++each) {
    if (line_code(columns.kt.at(each)) != unpriced_component) break;
    const std::optional<int64_t> quantity = quantity_or_one(columns.qo.at(each));
    if (!quantity) return std::nullopt;
    parts.push_back({sales::whole_of(columns.kp.at(each)).value_or(0), *quantity});
  }
  const std::optional<int64_t> kit_quantity = quantity_or_one(columns.qo.at(line));
  if (!kit_quantity) return std::nullopt;
  const std::optional<int64_t> price = sales::kit_unit_price(parts, *kit_quantity, 4);
  if (!price) return std::nullopt;
  put_slot(block, up, price_to_screen(block, std::to_string(*price)), line);
  extend_line(block, line);
  return price;
}

}  // namespace

std::string price_to_screen(const work_block& block, std::string_view stored) {
  return sales::unit_price_text(stored, block.up_decimals, sales::price_way::to_screen);
}

std::string price_from_screen(const work_block& block, std::string_view shown) {
  return sales::unit_price_text(shown, block.up_decimals, sales::price_way::to_record);
}

void extend_line(const work_block& block, int line) {
  const std::string shown = slot_text(block, up, line);
  if (shown.empty()) {
    put_slot(block, xp, "", line);
    return;
  }
  // A price that is no number is told of where it was typed or loaded, and by the totals.
  const std::optional<int64_t> price = stored_price(block, line);
  const std::optional<int64_t> quantity = quantity_or_one(slot_text(block, qo, line));
  if (!price || !quantity) return;
  const std::optional<int64_t> amount = sales::line_amount(*price, *quantity, 4);
  if (!amount) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return;
  }
  put_slot(block, xp, std::to_string(*amount), line);
}

bool order_totals(PWS& task, work_block& block) {
  const bool on_item = has_prompt(block, in) && task.cur_prompt == prompt_of(block, in);
  const total_columns columns(block);
  std::vector<sales::total_line> lines;
  for (int line = 1; line <= max_lines && !columns.empty_at(line); ++line) {
    const std::string_view shown = columns.up.at(line);
    std::optional<int64_t> price =
        shown.empty() ? std::optional<int64_t>(0)
                      : sales::whole_of(price_from_screen(block, shown));
    if (on_item && line_code(columns.kt.at(line)) == kit_line &&
        line_code(columns.kt.at(line + 1)) == unpriced_component) {
      price = rebuild_kit_price(block, columns, line);
      if (!price) {
        error::msg_show(msg_flags::internal, out_of_range_message);
        return false;
      }
    }
    if (!price) {
      error::msg_show(msg_flags::internal,
                      text::join("Line ", line, ": \"", shown, "\" gives no amount"));
      return false;
    }
    const std::optional<int64_t> quantity = quantity_or_one(columns.qo.at(line));
    if (!quantity) {
      error::msg_show(msg_flags::internal, text::join("Line ", line, ": \"", columns.qo.at(line),
                                                      "\" is not a quantity"));
      return false;
    }
    sales::total_line each{};
    const std::optional<int64_t> amount = sales::line_amount(*price, *quantity, 4);
    if (!amount) {
      error::msg_show(msg_flags::internal, out_of_range_message);
      return false;
    }
    each.amount = *amount;
    each.taxable = columns.tx.at(line).starts_with('Y');
    lines.push_back(each);
  }
  sales::totals_request request{};
  request.lines = lines;
  request.tax_rate = block.tax_rate;
  const sales::document_total total = sales::document_totals(request);
  if (total.out_of_range) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return false;
  }
  put_slot(block, su, std::to_string(total.lines));
  put_slot(block, sx, std::to_string(total.tax));
  put_slot(block, gt, std::to_string(total.grand));
  for (const slot shown : {su, sx, gt}) show_slot(task, block, shown, 0);

  const bool named = slot_link(block, nm) != 0 || !slot_text(block, nm).empty();
  const bool changing = block.document.loaded_address != 0 ? block.document.change_mode != 0
                                                           : named;
  if (changing && block.credit_warned == 0 && block.credit_limit != 0 &&
      !(block.document.terms_block.flags & paid_at_sale_terms) &&
      block.customer_balance + total.grand > block.credit_limit &&
      !has_flag(task, quiet_messages)) {
    error::msg_show(credit_flags, credit_message);
    block.credit_warned = 1;
  }
  return true;
}

}  // namespace orders

namespace {

// The tax rate of the calling task's order, or the defaults' rate of the database.
int64_t rate_for(int db) {
  PWS* const task = find_pws();
  if (orders::work_block* const block = task ? orders::block_of(*task) : nullptr) {
    return block->tax_rate;
  }
  sales::defaults_hold hold{};
  buf_block* const defaults = sales::take_defaults(hold, db);
  const int64_t rate =
      defaults ? text::text_to_long(field::fld_text(defaults, sales::defaults_field::settings,
                                                   sales::defaults_field::tax_rate))
               : 0;
  sales::give_back_defaults(hold);
  return rate;
}

uint16_t up_decimals_of_caller() {
  PWS* const task = find_pws();
  const orders::work_block* const block = task ? orders::block_of(*task) : nullptr;
  return block ? block->up_decimals : 4;
}

bool converts(const char* text) {
  return text && text[0] != 0 && static_cast<unsigned char>(text[0]) < 0x80;
}

}  // namespace

extern "C" {

// The total of a stored order in ten-thousandths, its taxable lines with their tax: the lines up
// to the first without a unit price, an empty quantity counting 1. 0 when it cannot be read.
OMBRIX_EXPORT void zr_total_price(uint16_t db, uint32_t low, uint32_t high, int64_t* total) {
  if (!total) return;
  *total = 0;
  const dma address = (static_cast<dma>(high) << 32) | low;
  const unique_buf order(address ? record::rcred(db, address) : nullptr);
  if (!order) return;
  const int64_t rate = rate_for(db);
  int64_t sum = 0;
  for (int line = 1; line <= sales_order::max_lines; ++line) {
    const std::string price_text = field::fld_text(order.get(), sales_order::unit_price, line);
    if (price_text.empty()) break;
    const std::optional<int64_t> price = sales::whole_of(price_text);
    const std::optional<int64_t> quantity =
        sales::quantity_of(field::fld_text(order.get(), sales_order::qty_ordered, line));
    int64_t amount = 0, tax = 0;
    if (!price || !quantity || !basecore::int64_muldiv(*quantity, *price, 10'000, amount)) return;
    if (!field::fld_text(order.get(), sales_order::tax, line).starts_with('N') &&
        !basecore::int64_muldiv(amount, rate, 1'000'000, tax)) {
      return;
    }
    if (__builtin_add_overflow(sum, amount, &sum) || __builtin_add_overflow(sum, tax, &sum)) return;
  }
  *total = sum;
}

// A UP text typed in hundredths into the record's ten-thousandths, in place; a text led by 0 or a
// byte at or above 0x80, or a prompt of four decimals, is left.
OMBRIX_EXPORT char* zr_getup(char* text) {
  if (!converts(text) || up_decimals_of_caller() != 2) return text;
  const std::string stored =
      sales::unit_price_text(text, 2, sales::price_way::to_record).substr(0, std::strlen(text) + 2);
  std::memcpy(text, stored.c_str(), stored.size() + 1);
  return text;
}

// A stored price in ten-thousandths as the UP prompt of two decimals shows it, in place, at most
// `max` characters.
OMBRIX_EXPORT char* zr_putup(char* text, int max) {
  if (!converts(text) || up_decimals_of_caller() != 2 || max <= 0) return text;
  const std::string shown = sales::unit_price_text(text, 2, sales::price_way::to_screen);
  std::snprintf(text, static_cast<size_t>(max) + 1, "%s", shown.c_str());
  return text;
}

}  // extern "C"
