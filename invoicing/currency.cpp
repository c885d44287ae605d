#include "invoicing/currency.h"

#include <string>

#include "invoicing/line_flags.h"
#include "platform/exchange/exchange.h"
#include "platform/field/field.h"
#include "sales/money.h"

namespace invoicing {

int64_t convert_currency(PWS& task, int db, int64_t amount, currency_direction direction) {
  if (!has_flag(task, multi_currency)) return amount;
  constexpr uint16_t any_day = 0;  // one rate serves every date
  constexpr int home = 0, document = 0;
  return exchange::currency_convert(
      db, any_day, home, amount, document,
      direction == to_home ? exchange::direction::to_home : exchange::direction::to_document);
}

void write_twin(PWS& task, const work_block& block, slot s, int line, int64_t value,
                currency_direction direction) {
  if (!has_flag(task, multi_currency) || !has_prompt(block, s)) return;
  const int64_t converted = convert_currency(task, task.dataset, value, direction);
  // The twins of the amounts read in the home direction hold millionths of the converted value.
  const int64_t shown = direction == to_home ? converted * sales::millionths : converted;
  field::fld_put(0, prompt_of(block, s) + 1, line, std::to_string(shown));
}

}  // namespace invoicing
