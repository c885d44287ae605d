// The unit cost a line's quantity would leave stock at, asked of the inventory without writing.
#include "get/invmod.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/lines.h"
#include "platform/field/field.h"
#include "sales/money.h"

namespace invoicing {

int64_t preview_unit_cost(PWS& task, const work_block& block, int line) {
  if (!has_prompt(block, in)) return 0;
  const uint16_t first = prompt_of(block, in);
  int64_t item = field::fld_num(0, first, line), serial = field::fld_num(0, first + 1, line),
          lot = field::fld_num(0, first + 2, line), location = field::fld_num(0, first + 3, line);
  if (item == 0) return 0;
  // An issue of the ordered quantity in ten-thousandths (one unit when empty), at the line's
  // stored price.
  int64_t quantity = -sales::quantity_of(slot_text(block, qo, line)).value_or(sales::quantity_one);
  if (quantity == 0) quantity = -sales::quantity_one;
  int64_t cost = 0;
  int64_t price = sales::whole_of(slot_text(block, up, line)).value_or(0);
  const flag_scope preview(task, cost_only);
  get::invmod(block.cost_mode, &item, &serial, &lot, &location, &quantity, nullptr, nullptr, &cost,
              nullptr, &price, 0, 0);
  return cost;
}

}  // namespace invoicing
