/*
 * Adds up what a customer's open orders are worth. `open_balance` walks the orders, drops the
 * excepted one and those with a closing status letter, and sums `order_amount` for the rest.
 */
#include "platform/_glnzb/open_balance.h"

#include <string>

#include "common/seed_order_records.h"
#include "platform/_glnzb/customer_orders.h"
#include "platform/basecore/muldiv.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace glnzb {
namespace {

// 42.0000 x 2.5 units is 420,000 x 25,000 / 1,000,000 = 10,500, or 105.00 in hundredths.
constexpr int64_t amount_divisor = 1'000'000;  // price x quantity in ten-thousandths each
constexpr int64_t whole_discount = 10'000;     // "DI" of 100 percent
constexpr int64_t one = 10'000;
constexpr std::string_view closed_letters = "015A";

// A decimal text in ten-thousandths; `if_empty` for an empty one, 0 for one that is no number.
int64_t scaled(std::string_view text, int places, int64_t if_empty) {
  text = text::text_trim(text);
  if (text.empty()) return if_empty;
  for (const char c : text) {
    if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return 0;
  }
  return text::text_scale(text, places);
}

int64_t order_amount(buf_block* order) {
  int64_t total = 0;
  for (int k = 1; k <= seed_order::max_lines; ++k) {
    const std::string quantity = field::fld_text(order, seed_order::quantity, k);
    const std::string price = field::fld_text(order, seed_order::unit_price, k);
    // The first line with neither quantity nor price ends the order.
    if (quantity.empty() && price.empty()) break;
    int64_t amount = 0;
    // The price is already stored in ten-thousandths and takes no scaling, while the quantity is a
    // decimal text and takes four places.
    if (!basecore::int64_muldiv(scaled(price, 0, 0), scaled(quantity, 4, one), amount_divisor,
                                amount)) {
      continue;
    }
    int64_t off = 0;
    // A discount of 500 is 5 percent: 10,500 gives 525 off and leaves 9,975.
    basecore::int64_muldiv(amount, scaled(field::fld_text(order, seed_order::discount, k), 0, 0),
                           whole_discount, off);
    total += amount - off;
  }
  return total;
}

}  // namespace

int64_t open_balance(int db, dma customer, dma except) {
  int64_t total = 0;
  for_each_customer_order(db, customer, [&](dma at, buf_block* order) {
    // Addresses in the walk are never 0, so an `except` of 0 leaves out nothing.
    if (at == except) return;
    const std::string status = field::fld_text(order, seed_order::status, 1);
    if (status.find_first_of(closed_letters) != std::string::npos) return;
    total += order_amount(order);
  });
  return total;
}

}  // namespace glnzb
