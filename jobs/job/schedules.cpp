// The schedule rows of the job screen and the small screens that edit one row each. Row r is
// line r of "SDT", "SDS", "SCM", "SGP", "SEM" and "SEQ"; the employees of row r are the number
// values of "SEM" at occurrences 50(r-1)+1 to 50r, its equipment those of "SEQ" at 25(r-1)+1 to
// 25r, each filled from the first and ending at the first 0. A click into "SEM", "SEQ", "SDS" or
// "SGP" opens the row's screen as a child of the job screen; the child reads and writes the job
// screen's prompts directly (record selector -1), and the runtime keeps the clicked line in the
// job screen's `saved_cur_line`, which is the row the child edits.
#include <algorithm>
#include <string>

#include "common/file_tables.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_records.h"
#include "jobs/job/job.h"
#include "get/inventory.h"
#include "get/name_lookup.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "record/records.h"
#include "screen/task/screen_start.h"

namespace jobs {
namespace {

namespace jr = job_record;

constexpr int caller = -1;  // the record selector of the job screen, seen from its child
constexpr uint16_t sub_screen_flags = 129;  // by name, and the job screen waits for it
// The row screens' prompts: the link (its text the name ID or item number) and the second text.
constexpr uint16_t link_prompt = 3, text_prompt = 4;
constexpr uint16_t description_prompt = 2;
constexpr uint16_t exit_line_up = 11, exit_line_down = 12;
constexpr size_t row_text_limit = 199;
constexpr std::string_view more_entries = " + more...";
constexpr char stored_line_break = '\xFE', line_separator = '\xFF';

// One kind of row entry: its prompt on the job screen, how many a row holds, the file they lie in
// and the screen that edits them.
struct row_kind {
  slot prompt;
  int per_row;
  file_kind file;
  std::string_view screen;
};
constexpr row_kind employees{sem, jr::employees_per_row, file_kind::name, "JOBEMP"};
constexpr row_kind equipment{seq, jr::equipment_per_row, file_kind::inventory, "JOBEQ"};

int first_of_row(const row_kind& kind, int row) { return kind.per_row * (row - 1) + 1; }

// A record of the kind's file; null when the link reads as nothing there.
unique_buf read_entry(int db, const row_kind& kind, dma link) {
  if (link == 0 || db <= 0 || static_cast<size_t>(db) >= gbl().file_tables.size()) return nullptr;
  const int file = gbl().file_tables[db].of(kind.file).file_number;
  return unique_buf(file ? record::rcredf(db, link, file) : nullptr);
}

// The job screen above a row screen: its task and its work block; both null when the row screen
// was not opened by a job screen.
struct job_caller {
  PWS* task;
  work_block* block;
};
job_caller caller_of(const PWS& child) {
  PWS* const parent = child.pws_parent;
  work_block* const block = parent ? block_of(*parent) : nullptr;
  if (!block || !has_prompt(*block, sem)) return {nullptr, nullptr};
  return {parent, block};
}

// The row the child edits: the job screen's line when the child was opened.
int row_of(const job_caller& job) { return std::max<int>(job.task->saved_cur_line, 1); }

void show_entry(int db, const row_kind& kind, int line, dma link) {
  const unique_buf entry = read_entry(db, kind, link);
  field::fld_put_num(0, link_prompt, line, entry ? link : 0);
  field::fld_put(0, link_prompt, line, entry ? field::fld_text(entry.get(), 1, 1) : "");
  field::fld_put(0, text_prompt, line, entry ? field::fld_text(entry.get(), 2, 1) : "");
}

// The load step: the row's entries, one a line.
void load_row(PWS& task, const row_kind& kind) {
  const job_caller job = caller_of(task);
  if (!job.task) return;
  const uint16_t at = prompt_of(*job.block, kind.prompt);
  const int first = first_of_row(kind, row_of(job));
  for (int j = 1; j <= kind.per_row; ++j) {
    const dma link = static_cast<dma>(field::fld_num(caller, at, first + j - 1));
    if (link == 0) break;
    show_entry(task.dataset, kind, j, link);
  }
}

// An entry typed into the link prompt: the name or item it names, or an empty line.
void take_entry(PWS& task, const row_kind& kind) {
  if (task.exit_code == exit_line_up || task.exit_code == exit_line_down) return;
  const int line = task.cur_line;
  dma link = 0;
  if (kind.file == file_kind::name) {
    link = get::getnam(get::name_flags::empty_accepted, get::name_type::employee);
  } else {
    int64_t item = 0;
    link = get::getinv(get::inventory_flags::empty_accepted, &item, nullptr, nullptr, nullptr,
                       nullptr);
  }
  show_entry(task.dataset, kind, line, link);
  // A name or item found stands, and the cursor goes on to the next line of the row.
  if (link != 0 && line < kind.per_row) cursor_to(task, link_prompt, line + 1);
}

// The save step: the lines' links, packed from the first, then zeros to the row's end, so that a
// line emptied in the middle loses none of the entries after it.
void save_row(PWS& task, const row_kind& kind) {
  const job_caller job = caller_of(task);
  if (!job.task) return;
  const uint16_t at = prompt_of(*job.block, kind.prompt);
  const int first = first_of_row(kind, row_of(job));
  int next = first;
  for (int j = 1; j <= kind.per_row; ++j) {
    const int64_t link = field::fld_num(0, link_prompt, j);
    if (link != 0 && !field::fld_text(0, link_prompt, j).empty()) {
      field::fld_put_num(caller, at, next++, link);
    }
  }
  while (next < first + kind.per_row) field::fld_put_num(caller, at, next++, 0);
}

void run_row_screen(PWS& task, work_block& block, std::string_view name, uint16_t prompt,
                    int row) {
  // A stored job is opened for change (and locked) before its schedule is edited; one that may
  // not be changed keeps its schedule as it is.
  task.cur_prompt = prompt;
  task.cur_line = static_cast<uint16_t>(row);
  did_it_change_now(task, block);
  if (block.loaded_address != 0 && !block.editing) return;
  screen::screen(sub_screen_flags, 1, 0, name);
  PWS* const back = find_pws();
  if (back && back != &task) return;  // the job screen is gone: nothing to show
  task.cur_prompt = prompt;
  task.cur_line = static_cast<uint16_t>(row);
}

void sub_screen_task(void (*step)(PWS&, const row_kind&), const row_kind& kind) {
  if (PWS* const task = find_pws()) step(*task, kind);
}

}  // namespace

std::string schedule_row_text(const PWS& task, const work_block& block, slot s, int row) {
  const row_kind& kind = s == seq ? equipment : employees;
  if (!has_prompt(block, kind.prompt)) return {};
  const uint16_t at = prompt_of(block, kind.prompt);
  const int first = first_of_row(kind, row);
  const unique_buf entry =
      read_entry(task.dataset, kind, static_cast<dma>(field::fld_num(0, at, first)));
  std::string text = entry ? field::fld_text(entry.get(), 1, 1) + ", " +
                                 field::fld_text(entry.get(), 2, 1)
                           : std::string();
  text = text.substr(0, row_text_limit);
  if (field::fld_num(0, at, first + 1) != 0) text += more_entries;
  return text;
}

void SchedulePopup() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const uint16_t clicked = task.click_prompt;
  const int row = std::max<int>(task.click_line, 1);
  if (clicked == 0) return;
  for (const row_kind* kind : {&employees, &equipment}) {
    if (!has_prompt(*block, kind->prompt) || clicked != prompt_of(*block, kind->prompt)) continue;
    run_row_screen(task, *block, kind->screen, clicked, row);
    const std::string text = schedule_row_text(task, *block, kind->prompt, row);
    put_text(*block, kind->prompt, text, row);
    return;
  }
  if (has_prompt(*block, sds) && clicked == prompt_of(*block, sds)) {
    run_row_screen(task, *block, "JOBDESC", clicked, row);
  } else if (has_prompt(*block, sgp) && clicked == prompt_of(*block, sgp)) {
    run_row_screen(task, *block, "JOBGP", clicked, row);
  }
}

void LoadScheduleEmp() {
  sub_screen_task(
      [](PWS& task, const row_kind& kind) {
        task.cur_prompt == link_prompt ? take_entry(task, kind) : load_row(task, kind);
      },
      employees);
}

void SaveScheduleEmp() { sub_screen_task(save_row, employees); }

void LoadScheduleEq() {
  sub_screen_task(
      [](PWS& task, const row_kind& kind) {
        task.cur_prompt == link_prompt ? take_entry(task, kind) : load_row(task, kind);
      },
      equipment);
}

void SaveScheduleEq() { sub_screen_task(save_row, equipment); }

// The row's description, whole: its lines are joined by 0xFE in the row's one text and are the
// lines (0xFF) of the description prompt.
void LoadScheduleDesc() {
  PWS* const task = find_pws();
  const job_caller job = task ? caller_of(*task) : job_caller{};
  if (!job.task || !has_prompt(*job.block, sds)) return;
  std::string text = field::fld_text(caller, prompt_of(*job.block, sds), row_of(job));
  std::ranges::replace(text, stored_line_break, line_separator);
  field::fld_put(0, description_prompt, 0, text);
}

void SaveScheduleDesc() {
  PWS* const task = find_pws();
  const job_caller job = task ? caller_of(*task) : job_caller{};
  if (!job.task || !has_prompt(*job.block, sds)) return;
  std::string text = field::fld_text(0, description_prompt, 0);
  // Lines left empty at the end are no part of the description.
  while (!text.empty() && text.back() == line_separator) text.pop_back();
  std::ranges::replace(text, line_separator, stored_line_break);
  field::fld_put(caller, prompt_of(*job.block, sds), row_of(job), text);
}

}  // namespace jobs
