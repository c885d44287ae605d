// `ini`: the start of the time-ticket screen "TIMETICKET" in a task, and `reset_time_ticket`.
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/stored_defaults.h"

namespace time_tickets {
namespace {

// Starts the time-ticket screen in a task and puts it into the empty state for a new ticket. `ini`
// makes the work block, checks the rights, finds the prompts, takes the defaults record, reads the
// settings and calls `reset_time_ticket`. A ticket handed over by the opening task is loaded only
// after that, because the reset clears the screen and the rates. If the right to open or the
// payroll year check fails, `close_down` marks the screen for closing and gives the defaults back.
constexpr int repost_date_field = 2, repost_date_occurrence = 57;
// Dates are eight digits with the year last: in "03152024" the year starts at position 4.
constexpr size_t year_at = 4, year_length = 4;
constexpr size_t message_limit = 239;
constexpr uint32_t handed_over_loaded = 0x8000;  // of `flag_word_1`
// Hundredths of an hour: 8 and 12 hours a day, 40 hours a week.
constexpr int32_t default_daily = 800, default_double = 1200, default_weekly = 4000;

constexpr uint64_t decimal_bits = 0x1F00000;  // bits 20 to 24 of the attribute word
// Bits 22 and 23, both within `decimal_bits`, so clearing that range first leaves just the one
// that is then set.
constexpr uint64_t three_decimals = 0x400000, four_decimals = 0x800000;
// Both masks have the same width; the fourth decimal is paid for with a digit before the point.
constexpr std::string_view three_decimal_mask = ">######.###", four_decimal_mask = ">#####.####";

std::string setting(std::string_view key) {
  return userprefs::user_setting(0, userprefs::user_scope, key);
}

// Only the first letter counts, in either case. An empty value is never a match, so an unset
// option falls to whichever side the caller did not ask for.
bool begins_with(std::string_view value, char letter) {
  return !value.empty() && text::to_upper(value[0]) == letter;
}

template <size_t size>
void copy_into(char (&out)[size], std::string_view text) {
  text::copy_text(out, size, text);
}

// Has to run before the settings and the reset, which reach their prompts through the slots filled
// here. The field map is turned into pairs of prompt and field that `load_time_ticket` then walks
// through.
void resolve_codes(PWS& task, work_block& block) {
  const flag_scope quiet(task, quiet_labels);
  const std::string first_label = text::text_upper(
      text::text_trim(field::fld_text(task.screen_record, screen::screen_field::label_code, 1)));
  for (const prompt_code& each : prompt_codes) {
    block.prompt_slots[each.at] = screen::pmtlbl(each.code);
    // A missing code answers 1: it is present only when prompt 1 itself has the code.
    block.slot_present[each.at] = block.prompt_slots[each.at] > 1 || first_label == each.code;
  }
  block.map_count = static_cast<uint16_t>(field_map_count);
  for (size_t i = 0; i < field_map_count; ++i) {
    block.map_prompts[i] = block.prompt_slots[field_map[i].prompt];
    block.map_fields[i] = field_map[i].field;
  }
}

// The three thresholds of "OVE", daily overtime / double time / weekly overtime; a 0 or missing
// value turns its rule off.
void read_overtime_limits(work_block& block) {
  const std::string value = setting("OVE");
  if (value.empty()) {
    block.daily_overtime_limit = default_daily;
    block.double_time_limit = default_double;
    block.weekly_overtime_limit = default_weekly;
    return;
  }
  // The slashes become the zero bytes at which `fld_next_item` splits. "900/0/4000" gives a daily
  // limit of 900, no double time rule and a weekly limit of 4000. `rest` is only a view, so `list`
  // has to live as long as it does.
  const std::string list = text::text_replace(value, "/", std::string(1, '\0'));
  std::string_view rest = list;
  const auto next = [&] {
    const int64_t number = text::text_to_long(field::fld_next_item(rest));
    // A number too large for 32 bits turns its rule off as well, instead of wrapping round to some
    // other limit.
    return number > 0 && number <= INT32_MAX ? static_cast<int32_t>(number)
                                             : static_cast<int32_t>(overtime_off);
  };
  // Each call takes the next item off `rest`, so the order of these three statements is the order
  // of the setting.
  block.daily_overtime_limit = next();
  block.double_time_limit = next();
  block.weekly_overtime_limit = next();
}

// The rate prompt at two, three or four decimals, as the setting or the prompt itself says.
void set_rate_decimals(PWS& task, work_block& block) {
  // Scale 1 means two decimals and stays in force when there is no rate prompt or nothing asks for
  // more. Three decimals give 10 and four give 100, the factor by which the wage and cost divisors
  // grow.
  block.rate_scale = 1;
  if (!has_prompt(block, rt)) return;
  const uint16_t n = prompt_of(block, rt);
  const std::string wanted = setting("PAY_RATE_DECIMAL");
  uint64_t attributes = static_cast<uint64_t>(basecore::text_to_int64(
      field::fld_text(task.screen_record, screen::screen_field::attribute_word, n)));
  // The prompt may have no live item, or lie beyond the task's count; then only the screen's
  // record is changed.
  prompt_item* const item = n <= task.prompt_count ? task.prompt_items[n] : nullptr;
  if (item) attributes |= item->attribute_word;
  uint64_t bit = 0;
  std::string_view mask;
  if (begins_with(wanted, '3') || (attributes & three_decimals)) {
    bit = three_decimals, mask = three_decimal_mask, block.rate_scale = 10;
  } else if (begins_with(wanted, '4') || (attributes & four_decimals)) {
    bit = four_decimals, mask = four_decimal_mask, block.rate_scale = 100;
  } else {
    return;
  }
  // The old decimal bits are cleared before the new one is set. The result goes to the screen's
  // record and to the live item, so that both agree on the decimals.
  attributes = (attributes & ~decimal_bits) | bit;
  field::fld_put(task.screen_record, screen::screen_field::attribute_word, n,
                 std::to_string(attributes));
  field::fld_put(task.screen_record, screen::screen_field::mask, n, mask);
  if (item) item->attribute_word = attributes;
}

void read_settings(PWS& task, work_block& block) {
  read_overtime_limits(block);
  set_rate_decimals(task, block);
  copy_into(block.burden_setting, setting("BURDEN"));
  const std::string charge = setting("LABORCHARGE");
  // 0 means no setting. `cost_line` turns to this value when neither the employee nor an item gave
  // a labor charge.
  block.labor_charge_setting = charge.empty() ? 0 : text::text_scale(charge, 2);
  // The two options have opposite defaults: work in progress is on unless the setting begins with
  // N, decimal time is off unless it begins with Y.
  block.use_wip = !begins_with(setting("USEWIP"), 'N');
  block.decimal_time = begins_with(setting("TIMETICKET DECIMAL TIME"), 'Y');
}

// `ini` has to return right after this call, since the defaults record has been given back.
void close_down(PWS& task, work_block& block) {
  set_flag(task, close_screen);
  set_flag(task, sales::start_gave_up);
  sales::give_back_defaults(block.ticket_defaults);
}

// The employees' year-to-date totals belong to the year of their last repost; a new year must be
// reposted first. False, after the message, when it has not been.
bool payroll_year_current(const work_block& block, buf_block* defaults) {
  const std::string reposted =
      field::fld_text(defaults, repost_date_field, repost_date_occurrence);
  // Without a repost date there is no year to compare, and the screen may open.
  if (reposted.empty()) return true;
  const std::string_view today(block.today_digits);
  const std::string_view year = today.size() >= year_at ? today.substr(year_at, year_length) : "";
  const std::string_view reposted_year =
      reposted.size() > year_at ? std::string_view(reposted).substr(year_at, year_length) : "";
  // Only the years are compared: a last repost on "01052024" and a today of "01032025" give "2024"
  // against "2025", so the message is shown and the screen closes.
  if (reposted_year == year) return true;
  const std::string message =
      text::join("Employee YTD totals have not been reposted for ", year,
                 ". Use\rPayroll Maintenance, Repost Employee YTD Totals to post\rthe year ", year,
                 " now. Otherwise, withholdings based on\rcutoffs reached last year may be "
                 "incorrect.")
          .substr(0, message_limit);
  error::msg_show(0x44, message);
  return false;
}

}  // namespace

void ini() {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& task = *found;
  bool made = false;
  work_block* const block = make_block(task, &made);
  if (!block) return;
  // These steps are for a newly made block only; a later start in the same task finds the block
  // and keeps its account.
  if (made) {
    error::version_register(version, version_tag);
    block->wip_account.main = ~dma{0};  // not looked up yet
  }
  if (!acctutil::screen_is(0, screen_name, 0)) return;

  if (!userprefs::user_right(rights_group, rights_program, right::open) || !field::fld_record(0)) {
    close_down(task, *block);
    return;
  }
  acctutil::time_tickets_init();
  {
    const flag_scope rights(task, sales::rights_query);
    // This right is optional: without it the screen still opens, only the flag is not set.
    if (userprefs::user_right(rights_group, rights_program, right::program)) {
      set_flag(task, sales::holds_edit_right);
    }
  }
  resolve_codes(task, *block);

  const int db = task.dataset;
  buf_block* defaults = block->ticket_defaults.record;
  // A defaults record still held from an earlier start is used again and not taken twice.
  if (!defaults) defaults = sales::take_defaults(block->ticket_defaults, db);
  acctutil::set_control_rec(db, defaults);

  read_settings(task, *block);
  // Has to come before the payroll year check, which takes the current year from these digits.
  copy_into(block->today_digits, text::date_to_digits8(acctutil::today()));
  if (!payroll_year_current(*block, defaults)) {
    close_down(task, *block);
    return;
  }

  task.date_prompt = prompt_of(*block, dt);
  // The block can outlive one start of the screen, so what an earlier one left in it is freed
  // before new buffers take its place.
  basecore::buf_free(std::exchange(block->ticket_record, nullptr));
  block->ticket_address = 0;
  basecore::buf_free(block->scratch_record);
  block->scratch_record = record::rctmp();
  block->refile_warnings = 0;
  // Kept before the reset clears the screen; `reset_time_ticket` puts the title back from here.
  copy_into(block->bang_text, text_at(*block, title));
  // The search works in the block's own scratch record and does not get a copy, so the two must be
  // replaced together.
  block->search_state.temp_record = block->scratch_record;
  block->search_state.title_prompt = prompt_of(*block, title);
  block->search_state.mode_prompt = prompt_of(*block, mode_label);
  search::search_init(block->search_state);
  block->last_key_text.fill(0);

  reset_time_ticket(task);

  block->saved_handover_text[0] = 0;
  PWS* const opener = task.pws_parent.load();
  block->ticket_address = opener ? opener->handover_record : 0;
  // An address is accepted only if it lies in this screen's file; otherwise it is set to 0 and the
  // screen stays ready for a new ticket.
  if (block->ticket_address && acctutil::dma_in_file(block->ticket_address, screen_name)) {
    std::memcpy(block->saved_handover_text, opener->handover_text,
                sizeof block->saved_handover_text);
    std::memcpy(block->saved_handover_text2, opener->handover_text2,
                sizeof block->saved_handover_text2);
    block->saved_handover_flag = opener->handover_flag;
    // The ticket handed over is only read at first; `did_it_change` takes the lock when the clerk
    // edits it.
    block->ticket_changed = 0;
    clear_flag(task, data_changed);
    screen::prompt(screen::prompt_flag::whole, 0);
    // The prompts have just been painted, and this flag keeps `load_time_ticket` from painting the
    // whole screen at its end.
    task.flag_word_1.set(handed_over_loaded);
    load_time_ticket(task);
  } else {
    block->ticket_address = 0;
  }
  // Cleared whether or not the ticket was taken, so the same address is not handed over a second
  // time.
  if (opener) opener->handover_record = 0;
}

// Used by `ini` and able to run again later on the same block: it clears the screen, puts the
// heading and the dates back and forgets the previous ticket's rates and errors.
void reset_time_ticket(PWS& task) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  keyentry::flush_keys();
  record::rcclr(0);

  block.today_day = acctutil::today();
  copy_into(block.today_text, text::date_to_digits8(block.today_day));
  // The period takes today's date only while it is empty, so a period already in the block is kept
  // from one ticket to the next.
  if (!block.period_start_text[0]) copy_into(block.period_start_text, block.today_text);
  if (!block.period_end_text[0]) copy_into(block.period_end_text, block.today_text);

  put_text(block, title, block.bang_text);
  put_text(block, sd, block.period_start_text);
  put_text(block, ed, block.period_end_text);
  put_text(block, header_date, block.today_digits);
  put_text(block, header_time, acctutil::now_time_text());
  if (task.window_dc != dc_handle::none) {
    for (const slot s : {header_date, header_time}) {
      if (has_prompt(block, s)) screen::prompt(screen::prompt_flag::not_current, prompt_of(block, s));
    }
  }
  put_text(block, mode_label, "Add:");

  // The stored defaults are loaded from the second reset on; the count skips this at the first
  // one, which `ini` makes.
  if (block.reset_count++ != 0) screen::load_defaults(0);

  task.doc_reset_word = 0;
  block.name_error = 0;
  block.account_error = {};
  block.time_error = {};
  block.date_error = {};
  block.ticket_changed = 0;
  // These have to go back to 0, because the load fills most of them only while they are 0;
  // otherwise one employee's rates would pass to the next ticket.
  block.burdened_rate = block.charge_rate = block.employee_charge = block.pay_rate = 0;
  block.labor_charge = 0;
  block.saved_entry_number[0] = 0;
  menu::set_window_title("Time Ticket");
}

}  // namespace time_tickets
