// The exports of the job module, by their function numbers.
//
//   1 ini             2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 names          12 number         13 amount         14 account        15 savescreen
//  16 savefile       17 did_it_change  18 version_info   19 ExpandComments 20 ShrinkComments
//  21 pg_updn        22 inventory      23 ExpandLabor    24 ShrinkLabor    25 ExpandInventory
//  26 ShrinkInventory 27 ExpandZK      28 ShrinkZK       29 LoadBillPage   30 ToggleBill
//  31 MakeZB         32 graphic        33 redisplayjob   34 status         35 SchedulePopup
//  36 LoadScheduleEmp                 37 SaveScheduleEmp  38 LoadScheduleEq
//  39 SaveScheduleEq  40 LoadScheduleDesc                 41 SaveScheduleDesc
//  42 GetJobQor     43 DoubleClick
#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/export.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/job_records.h"
#include "common/module_handlers.h"
#include "common/task_flags.h"
#include "jobs/job/commands.h"
#include "jobs/job/billing.h"
#include "jobs/job/job.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "platform/basecore/object_table.h"
#include "sales/module_answers.h"
#include "screen/prompt/prompt_api.h"

namespace jobs {
namespace {

// Rows 24, 26 and 28 lead to the same ShrinkLabor, so a change in that handler reaches three
// exported names at once.
const module_handler entries[] = {
    {1, "ini", ini},
    {2, "next", next},
    {3, "previous", previous},
    {4, "group", group},
    {5, "setkey", setkey},
    {6, "clear", clear},
    {7, "view", view},
    {8, "delet", delet},
    {9, "quit", quit},
    {10, "file", file},
    {11, "names", names},
    {12, "number", number},
    {13, "amount", amount},
    {14, "account", account},
    {15, "savescreen", savescreen},
    {16, "savefile", savefile},
    {17, "did_it_change", did_it_change},
    {18, "version_info", version_info},
    {19, "ExpandComments", ExpandComments},
    {20, "ShrinkComments", ShrinkComments},
    {21, "pg_updn", pg_updn},
    {22, "inventory", inventory},
    {23, "ExpandLabor", ExpandLabor},
    {24, "ShrinkLabor", ShrinkLabor},
    {25, "ExpandInventory", ExpandInventory},
    {26, "ShrinkInventory", ShrinkLabor},
    {27, "ExpandZK", ExpandZK},
    {28, "ShrinkZK", ShrinkLabor},
    {29, "LoadBillPage", LoadBillPage},
    {30, "ToggleBill", ToggleBill},
    {31, "MakeZB", MakeZB},
    {32, "graphic", graphic},
    {33, "redisplayjob", redisplayjob},
    {34, "status", status},
    {35, "SchedulePopup", SchedulePopup},
    {36, "LoadScheduleEmp", LoadScheduleEmp},
    {37, "SaveScheduleEmp", SaveScheduleEmp},
    {38, "LoadScheduleEq", LoadScheduleEq},
    {39, "SaveScheduleEq", SaveScheduleEq},
    {40, "LoadScheduleDesc", LoadScheduleDesc},
    {41, "SaveScheduleDesc", SaveScheduleDesc},
    {42, "GetJobQor", GetJobQor},
    {43, "DoubleClick", DoubleClick},
};

// Shared by record_call and take_recorded_calls, which is why it stands outside both; it lives as
// long as the module is loaded.
sales::call_log calls;

}  // namespace

void version_info() { sales::answer_version(version_tag); }

void record_call(std::string_view name) { calls.record(name); }

std::vector<std::string> take_recorded_calls() { return calls.take(); }

// Only notes the target in the task and raises the flag; nothing moves until the handler has
// returned. When a handler calls this twice, the later prompt and line replace the earlier ones.
void cursor_to(PWS& task, uint16_t prompt, int line) {
  task.cur_prompt = prompt;
  task.cur_line = static_cast<uint16_t>(line);
  set_flag(task, goto_prompt);
}

// The text is put before the prompt is drawn, since the drawing is asked for at once. A screen
// without the mode prompt skips the drawing.
void show_mode(const work_block& block, std::string_view label) {
  put_text(block, mode_label, label);
  if (has_prompt(block, mode_label)) screen::prompt(show_at_once, prompt_of(block, mode_label));
}

int job_file(int db) { return record::dadfil(db, job_record::file_name); }

index_handle job_index(int db) {
  // The sign is tested before the cast, because a negative number turned into size_t would become
  // a huge index. The null returned here makes find_job answer 0.
  if (db < 0 || static_cast<size_t>(db) >= gbl().file_tables.size()) return nullptr;
  return gbl().file_tables[db].of(file_kind::job).index(1);
}

dma find_job(int db, std::string_view number) {
  const index_handle index = job_index(db);
  const std::string key_text = text::text_upper(text::text_trim(number));
  if (!index || key_text.empty()) return 0;
  // Zeroed so that the bytes after a short number are the same on each lookup and don't hold
  // leftovers.
  index_key key{};
  // The smallest of the four limits wins, which keeps the copy inside both the text and the key
  // buffer. If that limit were 8, a number of 12 characters would be looked up by its first 8
  // alone.
  const size_t length = std::min({key_text.size(), job_record::number_key_limit,
                                  static_cast<size_t>(record::index_sig(index)), max_key_length});
  std::memcpy(key.data(), key_text.data(), length);
  return record::ixexac(db, index, key);
}

// With "A, B, , " and `times` 1 the blanks go first, then one comma and the blank before it, which
// leaves "A, B,"; with 2 the result is "A, B". A `times` of 0 drops blanks only, and a text of
// nothing but blanks and commas can end up empty.
void trim_trailing_comma(std::string& text, int times) {
  const auto trim_blanks = [&] {
    while (!text.empty() && text.back() == ' ') text.pop_back();
  };
  trim_blanks();
  for (int n = 0; n < times && !text.empty() && text.back() == ','; ++n) {
    text.pop_back();
    trim_blanks();
  }
}

}  // namespace jobs

// The row count comes from the array itself, so a new row needs no second change. The extern "C"
// gives the constant an unmangled name and external linkage, which a plain namespace-scope const
// would not have.
extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(jobs::entries), jobs::entries};
