// The category ("CA"), status ("CD") and rate ("RT") prompts of a ticket's lines.
#include <algorithm>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/inventory.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/string/quantities.h"
#include "record/records.h"

namespace time_tickets {
namespace {

constexpr uint16_t exit_enter = 13, key_star = 42;
constexpr uint32_t category_flags = 0x32000, labour_start_flags = 0x2000;
constexpr uint32_t labour_refusal = 0x800;
constexpr size_t account_text_size = 40;

int current_line(const PWS& task) { return task.cur_line ? task.cur_line : 1; }

// A LABOR item fills what the line lacks and gives the rates of the job.
void apply_labour_item(work_block& block, buf_block* item, int line) {
  using namespace item_field;
  // The employee's rate fills only an empty prompt, so a rate already on the line stays.
  if (text_at(block, rt, line).empty()) put_text(block, rt, std::to_string(block.pay_rate), line);
  const int64_t cost = field::fld_num(item, item_field::cost, cost_width);
  block.charge_rate = block.burdened_rate;
  // Without a burdened rate the item's cost is used, brought to the block's rate scale: a cost of
  // 250000 gives 2500 at scale 1 and 250000 at scale 100.
  if (block.charge_rate == 0) {
    int64_t rate = 0;
    basecore::int64_muldiv(cost, block.rate_scale, 100, rate);
    block.charge_rate = rate;
  }
  // The whole-number division drops the last two digits of the item's first price, so 650000
  // becomes 6500. A price below 100 becomes 0 and gives way to the employee's charge.
  block.labor_charge = basecore::text_to_int64(field::fld_text(item, prices, 1)) / 100;
  if (block.labor_charge == 0) block.labor_charge = block.employee_charge;

  const std::string first_type = field::fld_text(item, type, 1);
  // An item whose first type line is "LABOR", in any case, has its class on the second line;
  // otherwise the first line is the class itself. The item number stands in when that leaves
  // nothing.
  std::string class_code =
      text::text_upper(text::text_trim(first_type)) == "LABOR" ? field::fld_text(item, type, 2)
                                                                : first_type;
  if (class_code.empty()) class_code = field::fld_text(item, item_number, 1);
  put_text(block, wc, class_code, line);

  // The prompt takes the account's text and main number, and the next prompt number takes the
  // first level. An account already typed is kept.
  if (text_at(block, gl, line).empty() && has_prompt(block, gl)) {
    account_value value{};
    char text[account_text_size] = {};
    get::GetSubrelGL(2, item, accounts, line_account_group, &value, text);
    field::fld_put(0, prompt_of(block, gl), line, text);
    field::fld_put_num(0, prompt_of(block, gl), line, value.main);
    field::fld_put_num(0, prompt_of(block, gl) + 1, line, value.levels[0]);
  }
  if (text_at(block, ds, line).empty()) {
    put_text(block, ds, field::fld_text(item, item_field::description, 1), line);
  }
  // Unlike the account and description above, these two replace what the line holds whenever the
  // item names an account.
  if (const int64_t account = field::fld_num(item, accounts, cost_account); account != 0) {
    put_number(block, jcg, account, line);
  }
  if (const int64_t account = field::fld_num(item, accounts, sales_account); account != 0) {
    put_number(block, jsg, account, line);
  }
}

}  // namespace

void category() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const int line = current_line(task);
  uint32_t flags = category_flags;
  if (task.exit_code == exit_enter && task.last_key == key_star) {
    if (!task.input_text[0]) text::copy_text(task.input_text, sizeof task.input_text, "LABOR");
    flags = labour_start_flags;
  }
  // Taken after the star key has filled in "LABOR", so that this input does not count as empty.
  const bool typed_empty = !task.input_text[0];
  int64_t item_link = 0;
  const dma item_address = get::getinv(flags, &item_link, nullptr, nullptr, nullptr, nullptr);
  // Stored even when it is 0, so a category that was not found does not leave an earlier item's
  // link on the line.
  put_number(*block, ca, item_address, line);
  if (typed_empty || item_address == 0) {
    clear_flag(task, goto_prompt);
  } else {
    const int db = task.dataset;
    const int item_file = gbl().file_tables[db].of(file_kind::inventory).file_number;
    const unique_buf item(record::rcredf(db, item_address, item_file));
    if (!item) {
      // An item that cannot be read still leaves a class code: the category text itself.
      put_text(*block, wc, text_at(*block, ca, line), line);
    } else if (!(field::fld_num(item.get(), item_field::flags, item_field::flags_width) &
                 item_field::labor)) {
      // The refusal empties category and class and returns before the rate is filled or overtime
      // is checked.
      error::msg_show(labour_refusal, "Category must have type of LABOR");
      put_text(*block, ca, "", line);
      put_text(*block, wc, "", line);
      set_flag(task, goto_prompt);
      return;
    } else {
      apply_labour_item(*block, item.get(), line);
    }
  }
  if (text_at(*block, rt, line).empty()) put_text(*block, rt, block->pay_rate_text, line);
  check_overtime(task, *block);
}

void cd_prompt() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block || block->pay_rate == 0) return;
  PWS& task = *found;
  const int line = current_line(task);
  // The factor is in tenths: 15 turns a base rate of 1800 into 2700. It is applied to the block's
  // base rate, not to the line's present one, so changing the status twice does not multiply
  // twice.
  const int factor = premium_factor(acctutil::flags_from_text(task.input_text));
  int64_t rate = 0;
  basecore::int64_muldiv(block->pay_rate, factor, 10, rate);
  put_text(*block, rt, std::to_string(rate), line);
  check_overtime(task, *block);
  cost_line(*block, line, factor, false);
}

void rate() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const int line = current_line(task);
  const uint32_t line_status = acctutil::flags_from_text(text_at(*block, cd, line));
  // Only a rate typed on a line without a premium status becomes the base rate. A premium rate
  // kept as the base would be multiplied again by `cd_prompt`.
  if (!(line_status & (status::overtime | status::double_time | status::triple_time))) {
    text::copy_text(block->pay_rate_text, sizeof block->pay_rate_text, task.input_text);
    block->pay_rate = text::text_to_long(task.input_text);
  }
  check_overtime(task, *block);
  // The status is read again instead of using `line_status`, so that a change made by the overtime
  // check counts in the cost.
  const int factor = premium_factor(acctutil::flags_from_text(text_at(*block, cd, line)));
  // The pay rate stands in until a charge rate is known; once set here, it stays in the block for
  // later lines.
  if (block->charge_rate == 0) block->charge_rate = block->pay_rate;
  cost_line(*block, line, factor);
}

}  // namespace time_tickets
