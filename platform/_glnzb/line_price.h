// The seed edition's price of an order line from a lot's price data: three parallel lists, each
// separated by 0xFF, of price codes, quantity breaks and prices.
//
// A break is in hundredths of the line's unit and a quantity in ten-thousandths: a row applies when
// break x 100 is at or below the quantity. Prices are in ten-thousandths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/export.h"

namespace glnzb {

struct price_data {
  std::string codes;   // lot text 43
  std::string breaks;  // lot text 44
  std::string prices;  // lot text 45
  friend bool operator==(const price_data&, const price_data&) = default;
  bool empty() const { return codes.empty(); }
};

struct price_answer {
  int64_t price = 0;  // ten-thousandths; 0 when no row has the code
  // A break or price of a row with the code that is no whole number: the row (from 1) and the
  // text; the price is then 0 and means nothing.
  int bad_row = 0;
  std::string bad_text;
};

// The unit price for `quantity` under the customer's price code: the special price when there is
// one (0 or more), else the row with the code and the highest break at or below the quantity,
// else the code's first row.
OMBRIX_EXPORT price_answer line_price_calc(const price_data& data, std::string_view price_code,
                                           int64_t quantity, int64_t special_price = -1);

}  // namespace glnzb
