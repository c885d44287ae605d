/*
 * Adds up a document's lines, tax, cost and payment in checked integer arithmetic. Once a step
 * fails, `fits` stays false and later sums are skipped, so the totals may be partial and
 * `out_of_range` must be tested first.
 */
#include "sales/document_totals.h"

#include "sales/money.h"

namespace sales {
namespace {

bool add(int64_t& sum, int64_t value) { return !__builtin_add_overflow(sum, value, &sum); }

}  // namespace

document_total document_totals(const totals_request& request) {
  document_total total{};
  bool fits = true;
  for (const total_line& line : request.lines) {
    fits = fits && add(total.lines, line.amount);
    if (line.taxable) fits = fits && add(total.taxable, line.amount);
    if (line.costed) {
      const std::optional<int64_t> cost = line_cost(line.unit_cost, line.shipped);
      fits = fits && cost && add(total.cost, *cost);
    }
  }
  const std::optional<int64_t> tax =
      request.given_tax ? request.given_tax : tax_of(total.taxable, request.tax_rate);
  fits = fits && tax;
  if (fits) {
    total.tax = *tax;
    total.grand = total.lines;
    fits = add(total.grand, total.tax);
  }
  int64_t paid_base = 0;
  if (fits && request.paid_at_sale) {
    total.cash = total.grand;
    paid_base = total.grand;
  } else if (fits) {
    total.cash = request.cash;
    // Gives `due` a value before its address is taken below. For a grand total of 10700 and cash
    // of 4000, 6700 is due.
    total.due = total.grand;
    fits = !__builtin_sub_overflow(total.grand, request.cash, &*total.due);
    paid_base = request.cash;
  }
  total.paid = request.paid_amount;
  // An entered paid amount stands alone; otherwise the cash is added to it.
  if (fits && !request.paid_entered) fits = add(total.paid, paid_base);
  total.out_of_range = !fits;
  return total;
}

}  // namespace sales
