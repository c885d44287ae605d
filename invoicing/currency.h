// Where an amount of a foreign-currency document meets the home currency, at the exchange
// library's rate. A document in the home currency (without the multiple-currency flag) never
// converts at all.
#pragma once

#include <cstdint>

#include "common/pws.h"
#include "invoicing/work_block.h"

namespace invoicing {

enum currency_direction : int { from_home = 0, to_home = 1 };

// The amount converted at the exchange rate in a foreign-currency document; as it is otherwise.
int64_t convert_currency(PWS& task, int db, int64_t amount, currency_direction direction);

// In a foreign-currency document, the twin (the prompt after the slot's) gets the shown value,
// which is in the document's currency, converted as `direction` says (to the home currency for
// the prices and costs); nothing in a home-currency document.
void write_twin(PWS& task, const work_block& block, slot s, int line, int64_t value,
                currency_direction direction);

}  // namespace invoicing
