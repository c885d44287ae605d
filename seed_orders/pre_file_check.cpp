// The check before a seed order is filed: the first test that fails shows its message and puts
// the cursor where the fault is.
#include <algorithm>
#include <string>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"
#include "seed_orders/filing.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

// Decides whether the order on the screen may be filed: check_before_filing returns 0 to go on and
// 1 to stop. The tests run in a fixed order and the first failure ends the check, usually through
// refuse, which moves the cursor and shows the message. The credit test can instead be overruled
// by the user and leaves its figures in the work block. The check also changes the screen, since
// it fills an empty "WA" from a customer record before the required fields are tested.
constexpr uint32_t credit_question_flags = 0x100400;
constexpr int customer_wa_field = 27;
constexpr int quantity_places = 4;
constexpr int64_t price_and_quantity_to_hundredths = 1'000'000;  // 10,000 x 10,000 / 100
constexpr size_t location_notice_limit = 200;

// Prompt 0 leaves the cursor's prompt and line as they are. The result is true every time, so a
// caller can return it directly as the 1 that stops filing.
bool refuse(PWS& task, uint16_t prompt, int line, std::string_view text) {
  if (prompt) {
    task.cur_prompt = prompt;
    task.cur_line = static_cast<uint16_t>(line);
  }
  error::msg_show(filing_refusal_flags, text);
  set_flag(task, goto_prompt);
  return true;
}

// The customer record behind a name link (its number field 1); null when there is none.
unique_buf customer_of(int db, dma name) {
  // Goes through two records: the name record gives the link, the customer record is returned and
  // owned by the caller. The name record is released on return.
  if (!name) return nullptr;
  const unique_buf name_record(record::rcred(db, name));
  if (!name_record) return nullptr;
  return unique_buf(record::rcred(db, field::fld_num(name_record.get(), 1, 1)));
}

// Rounds halves away from zero: by 100, 250 gives 3 and -250 gives -3. Division in C++ cuts
// towards zero, so negative values need their own branch. The divisor has to be positive.
int64_t rounded_div(int64_t value, int64_t by) {
  return value >= 0 ? (value + by / 2) / by : -((-value + by / 2) / by);
}

// Price times quantity over the lines that have a lot, in hundredths.
int64_t screen_lines_value(const work_block& block) {
  // The lot link sits in the prompt after the one for "IN", hence the + 1. Each line is rounded
  // before it is added: price 12.50 (125,000) times quantity 3 (30,000) gives 3,750, that is
  // 37.50.
  int64_t sum = 0;
  const uint16_t lots = prompt_of(block, in);
  if (!lots) return 0;
  const int lines = field::fld_count_num(0, lots + 1);
  for (int line = 1; line <= lines; ++line) {
    if (!field::fld_num(0, lots + 1, line)) continue;
    const int64_t price = text::text_to_long(slot_text(block, up, line));
    const int64_t quantity = text::text_scale(slot_text(block, qo, line), quantity_places);
    sum += rounded_div(price * quantity, price_and_quantity_to_hundredths);
  }
  return sum;
}

// The same sum over the record as last filed, with the same rounding, so that an unchanged order
// cancels out in the credit test. A new order has no record and gives 0.
int64_t stored_lines_value(buf_block* stored) {
  if (!stored) return 0;
  int64_t sum = 0;
  const int lines = field::fld_count_num(stored, seed_order::lot);
  for (int line = 1; line <= lines; ++line) {
    if (!field::fld_num(stored, seed_order::lot, line)) continue;
    const int64_t price = text::text_to_long(field::fld_text(stored, seed_order::unit_price, line));
    const int64_t quantity =
        text::text_scale(field::fld_text(stored, seed_order::quantity, line), quantity_places);
    sum += rounded_div(price * quantity, price_and_quantity_to_hundredths);
  }
  return sum;
}

// False when the user does not let the sale pass the limit.
bool credit_passes(PWS& task, work_block& block, int db) {
  const unique_buf customer_record = customer_of(db, slot_link(block, na));
  // Both figures are reset first, so that those of an earlier customer don't remain when no record
  // is found.
  block.credit_balance = 0;
  block.credit_limit = 0;
  if (!customer_record) return true;
  block.credit_balance =
      field::fld_num(customer_record.get(), customer::balance, customer::balance_width);
  block.credit_limit =
      text::text_to_long(field::fld_text(customer_record.get(), customer::credit_limit, 1));
  // A limit of zero means that no limit is applied.
  if (block.credit_limit == 0 || acctutil::site_is("DRENOVA")) return true;
  // The stored value is added back, so a refiled order weighs only by its change: limit 100,000,
  // balance 90,000, screen 30,000 and stored 25,000 leave 5,000. Exactly zero still passes.
  const int64_t available = block.credit_limit - block.credit_balance - screen_lines_value(block) +
                            stored_lines_value(block.loaded_order);
  if (available >= 0) return true;
  if (!error::msg_ask(credit_question_flags,
                      "Sale will exceed customer's credit limit - file anyway", 0, 0)) {
    set_flag(task, goto_prompt);
    return false;
  }
  // The password is asked for only after the user has answered yes, and only if the setting wants
  // it.
  if (block.settings.over_limit_password && !acctutil::ask_password()) {
    set_flag(task, goto_prompt);
    return false;
  }
  return true;
}

// "WA" from the ship-to's customer record, or the order's customer's, when it is empty.
void fill_wa(const work_block& block, int db) {
  constexpr auto wa = static_cast<slot>(slot_of_code("WA"));
  const std::string typed(text::text_trim(slot_text(block, wa)));
  // The trimmed text is written back even when nothing is filled in, so a field of blanks becomes
  // empty.
  put_slot(block, wa, typed);
  if (!typed.empty()) return;
  // The ship-to comes first; the order's customer is used only if the ship-to has no customer
  // record or no text there.
  for (const slot from : {st, na}) {
    const unique_buf customer_record = customer_of(db, slot_link(block, from));
    if (!customer_record) continue;
    const std::string text = field::fld_text(customer_record.get(), customer_wa_field, 1);
    if (text.empty()) continue;
    put_slot(block, wa, text);
    return;
  }
}

// The line whose location is outside the listed ones; 0 when every line with a lot is inside.
int line_outside_locations(const work_block& block) {
  // A blank list of locations means no restriction. Lines without a lot are passed over, and the
  // first line outside the list is returned.
  if (text::text_trim(block.limit_locations).empty()) return 0;
  const uint16_t lots = prompt_of(block, in);
  if (!lots) return 0;
  const int lines = field::fld_count_num(0, lots + 1);
  for (int line = 1; line <= lines; ++line) {
    if (!field::fld_num(0, lots + 1, line)) continue;
    if (!location_allowed(block, slot_text(block, loc, line))) return line;
  }
  return 0;
}

}  // namespace

int check_before_filing(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return 1;
  work_block& block = *found;
  // The line for refusals that don't set one of their own, such as the one for a voided document.
  task.cur_line = 1;
  if (block.name_error_prompt) return refuse(task, block.name_error_prompt, 1, "Name error");
  if (block.account_error_prompt) {
    return refuse(task, block.account_error_prompt, block.account_error_line, "Account error");
  }
  if (block.inventory_error_prompt) {
    return refuse(task, block.inventory_error_prompt, block.inventory_error_line,
                  "Inventory error");
  }
  if (slot_text(block, on).empty()) {
    return refuse(task, prompt_of(block, on), 1, "Order number error");
  }
  // Tests the status in the loaded record, not the one on the screen, so changing the screen's
  // status does not lift the refusal.
  if (block.loaded_order &&
      text::set_has(field::fld_text(block.loaded_order, seed_order::status, 1),
                    std::string(1, seed_order::letter::voided))) {
    return refuse(task, 0, 1, "Can't alter voided document");
  }
  constexpr auto cp = static_cast<slot>(slot_of_code("CP"));
  if (block.customer_requires_po && slot_text(block, cp).empty()) {
    return refuse(task, prompt_of(block, cp), 1, "Customer requires purchase order");
  }
  fill_wa(block, db);
  // No refuse here: credit_passes has already asked its question and set goto_prompt.
  if (!credit_passes(task, block, db)) return 1;
  if (const int line = line_outside_locations(block)) {
    const std::string notice = text::join("You are limited to location(s) ", block.limit_locations);
    return refuse(task, prompt_of(block, loc), line, notice.substr(0, location_notice_limit));
  }
  // Comes last, so that a "WA" filled in above is already on the screen when the required fields
  // are checked.
  return screen::ck_required() ? 1 : 0;
}

}  // namespace seed_orders
