// Filing the ticket on the screen: the rights and checks, then one group of writes under the
// posting turn and the time-ticket file's key: the old version's posting taken back, the ticket
// written, the change logged and the labour posted. A failure anywhere inside gives the group up:
// every record, the screen and the work block are as before, and the clerk is told why.
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "common/timeticket_records.h"
#include "jobs/time_tickets/filing.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/labor_posting.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"
#include "sales/file_key.h"
#include "sales/hand_back.h"

namespace time_tickets {
namespace {

namespace tt = timeticket_record;

constexpr uint32_t show_at_once = 0x2000;
constexpr uint32_t notice_flags = 0x44;
constexpr size_t job_message_limit = 199;
constexpr int fallback_field = 1, fallback_occurrence = 21;
constexpr std::string_view not_filed = "Time ticket not filed: ";
constexpr std::string_view nothing_changed = ". Nothing was changed.";

// What a failed filing puts back.
struct filing_snapshot {
  unique_buf screen;  // the screen's data record
  bool was_stored;    // a stored ticket was on the screen
  unique_buf stored;  // its image as loaded, once taken
  dma ticket_address;
  char saved_entry_number[sizeof work_block::saved_entry_number];
  uint16_t cur_prompt, cur_line;
};

// The time-ticket file's key, given back on every way out.
struct ticket_file_key : sales::file_key {
  explicit ticket_file_key(int db) : file_key(db, ticket_file(db)) {}
};

void show_label(PWS&, const work_block& block, std::string_view label) {
  put_text(block, mode_label, label);
  if (has_prompt(block, mode_label)) screen::prompt(show_at_once, prompt_of(block, mode_label));
}

uint16_t refuse_at(PWS& task, uint16_t prompt, int line, std::string_view message) {
  cursor_to(task, prompt, line);
  error::msg_show(refusal, message);
  return 1;
}

// The record that each line without an account of its own is posted to: the employee's labour
// account, else occurrence 21 of the defaults; 0 for none.
dma fallback_account(work_block& block, int db) {
  const dma name = number_at(block, nm);
  if (name != 0) {
    const unique_buf name_record(record::rcred(db, name));
    const dma employee = name_record ? field::fld_num(name_record.get(), name_field::employee_link, 1) : 0;
    if (employee != 0) {
      const unique_buf read(record::rcred(db, employee));
      const int64_t own = read ? field::fld_num(read.get(), employee_field::labor_account, 1) : 0;
      if (own > 0) return static_cast<dma>(own);
    }
  }
  buf_block* defaults = block.ticket_defaults.record;
  if (!defaults) defaults = sales::take_defaults(block.ticket_defaults, db);
  return defaults ? field::fld_num(defaults, fallback_field, fallback_occurrence) : 0;
}

// Removes the last line when it has neither hours nor a rate: its texts were stored already.
void drop_empty_last_line(const work_block& block) {
  if (!has_prompt(block, dt)) return;
  const int lines = field::fld_count(0, prompt_of(block, dt));
  if (lines <= 0 || text::text_to_long(text_at(block, un, lines)) != 0 ||
      text::text_to_long(text_at(block, rt, lines)) != 0) {
    return;
  }
  for (const slot s : {dt, ca, wc, tf, zw, un, rt, cd, cw, ds, ad, gl, jcs, jam}) {
    if (has_prompt(block, s)) field::fld_del(0, prompt_of(block, s), lines);
  }
  if (has_prompt(block, gl)) {
    for (uint16_t part = 0; part <= account_levels + 1; ++part) {
      field::fld_del_num(0, prompt_of(block, gl) + part, lines);
    }
  }
}

void restore(PWS& task, work_block& block, filing_snapshot& kept, std::string_view reason) {
  record::abort_delayed_write();
  record::end_delayed_write();
  if (kept.was_stored) {
    if (kept.stored && block.ticket_record) record::rccpy(kept.stored.get(), block.ticket_record);
  } else {
    basecore::buf_free(std::exchange(block.ticket_record, nullptr));
  }
  block.ticket_address = kept.ticket_address;
  std::memcpy(block.saved_entry_number, kept.saved_entry_number, sizeof block.saved_entry_number);
  if (kept.screen) record::rccpy(kept.screen.get(), field::screen_data);
  task.cur_prompt = kept.cur_prompt;
  task.cur_line = kept.cur_line;
  screen::redisplay();
  error::msg_show(refusal, std::string(not_filed) + std::string(reason) + std::string(nothing_changed));
}

}  // namespace

int billed_line(const work_block& block, int db, buf_block* stored, bool only_lost,
                std::string& invoice) {
  if (!stored) return 0;
  const int count = field::fld_count_num(stored, tt::billed_invoice_links);
  for (int line = 1; line <= count; ++line) {
    const dma billed = field::fld_num(stored, tt::billed_invoice_links, line);
    if (billed == 0) continue;
    if (only_lost && number_at(block, jbd, line) == static_cast<int64_t>(billed)) continue;
    const unique_buf read(record::rcred(db, billed));
    invoice = read ? field::fld_text(read.get(), sales_invoice::number, 1) : std::to_string(billed);
    return line;
  }
  return 0;
}

uint16_t check_time_ticket(PWS& task, work_block& block, int db) {
  if (screen::ck_required() != 0) return 1;
  if (block.ticket_record) {
    const bool first = block.refile_warnings++ == 0;
    if (first && (field::fld_num(block.ticket_record, tt::flags, tt::header_width) &
                  tt::flag::paycheck_made) != 0) {
      error::msg_show(notice_flags, "You MUST refile the paycheck\nafter altering the timeticket");
    }
  }
  if (block.account_error.set) {
    return refuse_at(task, prompt_of(block, gl), block.account_error.line, "Account error");
  }
  if (block.name_error || text::text_trim(text_at(block, nm)).empty()) {
    return refuse_at(task, prompt_of(block, nm), 1, "Name error");
  }
  if (block.time_error.set) {
    return refuse_at(task, block.time_error.prompt, block.time_error.line, "Time error");
  }
  if (block.date_error.set) {
    return refuse_at(task, block.date_error.prompt, block.date_error.line, "Date error");
  }
  if (has_prompt(block, gl)) {
    const uint16_t job_prompt = prompt_of(block, gl) + account_levels + 1;
    for (int line = 1; field::fld_num_end(0, job_prompt, line).has_value(); ++line) {
      const dma job = field::fld_num(0, job_prompt, line);
      if (job == 0) continue;
      const unique_buf read(record::rcred(db, job));
      if (!read) continue;
      const int64_t flags = field::fld_num(read.get(), job_labor::flags, job_labor::flags_width);
      if ((flags & (job_labor::closed | job_labor::voided)) == 0) continue;
      std::string message = "Job " + field::fld_text(read.get(), job_labor::number, 1) +
                            " is closed or voided. You can't file or change this timeslip";
      if (message.size() > job_message_limit) message.resize(job_message_limit);
      return refuse_at(task, prompt_of(block, gl), line, message);
    }
  }
  std::string invoice;
  if (const int line = billed_line(block, db, block.ticket_record, true, invoice); line != 0) {
    return refuse_at(task, prompt_of(block, gl), line,
                     "Line " + std::to_string(line) + " is billed on invoice " + invoice +
                         ": un-bill it first");
  }
  return 0;
}

bool fill_time_ticket(PWS& task, work_block& block, int db, std::string& reason) {
  buf_block* const ticket = block.ticket_record;
  for (uint16_t n = 0; n < block.map_count; ++n) {
    if (block.map_prompts[n] == 0 || block.map_fields[n] == 0) continue;
    const std::string whole = field::fld_text(0, block.map_prompts[n], 0);
    if (!whole.empty()) field::fld_put(ticket, block.map_fields[n], 0, whole);
  }
  field::fld_put_num(ticket, tt::name_link, 0, number_at(block, nm));
  const dma address = record::rcwrt(db, ticket);
  if (address == 0) return reason = "its record could not be written", false;
  block.ticket_address = address;

  drop_empty_last_line(block);

  bool job_lines = false;
  bool fallback_known = false;
  dma fallback = 0;
  for (int line = 1; !text_at(block, gl, line).empty(); ++line) {
    const account_value account = account_at(block, line);
    dma main = account.main;
    if (main == 0) {
      if (!fallback_known) fallback = fallback_account(block, db), fallback_known = true;
      main = fallback;
    }
    if (main != 0) {
      field::fld_put_num(ticket, tt::account_links, 2 * line - 1, static_cast<int64_t>(main));
      if (account.levels[0] != 0) {
        field::fld_put_num(ticket, tt::account_links, 2 * line, static_cast<int64_t>(account.levels[0]));
        for (size_t level = 1; level < account_levels && account.levels[level] != 0; ++level) {
          field::fld_put_num(ticket, tt::first_account_level + static_cast<int>(level) - 1, line,
                             static_cast<int64_t>(account.levels[level]));
        }
      }
    }
    if (account.job != 0) {
      field::fld_put_num(ticket, tt::job_links, line, static_cast<int64_t>(account.job));
      job_lines = true;
    }
    if (const int64_t category = number_at(block, ca, line); category != 0) {
      field::fld_put_num(ticket, tt::category_links, line, category);
    }
    if (const int64_t billed = number_at(block, jbd, line); billed != 0) {
      field::fld_put_num(ticket, tt::billed_invoice_links, line, billed);
    }
  }
  if (const int64_t paycheck = number_at(block, ch); paycheck != 0) {
    field::fld_put_num(ticket, tt::paycheck_link, 0, paycheck);
  }
  for (const auto& [s, stored] : {std::pair{jcg, tt::cost_accounts}, std::pair{jsg, tt::sales_accounts}}) {
    if (!has_prompt(block, s)) continue;
    for (int n = 1; field::fld_num_end(0, prompt_of(block, s), n).has_value(); ++n) {
      if (const int64_t link = field::fld_num(0, prompt_of(block, s), n); link != 0) {
        field::fld_put_num(ticket, stored, n, link);
      }
    }
  }
  field::fld_put_num(ticket, tt::period_start, tt::header_width, day_of(text_at(block, sd)));
  field::fld_put_num(ticket, tt::period_end, tt::header_width, day_of(text_at(block, ed)));
  // The rates' scale is the rate prompt's now: a loaded ticket's letters of its stored scale (its
  // rates were rescaled for the screen) are not kept.
  uint32_t flags = acctutil::flags_from_text(text_at(block, fl)) &
                   ~uint32_t{tt::flag::three_decimals | tt::flag::four_decimals};
  if (block.rate_scale == 10) flags |= tt::flag::three_decimals;
  if (block.rate_scale == 100) flags |= tt::flag::four_decimals;
  const std::string final_text = text_at(block, fi);
  if (!final_text.empty() && (final_text[0] == 'Y' || final_text[0] == 'y')) {
    flags |= tt::flag::final_ticket;
  }
  if (flags != 0) field::fld_put_num(ticket, tt::flags, tt::header_width, flags & 0xFFFF);

  return !job_lines || post_labor(task, block, db, reason);
}

void file_ticket(PWS& task, work_block& block) {
  const int db = task.dataset;
  const bool stored = block.ticket_record != nullptr;
  if (!userprefs::user_right(rights_group, rights_program, stored ? right::edit : right::add)) {
    error::msg_show(refusal, "You may not file this time ticket.");
    return;
  }
  if (stored && block.ticket_changed && record::WeBrokeLock(db, block.ticket_address)) {
    error::msg_show(refusal, "Another station broke your lock on this time ticket; it was not filed.");
    return;
  }
  if (check_time_ticket(task, block, db) != 0) return;

  filing_snapshot kept{};
  kept.was_stored = stored;
  kept.screen.reset(record::rctmp());
  if (kept.screen) record::rccpy(field::screen_data, kept.screen.get());
  kept.ticket_address = block.ticket_address;
  std::memcpy(kept.saved_entry_number, block.saved_entry_number, sizeof kept.saved_entry_number);
  kept.cur_prompt = task.cur_prompt;
  kept.cur_line = task.cur_line;
  show_label(task, block, "Filing...");

  if (stored && !block.ticket_changed) {
    // A stored ticket that was only viewed: nothing is written.
    basecore::buf_free(std::exchange(block.ticket_record, nullptr));
  } else {
    record::start_delayed_write();
    ticket_file_key key(db);
    if (!key.take()) return restore(task, block, kept, "the time-ticket file is held by another filing");
    std::string reason;
    if (!stored) {
      block.ticket_record = record::rcalc(db, ticket_file(db));
      if (!block.ticket_record) return restore(task, block, kept, "no record could be made for it");
    } else {
      kept.stored.reset(record::rctmp());
      if (!kept.stored) return restore(task, block, kept, "no copy of it could be made");
      record::rccpy(block.ticket_record, kept.stored.get());
      record_header::file_number.store(kept.stored->record(), static_cast<uint16_t>(ticket_file(db)));
      if (!unpost_labor(task, block, db, reason)) return restore(task, block, kept, reason);
      record::rcclr(block.ticket_record);
    }
    if (!fill_time_ticket(task, block, db, reason)) return restore(task, block, kept, reason);
    if (record::rcwrt(db, block.ticket_record) == 0) {
      return restore(task, block, kept, "its record could not be written");
    }
    if (stored && !acctutil::log_change(kept.stored.get(), block.ticket_record, tt::file_name, 1)) {
      return restore(task, block, kept, "the change log could not be written");
    }
    key.give_back();
    if (!record::end_delayed_write()) return restore(task, block, kept, "its writes were given up");
    basecore::buf_free(std::exchange(block.ticket_record, nullptr));
  }

  if (sales::opened_from_prompt(task)) {
    // The ticket goes back to the prompt of the screen that opened this one, which then ends.
    sales::hand_back_to_opener(task, text_at(block, nm), block.ticket_address);
    reset_time_ticket(task);
    quit();
    return;
  }
  text::copy_text(block.bang_text, sizeof block.bang_text, text_at(block, title));
  reset_time_ticket(task);
  cursor_to(task, prompt_of(block, nm), 1);
  block.ticket_address = 0;
}

void file() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (block) file_ticket(*task, *block);
}

}  // namespace time_tickets
