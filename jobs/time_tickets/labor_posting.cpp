/*
 * Turns the costed lines of a ticket into one journal entry with a balanced transaction, and takes
 * such a posting back. `unpost_labor` leaves the number of the deleted entry in the work block,
 * and a following `post_labor` uses it again instead of drawing one. In posting, the entry is
 * written first to get its address, the transaction is posted against that address, and the entry
 * is then written again with its descriptions and the transaction's link. Both functions work on
 * the ticket buffer and ticket address in the block, so the address must be set before either
 * runs.
 */
#include "jobs/time_tickets/labor_posting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "common/gbl.h"
#include "common/general_journal_record.h"
#include "common/timeticket_records.h"
#include "get/account_value.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/journal/transactions.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/document_number.h"
#include "sales/link_list.h"

namespace time_tickets {
namespace {

namespace tt = timeticket_record;

constexpr uint16_t posting_flags = 8;
constexpr int overhead_default_field = 1, overhead_default_occurrence = 11;
constexpr std::array<std::string_view, 4> wip_settings{"WIP LABOR G/L", "WIP LABOR GL", "WIP G/L",
                                                       "WIP GL"};
constexpr std::array<std::string_view, 2> overhead_settings{"OVERHEAD G/L", "OVERHEAD GL"};
// All bits set, to tell a WIP account that was never looked up from one that was looked up and
// found empty, which is 0.
constexpr dma not_looked_up = ~dma{0};

// The first of the settings that is not empty, as an account; none when all are empty.
account_value account_setting(std::span<const std::string_view> keys) {
  account_value value{};
  for (const std::string_view key : keys) {
    const std::string text(text::text_trim(userprefs::user_setting(0, userprefs::user_scope, key)));
    // The setting is trimmed first, so one made of blanks counts as empty and the next spelling is
    // tried. The first that has text ends the search, whatever account `defaccount` makes of it.
    if (text.empty()) continue;
    get::defaccount(text.c_str(), &value);
    break;
  }
  return value;
}

// The WIP setting is read once per block, since its marker is replaced even by an empty result.
// The overhead account has no marker: while it is 0, each posting tries the settings and then the
// defaults record, where the main account and its first level are neighbouring occurrences, 11 and
// 12.
void look_up_accounts(work_block& block, int db) {
  if (block.wip_account.main == not_looked_up) block.wip_account = account_setting(wip_settings);
  if (block.overhead_account.main == 0) {
    block.overhead_account = account_setting(overhead_settings);
    if (block.overhead_account.main == 0) {
      buf_block* defaults = block.ticket_defaults.record;
      if (!defaults) defaults = sales::take_defaults(block.ticket_defaults, db);
      if (defaults) {
        block.overhead_account.main =
            field::fld_num(defaults, overhead_default_field, overhead_default_occurrence);
        block.overhead_account.levels[0] =
            field::fld_num(defaults, overhead_default_field, overhead_default_occurrence + 1);
      }
    }
  }
}

journal::transaction_entry entry_of(int64_t amount, const account_value& account) {
  journal::transaction_entry entry{amount, static_cast<int64_t>(account.main), {}, 0};
  // Levels end at the first 0, so a value set below an empty level is not carried over: levels 5,
  // 0, 7 give only 5.
  for (size_t level = 0; level < account_levels && account.levels[level] != 0; ++level) {
    entry.levels[level] = static_cast<int64_t>(account.levels[level]);
  }
  return entry;
}

// The line's account: each part it leaves 0 from the default line account, each level only while
// the one above it is set; no job.
account_value line_entry_account(const work_block& block, int line) {
  const account_value own = account_at(block, line);
  account_value value{};
  value.main = own.main != 0 ? own.main : block.line_account.main;
  // `above` carries the part just settled, so the loop ends at the first level that is 0 in both
  // accounts. A line with main 500 and no levels, over a default of 400 with level 10, gives 500
  // with level 10.
  dma above = value.main;
  for (size_t level = 0; level < account_levels && above != 0; ++level) {
    value.levels[level] =
        own.levels[level] != 0 ? own.levels[level] : block.line_account.levels[level];
    above = value.levels[level];
  }
  return value;
}

// The jobs of the ticket's lines, each once, in the order of their first line.
std::vector<dma> jobs_of(buf_block* ticket) {
  std::vector<dma> jobs;
  const int count = field::fld_count_num(ticket, tt::job_links);
  for (int line = 1; line <= count; ++line) {
    const dma job = field::fld_num(ticket, tt::job_links, line);
    if (job != 0 && std::ranges::find(jobs, job) == jobs.end()) jobs.push_back(job);
  }
  return jobs;
}

// The date prompt decides how many lines are posted; a screen without that prompt has none.
int line_total(const work_block& block) {
  return has_prompt(block, dt) ? field::fld_count(0, prompt_of(block, dt)) : 0;
}

}  // namespace

namespace {

// The standard files are found through the database's file tables, loaded when it opened.
int standard_file(int db, file_kind kind) {
  // A database number outside the table gives 0, which callers take as no file, instead of an
  // index out of bounds.
  if (db < 0 || static_cast<size_t>(db) >= gbl().file_tables.size()) return 0;
  return gbl().file_tables[db].of(kind).file_number.load();
}

}  // namespace

int ticket_file(int db) { return standard_file(db, file_kind::time_ticket); }
int journal_file(int db) { return standard_file(db, file_kind::journal_entry); }
int paycheck_file(int db) { return standard_file(db, file_kind::paycheck); }
int transaction_file(int db) { return standard_file(db, file_kind::transaction); }
unique_buf open_index(int db, int file, int number) {
  return unique_buf(file != 0 ? indexes::index_open(db, file, number) : nullptr);
}

std::string slashed_date(std::string_view line_date, uint16_t period_start) {
  std::string digits;
  for (const char c : line_date) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  // Six digits are MMDDYY and get the century before the year: 031524 with a period start in 2024
  // becomes 03152024, then 03/15/2024. Without a period start the century is 20. Eight digits are
  // used as they are; any other count goes through `day_of`, and text that is no date comes back
  // unchanged.
  if (digits.size() == 6) {
    const std::string period = period_start != 0 ? text::date_to_digits8(period_start) : "";
    const std::string century = period.size() == 8 ? period.substr(4, 2) : "20";
    digits.insert(4, century);
  } else if (digits.size() != 8) {
    const uint16_t day = day_of(line_date);
    if (day == 0) return std::string(line_date);
    digits = text::date_to_digits8(day);
  }
  return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4);
}

bool post_labor(PWS&, work_block& block, int db, std::string& reason) {
  buf_block* const ticket = block.ticket_record;
  const int entry_file = journal_file(db);
  if (!ticket || entry_file == 0) return reason = "the journal file is missing", false;

  // The entry keeps the number of the one it replaces; a new one draws from the counter.
  std::string number(text::text_trim(block.saved_entry_number));
  // Noted before `number` is filled, because only a drawn number moves the counter at the end. An
  // entry that takes back its saved number must leave the counter alone.
  const bool drawn = number.empty();
  const std::string station = gbl().station_text.get();
  if (drawn)
    number = docnumber::next_doc_number(db, gj_record::counter_file, gj_record::counter_code, 0,
                                        station);
  if (number.empty()) return reason = "no journal entry number could be drawn", false;
  const unique_buf number_index = open_index(db, entry_file, gj_record::number_index);
  if (!number_index) return reason = "the journal's index cannot be opened", false;
  if (sales::assign_document_number(db, number_index.get(), number, 0, true,
                                    gj_record::number_key_tail) ==
      sales::number_result::exhausted) {
    return reason = "no free journal entry number", false;
  }

  unique_buf entry(record::rcalc(db, entry_file));
  if (!entry) return reason = "no journal entry could be made", false;
  field::fld_put(entry.get(), gj_record::number, 0, number);
  // This early write exists to give the entry an address, which the transaction request and the
  // ticket's link both need.
  const dma entry_address = record::rcwrt(db, entry.get());
  if (entry_address == 0) return reason = "its journal entry could not be written", false;

  look_up_accounts(block, db);
  const uint16_t period_start = day_of(text_at(block, sd));
  std::vector<journal::transaction_entry> entries;
  const int lines = line_total(block);
  int posted = 0;
  for (int line = 1; line <= lines; ++line) {
    const int64_t job_cost = text::text_to_long(text_at(block, jcs, line));
    if (job_cost == 0) continue;
    int64_t pay = 0;
    // Rate and hours both carry two decimals, and the rate also carries the scale, so the product
    // is divided by 100 times the scale: 1800 by 800 at scale 1 gives 14400, which is 144.00. The
    // lower bound of 1 keeps an unset scale from dividing by zero.
    if (!basecore::int64_muldiv(text::text_to_long(text_at(block, rt, line)),
                                text::text_to_long(text_at(block, un, line)),
                                100 * std::max<int64_t>(block.rate_scale, 1), pay)) {
      return reason = "line " + std::to_string(line) + "'s pay is out of range", false;
    }
    // What the job is charged beyond the pay goes to overhead. The three amounts sum to zero for
    // every line: a job cost of 20000 with pay of 14400 posts 20000, -14400 and -5600. A cost
    // below the pay turns the sign of the third and still balances.
    const int64_t difference = job_cost - pay;
    const account_value own = line_entry_account(block, line);

    account_value debit = own;
    // With WIP in use the debit goes to the job's own WIP account, and to the WIP setting when the
    // line has no job, the job cannot be read or it names no account. The pay is still credited to
    // the line's account.
    if (block.use_wip) {
      debit = {};
      const dma job = account_at(block, line).job;
      if (job != 0) {
        const unique_buf read(record::rcred(db, job));
        if (read) debit.main = field::fld_num(read.get(), job_labor::wip_labor_account, 1);
      }
      if (debit.main == 0 && block.wip_account.main != not_looked_up) {
        debit.main = block.wip_account.main;
      }
    }
    ++posted;
    // `posted` counts costed lines, not screen lines, so skipped lines leave no gap: the first
    // costed line takes entries 1 to 3, the second 4 to 6. Only the first of each three gets a
    // description.
    const int first = 3 * posted - 2;
    entries.push_back(entry_of(job_cost, debit));
    entries.push_back(entry_of(-pay, own));
    entries.push_back(entry_of(-difference, block.overhead_account));
    for (int e = first; e < first + 3; ++e) {
      field::fld_put(entry.get(), gj_labor::entry_numbers, e, std::to_string(e));
    }
    std::string description = std::string(gj_labor::description_lead) +
                              slashed_date(text_at(block, dt, line), period_start);
    if (description.size() > gj_labor::description_limit)
      description.resize(gj_labor::description_limit);
    field::fld_put(entry.get(), gj_labor::descriptions, first, description);
  }
  // The request carries a bare pointer without a count, so this marker ends the list. It must be
  // the last element added, since a later `push_back` could also move the storage that `data()`
  // points to.
  entries.push_back({0, journal::end_of_entries, {}, 0});

  // A ticket without costed lines posts no transaction, but its entry is still written and linked,
  // and so keeps its number.
  if (posted > 0) {
    const journal::transaction_block request{number_at(block, nm),
                                             static_cast<int64_t>(entry_address),
                                             posting_flags,
                                             period_start,
                                             gj_record::journal_source,
                                             entries.data(),
                                             nullptr};
    const int64_t transaction = journal::post_transaction(db, transaction_file(db), request);
    if (transaction == 0) return reason = "its labour posting was refused", false;
    field::fld_put_num(entry.get(), gj_labor::transaction_link, 1, transaction);
  }
  // `release` gives the buffer up to this call, so `entry` is empty from here on; the ticket's
  // link uses the address saved earlier.
  if (record::rcwrtd(db, entry.release()) == 0) {
    return reason = "its journal entry could not be written", false;
  }
  // Changes the ticket's buffer only; nothing in this function writes the ticket.
  field::fld_put_num(ticket, tt::gj_link, 0, static_cast<int64_t>(entry_address));

  // The counter moves only after the transaction and the entry are in place, and is set to the
  // number after the one used.
  if (drawn) {
    std::string next = number;
    if (!acctutil::next_number(next) ||
        !docnumber::store_doc_number(db, gj_record::counter_file, gj_record::counter_code, 0,
                                     station, next)) {
      return reason = "the journal entry counter could not be moved", false;
    }
  }

  for (const dma job : jobs_of(ticket)) {
    unique_buf read(record::rcredl(db, job));
    if (!read) continue;  // a job that cannot be read keeps no list
    // Only a job whose list changed is written, so a ticket already on the list costs no write.
    if (sales::add_link_once(read.get(), job_labor::labor_links, block.ticket_address).changed &&
        record::rcwrt(db, read.get()) == 0) {
      return reason = "a job could not be written", false;
    }
  }
  return true;
}

bool unpost_labor(PWS&, work_block& block, int db, std::string& reason) {
  buf_block* const ticket = block.ticket_record;
  if (!ticket) return true;
  // The jobs come from the ticket buffer, so this must run while it still holds the stored job
  // links, before the screen's lines replace them.
  for (const dma job : jobs_of(ticket)) {
    unique_buf read(record::rcredl(db, job));
    if (!read) continue;
    if (sales::remove_links(read.get(), job_labor::labor_links, block.ticket_address) > 0 &&
        record::rcwrt(db, read.get()) == 0) {
      return reason = "a job could not be written", false;
    }
  }
  const dma entry_address = field::fld_num(ticket, tt::gj_link, 0);
  if (entry_address != 0) {
    unique_buf entry(record::rcredl(db, entry_address));
    if (entry) {
      // The number is copied before the entry is deleted, as `post_labor` looks for it in the
      // block.
      text::copy_text(block.saved_entry_number, sizeof block.saved_entry_number,
                      field::fld_text(entry.get(), gj_record::number, 0));
      const dma transaction = field::fld_num(entry.get(), gj_labor::transaction_link, 1);
      if (transaction != 0) {
        buf_block* const posted = record::rcredl(db, transaction);
        if (posted && !journal::unpost_transaction(db, posted)) {
          return reason = "its labour posting could not be taken back", false;
        }
      }
      // The buffer is released only after the delete succeeded; on failure `entry` still owns it
      // and frees it on return.
      if (!record::rcdel(db, entry.get()))
        return reason = "its journal entry could not be deleted", false;
      (void)entry.release();
    }
  }
  // The link is cleared even when the entry could not be read, again only in the buffer.
  field::fld_put_num(ticket, tt::gj_link, 0, 0);
  return true;
}

}  // namespace time_tickets
