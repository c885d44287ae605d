// What the routines that fill the amount grid share for one making of the grid.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "common/file_tables.h"
#include "common/gbl.h"
#include "statements/engine.h"

namespace statements {

// The transaction file's header and fields as the engine reads them.
namespace transaction_field {
inline constexpr int date = -2;
inline constexpr int source_type = -4;
inline constexpr int kind = -6;
inline constexpr int width = 2;
inline constexpr uint16_t not_counted = 0x1;
inline constexpr int amounts = 1;   // text, per entry
inline constexpr int document = 1;  // number field 1 occurrence 1
inline constexpr int accounts = 3;  // per entry
inline constexpr int first_level = 4;
inline constexpr int last_level = 7;
inline constexpr int last_link_field = 8;  // the entry-link scan looks at fields 3 to 8
inline constexpr int date_index = 2;
}  // namespace transaction_field

namespace source_type {
inline constexpr uint16_t payment = 1;
inline constexpr uint16_t receipt = 2;
inline constexpr uint16_t sales_invoice = 4;
inline constexpr uint16_t purchase_invoice = 5;
inline constexpr uint16_t journal = 6;
}  // namespace source_type

inline constexpr uint32_t cash_never = 0x300;   // `gl.flags`: receivable and payable accounts
inline constexpr uint32_t cash_settled = 0x30;  // `gl.flags`: income and expense accounts
inline constexpr uint8_t inventory_count_source = 0x80;

struct grid_run {
  statement_block& block;
  bool breakdowns = false;          // some line is restricted to a centre
  bool leaves_entries_out = false;  // prompt 37, the entry-link scan or cash basis
  bool exclude_marked = false;      // prompt 37 holds 'Y'
  // Read once per run: the flags of accounts by (database, address), journal entry kinds.
  std::map<std::pair<int, dma>, uint32_t> account_flags;
  std::map<std::pair<int, dma>, uint16_t> journal_kinds;

  uint32_t flags_of_account(int db, dma address);
  uint16_t journal_kind(int db, dma document);
  // Notes a transaction or an amount that could not be counted; the first is named.
  void unread(std::string_view what);
};

// Adds (or subtracts) the amounts of the transactions dated `from` to `to` into data column `d`.
void accumulate_column(grid_run& run, bool subtract, uint16_t from, uint16_t to, int d);
// Adds the schedules of the accounts prorated over [from, to] into data column `d`.
void prorate_schedules(grid_run& run, uint16_t from, uint16_t to, int d);

// The companies a data column reads: its heading's field 55 with a company list; else the run's
// own (0).
std::vector<uint16_t> column_companies(const statement_block& block, int d);
// The database of a column's company, made current; 0 when it is skipped.
int enter_company(statement_block& block, uint16_t company);

// The interrupt key and the progress shown, every 5th and 100th transaction or record read.
bool walk_interrupted(statement_block& block, uint32_t& read);

// Group totals, the totals of multi-line form lines, the conversion and the roll-up by 'W'.
void add_group_totals(statement_block& block);
void add_multi_line_totals(statement_block& block);
bool convert_grid(statement_block& block);
void roll_up_centres(statement_block& block);

}  // namespace statements
