/*
 * Builds a shipment number from an installation setting and the order number on the screen, and
 * fetches pallet numbers from a counter. `make_shipment_number` gathers the two texts,
 * `shipment_number` checks and joins them, and the result goes into the work block while the
 * reason for a refusal goes back to the caller, empty on success.
 */
#include "seed_orders/shipment.h"

#include <algorithm>

#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "seed_orders/handlers.h"
#include "seed_orders/work_block.h"

namespace seed_orders {
namespace {

bool all_digits(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

shipment_result shipment_number(std::string_view prefix, std::string_view order_number) {
  if (prefix.size() != shipment_prefix_digits || !all_digits(prefix)) {
    return {{}, text::join("the setting ", shipment_prefix_setting, " is not seven digits")};
  }
  // Needs its own test, since `all_digits` is true for an empty text.
  if (order_number.empty()) return {{}, "the order has no number"};
  if (!all_digits(order_number)) {
    return {{}, text::join("the order number ", order_number, " is not all digits")};
  }
  // Padding before the cut keeps `substr` within the text: a short number gains leading zeros, a
  // long one keeps only its last digits.
  std::string digits = std::string(shipment_order_digits, '0') + std::string(order_number);
  digits = std::string(prefix) + digits.substr(digits.size() - shipment_order_digits);
  // The check digit is figured over prefix and order digits together.
  return {digits + static_cast<char>('0' + acctutil::check_digit(digits)), {}};
}

std::string make_shipment_number(PWS& task) {
  work_block* const block = block_of(task);
  if (!block) return {};
  const std::string prefix(text::text_trim(
      userprefs::user_setting(0, userprefs::installation_scope, shipment_prefix_setting)));
  const shipment_result made =
      shipment_number(prefix, text::text_trim(slot_text(*block, on)));
  // After a refusal the number is empty, so an earlier one is cleared.
  put_slot(*block, bi, made.number);
  return made.reason;
}

void GetPalletTagNumber() {
  const auto [task, block] = context();
  if (!block) return;
  put_slot(*block, pt,
           docnumber::next_doc_number(task->dataset, seed_order::counter_file,
                                      seed_order::pallet_counter, 0, gbl().station_text.get()));
  set_flag(*task, data_changed);
}

}  // namespace seed_orders
