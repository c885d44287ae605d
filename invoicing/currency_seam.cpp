#include "invoicing/currency_seam.h"

#include <string>

#include "invoicing/line_flags.h"
#include "platform/field/field.h"
#include "sales/money.h"

namespace invoicing {

int64_t convert_currency(PWS&, int, int64_t amount, currency_direction) { return amount; }

void write_twin(PWS& task, const work_block& block, slot s, int line, int64_t value,
                currency_direction direction) {
  if (!has_flag(task, multi_currency) || !has_prompt(block, s)) return;
  const int64_t converted = convert_currency(task, task.dataset, value, direction);
  // The twins of the amounts read in the home direction hold millionths of the converted value.
  const int64_t shown = direction == to_home ? converted * sales::millionths : converted;
  field::fld_put(0, prompt_of(block, s) + 1, line, std::to_string(shown));
}

}  // namespace invoicing
