// The handlers of the invoice lines: `quantity`, after every line prompt and several total
// prompts, and `inventory`, after the item prompt. Both bring the line and the totals up to date
// through `recalc_line` and `check_credit_limit`.
#include <cstring>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "invoicing/build_options.h"
#include "invoicing/currency.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/line_set.h"
#include "invoicing/line_steps.h"
#include "invoicing/lines.h"
#include "invoicing/pos.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/dispatcher.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "printers/printer_state.h"
#include "record/records.h"
#include "sales/linked_text.h"
#include "sales/handler_run.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace invoicing {
namespace {

constexpr uint16_t exit_no_change = 12;
constexpr uint16_t exit_passing = 14;
constexpr uint16_t exit_list = 6;
constexpr uint16_t exit_forward = 1;
constexpr uint16_t exit_back_a = 3, exit_back_b = 5;  // leaving "UP" backwards keeps the cursor
constexpr uint16_t exit_held_a = 2, exit_held_b = 4;  // the item handler leaves the cursor alone
// Compared with `last_key` only when the exit code is `exit_passing`; a passing exit by another
// key goes on through `inventory` as an ordinary entry.
constexpr uint16_t passing_keys[] = {312, 313, 319, 329, 330, 331, 332};
constexpr uint32_t item_text_options = 0x90002802;
constexpr uint32_t looked_up_mark = 0x20;       // of `flag_word_1`, cleared before a look-up
constexpr uint64_t looked_up_changed = 0x2000;  // of `lookup_result`: the look-up changed the line
constexpr uint64_t nothing_chosen = 0x8000;     // of `lookup_result`
constexpr uint32_t never_complete_option = 0x8000;               // of `install_options2`
// In the joined word the item's `price_flags` sit 15 bits up, so its 0x8 is tested as 0x40000;
// 0x1000 is tested where it stands in `flags`.
constexpr uint32_t never_complete_item = 0x1000 | (0x8u << 15);  // joined item bits
constexpr uint32_t description_typed_item = 0x8u << 15;           // joined: the text is typed
constexpr std::string_view price_components_question =
    "The kit (above) has a price. Price the components too";
constexpr uint16_t wildcard_key = '*';
constexpr size_t remembered_text = 19;  // of the item text the line held before
constexpr std::string_view qeltom_site = "QELTOM";
constexpr size_t short_account_size = 200;
constexpr size_t line_account_size = 600;
constexpr std::string_view special_notice = "Using Special Price for this customer";

// `has_prompt` is asked first, so a slot that this form lacks never matches the current prompt.
bool on(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

// The cast keeps a lead character above 127 positive, so that it can equal the key code. An empty
// lead character means that nothing counts as a scan.
bool scanned(const PWS& task) {
  const printers::printer_state* const state = printers::state_of(task);
  return task.exit_code == exit_entered && state && state->scan_lead_char[0] &&
         task.last_key == static_cast<unsigned char>(state->scan_lead_char[0]);
}

// Moves the prompt but not the line: a caller that wants another line sets `cur_line` itself.
void go_to(PWS& task, const work_block& block, slot s) {
  task.cur_prompt = prompt_of(block, s);
  set_flag(task, goto_prompt);
}

// The line's sales account from the customer's line account, or the defaults' when the customer
// has none, merged with the customer's mask.
void fill_line_account(const work_block& block, int db, int line, bool customer_levels,
                       size_t size) {
  // A zero `main` means the customer has no line account. The customer's levels and job may still
  // be laid over the defaults' account when `customer_levels` is set; level 0 is left as chosen.
  const account_value& customer = block.customer_line_account.value;
  account_value value = customer.main ? customer : block.default_line_account.value;
  if (customer_levels) {
    for (size_t level = 1; level < account_levels; ++level)
      value.levels[level] = customer.levels[level];
    value.job = customer.job;
  }
  // The text must come from the same account as `main`, because the merge below works on the value
  // and the text together.
  std::string text = value.main == customer.main && customer.main ? block.customer_line_account.text
                                                                  : block.default_line_account.text;
  sales::merge_linked_text(db, value, block.account_mask, text, size);
  put_line_account(block, ac, line, value, text);
}

// A form without the account prompt counts as having no link, the same as a link of zero.
bool has_account_link(const work_block& block, int line) {
  return has_prompt(block, ac) && field::fld_num(0, prompt_of(block, ac), line) != 0;
}

// The line comes first, so that the credit check runs after the line's new amount is in place.
void recalculate(PWS& task, int db, int credit_mode) {
  recalc_line(task, db);
  check_credit_limit(db, credit_mode);
}

// The amount step: a refill empties the amount first.
void amount_step(PWS& task, work_block& block, int db, int line, int credit_mode) {
  // Any bit of `lookup_result` empties the amount, not just `refill_line`.
  if (gbl().lookup_result.bits() != 0) put_slot(block, am, "", line);
  recalculate(task, db, credit_mode);
}

// Text that does not read as a number is written to the twin as 0.
void twin_of(PWS& task, const work_block& block, slot s, int line) {
  write_twin(task, block, s, line, sales::whole_of(slot_text(block, s, line)).value_or(0), to_home);
}

// Acts on the prompt just left: each prompt recalculates the line and the totals, or only the
// totals, or neither, as its step says.
void after_prompt(PWS& task, work_block& block, int db) {
  const int line = task.cur_line ? task.cur_line : 1;
  int credit_mode = 1;
  if (on(task, block, qo)) {
    credit_mode = 0;
    // A line past the limit loses its quantity and tax text and the cursor steps back one line,
    // from 501 to 500 if the limit is 500. Returning here keeps the kit and split steps off that
    // line.
    if (line > last_line(block)) {
      error::msg_show(msg_flags::notice, line_limit_text(block));
      put_slot(block, qo, "", line);
      put_slot(block, tx, "", line);
      --task.cur_line;
      return;
    }
    adjust_kit_code(task, block, db, line);
    // When the split step returns false the prompt is finished: no quantity is copied and no total
    // is recalculated here.
    if (!split_line(task, block, db, line)) return;
    task.cur_line = static_cast<uint16_t>(line);
    // An unchanged quantity keeps its amount: this path goes round `amount_step` and asks for no
    // refill.
    if (slot_text(block, qo, line) == slot_text(block, qs, line)) {
      recalculate(task, db, credit_mode);
      return;
    }
    // A new ordered quantity becomes the shipped one too. Control then falls into the next block,
    // where the stored refill bit is already set when `amount_step` reads it.
    put_slot(block, qs, slot_text(block, qo, line), line);
    gbl().lookup_result.store(refill_line);
  }
  if (on(task, block, qo) || on(task, block, qs)) {
    put_slot(block, am, "", line);
    if (on(task, block, qs)) {
      adjust_kit_code(task, block, db, line);
      task.cur_line = static_cast<uint16_t>(line);
    }
    // Without a price the step ends with the amount emptied and without a recalculation.
    if (slot_text(block, up, line).empty()) return;
    amount_step(task, block, db, line, 0);
    return;
  }
  if (on(task, block, in)) return amount_step(task, block, db, line, 0);
  if (on(task, block, pc)) {
    // The null record marks a refill of a line already entered; `inventory` hands over the record
    // it has read instead.
    fill_line_from_item(task, db, nullptr);
    return amount_step(task, block, db, line, 0);
  }
  if (on(task, block, up)) {
    twin_of(task, block, up, line);
    // A part that is not priced in its own right has its typed price moved aside: with code "4"
    // and price "12", `kp` gets "12" and `up` becomes empty. "43" is treated alike, since
    // `kit_code` passes over the "3".
    if (kit_code(slot_text(block, kt, line)) == unpriced_component) {
      put_slot(block, kp, slot_text(block, up, line), line);
      put_slot(block, up, "", line);
    }
    // Read after the move above, so an unpriced component counts as price 0 here: the cursor goes
    // to the amount and no account is filled.
    const int64_t price = sales::whole_of(slot_text(block, up, line)).value_or(0);
    if (price == 0 && task.exit_code != exit_back_a && task.exit_code != exit_back_b) {
      go_to(task, block, am);
    }
    if (price != 0 && !has_account_link(block, line)) {
      fill_line_account(block, db, line, true, short_account_size);
    }
    gift_certificate(task, block, db, line, up);
    // The standard build keeps a category item's line as entered.
    if constexpr (!standard_build) spread_category(task, block, db, line);
    return amount_step(task, block, db, line, 0);
  }
  if (on(task, block, uc)) {
    twin_of(task, block, uc, line);
    // A typed cost adds the letter "3" and an emptied one takes it off, leaving the other letters
    // alone: "1" becomes "13", and "13" goes back to "1".
    uint32_t codes = acctutil::flags_from_text(slot_text(block, kt, line));
    codes = slot_text(block, uc, line).empty() ? codes & ~typed_cost_code : codes | typed_cost_code;
    put_slot(block, kt, acctutil::flags_to_text(static_cast<uint16_t>(codes)), line);
    check_credit_limit(db, 1);
    return;
  }
  if (on(task, block, am) || on(task, block, ds)) {
    const bool amount = on(task, block, am);
    if (amount) {
      twin_of(task, block, am, line);
      credit_mode = 0;
    }
    // A coded line is filled again from its item before the account and price tests below, so they
    // see the refilled texts.
    if (!slot_text(block, kt, line).empty()) fill_line_from_item(task, db, nullptr);
    // An account is filled in only for a line with a quantity and a text in the prompt just left,
    // and never over an account already there.
    if (!slot_text(block, amount ? am : ds, line).empty() && !slot_text(block, qo, line).empty() &&
        !has_account_link(block, line)) {
      fill_line_account(block, db, line, true, short_account_size);
    }
    if (amount) gift_certificate(task, block, db, line, am);
    // A described line with a quantity but no price sends the cursor to the price.
    if (!amount && !slot_text(block, ds, line).empty() && !slot_text(block, qo, line).empty() &&
        slot_text(block, up, line).empty()) {
      go_to(task, block, up);
    }
    recalculate(task, db, credit_mode);
    return;
  }
  if (on(task, block, ca)) {
    twin_of(task, block, ca, 1);
    check_credit_limit(db, 1);
    return;
  }
  if (on(task, block, tx)) return recalculate(task, db, 0);
  if (on(task, block, ta)) {
    twin_of(task, block, ta, 1);
    check_credit_limit(db, 1);
    // Only a forward exit with an amount other than zero leads on to `tc`; other exits leave the
    // cursor where the user is heading.
    if (sales::whole_of(slot_text(block, ta)).value_or(0) != 0 && task.exit_code == exit_forward) {
      go_to(task, block, tc);
    }
    return;
  }
  if (on(task, block, pd)) {
    twin_of(task, block, pd, 1);
    // Set even when the prompt was emptied, so an entered amount of 0 can be told from no entry at
    // all.
    block.paid_entered = 1;
    block.paid_amount = sales::whole_of(slot_text(block, pd)).value_or(0);
    return;
  }
  if (on(task, block, xr)) {
    // The rate has to be in the block before the credit check that follows; text that is not a
    // number gives a rate of 0.
    block.tax_rate = sales::whole_of(slot_text(block, xr)).value_or(0);
    check_credit_limit(db, 0);
    return;
  }
  // Every prompt without a step of its own ends here: the line is left as it is, but the next item
  // entry will fill it again.
  gbl().lookup_result.store(refill_line);
  check_credit_limit(db, 1);
}

// Whether a plain line is complete: priced, described and accounted, of an item whose price is
// not always typed.
bool line_complete(const work_block& block, int line, uint32_t joined_flags) {
  // With `never_complete_option` installed no line passes, so the customer build's cursor stays on
  // a plain line after its item is entered.
  return sales::whole_of(slot_text(block, up, line)).value_or(0) != 0 &&
         !slot_text(block, ds, line).empty() && has_account_link(block, line) &&
         !(joined_flags & never_complete_item) &&
         !gbl().install_options2.has(never_complete_option);
}

// The lines coded as parts right below a kit's line.
int old_parts_below(const work_block& block, int line) {
  int count = 0;
  // Stops at an uncoded line or at the next kit. With "2", "2", "13" below the line the result is
  // 2, as "13" is a kit line.
  while (true) {
    const std::string code = slot_text(block, kt, line + count + 1);
    if (code.empty() || kit_code(code) == kit_line) return count;
    ++count;
  }
}

void final_cursor(PWS& task, work_block& block, int line) {
  task.cur_line = static_cast<uint16_t>(line);
  go_to(task, block, qo);
  block.kit_price_kind = 0;
}

// After the serial step refused the line: the customer build goes on to the quantity; the
// standard build keeps the cursor on the line's item.
void refused_cursor(PWS& task, work_block& block, int line) {
  // The standard branch sets the jump flag without touching `cur_prompt` or `cur_line`, so the
  // jump lands on the prompt and line already current.
  if constexpr (!standard_build) return final_cursor(task, block, line);
  set_flag(task, goto_prompt);
  block.kit_price_kind = 0;
}

// The standard build's cursor after an item: on a coded line or a kit, the first line whose item
// text holds a wildcard, else the next line's quantity; on a plain line, what it still needs (the
// price, the description, the account), else the next line's quantity.
void standard_cursor(PWS& task, work_block& block, int line, bool wildcard, uint32_t joined) {
  block.kit_price_kind = 0;
  if (wildcard) {
    const int filled = field::fld_count(0, prompt_of(block, in));
    // The search also ends at the first empty item text, so a wildcard below a gap is not found.
    for (int each = 1; each <= filled && !slot_text(block, in, each).empty(); ++each) {
      if (slot_text(block, in, each).find_first_of("*?") != std::string::npos) {
        task.cur_line = static_cast<uint16_t>(each);
        return go_to(task, block, in);
      }
    }
    task.cur_line = static_cast<uint16_t>(line + 1);
    return go_to(task, block, qo);
  }
  task.cur_line = static_cast<uint16_t>(line);
  // The tests run in order of need and the first one that holds wins: a line lacking both price
  // and description goes to the price first.
  if (sales::whole_of(slot_text(block, up, line)).value_or(0) == 0 ||
      (joined & sales::item_bit::price_typed)) {
    return go_to(task, block, up);
  }
  if (slot_text(block, ds, line).empty() || (joined & description_typed_item)) {
    return go_to(task, block, ds);
  }
  if (!has_account_link(block, line)) return go_to(task, block, ac);
  // Under this option even a complete line goes to its price rather than to the next line.
  if (gbl().install_options2.has(never_complete_option)) return go_to(task, block, up);
  task.cur_line = static_cast<uint16_t>(line + 1);
  go_to(task, block, qo);
}

// On the standard build, an item typed on a line coded "2" (a component of a priced kit) asks
// whether to price it; yes takes the code off the whole run of "2" lines around it and the line is
// priced as any other. A line coded "2" answered no, and one coded "5", are only described.
bool describe_coded_line(work_block& block, int line) {
  // The whole code is compared, not its highest letter: "23" is neither "2" nor "5" and is priced
  // as a plain line.
  const std::string code = slot_text(block, kt, line);
  if (code == "5") return true;
  if (code != "2") return false;
  if (!error::msg_ask(0, price_components_question, 0, 0)) return true;
  int top = line;
  while (top >= 1 && slot_text(block, kt, top) == "2") --top;
  for (int each = top + 1; each <= max_lines && slot_text(block, kt, each) == "2"; ++each) {
    put_slot(block, kt, "", each);
  }
  return false;
}

}  // namespace

void quantity() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  work_block& block = *found;
  // `run` lives until the function returns. A second call while the first is still at work finds
  // the mark in the block and leaves at once.
  const sales::handler_run run(block.in_quantity);
  if (run.nested()) return;
  const int db = task->dataset;
  if (block.pos_mode) {  // the point-of-sale line entry takes the whole work
    pos_line_entry(*task, block, db);
    return;
  }
  if (scanned(*task)) {
    block.scan_pending = 1;
    task->cur_line = static_cast<uint16_t>(field::fld_count(0, prompt_of(block, in)) + 1);
    go_to(*task, block, in);
    return;
  }
  // The four prompts named here go on to `after_prompt` even when emptied, so that an emptied
  // `pd`, for one, sets the paid amount to 0. Emptying any other prompt takes the line's price and
  // amount away.
  if (task->exit_code == exit_emptied && !on(*task, block, tr) && !on(*task, block, ca) &&
      !on(*task, block, ta) && !on(*task, block, pd)) {
    did_it_change();
    const int line = task->cur_line ? task->cur_line : 1;
    put_slot(block, am, "", line);
    put_slot(block, up, "", line);
    recalculate(*task, db, 0);
    return;
  }
  after_prompt(*task, block, db);
}

void inventory() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  work_block& block = *found;
  PWS& pws = *task;
  // This site's own export replaces the whole handler; nothing below runs for it.
  if (acctutil::site_is(qeltom_site)) {
    basecore::call_export("tailorcode", "inventory_zb_qeltom", "");
    return;
  }
  const int db = pws.dataset;
  if (pws.exit_code == exit_no_change) return;
  if constexpr (standard_build) take_customer_price_code(block, db);
  // Cleared before each look-up, so that an item error kept from an earlier entry does not outlive
  // it.
  block.item_error_prompt = 0;
  int line = pws.cur_line ? pws.cur_line : 1;
  if (pws.exit_code == exit_emptied) {
    put_slot(block, up, "", line);
    put_slot(block, am, "", line);
    recalculate(pws, db, 0);
    return;
  }
  if (scanned(pws)) {
    block.scan_pending = 1;
    // Unlike in `quantity`, the cursor stays on its line, as it is already at an item prompt.
    go_to(pws, block, in);
    return;
  }
  // Taken before the look-up, which can change `lookup_result`. The steps below work on this copy,
  // and it is stored back near the end.
  uint64_t refill = gbl().lookup_result.bits() & 0xFFFF;
  // Ending an entry with the asterisk key makes it a wildcard search: "AB" becomes "AB*" and the
  // exit counts as forward. The star is added only if it and the terminator fit, but the line is
  // refilled either way.
  if (pws.exit_code == exit_entered && pws.last_key == wildcard_key) {
    pws.exit_code = exit_forward;
    const size_t typed = std::strlen(pws.input_text);
    if (typed + 1 < sizeof pws.input_text) {
      pws.input_text[typed] = '*';
      pws.input_text[typed + 1] = 0;
    }
    put_slot(block, in, pws.input_text, line);
    refill = 1;
  }
  if (pws.exit_code == exit_passing &&
      std::ranges::find(passing_keys, pws.last_key) != std::end(passing_keys)) {
    return;
  }
  if (pws.exit_code == exit_list) return;

  // The flag is cleared so that after the look-up it tells what the look-up itself changed; a
  // change from before is put back afterwards.
  const bool changed_before = clear_flag(pws, data_changed);
  pws.flag_word_1.assign(looked_up_mark, false);

  const uint16_t first = prompt_of(block, in);
  // The four links and the old text must be saved before `getinv` gets the chance to alter them;
  // `box_entry` compares against this state. `strnlen` stops at 19 characters even if no
  // terminator comes earlier.
  line_before before{{field::fld_num(0, first, line), field::fld_num(0, first + 1, line),
                      field::fld_num(0, first + 2, line), field::fld_num(0, first + 3, line)},
                     std::string(pws.old_input, strnlen(pws.old_input, remembered_text))};
  int64_t item = 0, serial = 0, lot = 0, location = 0;
  // At most two passes: a scanned item found on another line moves `line` there and looks up once
  // more. By then `scan_pending` is 0, so the second pass leaves the loop.
  for (;;) {
    item = field::fld_num(0, first, line);
    serial = field::fld_num(0, first + 1, line);
    lot = field::fld_num(0, first + 2, line);
    location = field::fld_num(0, first + 3, line);
    // A line with no readable shipped quantity is looked up for one unit.
    const int64_t needed =
        sales::quantity_of(slot_text(block, qs, line)).value_or(sales::quantity_one);
    get::getinv(item_text_options, &item, &serial, &lot, &location, &needed);
    if (!block.scan_pending) break;
    // A scanned item already on the invoice counts once more on its own line.
    block.scan_pending = 0;
    const int filled = field::fld_count(0, first);
    int match = 0;
    // An item of 0 matches nothing, and the scanned line itself is skipped; otherwise it would
    // always be its own match.
    for (int each = 1; each <= filled && item != 0; ++each) {
      if (each != line && field::fld_num(0, first, each) == item) {
        match = each;
        break;
      }
    }
    if (match == 0) {
      // A new scanned line starts at one unit, unless a quantity was already typed.
      if (slot_text(block, qo, line).empty()) {
        put_slot(block, qo, "1", line);
        put_slot(block, qs, "1", line);
      }
      break;
    }
    // Both quantities go up by one, so "2" becomes "3"; one that cannot be read counts as 0 and
    // becomes "1".
    for (const slot s : {qo, qs}) {
      const int64_t count =
          sales::quantity_of(slot_text(block, s, match), 0).value_or(0) + sales::quantity_one;
      put_slot(block, s, quantity_prompt_text(count), match);
    }
    // The line that took the scan gives up its item, and the handler goes on as though the matched
    // line had been entered. `input_text` must follow, because the look-up and the test for an
    // empty entry below work with it.
    put_slot(block, in, "", line);
    line = match;
    pws.cur_line = static_cast<uint16_t>(line);
    const std::string matched = slot_text(block, in, line);
    std::snprintf(pws.input_text, sizeof pws.input_text, "%s", matched.c_str());
  }
  // Either sign of a change forces the refill, which later overrides a price already on the line.
  if (has_flag(pws, data_changed) || (gbl().lookup_result.bits() & looked_up_changed)) refill = 1;
  if (changed_before) set_flag(pws, data_changed);

  put_slot_link(block, in, item, line);
  field::fld_put_num(0, first + 1, line, serial);
  field::fld_put_num(0, first + 2, line, lot);
  // The default location applies only when the look-up gave none. Its text is added as well, so
  // that the shown item agrees with the link: "BOLT" with location "W2" becomes "BOLT.W2".
  if (location == 0 && block.default_location) {
    location = block.default_location;
    put_slot(block, in, text::join(slot_text(block, in, line), ".", block.default_location_text),
             line);
  }
  field::fld_put_num(0, first + 3, line, location);

  const std::string typed = slot_text(block, in, line);
  // No item was entered, so the line can still be a text line: it gets an account, without the
  // customer's levels, and skips all item steps.
  if ((std::string_view(pws.input_text).empty() && !has_flag(pws, data_changed) &&
       !pws.flag_word_2.has(category_spread)) ||
      (item == 0 && typed.empty())) {
    if (!has_account_link(block, line) && block.default_line_account.value.main) {
      fill_line_account(block, db, line, false, line_account_size);
    }
    return;
  }
  // There is text but no item behind it. The prompt and line are kept in the block and the cursor
  // is held there.
  if ((gbl().lookup_result.bits() & nothing_chosen) || item == 0) {
    block.item_error_prompt = pws.cur_prompt;
    block.item_error_line = static_cast<uint16_t>(line);
    set_flag(pws, goto_prompt);
    return;
  }
  // `record` owns the buffer, and each branch below releases it or passes it on. A failed read
  // ends the handler with the links already written.
  unique_buf record(
      record::rcredf(db, item, gbl().file_tables[db].of(file_kind::inventory).file_number));
  if (!record) return;
  const uint32_t joined =
      static_cast<uint32_t>(field::fld_num(record.get(), sales::price_field::flags, 2)) |
      (static_cast<uint32_t>(field::fld_num(record.get(), sales::price_field::price_flags, 4))
       << 15);
  // The standard build has no box items, and an item entered on a line keeps the line's code.
  if (!standard_build && box_entry(pws, block, db, line, record.get(), before)) return;
  // The customer build takes an old code off before filling, so a line that used to be a kit part
  // is priced afresh; box filling keeps the codes it sets.
  if (!standard_build && !block.box_filling) put_slot(block, kt, "", line);

  // Kits, coded lines and plain lines; a kit and a coded line take the wildcard cursor.
  bool wildcard_cursor = false;
  const bool is_kit = (joined & sales::item_bit::kit) != 0;
  const std::string price = zb_getup(&pws, slot_text(block, up, line).c_str());
  // A price already on the line survives when nothing changed. An empty price or one starting with
  // the byte 0xFF does not count, and the line is then filled.
  const bool keeps_price = refill == 0 && !price.empty() && price[0] != '\xFF';
  if (keeps_price) {
    record.reset();
  } else if (is_kit) {
    explode_kit(pws, block, db, line, std::move(record), changed_before || refill != 0);
    wildcard_cursor = true;
  } else if (block.pos_mode) {
    record.reset();
    pos_stock_check(pws, block, db);  // the point-of-sale screen fills its lines its own way
  } else if (standard_build && describe_coded_line(block, line)) {
    // A component line of a kit: described, not priced.
    if (std::string text = line_description(block, db, record.get(), line); !text.empty()) {
      put_slot(block, ds, text, line);
    }
    record.reset();
    wildcard_cursor = true;
  } else {
    // `release` gives up ownership, so the buffer must not be used here after this call.
    fill_line_from_item(pws, db, record.release());
    wildcard_cursor = !slot_text(block, kt, line).empty();
  }
  // The filling steps may have moved the current line, so it is set back before the steps that
  // depend on it.
  pws.cur_line = static_cast<uint16_t>(line);

  if (block.special_price[0] || block.special_discount != 0) {
    {
      // The inner braces end the flag's scope before the notice is shown, so the flag covers only
      // `showinv`.
      const flag_scope box(pws, special_price_box);
      get::showinv();
    }
    error::msg_show(msg_flags::notice, special_notice);
  }
  // Marks set by the look-up are dropped: what remains is 1 after a forced refill, else the low 16
  // bits read at the start.
  gbl().lookup_result.store(refill);

  // Read once, so that the serial step gets the same answer for every part of a kit even if an
  // earlier part sets the flag.
  const bool data_changed_now = has_flag(pws, data_changed);
  if (!is_kit) {
    if (!serial_step(pws, block, db, line, joined, data_changed_now)) {
      return refused_cursor(pws, block, line);
    }
  } else if (!keeps_price) {
    // Walks the parts right below the kit, those with a code above 1. `cur_line` follows each part
    // for its serial step, and a refusal leaves the cursor on the part that was refused.
    for (int part = line + 1; kit_code(slot_text(block, kt, part)) > kit_line; ++part) {
      const unique_buf part_item = line_item(block, db, part);
      if (!part_item) break;
      const auto flags =
          static_cast<uint32_t>(field::fld_num(part_item.get(), sales::price_field::flags, 2));
      if (!(flags & get::item_flag::aux_required)) break;
      pws.cur_line = static_cast<uint16_t>(part);
      if (!serial_step(pws, block, db, part, flags, data_changed_now)) {
        return refused_cursor(pws, block, part);
      }
    }
    // Back to the kit's own line, from which the cursor is worked out.
    pws.cur_line = static_cast<uint16_t>(line);
  }

  if (pws.exit_code == exit_held_a || pws.exit_code == exit_held_b) return;
  if constexpr (standard_build) return standard_cursor(pws, block, line, wildcard_cursor, joined);
  int next = line;
  if (wildcard_cursor) {
    // 0 means that no wildcard has been found, as lines count from 1.
    next = 0;
    const int filled = field::fld_count(0, first);
    for (int each = 1; each <= filled && !slot_text(block, in, each).empty(); ++each) {
      const std::string text = slot_text(block, in, each);
      if (text.find_first_of("*?") != std::string::npos) {
        next = each;
        break;
      }
    }
    if (next == 0) {
      next = is_kit ? line + old_parts_below(block, line) : line;
      if (!slot_text(block, qo, next).empty()) ++next;
    }
  } else if (line_complete(block, line, joined) && !slot_text(block, qo, line).empty()) {
    // A complete plain line with a quantity moves on to the next one; otherwise the cursor returns
    // to the quantity of the same line.
    ++next;
  }
  final_cursor(pws, block, next);
}

}  // namespace invoicing
