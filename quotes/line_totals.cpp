// The quote's line extensions and margins, and its totals: the amount, the tax of its taxable
// lines, the grand total and the margin of the whole quote over the costs of its lines.
#include <string>
#include <vector>

#include "common/sales_order_record.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"
#include "quotes/lines.h"
#include "sales/document_totals.h"
#include "sales/line_column.h"
#include "sales/money.h"

namespace quotes {
namespace {

// A line's quantity, an empty, zero or negative one counting 1; none for a text that is no
// quantity.
std::optional<int64_t> quantity_or_one(std::string_view text) {
  const std::optional<int64_t> quantity = sales::quantity_of(text, 0);
  if (!quantity) return std::nullopt;
  return *quantity <= 0 ? sales::quantity_one : *quantity;
}

// The extension in hundredths of a price (ten-thousandths) over a quantity (ten-thousandths), cut
// at the decimal point: the clerk sees no rounded cent that the lines do not hold.
std::optional<int64_t> cut_extension(int64_t price, int64_t quantity) {
  const __int128 product = static_cast<__int128>(price) * quantity / sales::millionths;
  if (product > INT64_MAX || product < INT64_MIN) return std::nullopt;
  return static_cast<int64_t>(product);
}

// The margin in hundredths of a percent of a price over its cost; none for a price of 0, whose
// margin has no value.
std::optional<int64_t> margin_of(int64_t price, int64_t cost) {
  if (price == 0) return std::nullopt;
  int64_t margin = 0;
  if (!basecore::int64_muldiv(price - cost, margin_whole, price, margin)) return std::nullopt;
  return margin;
}

// The line columns that the totals read, each read once: of the screen's prompts, or of a stored
// quote's text fields.
struct total_columns {
  explicit total_columns(const work_block& block)
      : qo(0, column(block, quotes::qo)),
        up(0, column(block, quotes::up)),
        uc(0, column(block, quotes::uc)),
        ds(0, column(block, quotes::ds)),
        in(0, column(block, quotes::in)),
        kt(0, column(block, quotes::kt)),
        kp(0, column(block, quotes::kp)),
        tx(0, column(block, quotes::tx)) {}
  explicit total_columns(buf_block* quote)
      : qo(quote, sales_order::qty_ordered),
        up(quote, sales_order::unit_price),
        uc(quote, sales_order::unit_cost),
        ds(quote, sales_order::description),
        in(0, 0),
        kt(quote, sales_order::line_code),
        kp(quote, sales_order::kit_price),
        tx(quote, sales_order::tax) {}
  static uint16_t column(const work_block& block, slot s) {
    return has_prompt(block, s) ? prompt_of(block, s) : 0;
  }
  // A comment line has a description alone: the walk goes on past it.
  bool empty_at(int line) const {
    return qo.at(line).empty() && up.at(line).empty() && uc.at(line).empty() &&
           ds.at(line).empty() && in.at(line).empty();
  }
  sales::line_column qo, up, uc, ds, in, kt, kp, tx;
};

void line_fault(int line, std::string_view typed, std::string_view what) {
  error::msg_show(msg_flags::internal, text::join("Line ", line, ": \"", typed, "\" ", what));
}

}  // namespace

std::optional<int64_t> line_quantity(const work_block& block, int line) {
  const std::string typed = slot_text(block, qo, line);
  const std::optional<int64_t> quantity = quantity_or_one(typed);
  if (!quantity) line_fault(line, typed, "is not a quantity");
  return quantity;
}

void line_margin(const work_block& block, int line) {
  const std::optional<int64_t> price = sales::whole_of(slot_text(block, up, line));
  const std::optional<int64_t> cost = sales::whole_of(slot_text(block, uc, line));
  const std::optional<int64_t> margin = price && cost ? margin_of(*price, *cost) : std::nullopt;
  put_slot(block, pp, margin ? std::to_string(*margin) : std::string(), line);
}

void extend_line(const work_block& block, int line) {
  const std::string shown = slot_text(block, up, line);
  const std::optional<int64_t> price = sales::whole_of(shown);
  if (!price || *price == 0) {
    // No price: no extension (a price that is no number is told of by the totals).
    if (price) put_slot(block, lp, shown.empty() ? "" : "0", line);
    line_margin(block, line);
    return;
  }
  const std::optional<int64_t> quantity = quantity_or_one(slot_text(block, qo, line));
  if (!quantity) return;
  const std::optional<int64_t> amount = cut_extension(*price, *quantity);
  if (!amount) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return;
  }
  put_slot(block, lp, std::to_string(*amount), line);
  line_margin(block, line);
}

namespace {

// The totals of the lines of `columns` at `rate`: none when a sum does not fit or a line holds a
// text that is no number (told unless `quiet`). `kit_priced` (may be null) is told each kit line
// priced by its parts, with its unit price and its parts' cost per kit.
template <typename KitPriced>
std::optional<sales::document_total> totals_of(const total_columns& columns, int64_t rate,
                                               bool quiet, KitPriced&& kit_priced) {
  const auto fault = [&](int line, std::string_view typed, std::string_view what) {
    if (!quiet) line_fault(line, typed, what);
    return std::nullopt;
  };
  const auto out_of_range = [&] {
    if (!quiet) error::msg_show(msg_flags::internal, out_of_range_message);
    return std::nullopt;
  };
  std::vector<sales::total_line> lines;
  for (int line = 1; line <= max_lines && !columns.empty_at(line); ++line) {
    const std::optional<int64_t> quantity = quantity_or_one(columns.qo.at(line));
    if (!quantity) return fault(line, columns.qo.at(line), "is not a quantity");
    sales::total_line each{};
    each.shipped = *quantity;
    // The kit's line and the customer's tax mark: the kit is taxed as the order made from the
    // quote and its invoice tax it.
    each.taxable = !columns.tx.at(line).starts_with('N');
    std::optional<int64_t> price;
    if (line_code(columns.kt.at(line)) == kit_line &&
        line_code(columns.kt.at(line + 1)) == unpriced_component) {
      // A kit priced by the parts coded "4" below it: its unit price from theirs. Its cost is
      // the parts' own, which are not counted here.
      std::vector<sales::kit_component> parts, part_costs;
      int last = line;
      for (int part = line + 1;
           part <= max_lines && line_code(columns.kt.at(part)) == unpriced_component; ++part) {
        const std::optional<int64_t> part_quantity = quantity_or_one(columns.qo.at(part));
        const std::optional<int64_t> kit_price = sales::whole_of(columns.kp.at(part));
        if (!part_quantity || !kit_price) {
          return fault(part, columns.kp.at(part), "gives no kit price");
        }
        parts.push_back({*kit_price, *part_quantity});
        part_costs.push_back({sales::whole_of(columns.uc.at(part)).value_or(0), *part_quantity});
        last = part;
      }
      price = sales::kit_unit_price(parts, *quantity, 4);
      const std::optional<int64_t> kit_cost = sales::kit_unit_price(part_costs, *quantity, 4);
      if (!price || !kit_cost) return out_of_range();
      kit_priced(line, *price, *kit_cost);
      const std::optional<int64_t> amount = sales::line_amount(*price, *quantity, 4);
      if (!amount) return out_of_range();
      each.amount = *amount;
      lines.push_back(each);
      line = last;
      continue;
    }
    price = sales::whole_of(columns.up.at(line));
    const std::optional<int64_t> cost = sales::whole_of(columns.uc.at(line));
    if (!price || !cost) {
      return fault(line, price ? columns.uc.at(line) : columns.up.at(line), "gives no amount");
    }
    const std::optional<int64_t> amount = sales::line_amount(*price, *quantity, 4);
    if (!amount) return out_of_range();
    each.amount = *amount;
    each.costed = !columns.uc.at(line).empty();
    each.unit_cost = *cost;
    lines.push_back(each);
  }
  sales::totals_request request{};
  request.lines = lines;
  request.tax_rate = rate;
  const sales::document_total total = sales::document_totals(request);
  if (total.out_of_range) return out_of_range();
  return total;
}

}  // namespace

bool quote_totals(PWS&, work_block& block) {
  const total_columns columns(block);
  const std::optional<sales::document_total> total =
      totals_of(columns, block.tax_rate, false, [&](int line, int64_t price, int64_t cost) {
        // The kit's line shows its parts' cost per kit, so that its margin is the parts'.
        put_slot(block, up, std::to_string(price), line);
        put_slot(block, uc, std::to_string(cost), line);
        extend_line(block, line);
      });
  if (!total) return false;
  // The quote's margin over its costs; a quote without a total has none.
  std::optional<int64_t> margin;
  if (total->lines != 0) margin = margin_of(total->lines, total->cost);
  put_slot(block, tp, margin ? std::to_string(*margin) : std::string());
  put_slot(block, zw, std::to_string(total->tax));
  put_slot(block, gt, std::to_string(total->grand));
  return true;
}

std::optional<int64_t> stored_quote_total(buf_block* quote, int64_t rate) {
  const total_columns columns(quote);
  const std::optional<sales::document_total> total =
      totals_of(columns, rate, true, [](int, int64_t, int64_t) {});
  if (!total) return std::nullopt;
  return total->grand;
}

}  // namespace quotes
