// Scheduled columns: the amounts of the accounts' schedules, prorated by the days of the column's
// range that each period of the schedule covers.
#include <algorithm>

#include "common/index_key.h"
#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "statements/grid.h"

namespace statements {
namespace {

namespace account_schedule {
// Adds to a column what the schedules of its accounts yield for the column's days.
// prorate_schedules walks the ledger index of each company of the column, passes over accounts
// without a line, and sums what prorated returns for each schedule entry that fits the dates,
// centres and name. lines_of then adds the sum to every line of the account. Schedule amounts are
// whole currency units, while cells hold hundredths. The company must be current before lines_of
// or centre_selected is used, as both compare with it.
inline constexpr int start = 3;  // text, per schedule entry: MMDDYYYY
inline constexpr int end = 4;
// Text and number fields count separately: 4 is the end date with fld_text and the centre link
// with fld_num, and 5 is likewise two fields.
inline constexpr int centre_link = 4;  // number field
inline constexpr int centre_number = 5;
inline constexpr int schedule = 5;  // number field: the schedule record
}  // namespace account_schedule

namespace schedule_record {
inline constexpr int name = 1;  // occurrence 0
inline constexpr int period_start = 2;
inline constexpr int period_end = 3;
inline constexpr int first_amount = 4;
inline constexpr int second_amount = 5;
}  // namespace schedule_record

constexpr size_t name_size = 39;
constexpr int64_t whole = 10'000;
constexpr int64_t cents = 100;

// The lines of an account (and, with a company list, of the current company).
template <typename Visit>
void lines_of(statement_block& block, dma account, Visit visit) {
  // Eleven low bits without the lowest give 1024 slots: address 0x1234 gives 0x234, then slot
  // 0x11A. Different accounts can share a slot, hence the comparison in the loop. The chain holds
  // line index plus one, so that 0 can end it.
  const size_t slot = (static_cast<uint64_t>(account) & 0x7FF) >> 1;
  for (uint16_t at = block.account_hash[slot]; at != 0;
       at = block.line_table[at - 1].next_same_account) {
    const line_entry& line = block.line_table[at - 1];
    if (line.account != account) continue;
    if (block.company_list && block.company_count && line.company != block.current_company) {
      continue;
    }
    visit(at - 1);
  }
}

// The number in the linked record comes first, the entry's own text second; an entry with neither
// is not selected. Numbers are compared, not addresses, so that both sources work alike.
bool centre_selected(statement_block& block, int db, buf_block* account, int n) {
  std::string number;
  if (const dma link = field::fld_num(account, account_schedule::centre_link, n); link != 0) {
    const unique_buf centre(record::rcred(db, link & ~dma{1}));
    if (centre) number = field::fld_text(centre.get(), gl_field::number, 1);
  }
  if (number.empty()) number = field::fld_text(account, account_schedule::centre_number, n);
  if (number.empty()) return false;
  for (uint16_t i = 0; i < block.selected_count; ++i) {
    const centre_entry& centre = block.selected_centres[i];
    if (centre.company != block.current_company) continue;
    const unique_buf record(record::rcred(db, centre.address));
    if (record &&
        text::text_compare(field::fld_text(record.get(), gl_field::number, 1), number) == 0) {
      return true;
    }
  }
  return false;
}

// The schedule's periods over [from, to], in whole currency units.
int64_t prorated(buf_block* schedule, uint16_t from, uint16_t to) {
  int64_t sum = 0;
  for (int k = 1;; ++k) {
    const std::string start_text = field::fld_text(schedule, schedule_record::period_start, k);
    if (start_text.empty()) break;
    const int64_t m = text::text_to_date(start_text);
    const int64_t n = text::text_to_date(field::fld_text(schedule, schedule_record::period_end, k));
    if (m > to || n < from) continue;
    const int64_t length = n - m + 1;
    if (length <= 0) continue;  // a period that ends before it starts has no days to share
    // Both end days count, hence the + 1. A period of 30 days with 15 of them in the range gives
    // 15 * 10000 / 30 = 5000; amounts 200 and 1200 then add (1200 - 200) * 5000 / 10000 = 500.
    int64_t factor = (std::min<int64_t>(n, to) - std::max<int64_t>(m, from) + 1) * whole;
    basecore::int64_div(factor, length);
    int64_t amount =
        (basecore::text_to_int64(field::fld_text(schedule, schedule_record::second_amount, k)) -
         basecore::text_to_int64(field::fld_text(schedule, schedule_record::first_amount, k))) *
        factor;
    sum += basecore::int64_div(amount, whole);
  }
  return sum;
}

}  // namespace

void prorate_schedules(grid_run& run, uint16_t from, uint16_t to, int d) {
  statement_block& block = run.block;
  const bool balance = block.columns[d].flags & balance_column;
  const std::string form_name(
      text::text_trim(text_of(block.form, form_field::schedule_name, 1, name_size)));
  bool day_zero_added = false;
  for (const uint16_t company : column_companies(block, d)) {
    const int db = enter_company(block, company);
    if (db == 0) continue;
    const index_handle by_number = gbl().file_tables[db].of(file_kind::ledger).index(1);
    if (!by_number) continue;
    index_key cursor{};
    uint32_t read = 0;
    for (dma address = record::ixstep(db, by_number, cursor, 1); address != 0;
         address = record::ixstep(db, by_number, cursor, 1)) {
      bool has_line = false;
      lines_of(block, address, [&](uint32_t) { has_line = true; });
      // Called for every account of the index, before those without a line are passed over, so
      // that a long walk without hits can be interrupted too.
      if (walk_interrupted(block, read)) break;
      if (!has_line) continue;
      const unique_buf account(record::rcredf(db, address, ledger_file(db)));
      if (!account) continue;
      int64_t sum = 0;
      for (int n = 1;; ++n) {
        const std::string start_text = field::fld_text(account.get(), account_schedule::start, n);
        if (start_text.empty()) break;
        const uint16_t start = text::text_to_date(start_text);
        const uint16_t end =
            text::text_to_date(field::fld_text(account.get(), account_schedule::end, n));
        if (start > to || end < from) continue;
        // Without a schedule name in the form, a balance column takes only entries that run to its
        // last day or beyond.
        if (balance && form_name.empty() && end < to) continue;
        if (block.selected_count && !centre_selected(block, db, account.get(), n)) continue;
        const dma link = field::fld_num(account.get(), account_schedule::schedule, n) & ~dma{1};
        const unique_buf schedule(link ? record::rcred(db, link) : nullptr);
        if (!schedule) continue;
        const std::string own_name(
            text::text_trim(field::fld_text(schedule.get(), schedule_record::name, 0)));
        const std::string& wanted = form_name.empty() ? own_name : form_name;
        if (text::text_compare(own_name, wanted) != 0) continue;
        // Once per column, not per company or schedule: a second call would add the same amounts
        // again. enter_company follows because the accumulation may leave another company current.
        if (balance && !day_zero_added) {
          day_zero_added = true;
          accumulate_column(run, false, 0, start, d);
          enter_company(block, company);
        }
        sum += prorated(schedule.get(), from, to);
      }
      if (sum == 0) continue;
      int64_t* const cells = column_cells(block, d);
      lines_of(block, address, [&](uint32_t line) { cells[line] += sum * cents; });
    }
  }
}

}  // namespace statements
