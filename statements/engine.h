// The statement engine's stages and the routines they share. Internal to libstatex1.so and its
// tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/statement_block.h"

struct PWS;

namespace statements {

// Form text fields.
namespace form_field {
inline constexpr int options = 3;
inline constexpr int selector = 19;
inline constexpr int caption = 20;
inline constexpr int level = 21;
inline constexpr int line_flags = 24;
inline constexpr int formula = 25;
inline constexpr int type_filters = 34;
inline constexpr int centre_groups = 50;
inline constexpr int line_companies = 56;
inline constexpr int run_centres = 57;
// Formula statements, occurrence k each: the target, the conditions, the formula.
inline constexpr int statement_target = 35;
inline constexpr int statement_condition = 36;
inline constexpr int statement_formula = 37;
// The columns' fields.
inline constexpr int heading_only_groups = 4;  // 4/5, 6/7, 60/61, 62/63: see columns.cpp
inline constexpr int column_count_option = 10;
inline constexpr int heading_note = 14;
inline constexpr int column_flags = 17;
inline constexpr int column_formula = 18;
inline constexpr int heading = 38;
inline constexpr int column_sources = 47;
inline constexpr int line_sources = 48;
inline constexpr int column_centres = 49;
inline constexpr int column_companies = 55;
inline constexpr int schedule_name = 67;
}  // namespace form_field

// Company list text fields, occurrence c for company c.
namespace company_field {
inline constexpr int name = 1;
inline constexpr int path = 2;
inline constexpr int title = 3;
inline constexpr int short_title = 4;
}  // namespace company_field

// Ledger record fields.
namespace gl_field {
inline constexpr int number = 1;
inline constexpr int description = 2;
inline constexpr int units = 24;
inline constexpr int unit_labels = 25;
inline constexpr int parent = 1;    // number field: the centre or account above
inline constexpr int summary = 2;   // number field: the summary account(s)
inline constexpr int flags = -20;   // header, 4 bytes
inline constexpr int balance = -8;  // header, 8 bytes
}  // namespace gl_field

inline constexpr uint32_t hidden_account = 0x40000;  // `gl.flags`: left out unless asked for
inline constexpr uint32_t group_lines_option = 0x200000;
inline constexpr uint32_t no_find = 0xFFFE;
inline constexpr char this_company[] = "(THIS COMPANY)";
inline constexpr size_t max_lines = 65'534;  // with the terminator; 16-bit indexes stay clear

// The task's block; null when the printing side has made none.
statement_block* block_of(PWS& task);

// A text of a record, cut to `size` characters.
std::string text_of(buf_block* record, int field, int occurrence, size_t size = 0);

// --- selections (selection.cpp) ---
bool has_wildcard(std::string_view text);
bool select_test(std::string_view selection, std::string_view key);
bool in_list(std::string_view list, std::string_view key);
// A range's bounds; false when the item holds no " TO ".
bool split_range(std::string_view item, std::string_view& low, std::string_view& high);

// --- line flags (line_flags.cpp) ---
uint32_t line_flag(char* flags_text);
int16_t detail_level();

// --- companies (companies.cpp) ---
// The database of company c (1-based), made current for the account index; 0 for a company that
// is skipped or cannot be opened. Without a company list, the run's database.
int select_company(statement_block& block, uint16_t company);
int company_database(statement_block& block, uint16_t company);
uint16_t companies_of_run(const statement_block& block);  // 1 without a company list
bool is_skipped(const statement_block& block, uint16_t company);
int ledger_file(int db);

// The key of the account index at a walk's cursor, and its record.
std::string key_text(const uint8_t* key);
// Whether a key stands in description order for a centre or an account, as asked: its record's
// number must begin with '.' for a centre, and the first 10 characters of its description, as the
// index lays it out (upper case, without blanks), equal the key's.
bool description_key_is(int db, dma address, std::string_view key, bool centre);

// --- set-up (centres.cpp, account_table.cpp) ---
void select_centres(statement_block& block);
bool build_account_table(statement_block& block);
// The first entry at or after the key, of the current company with a company list unless
// `any_company`; `no_find` when there is none.
uint32_t find_account(const statement_block& block, std::string_view key, bool any_company = false);
inline uint32_t account_count(const statement_block& block) {
  return block.last_account == no_entry ? 0 : block.last_account + 1u;
}

// --- lines (lines.cpp, group_lines.cpp, centre_breakdown.cpp, levels.cpp) ---
enum class stage { go_on, stop };
stage build_lines(statement_block& block);
// False when there is no room: at most `max_lines` - 1 lines and the terminator.
bool add_line(statement_block& block, const line_entry& line, bool terminator = false);
bool insert_lines(statement_block& block, uint32_t at, uint32_t count);
inline uint32_t line_count(const statement_block& block) {
  return block.last_line == no_entry ? 0 : block.last_line + 1u;
}
// False when the lines they add do not fit.
bool make_group_lines(statement_block& block);
bool make_centre_breakdowns(statement_block& block);
void set_levels(statement_block& block, const uint8_t* deeper_form_lines);

// Visits the centre keys of the run's account index in `db`: in number order the keys that begin
// with '.', in description order those of centres whose description matches the key. The visit
// answers false to stop.
void walk_centres(const statement_block& block, int db,
                  const std::function<bool(dma, const std::string&)>& visit);
// Whether the centre's chain of parents, or a chain through its summary links, reaches a centre
// for which `in` answers true.
bool centre_below(int db, dma address, const std::function<bool(dma)>& in);
// The companies that a comma list names ("*" every one, a number that one), in order.
std::vector<uint16_t> companies_in_list(const statement_block& block, std::string_view list);

// --- columns and the grid (columns.cpp, accumulate.cpp, schedules.cpp, grid.cpp, totals.cpp) ---
inline constexpr uint32_t heading_only_bits = 0x0F;
inline constexpr uint32_t entry_link_scan = 0x1000000;
// False, after its message, when the form has more headings or data columns than the tables hold.
bool read_columns(statement_block& block);
// The third stage: the grid, with the stored balances and the transactions read so that no
// posting falls between them. False when no statement is made.
bool build_grid(statement_block& block);
void release_grid(statement_block& block);

// Frees every buffer of a run and empties its tables.
void release_run(statement_block& block);

void fin_1(int16_t database, buf_block* form);

// --- delivery (delivery.cpp) ---
// Frees the statement's buffers and company databases and tells the printing side, once; the
// company list goes too unless `keep_company_list` (a new one is already in place).
void release_statement(statement_block& block, bool keep_company_list = false);
int16_t get_famt(int16_t database, double* amounts, buf_block** record, uint16_t* level,
                 uint16_t* form_line, uint32_t* line_flags, uint16_t* print_flags,
                 uint16_t* style_flags, uint16_t* rule_flags, char* title, char* short_title,
                 int64_t* group_link);
char* get_header_gl(int16_t database, int16_t which, buf_block** record, char* number,
                    char* description, char* title, char* short_title);
int32_t get_units(int16_t n, char* label);

}  // namespace statements
