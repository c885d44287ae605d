#include "sales/price_line.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "get/inventory_fields.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace sales {
namespace {

constexpr size_t price_code_limit = 9;
constexpr size_t special_price_limit = 15;
constexpr int64_t break_scale = 100;  // a stored break is in hundredths of a unit
constexpr char passed_over = '\xFF';  // a row text of this first byte is no row
constexpr char row_separator = '\xFF';  // between the occurrences of a whole field
constexpr int64_t cents_step = 100;     // a price from a rounded cost is a multiple of 0.0100

std::string item_name(buf_block* item) { return field::fld_text(item, get::item_field::number, 1); }

std::string upper_code(std::string_view text) {
  return text::text_upper(text.substr(0, special_code_limit));
}

// Reads the texts of one record as prices, breaks and dates, and keeps the first fault.
class table_reader {
 public:
  table_reader(buf_block* record, std::string& fault) : record_(record), fault_(fault) {}

  std::string text(int field, int row) const { return field::fld_text(record_, field, row); }

  int64_t whole(int field, int row, std::string_view what) {
    const std::string stored = text(field, row);
    const std::optional<int64_t> value = whole_of(stored);
    if (!value) refuse(row, what, stored);
    return value.value_or(0);
  }

  // The day of a date text; 0 for an empty one, and a fault for one that is no date.
  uint16_t date(int field, std::string_view what) {
    const std::string stored = text(field, 1);
    if (stored.empty()) return 0;
    const uint16_t day = text::text_to_date(stored);
    if (day == 0) refuse(0, what, stored);
    return day;
  }

 private:
  void refuse(int row, std::string_view what, std::string_view stored) {
    if (!fault_.empty()) return;
    fault_ = text::join("Item ", item_name(record_), row > 0 ? text::join(" row ", row) : "",
                        ": \"", stored, "\" is not a ", what);
  }

  buf_block* record_;
  std::string& fault_;
};

// Whether a customer row's date window holds the day. An unreadable date keeps the row from
// applying; an empty one is open.
bool inside_window(buf_block* customer, int row, uint16_t day) {
  const std::string first = field::fld_text(customer, special_field::first_date, row);
  const std::string last = field::fld_text(customer, special_field::last_date, row);
  if (!first.empty()) {
    const uint16_t from = text::text_to_date(first);
    if (from == 0 || day < from) return false;
  }
  if (!last.empty()) {
    const uint16_t to = text::text_to_date(last);
    if (to == 0 || day > to) return false;
  }
  return true;
}

// The customer's first applying special-price row, into the answer's special marks.
void find_special_row(const price_request& request, uint32_t price_flags, price_answer& answer) {
  buf_block* const customer = request.customer;
  if (!customer) return;
  const std::string category = upper_code(field::fld_text(request.item, price_field::category, 1));
  const std::string group = upper_code(field::fld_text(request.item, price_field::group_code, 1));
  // The kinds and codes of every row, each field read once.
  const std::string kinds = field::fld_text(customer, special_field::kind, 0);
  const std::string codes = field::fld_text(customer, special_field::code, 0);
  const std::vector<std::string_view> kind_rows = text::split(kinds, row_separator);
  const std::vector<std::string_view> code_rows = text::split(codes, row_separator);
  const int rows = std::max(field::fld_count(customer, special_field::kind),
                            field::fld_count_num(customer, special_field::item));
  for (int row = 1; row <= rows; ++row) {
    const size_t at = static_cast<size_t>(row - 1);
    const std::string_view kind = at < kind_rows.size() ? kind_rows[at] : std::string_view();
    const char letter = kind.empty() ? 0 : kind[0];
    const std::string code = upper_code(at < code_rows.size() ? code_rows[at] : std::string_view());
    const bool by_code =
        request.rule->rows_by_code && (letter == by_category || letter == by_group);
    bool matches = by_code && ((letter == by_category && !category.empty() && code == category) ||
                               (letter == by_group && !group.empty() && code == group));
    const std::optional<dma> link = field::fld_next_link(customer, special_field::item, row);
    if (!by_code && !link) break;
    if (link && *link != 0 && *link == request.item_address) matches = true;
    if (!matches) continue;
    if (request.rule->dated_special_rows && !inside_window(customer, row, request.date)) continue;

    const std::string price = field::fld_text(customer, special_field::price, row);
    const std::string discount = field::fld_text(customer, special_field::discount, row);
    if (!price.empty()) {
      if (!whole_of(price)) {
        answer.fault = text::join("Item ", item_name(request.item), ": special price row ", row,
                                  " \"", price, "\" is not a price");
        return;
      }
      answer.special_price = price.substr(0, special_price_limit);
    } else if (request.rule->row_discounts && !discount.empty() &&
               !(price_flags & price_bit::no_discounts)) {
      const std::optional<int64_t> value = whole_of(discount);
      if (!value) {
        answer.fault = text::join("Item ", item_name(request.item), ": special price row ", row,
                                  " \"", discount, "\" is not a discount");
        return;
      }
      answer.special_discount = *value;
    }
    const std::string row_code = field::fld_text(customer, special_field::price_code, row);
    if (!row_code.empty() && !request.keep_typed_code) {
      answer.line_code = row_code.substr(0, price_code_limit);
      answer.code_from_row = true;
    }
    return;
  }
}

// A row's factor, ten-thousandths; one that is no number counts as 0 and is noted once.
int64_t row_factor(table_reader& table, buf_block* source, int row, std::string& notice) {
  const std::string stored = table.text(price_field::factor, row);
  const std::optional<int64_t> factor = whole_of(stored);
  if (!factor && notice.empty()) {
    notice = text::join("Item ", item_name(source), " row ", row, ": price factor \"", stored,
                        "\" is not a number; the row is priced 0");
  }
  return factor.value_or(0);
}

// The price of a row without price, from the line's item's costs and the row's factor F under the
// price record's flags; 0 when none derives (a margin of 100 % or more, a result beyond 64 bits).
int64_t price_from_costs(buf_block* item, uint32_t price_flags, int64_t factor,
                         cost_cents rounding) {
  const int64_t cost = field::fld_num(item, price_field::cost, price_field::wide);
  const int64_t cost_b = field::fld_num(item, price_field::cost_b, price_field::wide);
  const int64_t cost_c = field::fld_num(item, price_field::cost_c, price_field::wide);
  const int64_t cost_ab = cost_b > 0 ? cost_b : cost;
  if (price_flags & price_bit::from_cost_rounded) {
    const int64_t base = factor > price_one ? cost_ab : cost_c;
    const __int128 cut = static_cast<__int128>(base) * factor / price_one;
    if (cut > INT64_MAX || cut < INT64_MIN) return 0;
    int64_t hundreds = static_cast<int64_t>(cut);
    if (rounding == cost_cents::down) {
      hundreds = hundreds / cents_step - (hundreds % cents_step < 0 ? 1 : 0);
    } else {
      basecore::int64_div(hundreds, cents_step);
    }
    const __int128 price = static_cast<__int128>(hundreds) * cents_step;
    return price > INT64_MAX || price < INT64_MIN ? 0 : static_cast<int64_t>(price);
  }
  if (factor == 0 || (price_flags & price_bit::from_third_cost)) {
    int64_t price = 0;
    return basecore::int64_muldiv(cost_c, factor == 0 ? price_one : factor, price_one, price)
               ? price
               : 0;
  }
  return cost_based_price(cost_ab, factor).value_or(0);
}

// The sale price of a record in force on the day, or none.
std::optional<int64_t> sale_price(table_reader& record, uint16_t day) {
  const uint16_t from = record.date(price_field::sale_from, "sale date");
  const uint16_t to = record.date(price_field::sale_to, "sale date");
  if (from == 0 || to == 0 || day < from || day > to) return std::nullopt;
  if (record.text(price_field::sale_price, 1).empty()) return std::nullopt;
  return record.whole(price_field::sale_price, 1, "sale price");
}

// A discount on a price, left as the rule rounds it.
std::optional<int64_t> discount_by_rule(const pricing_rule& rule, int64_t price, int64_t discount) {
  constexpr int64_t hundredth = 100;  // ten-thousandths in a hundredth
  switch (rule.discounts) {
    case discount_rounding::hundredths: return discounted_to_hundredths(price, discount);
    case discount_rounding::hundredths_when_whole:
      if (price % hundredth == 0) return discounted_to_hundredths(price, discount);
      return discounted(price, discount);
    case discount_rounding::four_decimals: break;
  }
  return discounted(price, discount);
}

}  // namespace

price_answer price_line_from_item(const price_request& request) {
  price_answer answer{};
  const uint32_t price_flags = static_cast<uint32_t>(
      field::fld_num(request.item, price_field::price_flags, price_field::word));
  answer.line_code = std::string(request.line_code.substr(0, price_code_limit));
  find_special_row(request, price_flags, answer);
  if (!answer.fault.empty()) return answer;
  if (answer.line_code.empty()) {
    answer.line_code = std::string(request.default_code.substr(0, price_code_limit));
  }
  const std::string_view code = answer.line_code;

  buf_block* const source = request.price_record ? request.price_record : request.item;
  table_reader table(source, answer.fault);

  const pricing_rule& rule = *request.rule;
  const bool from_costs = rule.costs != cost_rows::none;
  // A line without a code may take row 1 as its code row, and the first character of its code for
  // this pricing only.
  const bool row_one = rule.row_one_code && code.empty();
  std::string scan_code(code);
  if (row_one) scan_code = table.text(price_field::codes, 1).substr(0, 1);

  // The code row, and whether a later row has the same code.
  int code_row = row_one ? 1 : 0;
  bool shared = false;
  for (int row = 1;; ++row) {
    const std::string row_code = table.text(price_field::codes, row);
    if (row_code.empty()) break;
    if (code_row == 0 && !scan_code.empty() && row_code == scan_code) {
      code_row = row;
    } else if (code_row != 0 && row != code_row && row_code == scan_code) {
      shared = true;
    }
  }
  const int64_t quantity = request.quantity == 0 ? quantity_one : request.quantity;

  int64_t best = table.whole(price_field::prices, code_row ? code_row : 1, "price");
  if (from_costs && best == 0) best = table.whole(price_field::prices, 1, "price");
  if (from_costs && best == 0 && answer.fault.empty()) {
    const uint32_t source_flags = static_cast<uint32_t>(
        field::fld_num(source, price_field::price_flags, price_field::word));
    const int first_row = code_row ? code_row : 1;
    const auto derive = [&](int row) {
      return price_from_costs(request.item, source_flags,
                              row_factor(table, source, row, answer.notice), rule.cost_rounding);
    };
    int64_t derived = derive(first_row);
    // The later rows of the same code, priced the same way: the lower price holds. A row that
    // derives 0 has no price to be lower with. Of two rows, the second becomes the code row.
    if (code_row != 0 && !scan_code.empty()) {
      for (int row = code_row + 1;; ++row) {
        const std::string row_code = table.text(price_field::codes, row);
        if (row_code.empty()) break;
        if (row_code != scan_code) continue;
        const int64_t next = derive(row);
        if (derived == 0 || (next != 0 && next < derived)) derived = next;
        if (rule.costs == cost_rows::first_two) {
          code_row = row;
          break;
        }
      }
    }
    best = derived;
  }
  int best_row = 0;
  for (int row = 1;; ++row) {
    const std::string row_break = table.text(price_field::breaks, row);
    if (row_break.empty()) break;
    if (row_break[0] == passed_over) continue;
    const std::string row_code = table.text(price_field::codes, row);
    if (!row_code.empty() && row_code != scan_code &&
        (shared || rule.breaks_of_code_only)) {
      continue;
    }
    const int64_t units = table.whole(price_field::breaks, row, "quantity break");
    if (units == 0 || static_cast<__int128>(units) * break_scale > quantity) continue;
    const int64_t price = table.whole(price_field::prices, row, "price");
    // Prices from costs: a break row without a price of its own gives none, rather than 0.
    if (from_costs && price == 0) continue;
    if (price < best) {
      best = price;
      best_row = row;
    }
  }
  answer.price_row = best_row ? best_row : code_row ? code_row : 1;
  answer.factor_row = code_row ? code_row : answer.price_row;
  const int64_t best_break =
      best_row ? table.whole(price_field::breaks, best_row, "quantity break") : 0;
  answer.row_break = rule.break_in_units ? best_break / break_scale : best_break * break_scale;
  answer.factor_row_priced = !table.text(price_field::prices, answer.factor_row).empty();
  if (from_costs) {
    // The price found is the price: a row that reads 0 does not fall back to another text.
    answer.price_text = std::to_string(best);
    answer.table_price = best;
  } else {
    answer.price_text = table.text(price_field::prices, answer.price_row);
    if (answer.price_text.empty()) answer.price_text = table.text(price_field::prices, 1);
    answer.table_price = table.whole(price_field::prices, 1, "price");
    if (!table.text(price_field::prices, answer.price_row).empty()) {
      answer.table_price = table.whole(price_field::prices, answer.price_row, "price");
    }
  }
  const int64_t factor =
      from_costs ? row_factor(table, source, answer.factor_row, answer.notice)
                 : table.whole(price_field::factor, answer.factor_row, "price factor");
  table_reader own(request.item, answer.fault);
  const std::optional<int64_t> own_sale =
      source != request.item ? sale_price(own, request.date) : std::nullopt;
  const std::optional<int64_t> source_sale = sale_price(table, request.date);
  if (!answer.fault.empty()) return answer;

  // The adjustments, in their order; one that does not fit leaves the table price.
  std::optional<int64_t> price = answer.table_price;
  if (!answer.special_price.empty()) {
    price = whole_of(answer.special_price);
  } else if (answer.special_discount != 0) {
    price = discount_by_rule(*request.rule, *price, answer.special_discount);
  }
  if (price && request.customer_discount != 0 && !(price_flags & price_bit::no_discounts)) {
    price = discount_by_rule(*request.rule, *price, request.customer_discount);
  }
  for (const std::optional<int64_t>& sale : {source_sale, own_sale}) {
    if (price && sale &&
        (*sale < *price || (request.rule->sale_at_equal_price && *sale == *price))) {
      price = sale;
    }
  }
  if (price &&
      field::fld_num(request.item, price_field::cost_b, price_field::wide) == cost_based_mark) {
    const int64_t cost = field::fld_num(request.item, price_field::cost, price_field::wide);
    if (const std::optional<int64_t> based = cost_based_price(cost, factor)) price = based;
  }
  answer.out_of_range = !price.has_value();
  answer.price = price.value_or(answer.table_price);
  return answer;
}

int64_t quantity_on_hand(buf_block* item) {
  int64_t sum = 0;
  const int rows = field::fld_count(item, get::item_field::quantity);
  for (int row = 1; row <= rows; ++row) {
    sum += whole_of(field::fld_text(item, get::item_field::quantity, row)).value_or(0);
  }
  return sum;
}

}  // namespace sales
