// The job's links to other records: `GetJobQor` takes a sub-job on a line of "SJ" with its tests
// against cycles in the job tree, and `DoubleClick` opens the record behind a line of the activity
// sections "ZW", "GJ" and "ZK". Both file a changed job first when they open another screen, so
// that the other screen sees the job as it stands.
#include <string>
#include <string_view>
#include <utility>

#include "common/find_pws.h"
#include "common/job_records.h"
#include "common/task_flags.h"
#include "get/ledger_lookup.h"
#include "get/super_help.h"
#include "jobs/job/job.h"
#include "jobs/job/job_tree.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace jobs {
namespace {

namespace jr = job_record;

constexpr uint16_t exit_open = 33;  // the exit of a click, and of the help key's request
constexpr uint16_t click_event = 33, double_click_kind = 3;
constexpr size_t noted_limit = 99;
constexpr uint32_t subjob_lookup = get::gl_flags::job_classes_too;
constexpr uint32_t open_lookup = subjob_lookup | get::gl_flags::closed_job_accepted;
constexpr std::string_view class_code = "5";

// A single click is not an opening: it only moves the cursor. The mouse's opening is the
// double click; an exit of 33 that came from no click (the help key, a script) opens too.
bool single_click(const PWS& task) {
  return task.list_event == click_event && task.click_kind != double_click_kind;
}

bool open_asked(const PWS& task) { return task.exit_code == exit_open && !single_click(task); }

// A job by its link, read only when the link is a record of the job file.
unique_buf read_job(int db, dma link) {
  const int file = job_file(db);
  return unique_buf(link && file ? record::rcredf(db, link, file) : nullptr);
}

uint16_t flags_of(buf_block* job) {
  return static_cast<uint16_t>(field::fld_num(job, jr::flags.field, jr::flags.width));
}

// Why the job `candidate` cannot be a sub-job of the job on the screen; empty when it can.
std::string_view refusal_of(const work_block& block, int db, dma candidate, buf_block* job) {
  const dma on_screen = block.loaded_address;
  const dma its_master = static_cast<dma>(field::fld_num(job, jr::master_link, 1));
  if (its_master != 0 && its_master != on_screen) return "This is already a sub-job of another job";
  // The master as the screen holds it: what the next filing stores.
  const dma our_master = static_cast<dma>(number_at(block, mj));
  if (our_master != 0 && candidate == our_master) return "This job is our master job";
  if (on_screen != 0 && candidate == on_screen) return "This job can't be a sub-job to itself";
  bool met = false;
  // The one walk of the tree: a stored cycle among the masters ends it.
  walk_job_tree(db, our_master, tree_direction::masters, [&](dma at, buf_block*) {
    met = at == candidate;
    return !met;
  });
  // A job that lists this one among its sub-jobs at any depth, without being named by the masters
  // (damaged data), would close a circle too.
  if (met || (on_screen != 0 && in_subtree(db, candidate, on_screen))) {
    return "This job is one of our master jobs";
  }
  if (text_at(block, fl).find(class_code) != std::string::npos &&
      (flags_of(job) & jr::flag::job_class) == 0) {
    return "This job is a class. All sub-jobs must also be classes";
  }
  return {};
}

// The change test before a line changes: false when a stored job could not be opened for change
// (closed, no right, or held elsewhere: the clerk has been told), and the line stays as it was.
bool opened_for_change(PWS& task, work_block& block) {
  did_it_change_now(task, block);
  return block.loaded_address == 0 || block.editing;
}

void empty_line(const work_block& block, int line) {
  put_text(block, sj, "", line);
  put_text_after(block, sj, 1, "", line);
  put_number(block, sj, 0, line);
}

}  // namespace

bool file_and_show_again(PWS& task, work_block& block) {
  const uint16_t prompt = task.cur_prompt, line = task.cur_line;
  const uint32_t copy_before = block.copy_after_filing;
  block.copy_after_filing = 0;
  block.save_and_stay = 1;
  file_job(task, block, false);
  // A completed filing clears the switch when it shows the job again; a refused one leaves it.
  const bool filed = block.save_and_stay == 0;
  block.save_and_stay = 0;
  block.copy_after_filing = copy_before;
  if (filed) cursor_to(task, prompt, line);
  return filed;
}

void GetJobQor() {
  const auto [task, block] = context();
  if (!block || !has_prompt(*block, sj) || task->cur_prompt != prompt_of(*block, sj)) return;
  if (single_click(*task)) return;
  const int db = task->dataset;
  const int line = task->cur_line == 0 ? 1 : task->cur_line;
  const bool open = open_asked(*task);

  std::string noted;
  bool has_noted = false;
  if (open) {
    if (const unique_buf linked = read_job(db, static_cast<dma>(number_at(*block, sj, line)))) {
      noted = text_at(*block, sj, line).substr(0, noted_limit);
      has_noted = true;
      text::copy_text(task->input_text, sizeof task->input_text,
                      field::fld_text(linked.get(), jr::number, 1));
    }
  }
  std::string typed(text::text_trim(task->input_text));
  if (typed.empty()) {
    // An emptied line names no sub-job: the link it held goes too. Opening an empty line opens
    // nothing.
    if (open || !opened_for_change(*task, *block)) return;
    empty_line(*block, line);
    return;
  }
  if (!typed.starts_with('+')) typed.insert(0, 1, '+');
  text::copy_text(task->input_text, sizeof task->input_text, typed);
  account_value value{};
  get::getgl(open ? open_lookup : subjob_lookup, &value);
  if (has_noted) put_text(*block, sj, noted, line);

  const dma candidate = value.job;
  const unique_buf job = read_job(db, candidate);
  if (!job) return;
  if (const std::string_view refusal = refusal_of(*block, db, candidate, job.get());
      !refusal.empty()) {
    error::msg_show(warning, refusal);
    empty_line(*block, line);
    if (!block->unsaved) clear_flag(*task, data_changed);
    return;
  }
  if (!open && !opened_for_change(*task, *block)) return;
  std::string shown = text_at(*block, sj, line);
  if (shown.starts_with('+')) put_text(*block, sj, shown.substr(1), line);
  put_number(*block, sj, static_cast<int64_t>(candidate), line);
  put_text_after(*block, sj, 1, field::fld_text(job.get(), jr::title, 1), line);

  if (!open) return;
  if (block->unsaved && !file_and_show_again(*task, *block)) return;
  // The linked job opens on its own screen, the job on this one filed as it stands.
  text::copy_text(task->entry_arg, sizeof task->entry_arg, "JOB");
  get::shelp_any();
}

void DoubleClick() {
  const auto [task, block] = context();
  if (!block || single_click(*task)) return;
  const std::pair<slot, std::string_view> sections[] = {
      {zw, "timeticket"}, {gj, "invjob"}, {zk, "zk"}};
  std::string_view argument;
  for (const auto& [s, name] : sections) {
    if (has_prompt(*block, s) && task->cur_prompt == prompt_of(*block, s)) argument = name;
  }
  if (argument.empty()) return;
  if (block->editing) {
    const dma shown = block->loaded_address;
    // A refused filing has told the clerk why; the changes stay on the screen, nothing opens.
    if (!file_and_show_again(*task, *block)) return;
    block->loaded_address = shown;
  }
  text::copy_text(task->entry_arg, sizeof task->entry_arg, argument);
  get::shelp_any();
}

}  // namespace jobs
