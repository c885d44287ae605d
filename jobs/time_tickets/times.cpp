// The date prompts ("SD", "ED", "DT") and the time prompts ("TF", "ZW", "UN") of a ticket.
#include <algorithm>
#include <cctype>
#include <optional>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_block.h"
#include "common/lib_slots.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/string/time_text.h"

namespace time_tickets {
namespace {

// Cutting account text at 40 characters lets it fit the 42-byte `line_account_text` with its
// terminator.
constexpr size_t time_text_limit = 19, account_text_limit = 40, job_account_text_size = 100;
constexpr size_t eight_digits = 8, century_at = 4, century_length = 2;

// Shows the message and records the prompt and line it belongs to. It doesn't move the cursor: a
// caller that wants the prompt entered again sets `goto_prompt` itself.
void refuse(PWS& task, error_place& place, std::string_view message) {
  error::msg_show(refusal, message);
  place = {1, task.cur_prompt, task.cur_line};
}

// A date of eight digits without its century digits (characters 5 and 6).
std::string six_digits(std::string_view date) {
  std::string shorter(date);
  // "12312024" becomes "123124"; a text of another length passes unchanged.
  if (shorter.size() == eight_digits) shorter.erase(century_at, century_length);
  return shorter;
}

// The size is deduced from the array itself, so the limit follows the field's declaration. A plain
// pointer doesn't compile here.
template <size_t size>
void copy_into(char (&out)[size], std::string_view text) {
  text::copy_text(out, size, text);
}

// The job that the job screen has loaded, when this ticket runs under it; 0 for none.
dma job_of_caller(PWS& task) {
  if (!acctutil::screen_is(acctutil::any_caller, "JOB", 0)) return 0;
  // The walk starts at the parent, so the ticket's own task is not considered. The nearest "JOB"
  // caller decides, even when its job block is null and the answer is therefore 0.
  for (PWS* caller = task.pws_parent; caller; caller = caller->pws_parent) {
    if (text::text_upper(text::text_trim(caller->screen_name)) != "JOB") continue;
    const auto* const job = static_cast<const job_block*>(caller->lib_slots[lib_slot::job]);
    return job ? job->loaded_address : 0;
  }
  return 0;
}

// A new line's defaults: description, category and account from the employee or the line above.
void fill_new_line(PWS& task, work_block& block, int line) {
  put_text(block, ds, block.default_description, line);
  put_text(block, ca, block.labor_category_text, line);
  // The category has both a text and a number, so both come from the line above. That happens only
  // when the block's own category left the prompt empty.
  if (line > 1 && text_at(block, ca, line).empty()) {
    put_text(block, ca, text_at(block, ca, line - 1), line);
    put_number(block, ca, number_at(block, ca, line - 1), line);
  }
  if (line > 1) {
    copy_into(block.line_account_text, text_at(block, gl, line - 1).substr(0, account_text_limit));
    block.line_account = account_at(block, line - 1);
  }
  put_account(block, line, block.line_account, block.line_account_text);
  if (const dma job = job_of_caller(task); job != 0) {
    // The job goes into a copy, so `line_account` in the block is not changed by it. The text is
    // rebuilt from the copy, because the one put just before describes the account without this
    // job.
    account_value value = block.line_account;
    value.job = job;
    char text[job_account_text_size];
    get::dspaccount(&value, text, sizeof text);
    put_account(block, line, value, text);
  }
}

// The time text as typed, with the afternoon mark of the key that ended it; decimal hours become
// hours and minutes where the installation types times so.
std::string typed_time(const PWS& task, const work_block& block) {
  const char key = static_cast<char>(task.last_key & 0xFF);
  const bool afternoon = key == 'P' || key == 'p' || key == '+' || key == '-';
  // The mark goes in front and counts towards the 19 characters.
  std::string time = text::join(afternoon ? "P" : "", std::string_view(task.input_text))
                         .substr(0, time_text_limit);
  // The last two characters are taken as hundredths of an hour, and only when both are digits.
  // "850" gives 50 * 60 / 100 = 30 and becomes "830"; 99 gives 59, so the minutes stay below 60.
  if (block.decimal_time && time.size() >= 2 &&
      std::isdigit(static_cast<unsigned char>(time[time.size() - 1])) &&
      std::isdigit(static_cast<unsigned char>(time[time.size() - 2]))) {
    const int hundredths = (time[time.size() - 2] - '0') * 10 + (time[time.size() - 1] - '0');
    const int minutes = hundredths * 60 / 100;
    time[time.size() - 2] = static_cast<char>('0' + minutes / 10);
    time[time.size() - 1] = static_cast<char>('0' + minutes % 10);
  }
  return time;
}

}  // namespace

void cursor_to(PWS& task, uint16_t prompt, int line) {
  task.cur_prompt = prompt;
  task.cur_line = static_cast<uint16_t>(line);
  set_flag(task, goto_prompt);
}

uint16_t day_of(std::string_view text) { return text::text_to_date(text::text_trim(text)); }

// One leading sign is allowed, but a sign alone fails, since the untrimmed original is then not
// blank. "150" passes as 1.5 hours, while "1.5" fails on its point.
bool hours_text_valid(std::string_view text) {
  std::string_view hours = text::text_trim(text);
  if (!hours.empty() && (hours.front() == '-' || hours.front() == '+')) hours.remove_prefix(1);
  if (hours.empty()) return text::text_trim(text).empty();
  return std::ranges::all_of(hours, [](char c) { return c >= '0' && c <= '9'; });
}

// Checks the typed date, then acts by prompt: "SD" and "ED" are copied to the block as the period,
// and "DT" is tested against that period before the line gets its defaults.
void date() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const uint16_t prompt = task.cur_prompt;
  const int line = task.cur_line ? task.cur_line : 1;
  const std::string_view typed(task.input_text);
  block->date_error = {};
  const bool date_prompt = prompt == prompt_of(*block, sd) || prompt == prompt_of(*block, ed) ||
                           prompt == prompt_of(*block, dt);
  // A text that is no date would count as none: the period or the line would lose its limit.
  if (date_prompt && !text::text_trim(typed).empty() && day_of(typed) == 0) {
    set_flag(task, goto_prompt);
    refuse(task, block->date_error, "Invalid date");
    return;
  }
  if (prompt == prompt_of(*block, sd)) {
    copy_into(block->period_start_text, typed);
    return;
  }
  if (prompt == prompt_of(*block, ed)) {
    copy_into(block->period_end_text, typed);
    if (day_of(typed) < day_of(text_at(*block, sd))) {
      refuse(task, block->date_error, "End Date can't be less than Start Date");
    }
    return;
  }
  if (prompt != prompt_of(*block, dt)) return;
  const uint16_t day = day_of(typed);
  const uint16_t start = day_of(block->period_start_text), end = day_of(block->period_end_text);
  // Day 0 means no date: an empty "DT" is accepted here and defaulted below, and an empty period
  // start or end leaves that side open.
  if (day != 0 && ((start != 0 && day < start) || (end != 0 && day > end))) {
    set_flag(task, goto_prompt);
    refuse(task, block->date_error, "Date must be within the Period Start and End Dates");
    return;
  }
  // This comes after the checks, so a refused date doesn't put a stored ticket into change mode,
  // and before the first write to the line.
  did_it_change_now(task);
  if (text_at(*block, dt, line).empty()) {
    std::string date = line > 1 ? text_at(*block, dt, line - 1) : std::string(block->today_text);
    if (date.empty()) date = block->today_text;
    put_text(*block, dt, six_digits(date), line);
  }
  // Hours on the line mean it was filled before. Going on would overwrite its description,
  // category and account with defaults.
  if (!text_at(*block, un, line).empty()) return;
  fill_new_line(task, *block, line);
}

// Handles "TF", "ZW" and "UN". A time is stored and paired with the other one to give the hours,
// typed hours are only checked, and then overtime, account and cost follow in that order. An early
// return after a refusal skips those three steps.
void time() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const uint16_t prompt = task.cur_prompt;
  const int line = task.cur_line ? task.cur_line : 1;
  const bool on_from = prompt == prompt_of(*block, tf), on_to = prompt == prompt_of(*block, zw);
  const bool on_hours = prompt == prompt_of(*block, un);

  // An empty optional means no usable time, which 0 could not express because it is midnight.
  std::optional<uint16_t> from, to;
  if (on_from || on_to) {
    const std::string typed = typed_time(task, *block);
    const std::optional<uint16_t> entered = text::text_to_time(typed);
    if (!entered) {
      // The text stays as typed, and the line's hours as they were.
      refuse(task, block->time_error, "Invalid time");
      return;
    }
    const slot other = on_from ? zw : tf;
    const std::optional<uint16_t> other_time = text::text_to_time(text_at(*block, other, line));
    // A refused time in the other prompt gives no hours: it is no midnight.
    (on_from ? from : to) = entered;
    (on_from ? to : from) = other_time;
    // A blank entry is stored as empty text, not as the text of the time it converts to.
    const bool typed_empty = text::text_trim(typed).empty();
    put_text(*block, on_from ? tf : zw, typed_empty ? "" : text::time_to_text(*entered), line);
  }
  if (on_hours && !hours_text_valid(text_at(*block, un, line))) {
    refuse(task, block->time_error, "Invalid hours");
    return;
  }
  // Valid hours settle an earlier error on the same line only; one recorded for another line
  // stays.
  if (on_hours && block->time_error.set && block->time_error.line == line) block->time_error = {};

  if (!on_hours && from && to && gbl().lookup_result.bits() != 0) {
    // The difference is in minutes: 480 to 570 gives 90, and 90 * 100 / 60 = 150 hundredths, or
    // 1.5 hours.
    const int diff = static_cast<int16_t>(*to - *from);
    // Only the "ZW" prompt refuses a difference of zero or less, and not when both times are 0.
    // The new time is already stored by then, but the hours keep their old value. From "TF" such a
    // difference is clamped to 0 and empties the hours.
    if (on_to && (*from != 0 || *to != 0) && diff <= 0) {
      refuse(task, block->time_error, "Time To must be later than Time From");
      return;
    }
    block->time_error = {};
    int64_t hours = 0;
    basecore::int64_muldiv(std::max(diff, 0), 100, 60, hours);
    put_text(*block, un, hours ? std::to_string(hours) : "", line);
  }

  // This must run before `cost_line`, because it can change the line's rate and split off premium
  // hours, which the cost depends on.
  check_overtime(task, *block);

  if (number_at(*block, gl, line) == 0) {
    if (line > 1) {
      copy_into(block->line_account_text,
                text_at(*block, gl, line - 1).substr(0, account_text_limit));
      block->line_account = account_at(*block, line - 1);
    }
    put_account(*block, line, block->line_account, block->line_account_text);
  }
  // The status is read from "CD" only now, so the factor reflects what the overtime check left
  // there.
  cost_line(*block, line, premium_factor(acctutil::flags_from_text(text_at(*block, cd, line))));
}

}  // namespace time_tickets
