// The point-of-sale line entry: what leaving each line prompt does to the line, the tender and
// the totals, and the line's arithmetic of discount, amount and unit price.
#include <string>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/line_set.h"
#include "invoicing/lines.h"
#include "invoicing/pos.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "printers/printer_state.h"
#include "sales/money.h"

namespace invoicing {
namespace {

// Reacts to leaving a prompt of the point-of-sale screen and keeps quantity, price, discount and
// amount of a line consistent. pos_line_entry validates the typed value, prepares the line for the
// prompt just left and usually hands over to recalculate. That runs pos_line_amount for the
// arithmetic, refreshes the customer display and redoes the totals when the amount differs from a
// comparison value. An empty AM is the signal to compute the amount from the price; a filled AM
// makes pos_line_amount work back to the price. The current line and prompt in the task steer the
// arithmetic, so they must be set before it is called.
constexpr uint16_t exit_emptied_line = 11;
constexpr uint16_t exit_scanned = 13;
// These two exits from UP do not lead on to AM, even when no price was typed.
constexpr uint16_t exit_back_a = 3, exit_back_b = 5;

// The global lookup result doubles as the mark that the entry just left was changed;
// show_pos_totals tests the same value.
bool changed() { return gbl().lookup_result.bits() != 0; }

// A screen may lack a prompt, so its presence is checked before its number is compared.
bool on(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

void go_to(PWS& task, const work_block& block, slot s) {
  task.cur_prompt = prompt_of(block, s);
  set_flag(task, goto_prompt);
}

// Text that is no number counts as zero here.
bool typed_nonzero(const PWS& task) {
  const std::optional<int64_t> value = sales::quantity_of(task.input_text, 0);
  return value && *value != 0;
}

// Accounts already on the line are kept; only an empty group takes the default that came with the
// customer.
void fill_line_account_links(const work_block& block, int line) {
  if (group_empty(block, ac, line))
    put_group_links(block, ac, line, block.default_line_account.value);
}

// A discount of 250 on a gross of 2000 gives 250 x 10,000 / 2000 = 1250, or 12.50 percent. There
// is no result for a gross of 0, which would be a division by zero.
std::optional<int64_t> discount_percent(int64_t discount, int64_t gross) {
  int64_t percent = 0;
  if (gross == 0 || !basecore::int64_muldiv(discount, percent_one, gross, percent))
    return std::nullopt;
  return percent;
}

// Step 12: the amount on account. 0 makes the whole total one cash tender line; another amount
// comes off the tender lines from the last one upwards.
void amount_on_account(PWS& task, work_block& block) {
  int64_t on_account = slot_number(block, zw);
  if (on_account == 0) {
    put_slot(block, te, slot_text(block, gt), 0);
    put_slot(block, by, "0", 0);
    acctutil::terms_block& terms = block.document.terms_block;
    acctutil::parse_terms(acctutil::terms_mode::from_text, "CASH", terms);
    put_slot(block, dn, std::string("Terms: ") + terms.text, 6);
    put_slot(block, tr, terms.text);
    if (group_empty(block, cc)) put_group_links(block, cc, 1, block.default_cash_account.value);
    return;
  }
  for (int line = field::fld_count(0, prompt_of(block, te)); line > 0 && on_account != 0; --line) {
    const int64_t rest = slot_number(block, te, line) - on_account;
    int64_t left = rest;
    if (rest <= 0) {
      left = 0;
      on_account = -rest;
    } else {
      on_account = 0;
    }
    // Each tender line reached becomes cash; lines above the point where the amount is used up
    // keep their kind.
    put_slot(block, by, "0", line);
    if (left == 0) {
      for (const slot s : {te, by, bn, an}) {
        if (has_prompt(block, s)) field::fld_del(0, prompt_of(block, s), line);
      }
    } else {
      put_slot(block, te, number_text(left), line);
    }
  }
  // ZW keeps only what the tender lines could not absorb and is emptied when nothing is left.
  put_slot(block, zw, number_text(on_account, true));
  (void)task;
}

// Step 13: the header discount rewrites the discount of every priced line.
void header_discount(PWS& task, work_block& block, int db) {
  if (!changed()) return;
  // Without the password the old discount returns to DI, and the lines below are worked out with
  // that one.
  if (!ask_supervisor_password()) put_slot(block, di, task.old_input, 0);
  const std::string percent_text = slot_text(block, di, 0).substr(0, 19);
  const int64_t percent = sales::whole_of(percent_text).value_or(0);
  const uint16_t kept_line = task.cur_line;
  // The first line without a unit price ends the run, so priced lines must follow one another
  // without a gap.
  for (int line = 1; line <= max_pos_lines && !slot_text(block, up, line).empty(); ++line) {
    const int64_t quantity =
        sales::quantity_of(slot_text(block, qs, line)).value_or(sales::quantity_one);
    // AM has to be empty, or pos_line_amount would take the old amount as typed and derive the
    // discount from it.
    put_slot(block, am, "", line);
    int64_t discount = 0;
    const std::optional<int64_t> gross = pos_gross(block, slot_number(block, up, line), quantity);
    if (gross) basecore::int64_muldiv(*gross, percent, percent_one, discount);
    // Writing UD even for 0 removes the previous discount. For a price of 2000, a quantity of 3
    // and DI of 1000, the gross is 6000, UD 600 and the new AM 5400.
    put_slot(block, ud, number_text(discount, true), line);
    put_slot(block, dp, percent_text, line);
    // pos_line_amount works on the task's current line, not on an argument.
    task.cur_line = static_cast<uint16_t>(line);
    pos_line_amount(task, block);
  }
  (void)kept_line;
  task.cur_line = 1;
  // The totals are worked out once, after all lines are done.
  pos_customer_terms(task, block, db);
}

// Steps 14 and 15: the line's amount again, the display's line, and the totals when it changed.
void recalculate(PWS& task, work_block& block, int db, int line, std::optional<int64_t> compare) {
  // Without a comparison value the present amount is used, and AM is emptied so that the price
  // decides. Changing a quantity from 2 to 3 at a price of 500 compares 1000 with 1500 and redoes
  // the totals. A caller that passes a value has already left AM as it should be.
  const bool was_changed = changed();
  if (!compare) {
    compare = slot_number(block, am, line);
    if (was_changed) put_slot(block, am, "", line);
  }
  if (was_changed) {
    pos_line_amount(task, block);
    show_pos_totals(1);
  }
  if (slot_number(block, am, line) == *compare) return;
  if (was_changed) pos_customer_terms(task, block, db);
}

}  // namespace

// The price's scale comes from `up_decimals`: 1250 with two decimals and 12,500 with four, each
// for a quantity of 2 (20,000), give 2500 and 250.
std::optional<int64_t> pos_gross(const work_block& block, int64_t unit_price, int64_t quantity) {
  return sales::line_amount(unit_price, quantity, block.up_decimals);
}

// Handles one prompt per call. Exits for an emptied line and a scanner's lead character come
// first, then the checks of the typed value, then the branch of the prompt.
void pos_line_entry(PWS& task, work_block& block, int db) {
  if (task.cur_line == 0) task.cur_line = 1;
  const int line = task.cur_line;
  // An emptied line no longer counts in the totals, so its amount goes and nothing else on it is
  // worked out.
  if (task.exit_code == exit_emptied_line && !on(task, block, di)) {
    put_slot(block, am, "", line);
    pos_customer_terms(task, block, db);
    return;
  }
  const printers::printer_state* state = printers::state_of(task);
  // A scan's lead character moves the entry to IN. A lead character of zero means none is set up,
  // and the cast lets characters above 127 match the key code.
  if (task.exit_code == exit_scanned && state && state->scan_lead_char[0] &&
      task.last_key == static_cast<unsigned char>(state->scan_lead_char[0])) {
    go_to(task, block, in);
    return;
  }
  const std::optional<int64_t> quantity = line_quantity(task, block, qs, line);
  if (!quantity) return;
  // A typed price, amount or discount that is no number is refused with its message; the line
  // stays as it is.
  for (const slot s : {up, am, ud, dp, di, zw}) {
    if (on(task, block, s) && !line_whole(task, block, s, s == di || s == zw ? 1 : line)) return;
  }
  // The price is read at each call, the quantity is the one checked above. A gross that does not
  // fit counts as 0, for which discount_percent gives no result.
  const auto gross_of_line = [&] {
    return pos_gross(block, slot_number(block, up, line), *quantity).value_or(0);
  };

  if (on(task, block, qs)) {
    if (line > max_pos_lines) {
      error::msg_show(pos_line_limit_flags, pos_line_limit_message);
      put_slot(block, qs, "", line);
      // The cursor returns to the last permitted line. `line` still holds the refused one, so TX
      // is cleared there.
      --task.cur_line;
      put_slot(block, tx, "", line);
      return;
    }
    if (slot_text(block, up, line).empty()) return;
    recalculate(task, block, db, line, std::nullopt);
  } else if (on(task, block, in)) {
    recalculate(task, block, db, line, std::nullopt);
  } else if (on(task, block, ds)) {
    // Leaving the description empty on a line without an item ends the line entry and moves on to
    // the tender.
    if (slot_text(block, in, line).empty() && task.input_text[0] == 0) {
      if (block.document.change_mode || !block.document.loaded_record) {
        for (int each = 1; each <= max_pos_lines; ++each) {
          const std::string shipped = slot_text(block, qs, each);
          if (shipped.empty()) break;
          // A line with a quantity of just "1" and no price holds no sale, so its quantity is
          // removed.
          if (shipped == "1" && slot_text(block, up, each).empty()) put_slot(block, qs, "", each);
        }
      }
      task.cur_line = 1;
      go_to(task, block, te);
      recalculate(task, block, db, line, std::nullopt);
      return;
    }
    if (slot_text(block, up, line).empty()) go_to(task, block, up);
  } else if (on(task, block, pc)) {
    if (!changed()) return;
    put_slot(block, am, "", line);
    const uint16_t was_in_quantity = block.in_quantity;
    // The mark is set only while pos_stock_check runs, and the previous value is put back
    // afterwards.
    block.in_quantity = 1;
    pos_stock_check(task, block, db);
    block.in_quantity = was_in_quantity;
    recalculate(task, block, db, line, std::nullopt);
  } else if (on(task, block, up)) {
    if (changed()) {
      if (ask_supervisor_password()) {
        // An accepted price empties AM so that the amount follows the price; a refused one is
        // replaced by the old price.
        put_slot(block, am, "", line);
      } else {
        put_slot(block, up, task.old_input, line);
      }
    }
    if (typed_nonzero(task)) {
      fill_line_account_links(block, line);
    } else if (task.exit_code != exit_back_b && task.exit_code != exit_back_a) {
      // With no price typed, the operator is led to AM, from which pos_line_amount can derive the
      // price.
      go_to(task, block, am);
    }
    // The invoice's discount passes to a line that has a price or amount but no percent of its
    // own.
    if (changed() && !slot_text(block, di, 0).empty() &&
        (!slot_text(block, up, line).empty() || !slot_text(block, am, line).empty()) &&
        slot_text(block, dp, line).empty()) {
      put_slot(block, dp, slot_text(block, di, 0), line);
    }
    recalculate(task, block, db, line, std::nullopt);
  } else if (on(task, block, am)) {
    if (changed() && !ask_supervisor_password()) put_slot(block, am, task.old_input, line);
    if (task.input_text[0]) fill_line_account_links(block, line);
    int64_t compare = 0;
    if (changed() && !slot_text(block, dp, line).empty()) {
      const int64_t base = gross_of_line();
      const int64_t amount = slot_number(block, am, line);
      // An amount above the gross cannot be expressed as a discount percent, so DP is cleared.
      // Otherwise, with a gross of 2000 and 1500 typed, UD becomes 500 and DP 2500; the typed 1500
      // then differs from the comparison value of 2000, so the totals are redone.
      if (amount > base) {
        put_slot(block, dp, "", line);
      } else if (const auto percent = discount_percent(base - amount, base)) {
        put_slot(block, ud, number_text(base - amount), line);
        put_slot(block, dp, number_text(*percent), line);
        compare = base;
      }
    }
    recalculate(task, block, db, line, compare);
  } else if (on(task, block, ud)) {
    if (!changed()) return;
    int64_t compare = 0;
    if (!ask_supervisor_password()) {
      put_slot(block, ud, task.old_input, line);
    } else if (task.input_text[0]) {
      // With a price on the line, AM is emptied and worked out again as gross less discount.
      // Without one, the amount is the only basis for the price and must stay.
      if (!slot_text(block, up, line).empty()) put_slot(block, am, "", line);
      const int64_t base = gross_of_line();
      if (const auto percent = discount_percent(slot_number(block, ud, line), base)) {
        put_slot(block, dp, number_text(*percent), line);
        compare = base;
      }
    } else {
      put_slot(block, dp, "", line);
    }
    recalculate(task, block, db, line, compare);
  } else if (on(task, block, dp)) {
    if (!changed()) return;
    if (!ask_supervisor_password()) put_slot(block, dp, task.old_input, line);
    if (!slot_text(block, up, line).empty()) put_slot(block, am, "", line);
    recalculate(task, block, db, line, 0);
  } else if (on(task, block, tx)) {
    // Comparing with 0 redoes the totals for every non-zero amount, needed because a new tax mark
    // changes the tax but not the amount.
    recalculate(task, block, db, line, 0);
  } else if (on(task, block, zw)) {
    amount_on_account(task, block);
  } else if (on(task, block, di)) {
    header_discount(task, block, db);
  }
}

// Works in one of two directions: an empty or zero AM is computed from price and discount, a
// filled AM leads back to the unit price.
void pos_line_amount(PWS& task, work_block& block) {
  const int line = task.cur_line ? task.cur_line : 1;
  const int64_t quantity =
      sales::quantity_of(slot_text(block, qs, line)).value_or(sales::quantity_one);
  const int64_t unit_price = slot_number(block, up, line);
  const int64_t gross = pos_gross(block, unit_price, quantity).value_or(0);
  const bool on_discount = has_prompt(block, ud) && task.cur_prompt == prompt_of(block, ud);
  int64_t amount = slot_number(block, am, line);
  int64_t discount = slot_number(block, ud, line);
  const int64_t percent = slot_number(block, dp, line);

  // On UD the typed discount stands. Elsewhere it follows from a given amount, or else from the
  // percent: a gross of 2000 at 1250 gives 250.
  if (!on_discount) {
    // A typed amount on a line without a price sets the price; it is no discount.
    if (amount != 0 && unit_price != 0) {
      discount = gross - amount;
    } else if (amount == 0 && percent != 0) {
      basecore::int64_muldiv(gross, percent, percent_one, discount);
    }
    put_slot(block, ud, number_text(discount, true), line);
  }
  // A discount of 0 leaves neither UD nor DP on the line.
  if (discount == 0) {
    put_slot(block, ud, "", line);
    put_slot(block, dp, "", line);
  }
  const auto mark_taxable = [&] {
    // A mark already on the line is kept, and a customer flag that was never set (zero) is not
    // written.
    if (slot_text(block, tx, line).empty() && block.taxable_flag) {
      put_slot(block, tx, std::string_view(&block.taxable_flag, 1), line);
    }
  };
  if (amount == 0) {
    amount = gross - discount;
    put_slot(block, am, number_text(amount, true), line);
    if (amount != 0) mark_taxable();
    // On UD the percent follows the typed discount: 500 off a gross of 2000 shows 2500.
    if (on_discount) {
      if (const auto shown = discount_percent(discount, gross)) {
        put_slot(block, dp, number_text(*shown, true), line);
      }
    }
    return;
  }
  // The discount is added back, so UP is the price before discount. 1500 for a quantity of 3
  // without a discount gives 500; a price of 500, a quantity of 4 and an amount of 1500 make a
  // discount of 500 and return the same 500. A quantity of 0 gives no price, as it cannot be a
  // divisor.
  const std::optional<int64_t> price =
      quantity == 0 ? std::nullopt
                    : sales::unit_price_of_amount(amount + discount, quantity, block.up_decimals);
  // An amount that yields no usable price is removed with the price, so the line never keeps one
  // without the other here.
  if (!price || *price == 0) {
    put_slot(block, am, "", line);
    put_slot(block, up, "", line);
    return;
  }
  put_slot(block, up, number_text(*price), line);
  mark_taxable();
}

}  // namespace invoicing
