// Clicks on the billing page: a line's box ticks, unticks or (with the full right) un-bills it;
// "SA" ticks every unbilled line; the switches refill the page; a schedule row's mark flips.
#include "common/billed_records.h"
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "jobs/job/billing.h"
#include "jobs/job/job.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/library.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/prompt/prompt_api.h"

namespace jobs {
namespace {

constexpr uint32_t question_flags = 0x100420;
constexpr int question_row = 10, question_column = 20;
constexpr uint32_t full_flags = 0x800;  // the selection is full
constexpr uint32_t unbill_right = 0x8000;
constexpr uint32_t page_refreshed_bit = 0x4000;
constexpr uint32_t show_switch = 0x12000;
constexpr std::string_view schedule_mark = "{{v4,b=checkmark,w.16,d.08}}";

bill_entry entry_of(const page_line& line) {
  // The entry names the line in its source record, not the row on the page, so it still fits after
  // a refill has moved the rows.
  return {static_cast<int64_t>(line.source), static_cast<uint16_t>(line.source_line)};
}

// False when the selection is full (the clerk has been told).
bool tick(PWS& task, work_block& block, const page_line& line) {
  // A line whose amount is no number cannot be billed, so it is not ticked.
  if (!line.amount_known || line.source == 0) return true;
  if (!bill_select(task, block, entry_of(line))) {
    error::msg_show(full_flags, text::join("No more than ", bill_selection_limit,
                                           " lines can be ticked at once"));
    return false;
  }
  // The box is drawn only once the table holds the entry, so the page does not show a tick that
  // the selection lacks.
  put_text(block, bbl, box_ticked, line.line);
  return true;
}

void untick(work_block& block, const page_line& line) {
  // Unselecting an entry that is not held changes nothing, so `select_all` can call this for
  // unticked lines too.
  bill_unselect(block, entry_of(line));
  put_text(block, bbl, box_empty, line.line);
}

// Clears the billed marks of the line in its source, under the source's lock.
void unbill(PWS& task, work_block& block, const page_line& line) {
  {
    // The rights flag covers the test alone; its scope closes before the questions are asked.
    const flag_scope rights(task, sales::rights_query);
    if (!userprefs::user_right(hold_rights_group, rights_program, unbill_right)) {
      error::msg_show(refusal, "You must have full privileges to un-bill a line");
      return;
    }
  }
  // Both questions must be answered yes; a no to the first skips the second.
  if (!error::msg_ask(question_flags, "Do you want to un-bill this line", question_row,
                      question_column) ||
      !error::msg_ask(question_flags, "This line will be un-billed immediately! Continue",
                      question_row, question_column)) {
    return;
  }
  // Occurrences in the source count from 1, so a line number of 0 or less names no line to clear.
  if (line.source == 0 || line.source_line <= 0) return;
  const int db = task.dataset;
  record::start_delayed_write();
  unique_buf source(record::rcredl(db, line.source));
  bool written = false;
  if (source) {
    const billed_records::billed_mark mark = billed_mark_of(line.source);
    // The text and the link of the mark are cleared in the same locked record and reach the file
    // with one write.
    field::fld_put(source.get(), mark.text_field, line.source_line, "");
    field::fld_put_num(source.get(), mark.link_field, line.source_line, 0);
    // `rcwrtd` takes the buffer over, so the owner must let go of it first. A source that could
    // not be read leaves `written` false.
    written = record::rcwrtd(db, source.release()) != 0;
  }
  if (!written) record::abort_delayed_write();
  // The end is tested first so that it runs after an abort as well. The box is emptied only when
  // the record was written and the delayed write ended well; otherwise the page keeps showing the
  // line as billed.
  if (record::end_delayed_write() && written) put_text(block, bbl, box_empty, line.line);
}

void select_all(PWS& task, work_block& block) {
  // The old state is read before the box flips, because it decides whether the loop ticks or
  // unticks.
  const bool on = check_is_on(text_at(block, sa));
  put_text(block, sa, on ? check_off : check_on);
  for (const page_line& line : page_lines(block)) {
    if (box_is_billed(line.box)) continue;
    if (on) {
      untick(block, line);
    } else if (!tick(task, block, line)) {
      // Stopping at the first refusal shows the message once instead of for each remaining line.
      // Lines without a known amount return true from `tick` and do not stop the loop.
      break;
    }
  }
}

}  // namespace

void ToggleBill() {
  const auto [task, block] = context();
  if (!block) return;
  const uint16_t clicked = task->click_prompt;
  const int at = task->click_line > 0 ? task->click_line : 1;
  const size_t s = slot_of_prompt(*block, clicked);
  if (s == bbl) {
    std::vector<page_line> lines = page_lines(*block);
    // A click below the last filled line does nothing.
    if (at > static_cast<int>(lines.size())) return;
    const page_line& line = lines[static_cast<size_t>(at - 1)];
    if (box_is_billed(line.box)) {
      unbill(*task, *block, line);
    } else if (box_is_ticked(line.box)) {
      untick(*block, line);
    } else {
      tick(*task, *block, line);
    }
  } else if (s == sa) {
    select_all(*task, *block);
  } else if (s == scm) {
    did_it_change_now(*task, *block);
    const bool empty = text_at(*block, scm, at).empty();
    // The row's own text is the state: an empty one gets the mark, and one with any text is
    // emptied.
    put_text(*block, scm, empty ? schedule_mark : "", at);
    return;
  } else if (s == is) {
    put_text(*block, is, check_is_on(text_at(*block, is)) ? check_off : check_on);
    LoadBillPage();
    // The refill redraws the page, so this branch leaves before the redraw at the end, which
    // serves the line boxes and "SA".
    return;
  } else if (s == bir || s == inr || s == lar || s == pur) {
    const auto which = static_cast<slot>(s);
    // Each of the four switches flips by itself; turning one on does not turn another off.
    put_text(*block, which, switch_is_on(text_at(*block, which)) ? circle_off : circle_on);
    screen::prompt(show_switch, clicked);
    // The switch changes which lines are listed, so "SA" starts again unticked. The table of
    // ticked lines is not touched here.
    put_text(*block, sa, check_off);
    LoadBillPage();
    return;
  } else {
    return;
  }
  screen::prompt(show_at_once, clicked);
  // Clearing the bit and setting `goto_prompt` come last, after the clicked box or "SA" has its
  // new text.
  task->flag_word_0.clear(page_refreshed_bit);
  set_flag(*task, goto_prompt);
}

}  // namespace jobs
