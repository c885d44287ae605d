// The billing page as the screen holds it, and its refill: the lines emptied, gathered again
// from the job's activity, and the lines the clerk ticked ticked again, unless they are billed.
#include <utility>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "jobs/job/billing.h"
#include "jobs/job/billing_fill.h"
#include "jobs/job/job.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace jobs {
namespace {

// The page's line prompts, "BDT" to "BBL", emptied before a refill; "BDC" carries the source.
constexpr slot line_slots[] = {bdt, bdc, bds, bhr, bcs, bba, bbl, bln, cgl, sgl};
constexpr uint32_t page_refreshed_bit = 0x4000;

bool whole_number(std::string_view text) {
  const std::string_view trimmed = text::text_trim(text);
  if (trimmed.empty()) return false;
  size_t at = trimmed.front() == '-' ? 1 : 0;
  if (at == trimmed.size()) return false;
  for (; at < trimmed.size(); ++at) {
    if (trimmed[at] < '0' || trimmed[at] > '9') return false;
  }
  return true;
}


}  // namespace

std::vector<page_line> page_lines(const work_block& block) {
  std::vector<page_line> lines;
  for (int n = 1;; ++n) {
    page_line line;
    line.kind = text_at(block, bdt, n);
    if (line.kind.empty()) break;
    line.line = n;
    line.doc_text = text_at(block, bdc, n);
    line.source = static_cast<dma>(number_at(block, bdc, n));
    line.description = text_at(block, bds, n);
    line.job = static_cast<dma>(number_at(block, bds, n));
    line.quantity = text_at(block, bhr, n);
    line.cost = text::text_to_long(text_at(block, bcs, n));
    const std::string amount = text_at(block, bba, n);
    line.amount_known = whole_number(amount);
    line.amount = line.amount_known ? text::text_to_long(amount) : 0;
    line.box = text_at(block, bbl, n);
    line.source_line = static_cast<int>(text::text_to_long(text_at(block, bln, n)));
    line.cost_account = static_cast<dma>(number_at(block, cgl, n));
    line.income_account = static_cast<dma>(number_at(block, sgl, n));
    lines.push_back(std::move(line));
  }
  return lines;
}

void empty_bill_page(const work_block& block) {
  for (const slot s : line_slots) {
    if (!has_prompt(block, s)) continue;
    field::fld_put(0, prompt_of(block, s), 0, "");
    if (s == bdc) field::fld_del_num(0, prompt_of(block, s), 0);
  }
}

void load_bill_page(PWS& task, work_block& block) {
  if (block.unsaved && task.cur_prompt != prompt_of(block, gp)) {
    const dma shown = block.loaded_address;
    file_job(task, block, false);
    block.loaded_address = shown;
    if (shown != 0) load_job(task, block);
  }
  empty_bill_page(block);
  if (text_at(block, bir).find("circle") == std::string::npos) {
    for (const slot s : {bir, inr, lar, pur}) put_text(block, s, circle_on);
    put_text(block, sa, check_off);
    bill_selection_clear(block);
  }
  // The remembered ticks come back as the lines are written; a line billed meanwhile leaves
  // the selection.
  page_ticks ticks;
  for (const bill_entry& entry : bill_selection(task, block)) {
    ticks.selected.insert({entry.address, entry.line});
  }
  fill_bill_page(task, block, 0, switch_is_on(text_at(block, bir)), check_is_on(text_at(block, is)),
                 block.loaded_address, block.loaded_record, ticks.selected.empty() ? nullptr : &ticks);
  for (const auto& [address, line] : ticks.billed) {
    bill_unselect(block, {address, static_cast<uint16_t>(line)});
  }
  task.flag_word_0.clear(page_refreshed_bit);
}

void LoadBillPage() {
  const auto [task, block] = context();
  if (block) load_bill_page(*task, *block);
}

}  // namespace jobs
