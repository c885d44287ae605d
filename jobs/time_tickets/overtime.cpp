// The totals of a ticket, the three overtime rules and the premium lines they split off, and the
// costing of a line.
#include <algorithm>

#include "common/task_flags.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/string/quantities.h"
#include "sales/line_moves.h"
#include "screen/prompt/prompt_api.h"

namespace time_tickets {
namespace {

// Totals the lines of a ticket, asks the clerk about hours above the limits and moves the agreed
// hours to a premium line under the current one. `check_overtime` leads: it totals, fills an empty
// rate, tries double time, daily and weekly overtime in that order, and totals again because the
// lines may have changed. Hours are read from the prompts as whole hundredths, rates as whole
// numbers at the block's `rate_scale`. `cost_line` takes its rates from the block, not from the
// rate prompt.
constexpr int straight = 10, time_and_half = 15, double_factor = 20, triple_factor = 30;
// Hours are whole hundredths: 750 is seven and a half hours.
constexpr int64_t one_hour = 100;
constexpr uint32_t question_flags = 0x400;

void repaint(const PWS& task) {
  if (task.window_dc != dc_handle::none) screen::prompt(0, 0);
}

bool out_of_range() {
  error::msg_show(range_fault, "Line amount is out of range");
  return false;
}

// A limit of -1 is off; a negative total never exceeds a limit.
bool exceeds(int64_t total, int32_t limit) { return limit >= 0 && total > limit; }

int64_t hours_at(const work_block& block, int line) {
  return text::text_to_long(text_at(block, un, line));
}

// `day_overtime` is kept apart because only the double time rule adds it to the regular hours; the
// daily and weekly rules look at regular hours alone.
struct day_totals {
  int64_t day_regular = 0, day_overtime = 0, week_regular = 0;
};

// TH and TW over every line, and the regular and overtime hours of the current line's day and
// week. A line whose hours are no number, or whose date lies outside the period, counts nowhere:
// it was refused when it was typed.
day_totals total_lines(PWS& task, work_block& block) {
  const int current = task.cur_line ? task.cur_line : 1;
  const int day = day_of(text_at(block, dt, current));
  const int start = day_of(text_at(block, sd));
  // Weeks are counted from the start of the period, not from a fixed weekday: days 0 to 6 after
  // the start are week 0, day 7 opens week 1.
  const int week = (day - start) / 7;
  const uint16_t period_start = day_of(block.period_start_text);
  const uint16_t period_end = day_of(block.period_end_text);
  day_totals totals;
  int64_t total_hours = 0, total_wages = 0;
  for (int k = 1;; ++k) {
    const std::string hours_text = text_at(block, un, k), rate_text = text_at(block, rt, k);
    // Here the lines end where both hours and rate are empty; the date plays no part in it.
    if (hours_text.empty() && rate_text.empty()) break;
    const uint16_t line_day = day_of(text_at(block, dt, k));
    if (!hours_text_valid(hours_text)) continue;
    // A line without a date passes this test and is counted, and a period without a start or an
    // end is open on that side.
    if (line_day != 0 && ((period_start && line_day < period_start) ||
                          (period_end && line_day > period_end))) {
      continue;
    }
    const int64_t hours = text::text_to_long(hours_text);
    total_hours += hours;
    const uint32_t line_status = acctutil::flags_from_text(text_at(block, cd, k));
    int64_t counted = hours;
    if ((line_status & status::flat) ||
        (hours_text.empty() && (line_status & status::rate_once_without_hours))) {
      // A flat line counts as one hour, so its wage is the rate itself: 100000 * 100 / 100 =
      // 100000. The day and week totals also get this one hour, while TH has already taken the
      // hours as typed.
      counted = one_hour;
    }
    int64_t wage = 0;
    // A rate of 1250 for 800 hundredths gives 1250 * 800 / 100 = 10000. At three decimals the same
    // rate is 12500 and the divisor 1000, with the same result.
    if (!basecore::int64_muldiv(text::text_to_long(rate_text), counted, 100 * block.rate_scale,
                                wage)) {
      out_of_range();
      wage = 0;
    }
    total_wages += wage;
    // A line marked as not regular counts towards no limit, except that overtime on the same day
    // goes into the total for double time.
    if (line_status & status::not_regular) {
      if (line_day == day && (line_status & status::overtime)) totals.day_overtime += counted;
    } else {
      if (line_day == day) totals.day_regular += counted;
      if ((line_day - start) / 7 == week) totals.week_regular += counted;
    }
  }
  put_text(block, th, std::to_string(total_hours));
  put_text(block, tw, std::to_string(total_wages));
  repaint(task);
  return totals;
}

// Splits at most the line's own hours: a larger excess (from the week, after a declined daily
// question) would leave the line negative.
bool split(PWS& task, work_block& block, int64_t excess, int factor, uint32_t bits,
           bool& line_gone) {
  excess = std::min(excess, hours_at(block, task.cur_line ? task.cur_line : 1));
  if (excess <= 0) return false;
  const split_result result = make_overtime_line(
      task, block, excess, factor, acctutil::flags_to_text32(block.employee_status_bits | bits));
  // Tells `check_overtime` that the current line has been replaced by its premium line, which
  // stops the rules that follow.
  line_gone = result == split_result::line_replaced;
  return result != split_result::none;
}

}  // namespace

// Factors are in tenths, so 15 is one and a half. If several bits are set, overtime goes first,
// then double time.
int premium_factor(uint32_t line_status) {
  if (line_status & status::overtime) return time_and_half;
  if (line_status & status::double_time) return double_factor;
  if (line_status & status::triple_time) return triple_factor;
  return straight;
}

void check_overtime(PWS& task, work_block& block) {
  const int line = task.cur_line ? task.cur_line : 1;
  day_totals totals = total_lines(task, block);
  if (!has_prompt(block, un) || task.cur_prompt != prompt_of(block, un)) return;

  const uint32_t line_status = acctutil::flags_from_text(text_at(block, cd, line));
  if (!(line_status & status::no_rate) && text_at(block, rt, line).empty()) {
    std::string rate_text = block.pay_rate_text;
    // On the first line of a salaried employee, the salary's hours replace the typed ones and the
    // rate is the salary itself.
    if (line == 1 && block.salary_text[0]) {
      put_text(block, un, block.salary_hours_text, 1);
      put_text(block, cd, "0", line);
      rate_text = block.salary_text;
    }
    put_text(block, rt, rate_text, line);
  }

  bool made = false, line_gone = false;
  // With limits of 800 and 1200, a line of 1400 and both questions agreed to, 200 go to double
  // time, which leaves 1200 regular; then 400 go to overtime and the line keeps 800.
  const int64_t day_total = totals.day_regular + totals.day_overtime;
  if (exceeds(day_total, block.double_time_limit) &&
      error::msg_ask(question_flags, "Doubletime this date - make O/T line", 0, 0)) {
    const int64_t excess = day_total - block.double_time_limit;
    // The hours come off both totals, so the daily and weekly rules do not offer the same hours a
    // second time.
    totals.week_regular -= excess;
    totals.day_regular -= excess;
    made |= split(task, block, excess, double_factor, status::double_time, line_gone);
  }
  if (!line_gone && exceeds(totals.day_regular, block.daily_overtime_limit) &&
      error::msg_ask(question_flags, "Overtime this date - make O/T line", 0, 0)) {
    const int64_t excess = totals.day_regular - block.daily_overtime_limit;
    // Only the weekly total is lowered, since no later rule looks at the daily one.
    totals.week_regular -= excess;
    made |= split(task, block, excess, time_and_half, status::overtime, line_gone);
  }
  if (!line_gone && exceeds(totals.week_regular, block.weekly_overtime_limit) &&
      error::msg_ask(question_flags, "Overtime this week - make O/T line", 0, 0)) {
    const int64_t excess = totals.week_regular - block.weekly_overtime_limit;
    made |= split(task, block, excess, time_and_half, status::overtime, line_gone);
  }
  // The status as the rate filling left it: a salaried first line keeps its flat mark.
  if (!made && acctutil::flags_from_text(text_at(block, cd, line)) == 0) {
    put_text(block, cd, acctutil::flags_to_text32(block.employee_status_bits), line);
  }
  const uint32_t now_status = acctutil::flags_from_text(text_at(block, cd, line));
  // A rate that could not be filled is left to the clerk: the cursor goes to it.
  if (!(now_status & status::no_rate) && text_at(block, rt, line).empty() && has_prompt(block, rt)) {
    cursor_to(task, prompt_of(block, rt), line);
  }
  total_lines(task, block);
}

split_result make_overtime_line(PWS& task, work_block& block, int64_t excess, int factor,
                                std::string_view status_text) {
  const int line = task.cur_line ? task.cur_line : 1;
  const std::vector<uint16_t> prompts = line_prompts(block);
  // Room is made first, because a refusal here must leave the line as it was; nothing has been
  // written yet. From a line of 1000 at 1200, an excess of 200 with factor 15 leaves 800 at 1200
  // and puts 200 at 1800 beneath it.
  if (!sales::open_line_after(0, prompts, line, last_line)) return split_result::none;
  const int64_t rate = text::text_to_long(text_at(block, rt, line));
  const int64_t left = hours_at(block, line) - excess;
  put_text(block, un, std::to_string(left), line);
  const int added = line + 1;
  put_text(block, dt, text_at(block, dt, line), added);
  put_text(block, un, std::to_string(excess), added);
  int64_t premium_rate = 0;
  basecore::int64_muldiv(rate, factor, 10, premium_rate);
  put_text(block, rt, std::to_string(premium_rate), added);
  put_text(block, cd, status_text, added);
  put_text(block, cw, text_at(block, cw, line), added);
  put_text(block, ds, text_at(block, ds, line), added);
  put_account(block, added, account_at(block, line), text_at(block, gl, line));
  // The premium line is costed as well as what is left of the line: the labour posting reads
  // the job cost of every line.
  cost_line(block, added, factor);
  // When all hours were premium hours, the old line would stay behind with 0 hours. It is removed,
  // and the premium line moves up into its place; the two prompts copied here would otherwise go
  // with it.
  if (left == 0) {
    put_text(block, tf, text_at(block, tf, line), added);
    put_text(block, zw, text_at(block, zw, line), added);
    sales::remove_line(0, prompts, line);
    repaint(task);
    return split_result::line_replaced;
  }
  cost_line(block, line, premium_factor(acctutil::flags_from_text(text_at(block, cd, line))));
  repaint(task);
  return split_result::made;
}

// The premium applies to the pay alone, and the difference between charge and pay is added once
// per hour. With 200 hundredths, pay 2000, charge 2500 and factor 15: 2000 * 3000 / 10 = 600000,
// plus 200 * 500 = 100000, over 100 gives 7000.
bool cost_line(work_block& block, int line, int factor, bool amount_too) {
  if (block.labor_charge == 0) block.labor_charge = block.labor_charge_setting;
  const int64_t hours = hours_at(block, line);
  const int64_t pay = block.pay_rate;
  // Without a charge rate of its own the job is charged the pay rate.
  const int64_t charge = block.charge_rate != 0 ? block.charge_rate : pay;
  int64_t amount = 0, premium_pay = 0, difference = 0, cost = 0, premium_hours = 0;
  // Each step uses the result of the one before, and the chain stops at the first overflow. The
  // clerk then gets the message, and neither prompt of the line is written.
  if (!basecore::int64_muldiv(static_cast<int32_t>(block.labor_charge), hours, 100, amount) ||
      __builtin_mul_overflow(hours, factor, &premium_hours) ||
      !basecore::int64_muldiv(pay, premium_hours, 10, premium_pay) ||
      !basecore::int64_muldiv(hours, charge - pay, 1, difference) ||
      __builtin_add_overflow(premium_pay, difference, &cost) ||
      !basecore::int64_muldiv(cost, 1, 100 * block.rate_scale, cost)) {
    return out_of_range();
  }
  // Without `amount_too` the amount on the line stays as it is and only the cost is renewed.
  if (amount_too) put_text(block, jam, std::to_string(amount), line);
  put_text(block, jcs, std::to_string(cost), line);
  return true;
}

}  // namespace time_tickets
