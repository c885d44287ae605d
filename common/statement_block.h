// The statement engine's per-task block, which the printing side makes zeroed on the task's
// private heap in `lib_slot::statements` before the first statement of the task, and which is never
// copied to a child work space. It lives in memory only: plain data, reached by field name.
#pragma once

#include <cstdint>

#include "common/database.h"
#include "common/index_descriptor.h"
#include "common/record_layout.h"

namespace statements {

inline constexpr int max_headings = 64;  // column headings a form may have
inline constexpr int unit_slots = 20;
inline constexpr int unit_label_size = 20;    // 19 characters and the NUL
inline constexpr int title_size = 59;         // 58 characters
inline constexpr int short_title_size = 39;   // 38 characters
inline constexpr int account_key_size = 21;   // 20 characters
inline constexpr uint16_t no_entry = 0xFFFF;  // `last_account` and `last_line` of an empty table
inline constexpr int max_listed_accounts = 100;
// The number and description texts that `get_header_gl` fills: 39 and 79 characters.
inline constexpr int header_number_size = 40;
inline constexpr int header_description_size = 80;

// An account of the account table.
struct account_entry {
  char key[account_key_size];  // in the run's account index
  dma address;
  dma group_link;   // number field 2, else number field 1, of the account
  uint32_t flags;   // `gl.flags`
  int64_t balance;  // the stored balance, in hundredths
  uint16_t company;
};

// A centre that the run is restricted to.
struct centre_entry {
  dma address;
  uint16_t company;
};

inline constexpr dma total_centre = -1;  // the centre of a centre breakdown's total line

// A statement line.
struct line_entry {
  dma account;                 // 0: a line without account
  uint16_t next_same_account;  // filled by the column stage
  uint16_t form_line;          // 1-based
  uint8_t flags_byte;          // low 8 bits of the line flags; 0x40: the balance is not 0
  uint8_t level;
  dma group_link;
  uint16_t group_line;  // the line that totals this one; 0: none
  dma centre;           // 0: none; `total_centre` on a breakdown's total line
  uint16_t company;     // 0: no company
};

struct listed_account {
  dma address;
  uint16_t company;
};

inline constexpr int max_form_headings = 25;  // the formula letters 'A' to 'Y'
inline constexpr int max_data_columns = 30;
inline constexpr int account_hash_slots = 1024;

// How a balance column was filled: from the computed balance column nearest to its end, by backing
// the later transactions out of the stored balances, from the first transaction on, or from day 0
// because the stored balances do not hold what the column counts.
enum class balance_route : uint8_t {
  none = 0,
  copy = 1,
  back_out = 2,
  from_nothing = 3,
  day_zero = 4
};

// Column flags that the engine adds to the letters of field 17, and the scheduled column's.
inline constexpr uint32_t balance_column = 0x80000000;
inline constexpr uint32_t period_column = 0x40000000;
inline constexpr uint32_t scheduled_column = 0x20;

// A data column of the amount grid.
struct column_entry {
  uint32_t flags;          // field 17 of its heading, and 0x80000000 balance, 0x40000000 period
  uint8_t sign_default;    // 1 'Y': amounts without '-', 2 'Z': amounts with '-', 0 all
  uint8_t source_options;  // bit 1 << t admits source type t; 0x80 inventory counts
  uint8_t centre_heading;  // the heading whose field 49 restricts the column to centres; 0 none
  uint8_t heading;
  balance_route route;
  uint8_t copied_from;  // the data column a copy started from
};

struct statement_block {
  // Inputs the printing side sets.
  uint16_t company_count;
  buf_block* company_list;
  char company_title[title_size];
  char company_short_title[short_title_size];
  uint32_t heading_kind[max_headings + 1];  // by heading, 1-based
  uint16_t heading_start[max_headings + 1];
  uint16_t heading_end[max_headings + 1];
  uint16_t progress_restart;

  // Set-up.
  buf_block* form;   // the engine's own copy of the caller's form
  int run_database;  // the database passed in
  uint16_t account_index_no;
  index_handle account_index;
  int account_database;  // whose index `account_index` is
  uint16_t current_company;
  centre_entry* selected_centres;
  uint16_t selected_count;
  uint32_t selected_capacity;
  char unit_label[unit_slots + 1][unit_label_size];  // 1-based
  int32_t unit_total[unit_slots + 1];
  account_entry* account_table;
  uint32_t account_capacity;
  uint16_t last_account;
  uint32_t form_flags;
  uint16_t group_lines;
  uint16_t cash_basis;
  double* register_block;
  char scratch[59];
  uint32_t progress_count;
  uint32_t transaction_count;

  // Lines.
  line_entry* line_table;
  uint32_t line_capacity;
  uint16_t last_line;
  listed_account listed_accounts[max_listed_accounts];  // the first; the rest in `more_listed`
  listed_account* more_listed;
  uint32_t listed_count;
  uint32_t more_listed_capacity;
  uint16_t centre_count;  // centres of the centre breakdowns' database

  // Delivery.
  int16_t line_cursor;
  uint16_t gap_form_line;
  uint16_t previous_level;
  uint16_t previous_form_line;
  dma previous_address;
  uint32_t previous_print_flags;
  uint32_t form_line_flags;
  uint16_t form_letters;
  uint16_t form_line_started;
  uint8_t level_marks[20];

  // Columns and the amount grid.
  column_entry columns[max_data_columns];
  uint16_t column_of_heading[max_form_headings + 1];  // 1-based data column; 0 heading-only
  uint16_t heading_count;
  uint16_t data_column_count;
  uint8_t sign_filters_used;
  uint8_t source_options_used;
  uint32_t column_length;  // cells of a column: the lines with the terminator
  int64_t* amount_grid;    // hundredths, column by column
  double* amount_values;   // the grid in whole currency units, for the formulas
  uint16_t account_hash[account_hash_slots];
  int64_t* line_balances;  // each line's account's stored balance, for backing out
  uint16_t earliest_date;
  uint16_t latest_date;
  balance_route forced_route;  // for tests: every balance column takes this route when it may

  // What the run could not count: an interrupt, transactions or amounts that could not be read.
  uint8_t interrupted;
  uint32_t entries_unread;
  char first_unread[80];
  uint8_t rebuilds;          // how often a posting between the reads made the run start again
  uint8_t turn_refused;      // the posting turn was not had: no statement
  uint64_t longest_turn_us;  // the longest hold of the posting turns in the run
  int* company_databases;    // by company, once opened in the run: 0 none, -1 not yet asked

  // 1 from `fin_1` until the statement is released: a release happens once.
  uint8_t statement_held;
};

// The cells of data column d, one per line with the terminator, in hundredths.
inline int64_t* column_cells(const statement_block& block, int column) {
  return block.amount_grid + size_t{block.column_length} * column;
}

}  // namespace statements
