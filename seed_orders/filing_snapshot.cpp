// The snapshot a pass files: the screen's data record as the stored order keeps it. A PLS line
// shows units of its lot on the screen and is stored in PLS pounds and prices per PLS pound; with
// several currencies the order is stored in the home currency. The screen keeps what was typed.
#include <algorithm>
#include <string>

#include "common/seed_order_records.h"
#include "common/task_flags.h"
#include "platform/_glnget/glnget.h"
#include "platform/exchange/exchange.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "seed_orders/filing.h"
#include "seed_orders/order_fields.h"

namespace seed_orders {
namespace {

constexpr int64_t one = 10'000;
constexpr uint8_t first_passed_over = 0x80;  // a mark from this byte on is no PLS mark

// Whether line k is a PLS line that converts: a PLS mark, a factor of at least one and a lot.
// Nothing when the factor is no number.
std::optional<int64_t> factor_of_line(const work_block& block, int line) {
  const std::string mark = slot_text(block, pl, line);
  if (static_cast<uint8_t>(mark[0]) >= first_passed_over || mark == unconverted_mark) return 0;
  const auto factor = sales::whole_of(text::text_trim(slot_text(block, ps, line)));
  if (!factor) return std::nullopt;
  if (*factor / one == 0 || slot_link(block, in, line, 1) == 0) return 0;
  return factor;
}

// The quantity and price of one pair of the line into PLS figures; false when one is no number
// or does not fit.
bool convert_pair(const work_block& block, int line, slot quantity_slot, slot price_slot,
                  int64_t factor) {
  const std::string quantity_typed(text::text_trim(slot_text(block, quantity_slot, line)));
  const auto quantity = sales::quantity_of(quantity_typed, 0);
  const auto price = sales::whole_of(text::text_trim(slot_text(block, price_slot, line)));
  if (!quantity || !price) return false;
  if (*quantity == 0 && *price == 0) return true;
  const auto pounds = glnget::units_to_pounds(*quantity, factor);
  const auto per_pound = glnget::pounds_to_units(*price, factor);
  if (!pounds || !per_pound) return false;
  char buffer[32];
  if (*pounds != 0) {
    put_slot(block, quantity_slot, sales::quantity_text(*pounds, buffer), line);
  } else {
    put_slot(block, quantity_slot, quantity_typed.empty() ? "" : "0", line);
  }
  put_slot(block, price_slot, *per_pound ? std::to_string(*per_pound) : std::string(), line);
  return true;
}

unique_buf copy_of_screen() {
  unique_buf copy(record::rctmp());
  if (copy) record::rccpy(0, copy.get());
  return copy;
}

}  // namespace

filed_records filed_snapshot(PWS& task, const work_block& block, int db, int& bad_line) {
  bad_line = 0;
  filed_records records;
  records.as_typed = copy_of_screen();
  if (!records.as_typed) return records;
  bool converted = false, ok = true;
  // A line without a mark is passed over, not the end: a sort or a copy may put a PLS line after
  // one that has none.
  const int marked_lines = prompt_of(block, pl) ? field::fld_count(0, prompt_of(block, pl)) : 0;
  for (int line = 1; line <= std::min(marked_lines, seed_order::max_lines) && ok; ++line) {
    if (slot_text(block, pl, line).empty()) continue;
    const auto factor = factor_of_line(block, line);
    if (factor && *factor == 0) continue;
    converted = true;
    ok = factor && convert_pair(block, line, qo, up, *factor) &&
         convert_pair(block, line, oq, uc, *factor);
    if (!ok) bad_line = line;
  }
  if (ok && has_flag(task, multiple_currencies)) {
    converted = true;
    exchange::currency_to_home(db);
  }
  if (ok) records.as_filed = copy_of_screen();
  if (converted) record::rccpy(records.as_typed.get(), 0);
  return records;
}

}  // namespace seed_orders
