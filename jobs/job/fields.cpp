// The handlers of the job header's prompts: the names, the job, master-job and class numbers, the
// contract total, the accounts and profit-centre levels, the status code set, and the change test
// that opens a shown job for change.
#include <algorithm>
#include <string>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_records.h"
#include "common/task_flags.h"
#include "get/ledger_lookup.h"
#include "get/name_lookup.h"
#include "jobs/job/job.h"
#include "jobs/job/job_tree.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/records.h"
#include "sales/document_flags.h"

namespace jobs {
namespace {

namespace jr = job_record;

constexpr uint16_t exit_enter = 13, exit_plain = 1;
constexpr uint16_t wildcard_key = '*';
constexpr uint32_t name_lookup_flags = 0x2000;
constexpr uint32_t job_lookup_flags = 0x60000000, class_lookup_flags = 0xA0000000;
constexpr uint32_t account_lookup_flags = 0x2000, centre_lookup_flags = 0x2008;
constexpr uint32_t not_customer_flags = 0x3000000;
constexpr uint32_t notice_flags = 0x1000044, hold_question_flags = 0x1000420;
constexpr uint32_t unbilled_question_flags = 0x100420;
constexpr int unbilled_row = 10, unbilled_column = 20;
constexpr size_t terms_limit = 99;
constexpr size_t typed_limit = sizeof PWS::input_text - 1;

bool current_is(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

// Enter after '*': a look-up with a wildcard. True when the '*' was added.
bool wildcard_start(PWS& task) {
  if (task.exit_code != exit_enter || task.last_key != wildcard_key) return false;
  task.exit_code = exit_plain;
  std::string typed(task.input_text);
  if (typed.size() < typed_limit) typed += '*';
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  return true;
}

void put_current(PWS& task, std::string_view text) {
  field::fld_put(0, task.cur_prompt, task.cur_line, text);
}

void refuse_name(PWS& task, work_block& block) {
  block.name_error = 1;
  block.name_error_prompt = task.cur_prompt;
  set_flag(task, goto_prompt);
}

enum class verdict { accepted, refused };

// A customer on hold: the user with the hold right, or under the runtime's override, is asked;
// another must type the supervisor's password.
verdict judge_hold(PWS& task) {
  bool allowed = false;
  {
    const flag_scope rights(task, sales::rights_query);
    allowed = userprefs::user_right(hold_rights_group, rights_program, hold_right);
  }
  if (allowed || task.hold_override) {
    if (error::msg_ask(hold_question_flags,
                       "?Customer has a hold on all activity.\376Are you authorized to proceed?", 0,
                       0)) {
      return verdict::accepted;
    }
    set_flag(task, goto_prompt);
    return verdict::refused;
  }
  error::msg_show(notice_flags,
                  "Customer has a hold on all activity.\nType the supervisor password to proceed.");
  if (acctutil::ask_password() != 0) return verdict::accepted;
  set_flag(task, goto_prompt);
  return verdict::refused;
}

}  // namespace

void names() {
  const auto [task, block] = context();
  if (!block) return;
  wildcard_start(*task);
  block->name_error = 0;
  std::string terms;
  const dma name = get::getnam(name_lookup_flags, get::name_type::customer);
  field::fld_put_num(0, task->cur_prompt, task->cur_line, static_cast<int64_t>(name));
  if (gbl().lookup_result.has(lookup_failed)) {
    // A name without the customer's part is no owner.
    if (name != 0 && current_is(*task, *block, ow) && gbl().lookup_result.has(lookup_wrong_role)) {
      error::msg_show(not_customer_flags, "Name is not a customer");
    }
    return refuse_name(*task, *block);
  }
  if (name == 0 || current_is(*task, *block, lo) || current_is(*task, *block, st)) return;
  const int db = task->dataset;
  const unique_buf read(record::rcred(db, name));
  if (!read) return refuse_name(*task, *block);
  if (current_is(*task, *block, ow)) {
    const dma link = field::fld_num(read.get(), get::name_field::customer_link, 1);
    const unique_buf customer_record(link ? record::rcred(db, link) : nullptr);
    if (!customer_record) {
      error::msg_show(not_customer_flags, "Name is not a customer");
      return refuse_name(*task, *block);
    }
    terms = field::fld_text(customer_record.get(), customer::terms, 1).substr(0, terms_limit);
    const auto flags = static_cast<uint16_t>(
        field::fld_num(customer_record.get(), customer::flags, customer::flags_width));
    if (flags & customer::flag::no_charge) {
      error::msg_show(notice_flags, "Customer may not charge on account.\nThis will be a CASH sale.");
    } else if ((flags & customer::flag::hold) && judge_hold(*task) == verdict::refused) {
      return refuse_name(*task, *block);
    }
  }
  field::fld_put(0, task->cur_prompt + 1, task->cur_line,
                 field::fld_text(read.get(), get::name_field::name, 1));
  put_text(*block, tp, terms);
}

void number() {
  const auto [task, block] = context();
  if (!block) return;
  const int db = task->dataset;
  const bool wildcard = wildcard_start(*task);
  std::string text(task->input_text);
  if (wildcard && !text.starts_with('+')) text.insert(0, 1, '+');
  if (text.starts_with('.') && acctutil::site_is("LUNDOVER")) {
    job_from_order(*task, *block, db, text);
    text.erase(0, 1);
  }
  const bool master = current_is(*task, *block, mj), job_class = current_is(*task, *block, cl);
  if ((master || job_class) && !text.empty() && !text.starts_with('+')) text.insert(0, 1, '+');

  dma resolved = 0;
  bool looked_up = false;
  for (;;) {
    block->number_error = 0;
    if (text.empty()) {
      // An empty prompt names no job: a link left from an earlier entry goes too.
      if (master || job_class) field::fld_put_num(0, task->cur_prompt, task->cur_line, 0);
      return;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    put_current(*task, text);
    if (text.find('*') != std::string::npos || text.starts_with('+')) {
      if (looked_up) {
        // The look-up left no job number: nothing more is asked of it.
        block->number_error = 1;
        return;
      }
      looked_up = true;
      text::copy_text(task->input_text, sizeof task->input_text, text);
      account_value value{};
      get::getgl(job_class ? class_lookup_flags : job_lookup_flags, &value);
      resolved = value.job;
      std::string shown = field::fld_text(0, task->cur_prompt, task->cur_line);
      if (shown.find_first_of("*?") != std::string::npos) {
        put_current(*task, "");
        shown.clear();
      }
      text = shown.starts_with('+') ? shown.substr(1) : shown;
      continue;
    }
    if (text.find('+') != std::string::npos) {
      error::msg_show(warning, "Plus is not allowed in the job number");
      block->number_error = 1;
      return;
    }
    if (text.find('.') != std::string::npos) {
      error::msg_show(warning, "Dot is not allowed in the job number");
      block->number_error = 1;
      return;
    }
    break;
  }

  if (current_is(*task, *block, nu)) {
    const std::string key = std::string(text::text_trim(text).substr(0, jr::number_key_limit));
    text::copy_text(block->search_key, sizeof block->search_key, key);
    const dma found = find_job(db, key);
    if (found == 0 || found == block->loaded_address) return;
    basecore::buf_free(std::exchange(block->loaded_record, nullptr));
    block->loaded_address = found;
    block->editing = 0;
    clear_flag(*task, data_changed);
    load_job(*task, *block);
    return;
  }
  if (!master && !job_class) return;
  if (master) {
    if (resolved == 0) return;
    const auto empty_master = [&] {
      put_current(*task, "");
      field::fld_put_num(0, task->cur_prompt, task->cur_line, 0);
      set_flag(*task, goto_prompt);
    };
    if (resolved == block->loaded_address) {
      error::msg_show(warning, "You can't reference this job. Select a different job number");
      return empty_master();
    }
    if (block->loaded_address != 0 && in_subtree(db, block->loaded_address, resolved)) {
      error::msg_show(warning, "This job is one of our sub-jobs");
      return empty_master();
    }
    const unique_buf read(record::rcred(db, resolved));
    if (!read) return;
    if (field::fld_num(read.get(), jr::flags.field, jr::flags.width) & jr::flag::not_chargeable) {
      error::msg_show(warning, "You can't reference a closed job.");
      block->number_error = 1;
      return;
    }
    did_it_change_now(*task, *block);
    put_text_after(*block, mj, 1, field::fld_text(read.get(), jr::title, 1));
    if (const dma owner = field::fld_num(read.get(), jr::owner_link, 1); owner != 0) {
      const unique_buf name(record::rcred(db, owner));
      if (name) {
        put_text(*block, ow, field::fld_text(name.get(), get::name_field::id, 1));
        put_text_after(*block, ow, 1, field::fld_text(name.get(), get::name_field::name, 1));
        put_number(*block, ow, static_cast<int64_t>(owner));
      }
    }
  }
  if (job_class && resolved != 0) {
    // The look-up takes any job typed whole; the class prompt takes classes only.
    const unique_buf read(record::rcred(db, resolved));
    if (read && (field::fld_num(read.get(), jr::flags.field, jr::flags.width) &
                 jr::flag::job_class) == 0) {
      error::msg_show(warning, "Job " + field::fld_text(read.get(), jr::number, 1) +
                                   " is not a job class");
      put_current(*task, "");
      field::fld_put_num(0, task->cur_prompt, task->cur_line, 0);
      block->number_error = 1;
      set_flag(*task, goto_prompt);
      return;
    }
  }
  field::fld_put_num(0, task->cur_prompt, task->cur_line, static_cast<int64_t>(resolved));
  clear_flag(*task, goto_prompt);
}

void amount() {
  const auto [task, block] = context();
  if (!block) return;
  if (current_is(*task, *block, qo) || current_is(*task, *block, up)) {
    recompute_estimate(*task, *block, true);
    // Leaving a line's price forward goes on to the next line's quantity, past the extension.
    if (current_is(*task, *block, up) &&
        (task->exit_code == exit_enter || task->exit_code == exit_plain)) {
      cursor_to(*task, prompt_of(*block, qo), task->cur_line + 1);
    }
    return;
  }
  const int64_t contract = basecore::text_to_int64(text::text_trim(text_at(*block, pa)));
  const int64_t change = basecore::text_to_int64(text::text_trim(text_at(*block, ca)));
  int64_t sum = 0;
  if (__builtin_add_overflow(contract, change, &sum)) {
    error::msg_show(warning, "Contract plus change is out of range");
    return;
  }
  char shown[20];
  put_text(*block, pl, basecore::int64_to_text(sum, shown, sizeof shown - 1));
}

void account() {
  const auto [task, block] = context();
  if (!block) return;
  wildcard_start(*task);
  block->account_error = 0;
  if (!current_is(*task, *block, gp)) {
    const bool typed = !text::text_trim(task->input_text).empty();
    account_value value{};
    get::getgl(account_lookup_flags, &value);
    // The look-up takes an empty entry; a typed one that finds no account is refused too.
    if (gbl().lookup_result.has(lookup_failed) || (typed && value.main == 0)) {
      block->account_error = 1;
      block->account_error_prompt = task->cur_prompt;
    }
    field::fld_put_num(0, task->cur_prompt, task->cur_line, static_cast<int64_t>(value.main));
    return;
  }
  get::getgl(centre_lookup_flags, &block->centre_levels);
  if (gbl().lookup_result.has(lookup_failed)) {
    block->account_error = 1;
    block->account_error_prompt = prompt_of(*block, gp);
    return;
  }
  for (uint16_t level = 0; level < jr::centre_level_count; ++level) {
    put_number_after(*block, gp, level, static_cast<int64_t>(block->centre_levels.levels[level]));
  }
}

void did_it_change_now(PWS& task, work_block& block) {
  if (task.last_key >= sales::first_passing_key && task.last_key <= sales::last_passing_key) return;
  for (const slot s : {tcs, tsa, gcs, gsa, pcs, psa}) {
    if (current_is(task, block, s)) return;
  }
  block.unsaved = 1;
  if (block.loaded_address == 0 || block.editing) return;
  if (text_at(block, fl).find('1') != std::string::npos) {
    error::msg_show(refusal, "Job is closed. Re-open to edit.");
    return;
  }
  // The user's entry survives the load's re-display, whole.
  const std::string kept = field::fld_text(0, task.cur_prompt, 0);
  const int64_t kept_number = field::fld_num(0, task.cur_prompt, task.cur_line);
  block.editing = 1;
  basecore::buf_free(std::exchange(block.loaded_record, nullptr));
  load_job(task, block);
  if (!block.editing) {
    // Refused (no right, or another station or screen holds the job): the screen keeps the
    // stored job as it was shown, so the clerk's entry is taken back.
    field::fld_put(0, task.cur_prompt, task.cur_line, task.old_input);
    return;
  }
  field::fld_put(0, task.cur_prompt, 0, kept);
  field::fld_put_num(0, task.cur_prompt, task.cur_line, kept_number);
}

void did_it_change() {
  const auto [task, block] = context();
  if (block) did_it_change_now(*task, *block);
}

void status() {
  const auto [task, block] = context();
  if (!block) return;
  const int db = task->dataset;
  const std::string typed(task->input_text);
  if (typed.find('1') != std::string::npos) {
    put_current(*task, task->old_input);
    for (int line = 1; has_prompt(*block, sj); ++line) {
      const dma sub = number_at(*block, sj, line);
      if (sub == 0) break;
      const unique_buf read(record::rcred(db, sub));
      if (read && (field::fld_num(read.get(), jr::flags.field, jr::flags.width) &
                   jr::flag::closed) == 0) {
        error::msg_show(warning, "This job has open sub-jobs. It can't be closed.");
        return;
      }
    }
    bool unbilled = false;
    for (const slot s : {zwb, gjb, zkb}) {
      if (!has_prompt(*block, s)) continue;
      const int lines = field::fld_count(0, prompt_of(*block, s));
      for (int line = 1; line <= lines && !unbilled; ++line) {
        unbilled = !text::text_equal_nocase(text::text_trim(text_at(*block, s, line)), "YES");
      }
      if (unbilled) break;
    }
    if (unbilled && !error::msg_ask(unbilled_question_flags,
                                    "This job has un-billed items. Close anyway", unbilled_row,
                                    unbilled_column)) {
      return;
    }
  }
  std::string open_codes = typed;
  std::erase_if(open_codes, [](char c) { return c == '0' || c == '1'; });
  put_current(*task, open_codes);
  did_it_change_now(*task, *block);
  put_current(*task, typed);
}

}  // namespace jobs
