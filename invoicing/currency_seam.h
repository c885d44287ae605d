// Where an amount of a foreign-currency document meets the home currency. The exchange rates are
// not in this module: until they are, every conversion is at rate 1, and a document in the home
// currency (the only kind the screens make so far) never converts at all.
#pragma once

#include <cstdint>

#include "common/pws.h"
#include "invoicing/work_block.h"

namespace invoicing {

enum currency_direction : int { from_home = 0, to_home = 1 };

// The amount converted at the document date; at rate 1 for now.
int64_t convert_currency(PWS& task, int db, int64_t amount, currency_direction direction);

// In a foreign-currency document, the twin (the prompt after the slot's) gets the value converted
// to the home currency, as the twins hold them; nothing in a home-currency document.
void write_twin(PWS& task, const work_block& block, slot s, int line, int64_t value,
                currency_direction direction);

}  // namespace invoicing
