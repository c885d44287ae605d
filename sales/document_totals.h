// The totals of a sales document from its lines: line total, tax, grand total, cash, balance due,
// paid and cost total. Amounts in hundredths, unit costs in ten-thousandths, quantities in
// ten-thousandths, the tax rate in millionths.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace sales {

struct total_line {
  int64_t amount;  // 0 for a line without amount (a comment line, a kit's priceless part)
  bool taxable;    // its tax mark begins with 'Y'
  bool costed;     // it has a unit cost
  int64_t unit_cost;
  int64_t shipped;  // 10,000 when empty
};

struct totals_request {
  std::span<const total_line> lines;
  int64_t tax_rate;
  std::optional<int64_t> given_tax;  // the tax as typed, which the totals take instead of computing
  bool paid_at_sale;                 // the whole total is cash and nothing is due
  int64_t cash;                      // cash received, when not paid at the sale
  int64_t paid_amount;
  bool paid_entered;  // the paid amount was typed: it is the paid total itself
};

struct document_total {
  bool out_of_range;  // a sum or product did not fit; nothing else holds
  int64_t lines, taxable, tax, grand, cash;
  std::optional<int64_t> due;  // none when paid at the sale
  int64_t paid;
  int64_t cost;  // each line's cost rounded on its own, then summed
};

document_total document_totals(const totals_request& request);

}  // namespace sales
