// The link-mark column "+-": a single action cycles the line's marks, a double click hides the
// invoice's detail under order summaries or shows it again, where the installation allows it.
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "invoicing/build_options.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/line_set.h"
#include "invoicing/line_tools.h"
#include "platform/error/messages.h"
#include "platform/userprefs/userprefs.h"

namespace invoicing {
namespace {

using namespace sales::line_code_form;

}  // namespace

// The values are matched to the fields of sales::mark_columns by position, so their order here
// must follow that struct.
sales::mark_columns mark_columns_of(const PWS& task, const work_block& block,
                                    const std::vector<uint16_t>& prompts) {
  return {prompt_of(block, plus_minus),
          prompt_of(block, qo),
          prompt_of(block, qs),
          prompt_of(block, ds),
          prompt_of(block, up),
          prompt_of(block, am),
          prompt_of(block, in),
          prompt_of(block, ac),
          prompt_of(block, tx),
          prompts,
          last_line(block),
          task.dataset};
}

// Does nothing unless the marks column is both the current and the previous prompt, so arriving
// there from another field changes no mark.
void LineCode() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block || !has_prompt(*block, plus_minus)) return;
  const uint16_t marks = prompt_of(*block, plus_minus);
  if (task->cur_prompt != marks || task->prev_prompt != marks) return;
  const std::vector<uint16_t> prompts = line_prompts(*task, *block);
  const sales::mark_columns columns = mark_columns_of(*task, *block, prompts);

  if (task->click_kind != double_click) {
    did_it_change();
    sales::cycle_line_mark(columns, task->cur_line ? task->cur_line : 1);
    show_slot(*task, *block, plus_minus, redisplay_now);
    set_flag(*task, goto_prompt);
    return;
  }
  if (!order_summary_allowed()) return;
  task->focus_paint = 0;
  // The present state picks both the question and the direction, so a second double click undoes
  // the first.
  const bool hidden = sales::detail_hidden(columns);
  if (!error::msg_ask(detail_question_flags, hidden ? "Show invoice detail" : "Hide invoice detail",
                      detail_question_row, detail_question_column)) {
    return;
  }
  // Marked as changed after the clerk has agreed; a refused question leaves the invoice as it was.
  did_it_change();
  if (hidden) {
    sales::show_detail(columns);
    return;
  }
  // The callbacks let the sales code ask for a count and report the line limit without knowing the
  // screen. The second one refers to the block, which outlives the call below.
  sales::hide_calls calls{[](const std::string& question) {
                            return error::msg_input(count_question_flags, question, 0, 0, "");
                          },
                          [&] { error::msg_show(msg_flags::notice, line_limit_text(*block)); }};
  if constexpr (standard_build) {
    calls.line_amounts = true;
    const std::string setting =
        userprefs::user_setting(0, userprefs::installation_scope, "ASSEMBLY USE DESCRIPTION");
    // Just a capital Y turns this on; an empty setting leaves the description unused.
    calls.use_description = setting.starts_with('Y');
  }
  sales::hide_detail(columns, calls);
}

}  // namespace invoicing
