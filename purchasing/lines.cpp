/*
 * Reads, extends and fills the lines of a purchase invoice straight from the screen's prompts,
 * where the values stay as texts between calls. The reading functions turn a text into a scaled
 * number or show a message and return nothing, and the extension stops on that before it writes.
 * One list of the line prompts serves both the line count and the opening of a line, so the
 * columns stay level. The default account of a line is completed with a job found by walking up
 * the tasks that called this one.
 */
#include "purchasing/lines.h"

#include "common/job_block.h"
#include "common/lib_slots.h"
#include "get/account_value.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "sales/line_moves.h"
#include "sales/money.h"

namespace purchasing {
namespace {

constexpr int account_link_count = 6;
constexpr int item_links = 4;
constexpr std::string_view job_screen = "JOB";

void refuse(int line, std::string_view typed, std::string_view what) {
  error::msg_show(refusal_flags, text::join("Line ", line, ": \"", typed, "\" is not ", what));
}

int line_of(const PWS& task, int line) {
  if (line) return line;
  return task.cur_line ? task.cur_line : 1;
}

}  // namespace

bool at_slot(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

// With every prompt present the list has 30 entries, 20 from the named slots and 10 hidden
// columns, and the array has room for 40; new groups must stay within that.
line_prompt_list line_prompts(const work_block& block) {
  line_prompt_list list{};
  const auto add = [&](slot s, int links) {
    if (!has_prompt(block, s)) return;
    for (int n = 0; n < links; ++n) {
      list.prompts[list.count++] = static_cast<uint16_t>(prompt_of(block, s) + n);
    }
  };
  add(qo, 1);
  add(qr, 1);
  add(in, item_links);
  add(ds, 1);
  add(up, 1);
  add(ad, 1);
  add(am, 1);
  add(ac, account_link_count);
  add(pcs, 1);
  add(psa, 1);
  add(jam, 1);
  add(jbd, 1);
  // Counts through the slots by number, so the ten column slots must stay consecutive from `col0`.
  for (int s = col0; s < col0 + 10; ++s) add(static_cast<slot>(s), 1);
  return list;
}

int lines_on_screen(const work_block& block) {
  const line_prompt_list list = line_prompts(block);
  return sales::line_count(0, list.span());
}

bool open_line(const work_block& block, int line) {
  const line_prompt_list list = line_prompts(block);
  if (sales::open_line_after(0, list.span(), line, last_line)) return true;
  error::msg_show(refusal_flags, too_many_lines);
  return false;
}

std::optional<int64_t> quantity_at(const work_block& block, slot s, int line, int64_t if_empty) {
  const std::string typed = text_at(block, s, line);
  const std::optional<int64_t> value = sales::quantity_of(typed, if_empty);
  if (!value) refuse(line, typed, "a quantity");
  return value;
}

std::optional<int64_t> whole_at(const work_block& block, slot s, int line) {
  const std::string typed = text_at(block, s, line);
  const std::optional<int64_t> value = sales::whole_of(text::text_trim(typed));
  if (!value) refuse(line, typed, "a number");
  return value;
}

std::string whole_text(int64_t value, bool empty_zero) {
  if (value == 0 && empty_zero) return {};
  return std::to_string(value);
}

std::optional<int64_t> extension_quantity(const work_block& block, int line) {
  // A line with neither quantity counts as 1, so that a price alone still makes an amount: 25000 x
  // 10000 / 1000000 = 250, that is 2.50.
  const bool any = !text::text_trim(text_at(block, qr, line)).empty() ||
                   !text::text_trim(text_at(block, qo, line)).empty();
  if (!any) return one;
  return quantity_at(block, qr, line, 0);
}

bool extend_purchase_line(PWS& task, int line) {
  const work_block* const block = block_of(task);
  if (!block) return false;
  line = line_of(task, line);
  const std::optional<int64_t> quantity = extension_quantity(*block, line);
  if (!quantity) return false;
  // All three texts are read before the test, so each one that is no number gets its message in
  // the same pass.
  const std::optional<int64_t> freight = whole_at(*block, ad, line);
  const std::optional<int64_t> amount = whole_at(*block, am, line);
  const std::optional<int64_t> price = whole_at(*block, up, line);
  if (!freight || !amount || !price) return false;
  int64_t result = 0;
  // Amount 1300, freight 100 and quantity 30000 (three) give (1300 - 100) x 1000000 / 30000 =
  // 40000, a unit price of 4.0000. The quantity is tested because it is the divisor.
  if (*amount != 0 && *quantity != 0) {
    int64_t base = 0;
    if (__builtin_sub_overflow(*amount, *freight, &base) ||
        !basecore::int64_muldiv(base, price_scale, *quantity, result)) {
      error::msg_show(range_flags, out_of_range);
      return false;
    }
    put_text(*block, up, whole_text(result), line);
    return true;
  }
  // The same line the other way: 40000 x 30000 / 1000000 = 1200, plus freight 100 makes 1300. Both
  // steps are checked before the prompt is written.
  if (!basecore::int64_muldiv(*price, *quantity, price_scale, result) ||
      __builtin_add_overflow(result, *freight, &result)) {
    error::msg_show(range_flags, out_of_range);
    return false;
  }
  put_text(*block, am, whole_text(result), line);
  return true;
}

dma job_of_caller(PWS& task) {
  if (!acctutil::screen_is(acctutil::any_caller, job_screen, 0)) return 0;
  // The search starts at the parent, and the nearest job screen decides: when it has no job block
  // the answer is 0, and screens further up are not tried.
  for (PWS* caller = task.pws_parent; caller; caller = caller->pws_parent) {
    if (text::text_upper(text::text_trim(caller->screen_name)) != job_screen) continue;
    const auto* const job = static_cast<const job_block*>(caller->lib_slots[lib_slot::job]);
    return job ? job->loaded_address : 0;
  }
  return 0;
}

void put_line_account(const work_block& block, slot s, int line, const account_value& value,
                      std::string_view text) {
  if (!has_prompt(block, s)) return;
  put_text(block, s, text, line);
  put_account_links(block, s, value, line);
}

void default_line_account(PWS& task, const work_block& block, int line) {
  if (!has_prompt(block, ac) || account_links(block, ac, line).main) return;
  account_value value = block.line_account.value;
  std::string text = block.line_account.text;
  // The stored text is reused as long as the value is unchanged. Once a job is added the text has
  // to be built again, or it would not match the links.
  if (!value.job) {
    if (const dma job = job_of_caller(task)) {
      value.job = job;
      char shown[account_text_size * 2];
      get::dspaccount(&value, shown, sizeof shown);
      text = shown;
    }
  }
  put_line_account(block, ac, line, value, text);
}

}  // namespace purchasing
