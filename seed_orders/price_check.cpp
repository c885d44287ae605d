// The price columns of a line kept consistent (`check_below_cost`), the line's pricing basis
// switched between units and pounds of pure live seed (`pls`), and an amount's currency
// counterpart stored (`StoreCurrency`). Fixed point throughout.
#include <string>

#include "common/find_pws.h"
#include "platform/_glnget/glnget.h"
#include "platform/basecore/muldiv.h"
#include "platform/exchange/exchange.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "sales/document_flags.h"
#include "sales/money.h"
#include "screen/prompt/prompt_api.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/line_totals.h"
#include "seed_orders/pricing.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

// Keeps a line's price, amount, tax and currency counterparts in step when one of them changes.
// check_below_cost settles the price first, from the typed amount or the price itself, then the
// value added tax, and warns last on the settled figures. pls turns a line's quantities and price
// to the other basis and then runs that check and the line pricing again. Values are whole numbers
// held as text in the work block's slots: prices, quantities and factors in ten-thousandths,
// amounts in hundredths.
constexpr int64_t one = 10'000;  // a quantity or factor of 1
constexpr int64_t amount_to_price =
    1'000'000;  // hundredths over ten-thousandths, to ten-thousandths
constexpr std::string_view zero_price = "00000";

int64_t value_of(const work_block& block, slot s, int line) {
  return text::text_scale(text::text_trim(slot_text(block, s, line)), 0);
}

int64_t quantity_value(const work_block& block, slot s, int line) {
  return text::text_scale(text::text_trim(slot_text(block, s, line)), sales::quantity_places);
}

// Gives no value when the divisor is zero or int64_muldiv fails, so callers choose the fallback.
std::optional<int64_t> muldiv(int64_t a, int64_t b, int64_t c) {
  int64_t result = 0;
  if (c == 0 || !basecore::int64_muldiv(a, b, c, result)) return std::nullopt;
  return result;
}

// A line without a unit converts. The test looks at the first letter only, and only in upper case.
bool unit_converts_by_weight(const work_block& block, int line) {
  const std::string unit = slot_text(block, um, line);
  return unit.empty() || (unit[0] != 'A' && unit[0] != 'H');
}

// A line's quantities and price from one basis to the other.
void convert_basis(PWS& task, const work_block& block, int line, bool to_pls) {
  // Quantity and price go through opposite conversions, which keeps the line's value the same
  // apart from rounding. With a factor of 0.8, quantity 100 at 2.00 becomes 80 at 2.50.
  const int64_t w = value_of(block, ps, line);
  for (const slot s : {oq, qo}) {
    const std::string text(text::text_trim(slot_text(block, s, line)));
    if (text.empty()) continue;
    const int64_t v = text::text_scale(text, sales::quantity_places);
    const auto converted = to_pls ? glnget::units_to_pounds(v, w) : glnget::pounds_to_units(v, w);
    // A conversion that gives no value leaves the old text in place.
    if (converted) put_slot(block, s, quantity_text_of(*converted), line);
  }
  const int64_t price = value_of(block, up, line);
  const auto converted =
      to_pls ? glnget::pounds_to_units(price, w) : glnget::units_to_pounds(price, w);
  if (converted) {
    // A price of zero is stored as empty text, not as "0".
    put_slot(block, up, *converted ? std::to_string(*converted) : std::string(), line);
  }
  store_currency(task, block, up, line);
}

}  // namespace

// Returns a string of its own because the local buffer ends with the call.
std::string quantity_text_of(int64_t ten_thousandths) {
  char buffer[32];
  return std::string(sales::quantity_text(ten_thousandths, buffer));
}

uint16_t order_day(const work_block& block) { return text::text_to_date(slot_text(block, od)); }

void store_currency(PWS& task, const work_block& block, slot s, int line) {
  exchange::currency_store(task.dataset, order_day(block), prompt_of(block, s), line);
}

void check_below_cost(int db) {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  work_block& block = *found;
  const int line = task->cur_line;
  const bool at_amount = task->cur_prompt != 0 && task->cur_prompt == prompt_of(block, am);
  // Uses the db passed in, where store_currency takes the task's dataset.
  const auto store = [&](slot s) {
    exchange::currency_store(db, order_day(block), prompt_of(block, s), line);
  };

  int64_t q = quantity_value(block, qo, line);
  // With both quantities empty the line counts as one unit, so a price alone is still accepted.
  // With only "OQ" filled the quantity is 0, and unless an amount is being typed the amount is
  // blanked below.
  if (slot_text(block, qo, line).empty()) q = slot_text(block, oq, line).empty() ? one : 0;
  bool priced = true;
  int64_t p = 0;
  if (at_amount) {
    // The typed amount over the quantity, in one rounding.
    if (q == 0) q = one;
    // Amount 37.50 (3,750) over quantity 3 (30,000) gives 3,750 x 1,000,000 / 30,000 = 125,000, a
    // price of 12.50. If the division fails, the price is 0.
    p = muldiv(value_of(block, am, line), amount_to_price, q).value_or(0);
  } else if (const int64_t price = value_of(block, up, line); price != 0 && q != 0) {
    // Price times quantity over the quantity, taken exactly, is the price itself: it is kept to
    // its last place, not rounded through the amount's cents.
    p = price;
  } else {
    // Without a price or quantity only the amount is cleared; the price text stays as typed.
    put_slot(block, am, "", line);
    priced = false;
  }
  if (priced && p != 0) {
    put_slot(block, up, std::to_string(p), line);
    // A tax mark already on the line is kept; the default is set only on an empty one.
    if (slot_text(block, tx, line).empty())
      put_slot(block, tx, block.tax_text[0] ? "N" : "Y", line);
  } else if (priced) {
    // Reached when the typed amount gives a price of zero. A price already written as zero stays a
    // zero, while another price, or text that is no number, is cleared.
    put_slot(block, am, "", line);
    const std::string price(text::text_trim(slot_text(block, up, line)));
    const bool zero_text = !price.empty() && sales::whole_of(price).value_or(1) == 0;
    put_slot(block, up, zero_text ? zero_price : std::string_view(), line);
  }
  store(up);
  store(am);

  if (prompt_of(block, vx) && slot_text(block, vx, line).starts_with('Y')) {
    // With the cursor on the tax itself, the typed tax is kept and not worked out again.
    if (task->cur_prompt != prompt_of(block, vt)) {
      // The default rate is filled in only when the line has a price and its rate is zero or
      // empty.
      if (value_of(block, vr, line) == 0 && !slot_text(block, up, line).empty()) {
        put_slot(block, vr, std::to_string(block.settings.non_inventory_rate), line);
      }
      const int64_t quantity =
          sales::quantity_of(text::text_trim(slot_text(block, qo, line))).value_or(0);
      const int64_t tax =
          value_added_tax(value_of(block, up, line), quantity, value_of(block, vr, line))
              .value_or(0);
      put_slot(block, vt, std::to_string(tax), line);
      store(vt);
    }
  } else if (!slot_text(block, vt, line).empty()) {
    put_slot(block, vt, "", line);
  }
  warn_below_cost(*task, block);
}

void pls() {
  const auto [task, found] = context();
  if (!found) return;
  work_block& block = *found;
  const int db = task->dataset;
  const int line = task->cur_line;
  const uint16_t at = task->cur_prompt;
  // The test for 0 matters because prompt_of gives 0 for a prompt the screen lacks, which would
  // otherwise match a cursor that is on none.
  if (at != 0 && at == prompt_of(block, pl)) {
    // A line without an item has no basis to switch: the cursor passing over its mark leaves it.
    if (!slot_link(block, in, line)) return;
    did_it_change();
    // The direction comes from the mark as it was, so it is read before the next line flips it.
    const bool to_pls = slot_text(block, pl, line).empty();
    put_slot(block, pl, to_pls ? pls_checkmark : std::string_view(), line);
    // A unit starting with 'A' or 'H' gets the mark switched but keeps its quantities and price.
    if (unit_converts_by_weight(block, line)) convert_basis(*task, block, line, to_pls);
    show_slot(*task, block, pl, screen::prompt_flag::with_labels_only);
    set_flag(*task, goto_prompt);
    // Runs after the conversion, so that the check and the line pricing both see the new price and
    // quantities.
    check_below_cost(db);
    price_line(db, 0);
    return;
  }
  if (at != 0 && (at == prompt_of(block, ge) || at == prompt_of(block, pu))) {
    int64_t g = value_of(block, ge, line), u = value_of(block, pu, line);
    // An empty or zero factor counts as 1, so either one can be entered alone: 0.90 and 0.95 give
    // 9,000 x 9,500 / 10,000 = 8,550, and 0.90 alone gives 9,000.
    if (g == 0) g = one;
    if (u == 0) u = one;
    put_slot(block, ps, std::to_string(muldiv(g, u, one).value_or(0)), line);
  }
}

// Works on whichever prompt and line the cursor is on, with the order's date as the day of the
// exchange.
void StoreCurrency() {
  const auto [task, block] = context();
  if (!block) return;
  did_it_change();
  exchange::currency_store(task->dataset, order_day(*block), task->cur_prompt, task->cur_line);
}

}  // namespace seed_orders
