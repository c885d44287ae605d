// `load_time_ticket`: the stored ticket at `ticket_address` on the screen, only read, or locked for
// the task in change mode; and `did_it_change`, which takes the change mode at the first edit.
#include <cstring>
#include <utility>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "common/general_journal_record.h"
#include "common/task_flags.h"
#include "common/timeticket_records.h"
#include "get/account_value.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/labor_posting.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/dictionary.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"

namespace time_tickets {
namespace {

namespace tt = timeticket_record;

// Fills the ticket screen from the record at the block's ticket address and, at the first edit,
// runs the same load again with the record locked. `ticket_changed` chooses between the two: set
// beforehand, it asks for the edit right and the lock, and a refusal puts it back to 0. The order
// of the load matters: mapped fields reach the prompts first, then the employee gives rates and
// charges, then the lines fill what is still zero, and last come the overtime check and the
// fallback rates. The block's `ticket_record` owns the record until the next read frees it.
constexpr task_flag document_shown{&PWS::flag_word_2, 0x2};
// The same bit that `ini` sets as `handed_over_loaded` just before it loads a ticket from the
// opening task, so that load leaves out the full repaint at its end.
constexpr task_flag no_load_repaint{&PWS::flag_word_1, 0x8000};
constexpr uint32_t show_at_once = 0x2000;
constexpr uint32_t redraw_all = 7;
constexpr char no_edit_right[] = "You have insufficient privileges to edit this record.";
constexpr size_t name_line_limit = 199, window_title_limit = 40, account_text_size = 200;
constexpr std::string_view labor_type = "LABOR";

int64_t header(buf_block* ticket, int value) {
  return field::fld_num(ticket, value, tt::header_width);
}

template <size_t size>
void copy_into(char (&out)[size], std::string_view text) {
  text::copy_text(out, size, text);
}

// a x b / c, or 0 when the division helper reports failure, so a rate that cannot be computed
// becomes 0 instead of stopping the load.
int64_t muldiv_or_zero(int64_t a, int64_t b, int64_t c) {
  int64_t result = 0;
  return basecore::int64_muldiv(a, b, c, result) ? result : 0;
}

// The stored ticket into `ticket_record`: locked in change mode (when the user may change it),
// only read otherwise. False when it cannot be had.
bool read_stored(PWS& task, work_block& block, int db) {
  // The pointer is cleared in the same step that frees the old record, so a failed read below
  // leaves null behind and not a freed buffer.
  basecore::buf_free(std::exchange(block.ticket_record, nullptr));
  const int file = ticket_file(db);
  if (block.ticket_changed) {
    bool may_edit = false;
    {
      const flag_scope rights(task, sales::rights_query);
      may_edit = userprefs::user_right(rights_group, rights_program, right::edit);
    }
    if (!may_edit) {
      error::msg_show(refusal, no_edit_right);
      // The 0 is how the caller learns of the refusal: `did_it_change_now` finds it after the load
      // and shows the ticket again, only read.
      block.ticket_changed = 0;
      return false;
    }
    constexpr unsigned keep_and_name = record::test_lock::keep | record::test_lock::name_holder;
    // A nonzero answer is a failure, and so is an answer without a buffer or with a record of
    // another file, so an address that leads to something other than a ticket never reaches the
    // prompts.
    if (record::TestLock(db, block.ticket_address, keep_and_name, nullptr, &block.ticket_record) ||
        !block.ticket_record ||
        file_number_of(block.ticket_record) != file) {
      basecore::buf_free(std::exchange(block.ticket_record, nullptr));
      block.ticket_changed = 0;
      return false;
    }
    return true;
  }
  block.ticket_record = record::rcredf(db, block.ticket_address, file);
  return block.ticket_record != nullptr;
}

// The separators are fixed, so an empty part still leaves its comma or blank in the line; the
// result is cut at 199 characters.
std::string name_line_of(buf_block* name) {
  const auto part = [&](int f) { return field::fld_text(name, f, 1); };
  return text::join(part(name_field::name), ", ", part(name_field::address), ", ",
                    part(name_field::city), " ", part(name_field::state), " ",
                    part(name_field::zip))
      .substr(0, name_line_limit);
}

// Goes from the ticket to its name record and from there to the employee record, and either step
// may end it early. Without a name record `name_error` is set and nothing else is touched. Without
// an employee record the pay rate becomes 0, which lets `load_category` take one from an item's
// cost.
void load_employee(work_block& block, int db, buf_block* ticket) {
  const dma link = field::fld_num(ticket, tt::name_link, 0);
  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  // A zero link, or a file number of 0 in this dataset, is not read at all; it ends as a null
  // record like a failed read.
  const unique_buf name(link && names ? record::rcredf(db, link, names) : nullptr);
  if (!name) {
    block.name_error = 1;
    return;
  }
  block.name_error = 0;
  put_text(block, name_line, name_line_of(name.get()));
  put_text(block, nm, field::fld_text(name.get(), name_field::id, 1));
  // The prompt carries two values: the ID as the text that shows, and the link to the name record
  // as its number.
  put_number(block, nm, static_cast<int64_t>(link));

  const dma employee_link = field::fld_num(name.get(), name_field::employee_link, 1);
  const int employees = gbl().file_tables[db].of(file_kind::employee).file_number;
  const unique_buf employee(employee_link && employees
                                ? record::rcredf(db, employee_link, employees)
                                : nullptr);
  if (!employee) {
    block.pay_rate = 0;
    return;
  }
  using namespace employee_field;
  buf_block* const e = employee.get();
  block.pay_rate = static_cast<uint32_t>(field::fld_num(e, pay_rate, pay_rate_width));
  // A rate of 0 gives an empty text, not "0": `check_overtime` copies this text into an empty rate
  // prompt and then sends the cursor there if it is still empty.
  copy_into(block.pay_rate_text, block.pay_rate ? std::to_string(block.pay_rate) : "");
  copy_into(block.default_description, field::fld_text(e, default_description, 1));
  take_line_account(block, e);
  // Both charges are filled only while they are 0, so the second load at the first edit keeps the
  // values of the first. `reset_time_ticket` clears them between tickets.
  if (block.employee_charge == 0) {
    block.employee_charge = text::text_to_long(field::fld_text(e, labor_charge, 1));
  }
  if (block.labor_charge == 0) block.labor_charge = block.employee_charge;
  std::string burden_text = field::fld_text(e, burden, 1);
  // The employee's own burden goes before the "BURDEN" setting, which serves only when the
  // employee has none.
  if (burden_text.empty()) burden_text = block.burden_setting;
  block.burdened_rate = burdened_rate_of(block, burden_text);
}

// The factor that rescales a stored rate to the rate prompt's decimals, x factor / 100.
int64_t rescale_factor(int64_t shown_scale, uint16_t stored_flags) {
  // Without either flag the ticket was stored at two decimals, scale 1. Stored at three and shown
  // at four gives 100 * 100 / 10 = 1000, so 12345 becomes 123450; stored at four and shown at two
  // gives 1, so 123400 becomes 1234.
  const int64_t stored_scale = (stored_flags & tt::flag::three_decimals)  ? 10
                               : (stored_flags & tt::flag::four_decimals) ? 100
                                                                          : 1;
  // 0 stands for "same decimals, nothing to do"; `rescale_rates` stops at it.
  if (stored_scale == shown_scale) return 0;
  return 100 * shown_scale / stored_scale;
}

void rescale_rates(work_block& block, uint16_t stored_flags) {
  const int64_t factor = rescale_factor(block.rate_scale, stored_flags);
  if (factor == 0 || !has_prompt(block, rt)) return;
  const int lines = field::fld_count(0, prompt_of(block, rt));
  for (int line = 1; line <= lines; ++line) {
    const std::string rate = text_at(block, rt, line);
    // An empty rate must stay empty: turned into "0" it would no longer be filled from the
    // employee's rate.
    if (rate.empty()) continue;
    put_text(block, rt, std::to_string(muldiv_or_zero(text::text_to_long(rate), factor, 100)),
             line);
  }
}

// Without an item record the line shows the class code stored in the ticket. With one, the item
// gives the number, the link and the class, and also a pay rate and a labor charge if the employee
// left them at 0. That is why the employee is loaded first.
void load_category(work_block& block, int db, buf_block* ticket, int line) {
  const dma link = field::fld_num(ticket, tt::category_links, line);
  const int items = gbl().file_tables[db].of(file_kind::inventory).file_number;
  const unique_buf item(link && items ? record::rcredf(db, link, items) : nullptr);
  if (!item) {
    put_text(block, ca, field::fld_text(ticket, tt::class_code, line), line);
    return;
  }
  const std::string number = field::fld_text(item.get(), item_field::item_number, 1);
  put_text(block, ca, number, line);
  put_number(block, ca, static_cast<int64_t>(link), line);
  const std::string type = field::fld_text(item.get(), item_field::type, 1);
  // An item of type LABOR has its class in the second value of the type field; for other types the
  // type itself is the class. If that leaves nothing, the item number is used.
  std::string class_text =
      type == labor_type ? field::fld_text(item.get(), item_field::type, 2) : type;
  if (class_text.empty()) class_text = number;
  put_text(block, wc, class_text, line);
  const int64_t cost = field::fld_num(item.get(), item_field::cost, item_field::cost_width);
  // The cost is brought to the decimals of the rate prompt: 125000 becomes 1250 at scale 1 and
  // 12500 at scale 10. Once a line has given a nonzero rate, later lines leave it alone.
  if (block.pay_rate == 0 && cost != 0) block.pay_rate = muldiv_or_zero(cost, block.rate_scale, 100);
  if (block.labor_charge == 0) {
    block.labor_charge =
        basecore::text_to_int64(field::fld_text(item.get(), item_field::prices, 1)) / 100;
  }
}

void load_lines(work_block& block, int db, buf_block* ticket) {
  // The first line without a date ends the ticket, so the dates must already be on the prompts and
  // lines after a gap are not visited.
  for (int line = 1; !text_at(block, dt, line).empty(); ++line) {
    account_value account{};
    account.main = field::fld_num(ticket, tt::account_links, 2 * line - 1);
    if (account.main != 0) {
      account.levels[0] = field::fld_num(ticket, tt::account_links, 2 * line);
      // Deeper levels have a field each, with one value per line. The walk stops after the first
      // zero level, so nothing is read beneath a level that is missing.
      for (size_t level = 1; level < account_levels && account.levels[level - 1] != 0; ++level) {
        account.levels[level] =
            field::fld_num(ticket, tt::first_account_level + static_cast<int>(level) - 1, line);
      }
    }
    // The job does not depend on the account: it is read even when the line has no main account.
    account.job = field::fld_num(ticket, tt::job_links, line);
    char shown[account_text_size] = {};
    get::dspaccount(&account, shown, static_cast<int>(sizeof shown));
    put_account(block, line, account, shown);
    load_category(block, db, ticket, line);
    if (const int64_t billed = field::fld_num(ticket, tt::billed_invoice_links, line)) {
      put_number(block, jbd, billed, line);
    }
  }
  // Only nonzero links are copied, each to the same position it has in the ticket.
  for (const auto& [s, stored] :
       {std::pair{jcg, tt::cost_accounts}, std::pair{jsg, tt::sales_accounts}}) {
    if (!has_prompt(block, s)) continue;
    for (int k = 1; k <= field::fld_count_num(ticket, stored); ++k) {
      if (const int64_t link = field::fld_num(ticket, stored, k)) {
        field::fld_put_num(0, prompt_of(block, s), k, link);
      }
    }
  }
}

// A stored hours text that is no number is shown as stored and counts nowhere; the clerk is told
// once, at the first such line.
void tell_bad_hours(const work_block& block) {
  for (int line = 1; !text_at(block, dt, line).empty(); ++line) {
    const std::string hours = text_at(block, un, line);
    if (hours_text_valid(hours)) continue;
    error::msg_show(range_fault, text::join("Line ", std::to_string(line), ": the hours \"", hours,
                                            "\" are no number; they count nowhere"));
    return;
  }
}

// MM/DD/YY of an eight-digit date.
std::string short_date(std::string_view digits) {
  // "03152024" becomes "03/15/24"; a text of any other length is returned as it is.
  if (digits.size() != 8) return std::string(digits);
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(6, 2));
}

}  // namespace

// The caller sets `ticket_address` and `ticket_changed` beforehand. When the record cannot be had,
// the method returns before it touches the prompts, and `ticket_record` is null.
void load_time_ticket(PWS& task) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  const int db = task.dataset;
  if (!read_stored(task, block, db)) return;
  buf_block* const ticket = block.ticket_record;

  task.doc_reset_word = 0;
  // The title is taken off its prompt before the screen's record is cleared, and put back further
  // down.
  copy_into(block.bang_text, text_at(block, title));
  record::rcclr(0);
  keyentry::flush_keys();

  const bool painted = task.window_dc != dc_handle::none;
  put_text(block, header_date, block.today_digits);
  put_text(block, header_time, acctutil::now_time_text());
  if (painted) {
    for (const slot s : {header_date, header_time}) {
      if (has_prompt(block, s)) screen::prompt(show_at_once, prompt_of(block, s));
    }
  }
  set_flag(task, document_shown);
  put_text(block, title, block.bang_text);

  for (uint16_t n = 0; n < block.map_count; ++n) {
    if (block.map_prompts[n] == 0 || block.map_fields[n] == 0) continue;
    // Value 0 means the whole field, all lines in one text. An empty stored field is skipped and
    // leaves its prompt alone.
    const std::string whole = field::fld_text(ticket, block.map_fields[n], 0);
    if (!whole.empty()) field::fld_put(0, block.map_prompts[n], 0, whole);
  }
  const int dated_lines = has_prompt(block, dt) ? field::fld_count(0, prompt_of(block, dt)) : 0;
  for (int line = 1; line <= dated_lines; ++line) {
    const std::string date = text_at(block, dt, line);
    // Line dates are shown with a two-digit year: "03152024" becomes "031524". Other lengths stay
    // as stored.
    if (date.size() == 8) put_text(block, dt, date.substr(0, 4) + date.substr(6, 2), line);
  }

  if (const dma entry = field::fld_num(ticket, tt::gj_link, 0)) {
    const unique_buf read(record::rcred(db, entry));
    if (read) {
      put_text(block, gj, field::fld_text(read.get(), gj_record::number, 1));
      put_number(block, gj, static_cast<int64_t>(entry));
    }
  }
  load_employee(block, db, ticket);
  if (const dma paycheck = field::fld_num(ticket, tt::paycheck_link, 0)) {
    const int file = paycheck_file(db);
    const unique_buf read(file > 0 ? record::rcredf(db, paycheck, file) : nullptr);
    if (read) {
      put_text(block, ch, field::fld_text(read.get(), paycheck_record::number, 1));
      put_number(block, ch, static_cast<int64_t>(paycheck));
    }
  }
  const auto stored_flags = static_cast<uint16_t>(header(ticket, tt::flags));
  if (stored_flags != 0) put_text(block, fl, acctutil::flags_to_text(stored_flags));
  if (stored_flags & tt::flag::final_ticket) put_text(block, fi, "Y");
  // Has to follow the field map, which fills the prompts, and come before `check_overtime`, which
  // divides by the scale of the prompt and would otherwise total the wages wrongly by powers of
  // ten.
  rescale_rates(block, stored_flags);

  // Day 0 means no date and must give an empty text, not the date that day number 0 would stand
  // for.
  const auto day_digits = [](int64_t day) {
    return day ? text::date_to_digits8(static_cast<uint16_t>(day)) : std::string();
  };
  put_text(block, sd, day_digits(header(ticket, tt::period_start)));
  put_text(block, ed, day_digits(header(ticket, tt::period_end)));

  load_lines(block, db, ticket);
  // Here mainly for the totals; it goes on to the overtime questions only if the current prompt is
  // the hours prompt. It needs `sd`, from which it counts the weeks.
  check_overtime(task, block);
  tell_bad_hours(block);

  // The burdened rate falls back to the pay rate and then to salary over hours: a salary of 100000
  // for 8000 hundredths of an hour gives 100000 * 100 / 8000 = 1250. No hours give 0, which avoids
  // the division.
  if (block.burdened_rate == 0) block.burdened_rate = block.pay_rate;
  if (block.burdened_rate == 0) {
    const int64_t hours = text::text_to_long(block.salary_hours_text);
    block.burdened_rate =
        hours == 0 ? 0 : muldiv_or_zero(text::text_to_long(block.salary_text), 100, hours);
  }
  if (block.charge_rate == 0) block.charge_rate = block.burdened_rate;

  put_text(block, mode_label, block.ticket_changed ? "Change:" : "Select:");
  // The caption is cut to 40 characters before the closing parenthesis is added, so a long name
  // never cuts that off.
  const std::string caption =
      text::join("Time Tic (", short_date(text_at(block, sd)), ", ", text_at(block, name_line))
          .substr(0, window_title_limit);
  if (!has_flag(task, no_load_repaint) && painted) screen::scrndspl(redraw_all);
  menu::set_window_title(caption + ")");
}

void did_it_change_now(PWS& task) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  // Keys in this range, both ends included, do not count as an edit.
  if (task.last_key >= sales::first_passing_key && task.last_key <= sales::last_passing_key) return;
  // With change mode already on, or no ticket loaded, there is nothing to take, so repeated calls
  // for later edits end here.
  if (!block.ticket_record || block.ticket_changed) return;

  // What the clerk typed is kept whole (every line of the prompt) through the locked re-read and
  // put back over it; so are the account's levels and job, and the category, at the line.
  const uint16_t prompt = task.cur_prompt;
  const int line = task.cur_line ? task.cur_line : 1;
  const std::string kept_text = prompt ? field::fld_text(0, prompt, 0) : std::string();
  const int64_t kept_number = prompt ? field::fld_num(0, prompt, line) : 0;
  const bool on_account = has_prompt(block, gl) && prompt == prompt_of(block, gl);
  std::vector<int64_t> kept_links;
  if (on_account) {
    // The levels and the job lie in the `account_levels` + 1 prompts directly after the account
    // prompt, so they are reached by counting on from it.
    for (uint16_t k = 1; k <= account_levels + 1; ++k) {
      kept_links.push_back(field::fld_num(0, prompt + k, line));
    }
  }
  const std::string kept_category = text_at(block, ca, line);
  const int64_t kept_category_link = number_at(block, ca, line);

  // Must be set before the load, since `read_stored` looks at it to decide on the lock. The record
  // is read anew, so what another task stored since the first read also reaches the screen beneath
  // the clerk's edit.
  block.ticket_changed = 1;
  basecore::buf_free(std::exchange(block.ticket_record, nullptr));
  load_time_ticket(task);

  if (prompt) {
    field::fld_put(0, prompt, 0, kept_text);
    field::fld_put_num(0, prompt, line, kept_number);
    for (size_t k = 0; k < kept_links.size(); ++k) {
      field::fld_put_num(0, prompt + 1 + static_cast<int>(k), line, kept_links[k]);
    }
  }
  put_text(block, ca, kept_category, line);
  put_number(block, ca, kept_category_link, line);
  // No right to change it, or the ticket is held elsewhere: it is shown as stored again.
  if (!block.ticket_changed) load_time_ticket(task);
}

void did_it_change() {
  if (PWS* const task = find_pws()) did_it_change_now(*task);
}

}  // namespace time_tickets
