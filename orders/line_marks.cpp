// The order line's mark columns: "+-" (a single action cycles the line's link marks, a double
// click hides the order's detail under order summaries or shows it again, where the installation
// allows it) and "#0", the pallet tag, which must name a pallet holding the line's item and lot.
#include <algorithm>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "orders/handlers.h"
#include "orders/lines.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "sales/line_marks.h"
#include "sales/pallet_tag_entry.h"
#include "sales/pallet_tags.h"
#include "screen/prompt/prompt_api.h"

namespace orders {
namespace {

using namespace sales::line_code_form;
constexpr uint32_t pallet_refusal_flags = 0x44;
constexpr std::string_view pallet_empty = "Pallet is empty";
constexpr std::string_view wrong_item = "Pallet doesn't contain this item";
constexpr std::string_view wrong_lot = "Pallet doesn't contain this lot";
// Exit code PalletTag sets when the tag entry asks to move on.
constexpr uint16_t exit_next = 1;

// A refused tag leaves the column empty with the cursor on it.
void refuse_tag(PWS& task, const work_block& block, int line, std::string_view message) {
  // The target prompt and line are set along with goto_prompt, so the cursor returns to the
  // refused tag's line.
  error::msg_show(pallet_refusal_flags, message);
  put_slot(block, col0, "", line);
  task.cur_prompt = prompt_of(block, col0);
  task.cur_line = static_cast<uint16_t>(line);
  set_flag(task, goto_prompt);
}

}  // namespace

void LineCode() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block || !has_prompt(*block, plus_minus)) return;
  const uint16_t marks = prompt_of(*block, plus_minus);
  // The cursor must already have been on the column: arriving from another prompt leaves
  // prev_prompt different, and nothing is changed.
  if (task->cur_prompt != marks || task->prev_prompt != marks) return;
  const std::vector<uint16_t> prompts = line_prompts(*task, *block);
  // Filled by position, so the order of these prompts must match the fields of mark_columns.
  const sales::mark_columns columns{marks,
                                    prompt_of(*block, qo),
                                    prompt_of(*block, nd),
                                    prompt_of(*block, ds),
                                    prompt_of(*block, up),
                                    prompt_of(*block, xp),
                                    prompt_of(*block, in),
                                    prompt_of(*block, ac),
                                    prompt_of(*block, tx),
                                    prompts,
                                    max_lines,
                                    task->dataset};

  // Any click kind but a double click cycles the mark. This path ends without asking a question or
  // working out the totals again.
  if (task->click_kind != double_click) {
    did_it_change();
    sales::cycle_line_mark(columns, task->cur_line ? task->cur_line : 1);
    // Redisplays the column only when the task has a window to draw in.
    if (task->window_dc != dc_handle::none) screen::prompt(redisplay_now, marks);
    set_flag(*task, goto_prompt);
    return;
  }
  // The installation's permission governs hiding and showing alone; cycling a mark has already
  // been handled above.
  if (!block->allow_order_summary) return;
  // Read once, before the question, so that the question shown and the action taken agree.
  const bool hidden = sales::detail_hidden(columns);
  // Declining leaves the order as it was, which is why did_it_change comes after the answer.
  if (!error::msg_ask(detail_question_flags, hidden ? "Show order detail" : "Hide order detail",
                      detail_question_row, detail_question_column)) {
    return;
  }
  did_it_change();
  if (hidden) {
    sales::show_detail(columns);
  } else {
    // The sales library does the hiding but asks its question and reports the line limit through
    // these two callbacks.
    sales::hide_calls calls{[](const std::string& question) {
                              return error::msg_input(count_question_flags, question, 0, 0, "");
                            },
                            [] { error::msg_show(msg_flags::notice, line_limit_message); }};
    calls.line_amounts = true;
    // Only a setting that starts with a capital Y turns this on; an empty one leaves it off.
    calls.use_description =
        userprefs::user_setting(0, userprefs::installation_scope, "ASSEMBLY USE DESCRIPTION")
            .starts_with('Y');
    sales::hide_detail(columns, calls);
  }
  // Needed after both hiding and showing, since either may change the lines the totals are taken
  // from.
  order_totals(*task, *block);
}

void PalletTag() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found || !has_prompt(*found, col0)) return;
  const work_block& block = *found;
  const int db = task->dataset;
  const int line = task->cur_line ? task->cur_line : 1;
  const std::string above = line >= 2 ? slot_text(block, col0, line - 1) : "";
  const std::optional<sales::pallet_tag_entry> entry =
      sales::read_pallet_tag_entry(task->input_text, above, line, task->last_key);
  // With no entry to act on, the column and the cursor are left alone.
  if (!entry) return;
  const std::string& tag = entry->tag;
  // The column is rewritten only when the reader completed the tag; otherwise the text typed
  // stands.
  if (entry->completed) put_slot(block, col0, tag, line);
  if (entry->advance) task->exit_code = exit_next;

  // The pallet, found as the invoice finds it: its item, then its lots.
  const std::optional<sales::pallet> pallet = sales::find_pallet(db, tag);
  // An unknown tag and a pallet with nothing left on it are refused with the same message.
  if (!pallet || pallet->quantity <= 0) return refuse_tag(*task, block, line, pallet_empty);
  // Compares record links, not item text. A line with no item has link 0 and so does not match a
  // pallet that holds one.
  if (slot_link(block, in, line) != pallet->item) {
    return refuse_tag(*task, block, line, wrong_item);
  }
  // Occurrence 2 of the item's links is the lot. A line that names none needs only the item to
  // match.
  const dma lot = slot_link(block, in, line, 2);
  if (lot == 0) return;
  const std::vector<sales::pallet_lot> lots =
      sales::pallet_lots(db, tag, sales::most_pallet_lots);
  // The lot must be on the pallet with a quantity above 0: a matching lot listed with quantity 0
  // is still refused. At most most_pallet_lots lots are looked at.
  if (std::ranges::none_of(lots, [&](const sales::pallet_lot& each) {
        return each.address == lot && each.quantity > 0;
      })) {
    refuse_tag(*task, block, line, wrong_lot);
  }
}

}  // namespace orders
