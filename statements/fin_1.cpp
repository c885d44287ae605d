// The engine's entry: `fin_1` runs the stages of a statement for the calling task, and the C
// table of its calls with arguments.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/find_pws.h"
#include "common/module_handlers.h"
#include "common/statement_calls.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/wait.h"
#include "platform/batchwork/batchwork.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/os/thread.h"
#include "platform/statex2/statex2.h"
#include "platform/string/compare.h"
#include "record/records.h"
#include "statements/buffers.h"
#include "statements/engine.h"
#include "statements/formulas.h"

namespace statements {
namespace {

constexpr char version[] = "10.1(C)";
constexpr char tag[] = "STATEX1";
constexpr uint16_t version_answered = 0x1;
constexpr int defaults_record = 10;
constexpr int company_name_field = 2;
constexpr int company_name_occurrence = 18;
constexpr uint32_t no_form_pause_ms = 200;
constexpr size_t registers = 1001;

// The task's device-context lock is given up while the run lasts and taken again on every way
// out, as other threads of the task may paint meanwhile.
class dc_lock_given_up {
 public:
  // held_ keeps the answer from before the unlock. A thread that does not own the lock finds it
  // false and leaves the lock alone here and in the destructor.
  explicit dc_lock_given_up(PWS& task) : task_(task), held_(task.dc_lock_owner == os::thread_id()) {
    if (held_) screen::unlock_DC(&task_);
  }
  ~dc_lock_given_up() {
    // Each busy answer waits 1 ms and tries again, so the run does not return to its caller until
    // lock_DC answers something other than busy.
    if (!held_) return;
    while (screen::lock_DC(&task_) == screen::dc_lock_result::busy) basecore::wait_ms(1);
  }
  // A copy would run the destructor a second time and ask for the lock twice.
  dc_lock_given_up(const dc_lock_given_up&) = delete;
  dc_lock_given_up& operator=(const dc_lock_given_up&) = delete;

 private:
  PWS& task_;
  bool held_;
};

// With a company list the run's own titles stay as they are. Without one they are kept only when
// both are filled; if either is empty, both are written anew.
void fill_titles(statement_block& block, int db) {
  if (block.company_list && block.company_count) return;
  if (block.company_title[0] != '\0' && block.company_short_title[0] != '\0') return;
  const unique_buf defaults(record::rcone(db, defaults_record));
  text::copy_text(block.company_title, title_size,
                  defaults
                      ? field::fld_text(defaults.get(), company_name_field, company_name_occurrence)
                      : std::string());
  std::string path = is_slot(db) ? gbl().slots[db].path : std::string();
  // Backslashes become slashes so that filename() finds the last part whichever separator the path
  // uses: "\data\north" gives "north".
  std::ranges::replace(path, '\\', '/');
  text::copy_text(block.company_short_title, short_title_size,
                  std::filesystem::path(path).filename().string());
}

// The release comes first, since it frees through the pointers of the last run and leaves them
// null. The counters set after it must not carry over into the new statement.
void start_run(statement_block& block) {
  release_run(block);
  block.current_company = 1;
  dbselect::close_company_databases();
  block.gap_form_line = 0;
  block.previous_level = 0;
  block.previous_form_line = 0;
  block.centre_count = 0;
  block.listed_count = 0;
  // Unlike the other counters, this one runs on from statement to statement unless a restart is
  // asked for.
  if (block.progress_restart == 1) block.progress_count = 0;
  block.transaction_count = 0;
}

void statement_export() {}  // its calls take arguments: see `statement_calls`

void version_info() {
  basecore::call_export(tag, "", "");
  GBL& global = gbl();
  std::strncpy(global.variant_code, "NONE", sizeof global.variant_code - 1);
  // The bit is added with OR, so bits already set in the answer stay.
  global.version_answer |= version_answered;
}

const module_handler entries[] = {
    {1, "version_info", version_info},      {2, "fin_1", statement_export},
    {3, "line_flag", statement_export},     {4, "get_famt", statement_export},
    {5, "get_header_gl", statement_export}, {6, "get_units", statement_export},
};

}  // namespace

// Pointers end up null and tables empty, so a second call in a row finds nothing left to free. A
// run that stopped halfway can be released the same way.
void release_run(statement_block& block) {
  if (block.form) basecore::buf_free(block.form);
  block.form = nullptr;
  free_buffer(block.account_table, block.account_capacity);
  // last_account is an index, not a count: 0 would mean one account, so an empty table needs
  // no_entry. last_line follows the same rule.
  block.last_account = no_entry;
  free_buffer(block.selected_centres, block.selected_capacity);
  block.selected_count = 0;
  free_buffer(block.line_table, block.line_capacity);
  block.last_line = no_entry;
  free_buffer(block.more_listed, block.more_listed_capacity);
  block.listed_count = 0;
  std::free(block.register_block);
  block.register_block = nullptr;
  block.account_index = nullptr;
  block.account_database = 0;
  release_grid(block);
  std::free(block.company_databases);
  block.company_databases = nullptr;
}

void fin_1(int16_t database, buf_block* form) {
  PWS* const task = find_pws();
  if (!task) return;
  error::version_register(version, tag);
  statement_block* const found = block_of(*task);
  if (!found) return;  // the printing side makes the block first
  statement_block& block = *found;
  const dc_lock_given_up unlocked(*task);
  // A statement that its caller never took to its end is released first; the company list now in
  // the block is the new run's.
  if (block.statement_held) release_statement(block, true);
  start_run(block);
  // Set before the first return that can leave buffers behind, so the next call sees an unfinished
  // run and releases it.
  block.statement_held = 1;
  block.run_database = database;
  fill_titles(block, database);
  if (!form) {
    batchwork::show_status("Form record not found.");
    basecore::delay_ms(no_form_pause_ms);
    return;
  }
  // The engine works on a copy: what it writes into the form never reaches the caller's.
  block.form = record::rctmp();
  if (!block.form) return;
  record::rccpy(form, block.form);
  const std::string options = text_of(block.form, form_field::options, 1);
  // The options text is read twice: here for single characters, and by flags_from_text for the
  // flag bits. A text with "&" and "%" selects account index 2 and cash basis; without them it is
  // index 1 and no cash basis.
  block.account_index_no = options.find('&') != options.npos ? 2 : 1;
  block.form_flags = acctutil::flags_from_text(options);
  block.group_lines = (block.form_flags & group_lines_option) ? 1 : 0;
  block.cash_basis = options.find('%') != options.npos ? 1 : 0;
  if (!block.register_block) {
    // calloc makes every register start at 0 for each statement. If it fails the pointer stays
    // null, which the evaluator's register routines test before they read or write.
    block.register_block = static_cast<double*>(std::calloc(registers, sizeof(double)));
  }
  // Without a company list there is no other database to work from, so the run ends. With one, a
  // first company that is skipped or cannot be opened does not end it.
  if (select_company(block, 1) == 0 && !(block.company_list && block.company_count)) return;
  select_centres(block);
  // The formulas read and overwrite the grid's amounts, so they run only after the grid is
  // complete.
  if (!build_grid(block)) return;
  run_formulas(block);
  block.line_cursor = -1;
}

}  // namespace statements

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(statements::entries), statements::entries};

// The members are filled by position, so the order here must match the declaration of the
// structure.
extern "C" OMBRIX_EXPORT const statement_calls statement_calls = {
    statement_calls_version, statements::fin_1,         statements::line_flag,
    statements::get_famt,    statements::get_header_gl, statements::get_units};
