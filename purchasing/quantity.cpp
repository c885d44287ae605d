// `quantity`: the line's quantities, price, amount, allocated freight and job amount, and the
// header's freight and paid amount; each entry extends the line and totals the invoice again.
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "purchasing/lines.h"
#include "purchasing/purchasing.h"

namespace purchasing {
namespace {

constexpr uint16_t exit_line_removed = 11;
constexpr uint16_t exit_back = 3, exit_up = 5, exit_tab_back = 20;
constexpr uint64_t lookup_word = 0xFFFF;
constexpr int64_t percent = 100;
constexpr int64_t whole_share = 10'000;  // a job amount's rate in hundredths of a percent

void move_to(PWS& task, const work_block& block, slot s, int line) {
  if (!has_prompt(block, s)) return;
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = static_cast<uint16_t>(line);
  set_flag(task, goto_prompt);
}

void hold(PWS& task) { set_flag(task, goto_prompt); }

// The job amount of the line's amount by the key that ended the entry: '+' adds the value, '*'
// takes that percentage, '/' divides by it as a percentage, any other key marks the amount up to
// a margin of the value (hundredths of a percent). A divisor of 0 leaves the job amount alone.
void job_amount(PWS& task, const work_block& block, int line) {
  const std::optional<int64_t> base = whole_at(block, am, line);
  const std::optional<int64_t> value = whole_at(block, jam, line);
  if (!base || !value) return hold(task);
  int64_t result = 0;
  bool fits = true;
  const auto cannot = [&](int64_t divisor_value) {
    error::msg_show(refusal_flags,
                    "Job amount can't be computed with " + std::to_string(divisor_value));
  };
  switch (task.last_key) {
    case '+': fits = !__builtin_add_overflow(*base, *value, &result); break;
    case '*': fits = basecore::int64_muldiv(*base, *value, percent, result); break;
    case '/':
      if (*value == 0) return cannot(*value);
      fits = basecore::int64_muldiv(*base, percent, *value, result);
      break;
    default:
      if (*value == whole_share) return cannot(*value);
      fits = basecore::int64_muldiv(*base, whole_share, whole_share - *value, result);
      break;
  }
  if (!fits) {
    error::msg_show(range_flags, out_of_range);
    return;
  }
  put_text(block, jam, whole_text(result), line);
}

// The end of an entry of a quantity, the item or the price: a fresh look-up or a changed text
// derives the amount from the price again.
void extend_and_total(PWS& task, const work_block& block, int line, int db) {
  if (gbl().lookup_result.bits() & lookup_word) put_text(block, am, "", line);
  if (!extend_purchase_line(task, line)) return hold(task);
  compute_paid_amount(task, db);
}

void scan_marker_end(PWS& task, const work_block& block, int line) {
  if (block.scan_marker && task.last_key == static_cast<uint8_t>(block.scan_marker)) {
    move_to(task, block, in, line);
  }
}

}  // namespace

void quantity_of_line(PWS& task, work_block& block) {
  const int db = task.dataset;
  const int line = task.cur_line ? task.cur_line : 1;
  const bool in_fa = at_slot(task, block, fa), in_pd = at_slot(task, block, pd);

  if (task.exit_code == exit_line_removed && !in_fa && !in_pd) {
    did_it_change();
    put_text(block, am, "", line);
    put_text(block, up, "", line);
    if (extend_purchase_line(task, line)) compute_paid_amount(task, db);
    return;
  }

  if (at_slot(task, block, qo)) {
    if (line > last_line) {
      error::msg_show(refusal_flags, too_many_lines);
      put_text(block, qo, "", line);
      task.cur_line = static_cast<uint16_t>(line - 1);
      return hold(task);
    }
    if (!quantity_at(block, qo, line, 0)) return hold(task);
    put_text(block, qr, text_at(block, qo, line), line);
    gbl().lookup_result.store(1);
  } else if (at_slot(task, block, qr)) {
    if (!quantity_at(block, qr, line, 0)) return hold(task);
    if (text_at(block, up, line).empty()) return scan_marker_end(task, block, line);
  } else if (at_slot(task, block, up)) {
    const std::optional<int64_t> price = whole_at(block, up, line);
    if (!price) return hold(task);
    if (*price != 0) {
      default_line_account(task, block, line);
    } else if (task.exit_code != exit_back && task.exit_code != exit_up &&
               task.exit_code != exit_tab_back) {
      move_to(task, block, am, line);
    }
  } else if (at_slot(task, block, am)) {
    const std::optional<int64_t> amount = whole_at(block, am, line);
    if (!amount) return hold(task);
    if (*amount != 0) default_line_account(task, block, line);
    if (!extend_purchase_line(task, line)) return hold(task);
    compute_paid_amount(task, db);
    return;
  } else if (at_slot(task, block, ad)) {
    if (!whole_at(block, ad, line)) return hold(task);
    put_text(block, am, "", line);
    if (!extend_purchase_line(task, line)) return hold(task);
    compute_paid_amount(task, db);
    return;
  } else if (in_fa) {
    const std::optional<int64_t> freight = whole_at(block, fa, 1);
    if (!freight) return hold(task);
    if (*freight != 0 && task.exit_code != exit_back && task.exit_code != exit_up) {
      move_to(task, block, fc, 1);
    }
    compute_paid_amount(task, db);
    return;
  } else if (in_pd) {
    if (!whole_at(block, pd, 1)) return hold(task);
    block.paid_recomputed = 0;
    compute_paid_amount(task, db);
    return;
  } else if (at_slot(task, block, jam)) {
    job_amount(task, block, line);
    return;
  } else if (!at_slot(task, block, in)) {
    return;
  }
  extend_and_total(task, block, line, db);
  scan_marker_end(task, block, line);
}

void quantity() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (block) quantity_of_line(*task, *block);
}

}  // namespace purchasing
