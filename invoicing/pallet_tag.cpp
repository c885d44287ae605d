// The pallet-tag column "#0": a tag typed or scanned on a line with an item is checked against the
// line's item and lot; on a line without a lot the pallet's lots fill it and the lines below it,
// the quantity shipped split over them.
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "invoicing/build_options.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/line_set.h"
#include "invoicing/line_tools.h"
#include "invoicing/lines.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/pallet_tags.h"

namespace invoicing {
namespace {

constexpr std::string_view pallet_empty = "Pallet is empty";
constexpr std::string_view wrong_item = "Pallet doesn't contain this item";
constexpr std::string_view wrong_lot = "Pallet doesn't contain this lot";
constexpr std::string_view bad_lot_quantity = "Pallet tag has invalid lot quantity";
constexpr std::string_view no_lot = "Pallet tag has no lot";
constexpr std::string_view uneven_lots =
    "This pallet tag's lot quantities\rdon't equal its item quantity";
constexpr std::string_view too_many_lots = "Pallet tag has more than 10 lots";
constexpr uint16_t plus_key = '+', minus_key = '-';
constexpr uint16_t exit_next = 1;

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

std::string record_text(buf_block* record, int field) {
  return std::string(text::text_trim(field::fld_text(record, field, 1)));
}

// Reads a number value stored behind the item prompt: offset 0 is the item's link and offset 2 the
// lot's, the places that fill_from_lots writes and that the order pull fills with the serial at 1,
// the lot at 2 and the location at 3.
int64_t link_of(const work_block& block, int offset, int line) {
  return field::fld_num(0, prompt_of(block, in) + offset, line);
}

// A shipped quantity, a description or an item link makes a line in use. A line that holds nothing
// but a tag or an ordered quantity counts as free, and a rest may be written over it.
bool in_use(const work_block& block, int line) {
  return !slot_text(block, qs, line).empty() || !slot_text(block, ds, line).empty() ||
         link_of(block, 0, line) != 0;
}

// Copies a prompt's text and number value from the line above.
void copy_from_above(uint16_t prompt, int line) {
  // Reads line - 1, so the line must be 2 or higher; the callers pass a line below one they have
  // just filled.
  field::fld_put(0, prompt, line, field::fld_text(0, prompt, line - 1));
  field::fld_put_num(0, prompt, line, field::fld_num(0, prompt, line - 1));
}

void put_quantity(PWS& task, const work_block& block, int line, int64_t quantity) {
  const std::string text = quantity_prompt_text(quantity);
  put_slot(block, qo, text, line);
  put_slot(block, qs, text, line);
  // The amount is emptied so that recalc_line works it out from the price and the new quantity; an
  // amount left standing would be taken as typed.
  put_slot(block, am, "", line);
  // recalc_line is given no line and works on the current one. The current line stays moved
  // afterwards, and callers that go on to place the cursor rely on it or set it again.
  task.cur_line = static_cast<uint16_t>(line);
  recalc_line(task, task.dataset);
}

// The next line for a rest: the one below, opened empty when it is in use. False, after the line
// limit's message, when there is no room.
bool line_for_rest(PWS& task, const work_block& block, int line) {
  if (line + 1 > last_line(block)) {
    error::msg_show(msg_flags::notice, line_limit_text(block));
    return false;
  }
  if (in_use(block, line + 1)) return open_line_below(task, block, line);
  return true;
}

// A line with the line's own lot takes what the lot holds of the pallet; the rest goes to a copy
// of the line below.
void take_lot(PWS& task, const work_block& block, int line, int64_t shipped, int64_t on_lot) {
  // With 50 shipped and 30 of the lot on the pallet, this line keeps 30 and the line below gets
  // 20. PalletTag has already refused a lot quantity of zero or less.
  const int64_t kept = shipped <= on_lot ? shipped : on_lot;
  put_quantity(task, block, line, kept);
  if (shipped > on_lot) {
    if (!line_for_rest(task, block, line)) return;
    const int below = line + 1;
    // The quantities are left out because the rest is written after the copy, and the tag because
    // the rest has to come from another pallet. Copying first also lets put_quantity clear an
    // amount brought down from above and recalculate with the copied price.
    for (const uint16_t prompt : line_prompts(task, block)) {
      if (prompt == prompt_of(block, qo) || prompt == prompt_of(block, qs)) continue;
      if (has_prompt(block, col0) && prompt == prompt_of(block, col0)) continue;
      copy_from_above(prompt, below);
    }
    put_quantity(task, block, below, shipped - on_lot);
  }
  // put_quantity left the current line on the last line filled, so after a split the cursor waits
  // at the empty tag of the rest.
  task.cur_prompt = prompt_of(block, col0);
  set_flag(task, goto_prompt);
}

// What a line of the next lot copies from the line above: description, prices and costs with
// their twins, tax, and the account texts with their first two links.
void copy_priced_line(const PWS& task, const work_block& block, int line) {
  for (const slot s : {ds, up, uc}) {
    if (!has_prompt(block, s)) continue;
    copy_from_above(prompt_of(block, s), line);
    // The field after a price or cost prompt holds its home-currency twin, which is copied only
    // when the task works in several currencies.
    if (has_flag(task, multi_currency)) copy_from_above(prompt_of(block, s) + 1, line);
  }
  if (has_prompt(block, tx)) copy_from_above(prompt_of(block, tx), line);
  for (const slot s : {ac, hc, hi}) {
    if (!has_prompt(block, s)) continue;
    copy_from_above(prompt_of(block, s), line);
    copy_from_above(prompt_of(block, s) + 1, line);
  }
}

// The pallet's lots over the line and the lines below it.
void fill_from_lots(PWS& task, work_block& block, std::string_view tag, const sales::pallet& found,
                    buf_block* item) {
  const int db = task.dataset;
  const std::vector<sales::pallet_lot> lots = sales::pallet_lots(db, tag, sales::most_pallet_lots);
  if (lots.empty()) {
    error::msg_show(build_flags(msg_flags::internal), no_lot);
    return;
  }
  if (lots.size() > sales::most_pallet_lots) {
    error::msg_show(msg_flags::internal, too_many_lots);
    return;
  }
  // The lots must add up exactly to the pallet's own quantity: lots of 30 and 20 pass for a pallet
  // of 50 and are refused for one of 60.
  int64_t total = 0;
  for (const sales::pallet_lot& each : lots) total += each.quantity;
  if (total != found.quantity) {
    error::msg_show(build_flags(msg_flags::internal), uneven_lots);
    return;
  }
  if (found.quantity <= 0) {
    error::msg_show(msg_flags::refusal, pallet_empty);
    return;
  }
  int line = task.cur_line ? task.cur_line : 1;
  const std::optional<int64_t> typed = line_quantity(task, block, qs, line);
  if (!typed) return;
  // An empty quantity ships the whole pallet.
  int64_t remaining = slot_text(block, qs, line).empty() ? found.quantity : *typed;
  const std::string item_number = record_text(item, get::item_field::number);
  const std::string description = field::fld_text(item, get::item_field::description, 1);
  // For lots of 30 and 20, a typed 40 gives lines of 30 and 20, the second then cut to 10. A typed
  // 60 gives 30 and 20 and a third line of 10 that has the item but no lot, ready for another
  // pallet's tag.
  for (const sales::pallet_lot& lot : lots) {
    // Stops a typed quantity of zero or less before anything is written or locked; later passes
    // leave by the same test further down.
    if (remaining <= 0) break;
    // A lot on another clerk's open invoice is passed over after the holder's message.
    if (!hold_stock_lock(block, db, lot.address)) continue;
    const unique_buf record(record::rcredf(db, lot.address, file_of(db, file_kind::inventory_aux)));
    if (!record || lot.quantity <= 0) continue;
    put_slot(block, in,
             text::join(item_number, ".", record_text(record.get(), get::aux_field::number)), line);
    put_slot_link(block, in, found.item, line);
    // This is the lot link that PalletTag reads back: with it set, a later tag on the line is
    // checked against this lot instead of filling the line anew.
    field::fld_put_num(0, prompt_of(block, in) + 2, line, lot.address);
    // A description typed on the line, or copied from the line above, is kept.
    if (slot_text(block, ds, line).empty()) put_slot(block, ds, description, line);
    const int64_t kept = remaining <= lot.quantity ? remaining : lot.quantity;
    put_quantity(task, block, line, kept);
    remaining -= kept;
    if (remaining <= 0) break;
    if (!line_for_rest(task, block, line)) break;
    ++line;
    // The rest gets the item link at once, so that the line is tied to the item even if no further
    // lot fills it. Prices are copied before put_quantity, which needs them to work out the
    // amount.
    put_slot_link(block, in, found.item, line);
    copy_priced_line(task, block, line);
    put_quantity(task, block, line, remaining);
  }
  task.cur_line = static_cast<uint16_t>(line);
  task.cur_prompt = prompt_of(block, col0);
  set_flag(task, goto_prompt);
}

}  // namespace

// Settles the tag first, from the typing or from the line above, then finds the pallet and its
// item. A line that lacks an item or a lot goes to fill_from_lots; a line with both must match the
// pallet and goes to take_lot. A refusal shows its message and returns without changing the line's
// item or quantities.
void PalletTag() {
  PWS* const task = find_pws();
  work_block* const found_block = task ? block_of(*task) : nullptr;
  if (!found_block || !has_prompt(*found_block, col0)) return;
  work_block& block = *found_block;
  const int db = task->dataset;
  const int line = task->cur_line ? task->cur_line : 1;
  std::string tag(
      text::text_trim(std::string_view(task->input_text).substr(0, sales::pallet_tag_limit)));

  const std::string above = line >= 2 ? slot_text(block, col0, line - 1) : "";
  if (tag.empty()) {
    // An empty tag means something only below the first line and after the plus or minus key: the
    // tag is then derived from the one above. Otherwise the column may stay empty.
    if (line < 2 || (task->last_key != plus_key && task->last_key != minus_key)) return;
    tag = above.substr(0, sales::pallet_tag_limit);
    if (!acctutil::next_number(tag)) return;
    put_slot(block, col0, tag, line);
    task->exit_code = exit_next;
  } else if (line >= 2) {
    // The typed tag may be completed with the help of the tag above; an empty result means that it
    // stands as typed.
    const std::string completed = sales::completed_tag(above, tag);
    if (!completed.empty()) {
      tag = completed.substr(0, sales::pallet_tag_limit);
      put_slot(block, col0, tag, line);
    }
  }

  const std::optional<sales::pallet> pallet = sales::find_pallet(db, tag);
  const unique_buf item(pallet ? record::rcredf(db, pallet->item, file_of(db, file_kind::inventory))
                               : nullptr);
  // An unknown tag and a pallet whose item record cannot be read end here with the same message as
  // an empty pallet.
  if (!item) {
    error::msg_show(msg_flags::refusal, pallet_empty);
    return;
  }
  const int64_t line_item = link_of(block, 0, line);
  if (line_item != 0 && line_item != pallet->item) {
    error::msg_show(build_flags(msg_flags::internal), wrong_item);
    return;
  }
  const int64_t line_lot = link_of(block, 2, line);
  if (line_item == 0 || line_lot == 0) {
    task->cur_line = static_cast<uint16_t>(line);
    fill_from_lots(*task, block, tag, *pallet, item.get());
    return;
  }
  std::optional<sales::pallet_lot> on_pallet;
  for (const sales::pallet_lot& each : sales::pallet_lots(db, tag, sales::most_pallet_lots)) {
    if (each.address == line_lot) on_pallet = each;
  }
  if (!on_pallet) {
    error::msg_show(build_flags(msg_flags::internal), wrong_lot);
    return;
  }
  if (pallet->quantity <= 0) {
    error::msg_show(msg_flags::refusal, pallet_empty);
    return;
  }
  if (on_pallet->quantity <= 0) {
    error::msg_show(build_flags(msg_flags::internal), wrong_lot);
    return;
  }
  // One lot cannot hold more than the whole pallet, so 40 of a lot on a pallet of 30 is refused as
  // a bad tag.
  if (on_pallet->quantity > pallet->quantity) {
    error::msg_show(build_flags(msg_flags::internal), bad_lot_quantity);
    return;
  }
  // The lot is locked only after all checks on the tag have passed, and before any quantity is
  // changed.
  if (!hold_stock_lock(block, db, line_lot)) return;
  const std::optional<int64_t> shipped = line_quantity(*task, block, qs, line);
  if (!shipped) return;
  take_lot(*task, block, line, *shipped, on_pallet->quantity);
}

}  // namespace invoicing
