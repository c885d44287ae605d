/*
 * Tests a stored order's status for the quotation letter and records the address when it is there;
 * the answer is false on both paths, and the task is left untouched.
 */
#include "seed_orders/quote_redirect.h"

#include "common/seed_order_records.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "seed_orders/handlers.h"

namespace seed_orders {

bool redirect_quotation(PWS&, buf_block* order, dma address) {
  const std::string status = field::fld_text(order, seed_order::status, 1);
  if (!text::set_has(status, std::string(1, seed_order::letter::quotation))) return false;
  record_call("redirect_quotation " + std::to_string(address));
  return false;
}

}  // namespace seed_orders
