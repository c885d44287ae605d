// The amount grid: one cell per statement line and data column, loaded with the stored balances
// and filled from the ledger's transactions, column by column.
#include <algorithm>
#include <cstdlib>

#include "common/index_key.h"
#include "common/little_endian.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "record/indexes.h"
#include "record/records.h"
#include "statements/buffers.h"
#include "statements/grid.h"

namespace statements {
namespace {

// Builds the integer amount grid in one pass that may be repeated for the same block. fill_grid
// first settles which entries the run leaves out, then set_up_grid allocates the cells, loads
// stored balances and prepares the account hash and date bounds. fill_columns next works from left
// to right, because a balance column may start from one already filled. The route chosen for each
// column is kept in the block and tells later columns whether they may copy it. Group and
// multi-line totals come last.
constexpr uint32_t no_group_kinds = 0x3;  // line flags 0x1, 0x2: no stored balance in set-up
constexpr int exclude_marked_prompt = 37;
constexpr uint32_t room_after_lines = 10;
constexpr uint16_t first_day = 0;

// Chains the lines by account slot, in line order, using line numbers from 1 so that 0 can end a
// chain. The slot is bits 1 to 10 of the account: 0x1A06 gives 0x206, then 0x103. 0x1A07 falls
// into the same slot, so a chain can mix accounts and whoever follows it must compare them.
void build_account_hash(statement_block& block) {
  std::fill(std::begin(block.account_hash), std::end(block.account_hash), uint16_t{0});
  std::vector<uint16_t*> tails(account_hash_slots, nullptr);
  for (uint32_t i = 0; i < line_count(block); ++i) {
    line_entry& line = block.line_table[i];
    line.next_same_account = 0;
    if (line.account == 0 || line.centre == total_centre) continue;
    const size_t slot = (static_cast<uint64_t>(line.account) & 0x7FF) >> 1;
    // The tail points at the link to be written next, which keeps the chain in line order without
    // walking it. These pointers hold only while the line table stays where it is.
    uint16_t*& tail = tails[slot];
    *(tail ? tail : &block.account_hash[slot]) = static_cast<uint16_t>(i + 1);
    tail = &line.next_same_account;
  }
}

// Each line's stored balance, from the account table, before it is freed.
bool load_line_balances(statement_block& block) {
  std::free(block.line_balances);
  // Zeroed memory gives a line without a matching account entry a balance of 0, and the terminator
  // as well.
  block.line_balances = static_cast<int64_t*>(std::calloc(block.column_length, sizeof(int64_t)));
  if (!block.line_balances) return false;
  const bool listed = block.company_list && block.company_count;
  for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
    const line_entry& line = block.line_table[i];
    if (line.account == 0) continue;
    for (uint32_t a = 0; a < account_count(block); ++a) {
      const account_entry& account = block.account_table[a];
      if (account.address == line.account && (!listed || account.company == line.company)) {
        block.line_balances[i] = account.balance;
        break;
      }
    }
  }
  return true;
}

void find_date_bounds(statement_block& block) {
  // The bounds start reversed, so the first date found replaces both. With no transactions they
  // stay at 65535 and 0, and the clamped costs in fill_balance come out as 0.
  block.earliest_date = 0xFFFF;
  block.latest_date = 0;
  for (uint16_t company = 1; company <= companies_of_run(block); ++company) {
    if (is_skipped(block, company)) continue;
    const int db = company_database(block, company);
    if (!is_slot(db)) continue;
    const index_handle by_date =
        gbl().file_tables[db].of(file_kind::transaction).index(transaction_field::date_index);
    if (!by_date) continue;
    index_key first{};
    if (record::ixstep(db, by_date, first, 1) != 0) {
      block.earliest_date = std::min(block.earliest_date, load_le<uint16_t>(first.data()));
    }
    index_key last{};
    if (record::ixstep(db, by_date, last, -1) != 0) {
      block.latest_date = std::max(block.latest_date, load_le<uint16_t>(last.data()));
    }
  }
}

// Whether a balance column must be built from day 0: the stored balances hold more than it counts.
bool needs_day_zero(const grid_run& run, const column_entry& column) {
  const statement_block& block = run.block;
  return block.selected_count != 0 || column.sign_default || column.source_options ||
         column.centre_heading || run.breakdowns || run.leaves_entries_out;
}

int64_t distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

// Chooses the starting point that leaves the fewest days to walk. With end 100, dates from 10 to
// 130 and an earlier column ending at 95, copying costs 5 days, backing out 30 and starting from
// nothing 90, so the column is copied and days 96 to 100 are added. Were the latest date 103,
// backing out would cost 3 and win.
void fill_balance(grid_run& run, int d, uint16_t end) {
  statement_block& block = run.block;
  column_entry& column = block.columns[d];
  int64_t* const cells = column_cells(block, d);
  const auto zero = [&] { std::fill(cells, cells + block.column_length, int64_t{0}); };
  if (block.company_list && block.company_count) {
    column.route = balance_route::day_zero;
    // The cells need no clearing here: with a company list set_up_grid loads no balances, so they
    // still hold the zeros of the allocation.
    accumulate_column(run, false, block.heading_start[column.heading], end, d);
    return;
  }
  balance_route route = balance_route::day_zero;
  int copy_from = -1;
  if (!needs_day_zero(run, column)) {
    int64_t best = INT64_MAX;
    for (int c = 0; c < d; ++c) {
      const balance_route other = block.columns[c].route;
      // Only columns that hold full balances may be copied. A day_zero column may have left
      // entries out, and period or scheduled columns carry route none.
      if (other != balance_route::copy && other != balance_route::back_out &&
          other != balance_route::from_nothing) {
        continue;
      }
      const int64_t far = distance(end, block.heading_end[block.columns[c].heading]);
      if (far < best) best = far, copy_from = c;
    }
    route = copy_from >= 0 ? balance_route::copy : balance_route::back_out;
    const int64_t back_out = std::max<int64_t>(0, int64_t{block.latest_date} - end);
    // Without a column to copy, backing out is the fallback whatever it costs. The strict
    // comparisons let copying win a tie with backing out, and either of them win a tie with
    // starting from nothing.
    if (copy_from < 0 || back_out < best) route = balance_route::back_out, best = back_out;
    const int64_t from_nothing = std::max<int64_t>(0, int64_t{end} - block.earliest_date);
    if (from_nothing < best) route = balance_route::from_nothing;
    const balance_route forced = block.forced_route;
    // A forced route is heeded only where the cheap routes are allowed, and a forced copy only
    // when there is a column to copy.
    if (forced != balance_route::none && (forced != balance_route::copy || copy_from >= 0)) {
      route = forced;
    }
  }
  column.route = route;
  switch (route) {
    case balance_route::copy: {
      column.copied_from = static_cast<uint8_t>(copy_from);
      const int64_t* const from = column_cells(block, copy_from);
      std::copy(from, from + block.column_length - 1, cells);
      const uint16_t its_end = block.heading_end[block.columns[copy_from].heading];
      if (its_end <= end) {
        // Without this test, 65535 + 1 would wrap to day 0 in the 16-bit argument and the whole
        // ledger would be added again. In the other branch `end` is below `its_end`, so its sum
        // cannot wrap.
        if (its_end < 0xFFFF) accumulate_column(run, false, its_end + 1, end, d);
      } else {
        accumulate_column(run, true, end + 1, its_end, d);
      }
      break;
    }
    case balance_route::back_out:
      // Every line of an account starts from its stored balance, whatever its kind.
      std::copy(block.line_balances, block.line_balances + block.column_length, cells);
      // Taking away what came after `end` leaves the balance at `end`: a stored 500 with 80 posted
      // later gives 420.
      if (end < 0xFFFF) accumulate_column(run, true, end + 1, block.latest_date, d);
      break;
    case balance_route::from_nothing:
      zero();
      accumulate_column(run, false, block.earliest_date, end, d);
      break;
    default:
      zero();
      accumulate_column(run, false, first_day, end, d);
      break;
  }
}

void fill_columns(grid_run& run) {
  statement_block& block = run.block;
  for (int d = 0; d < block.data_column_count; ++d) {
    column_entry& column = block.columns[d];
    const uint16_t start = block.heading_start[column.heading];
    const uint16_t end = block.heading_end[column.heading];
    int64_t* const cells = column_cells(block, d);
    // Cleared before the kind is known, so that a route from an earlier making cannot offer a
    // column that is no balance as a source for copying.
    column.route = balance_route::none;
    if (column.flags & scheduled_column) {
      std::fill(cells, cells + block.column_length, int64_t{0});
      prorate_schedules(run, start, end, d);
    } else if (column.flags & balance_column) {
      // A column with none of the three flags is not touched here and keeps what set_up_grid put
      // there.
      fill_balance(run, d, end);
    } else if (column.flags & period_column) {
      std::fill(cells, cells + block.column_length, int64_t{0});
      accumulate_column(run, false, start, end, d);
    }
  }
}

// Grid set-up: the terminator, the zeroed grid, the stored balances, the hash, the date bounds.
bool set_up_grid(grid_run& run) {
  statement_block& block = run.block;
  // The line stage has appended the terminator.
  block.column_length = line_count(block);
  if (!make_room(block.line_table, block.line_capacity, block.column_length + room_after_lines,
                 block.column_length + room_after_lines, room_after_lines)) {
    return false;
  }
  std::free(block.amount_grid);
  // At least one column is asked for, since an allocation of size 0 may return null and would be
  // taken for a failure.
  block.amount_grid = static_cast<int64_t*>(std::calloc(
      size_t{block.column_length} * std::max<int>(1, block.data_column_count), sizeof(int64_t)));
  if (!block.amount_grid) return false;
  if (!load_line_balances(block)) return false;
  const bool listed = block.company_list && block.company_count;
  if (!listed && block.selected_count == 0 && block.data_column_count > 0) {
    int64_t* const first = column_cells(block, 0);
    for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
      const line_entry& line = block.line_table[i];
      if (line.account != 0 && !(line.flags_byte & no_group_kinds)) {
        first[i] = block.line_balances[i];
      }
    }
    for (int d = 1; d < block.data_column_count; ++d) {
      if (block.columns[d].centre_heading) continue;
      std::copy(first, first + block.column_length, column_cells(block, d));
    }
  }
  // This must follow the copying above: column 0 may itself be cleared here, yet it is the source
  // for the others.
  for (int d = 0; d < block.data_column_count; ++d) {
    const column_entry& column = block.columns[d];
    if (column.sign_default || column.source_options) {
      int64_t* const cells = column_cells(block, d);
      std::fill(cells, cells + block.column_length, int64_t{0});
    }
  }
  build_account_hash(block);
  find_date_bounds(block);
  return true;
}

}  // namespace

// The pointers and sizes are reset too, so a second call does no harm and run_formulas returns at
// once.
void release_grid(statement_block& block) {
  std::free(block.amount_grid);
  block.amount_grid = nullptr;
  std::free(block.amount_values);
  block.amount_values = nullptr;
  std::free(block.line_balances);
  block.line_balances = nullptr;
  block.column_length = 0;
  block.data_column_count = 0;
}

// Fills the grid once the lines are built; the caller holds or checks the posting turns.
bool fill_grid(statement_block& block) {
  grid_run run{block, false, false, false, {}, {}};
  // Must be settled before the columns are filled: a single line with a centre of its own sends
  // all balance columns to day 0.
  for (uint32_t i = 0; i < line_count(block); ++i) {
    const dma centre = block.line_table[i].centre;
    if (centre != 0 && centre != total_centre) run.breakdowns = true;
  }
  run.exclude_marked =
      field::fld_text(field::screen_data, exclude_marked_prompt, 1).starts_with('Y');
  run.leaves_entries_out =
      run.exclude_marked || (block.form_flags & entry_link_scan) || block.cash_basis;
  keyentry::interrupt_arm();  // a key pressed before the walks is no answer to them
  if (!set_up_grid(run)) return false;
  fill_columns(run);
  // Totals wait until every column is filled; added earlier, they would be carried along when a
  // later column copies the cells.
  add_group_totals(block);
  add_multi_line_totals(block);
  return true;
}

}  // namespace statements
