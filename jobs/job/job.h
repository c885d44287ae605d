// What the job handlers share inside the module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/index_descriptor.h"
#include "common/pws.h"
#include "jobs/job/work_block.h"

namespace jobs {

inline constexpr std::string_view screen_name = "JOB";
inline constexpr std::string_view version = "10.2(B)";
inline constexpr std::string_view version_tag = "JOB";

// Rights of the jobs: group and program, and the bits.
inline constexpr int rights_group = 0x800, rights_program = 35;
namespace right {
inline constexpr uint32_t open = 0x1;
inline constexpr uint32_t add = 0x2;
inline constexpr uint32_t edit = 0x4;
inline constexpr uint32_t program = 0x8000;
}  // namespace right
// The right to work for a customer on hold: group 4, the same program.
inline constexpr int hold_rights_group = 4;
inline constexpr uint32_t hold_right = 0x8000;

// Message flags.
inline constexpr uint32_t refusal = 0x2000000;
inline constexpr uint32_t warning = 0x44;
inline constexpr uint32_t box_refusal = 0x410;
inline constexpr uint32_t show_at_once = 0x2000;

// The texts of the billing switches.
inline constexpr std::string_view switch_on =
    "{{b=circle,w.14,d.14}}{{v3,h-10.5,b=dot_green,w.08,d.08}}";
inline constexpr std::string_view switch_off = "{{c=black,bx16,14}}";

// Sends the cursor to the prompt at the line, as the prompt loop takes it after the handler.
void cursor_to(PWS& task, uint16_t prompt, int line);
// Shows "@" with a mode text at once.
void show_mode(const work_block& block, std::string_view label);

// Clears the screen for a new job.
void reset_job(PWS& task, int db);

// Files the job on the screen. `ask_refile` false files a changed stored job without the
// question "You've altered this record - refile anyway" (for the handlers that file on their own
// before they go on).
void file_job(PWS& task, work_block& block, bool ask_refile);
// The checks before filing: nonzero when the filing must stop (the cursor is on the prompt).
uint16_t check_job(PWS& task, work_block& block, int db);

// The change test of the header prompts, for a handler that has the work space already.
void did_it_change_now(PWS& task, work_block& block);

// Shows the stored job at `loaded_address`; with `editing` set it first takes the edit right and
// the record lock, and on a refusal leaves the screen as it was with `editing` cleared.
void load_job(PWS& task, work_block& block);
// Extends the estimate lines on the screen ("XP") and writes their totals by kind ("PAR", "LAB",
// "OTH", "EST"). With `tell_current_line`, a left-out line at the task's current line is told.
void recompute_estimate(PWS& task, work_block& block, bool tell_current_line = false);
// Drops trailing blanks, then up to `times` times a trailing ',' with the blanks before it.
void trim_trailing_comma(std::string& text, int times);
void record_call(std::string_view name);
std::vector<std::string> take_recorded_calls();

// At the sites that keep one profit centre per sales order: the job made from the order whose
// number follows the '.' of `typed`, with the activity posted to its centre. False, after the
// message, when none was made.
bool job_from_order(PWS& task, work_block& block, int db, std::string_view typed);

// The job file of a database and its first index (by number); 0 and null when there is none.
int job_file(int db);
index_handle job_index(int db);
// The stored job of a number (trimmed, the index's key length); 0 for none.
dma find_job(int db, std::string_view number);

// The exported handlers.
void ini();
void file();
void names();
void number();
void amount();
void account();
void did_it_change();
void version_info();
void status();

// The detail pages, the page keys and the estimate lines.
// The estimate lines as the screen holds them: walked while "UP" has a text; a line whose
// quantity or price reads no number (or whose extension does not fit) gets an empty extension and
// is left out of the totals, with the reason.
struct estimate_left_out {
  int line;
  std::string reason;
};
struct estimate_totals {
  std::vector<std::string> extensions;  // one per line walked
  int64_t parts = 0, labour = 0, other = 0, estimate = 0;
  std::vector<estimate_left_out> left_out;
};
estimate_totals compute_estimate(const work_block& block, int db);
// The comments worked at enlarged on the detail page become the job's comments ("PTX" into "PT")
// while that page is open; nothing otherwise.
void take_enlarged_comments(const work_block& block);
// The text of an account column: the account's `dspaccount` form; empty for 0.
std::string account_text(dma account);
void ExpandComments();
void ShrinkComments();
void pg_updn();
void inventory();
void ExpandLabor();
void ShrinkLabor();  // also exported as ShrinkInventory and ShrinkZK
void ExpandInventory();
void ExpandZK();
void redisplayjob();

// Sub-job links and the records behind the activity lines.
// Files the job on the screen without the refile question and shows the filed job again, the
// cursor where it was; false, the changes kept on the screen, when the filing was refused.
bool file_and_show_again(PWS& task, work_block& block);
void GetJobQor();
void DoubleClick();

// The job's documents and its schedule rows.
// Opens the document a "PDF" line names: a PDF in the PDF viewer, any other file in the picture
// viewer; "PDF file not found" when no file of the name is there.
void open_job_document(std::string_view typed);
// The text "SEM" (or "SEQ") shows at a schedule row: the row's first entry as its first two
// texts joined by ", ", with " + more..." when the row has a second.
std::string schedule_row_text(const PWS& task, const work_block& block, slot s, int row);
void graphic();
void SchedulePopup();
void LoadScheduleEmp();
void SaveScheduleEmp();
void LoadScheduleEq();
void SaveScheduleEq();
void LoadScheduleDesc();
void SaveScheduleDesc();

}  // namespace jobs
