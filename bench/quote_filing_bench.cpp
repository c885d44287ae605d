// Filing quotes: 10,000 new quotes of one line each filed one after the other (every twentieth
// for C200, the rest for C100), timed per thousand; then the group list of C200's quotes (about
// 500 rows, each read, filtered and totalled) and `quote_mmd` over all of them. Times itself;
// prints milliseconds. A program of its own beside order_filing_bench, since the order's and the
// quote's objects each define the module's handler table.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "quotes/handlers.h"
#include "quotes/lines.h"
#include "quotes/quote.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace quotes;
using clock_type = std::chrono::steady_clock;

// Runs the quote handlers directly, with no one at a keyboard: main makes a demo company, puts a
// task with the QUOTE screen on it, files the quotes and then browses them. The functions share
// one PWS, the work block that block_of finds in it, and the globals in gbl(). The order in main
// matters, because browse lists the records that file_quotes stored. Of the 10,000 quotes, every
// twentieth is for the second customer, which gives browse 10,000 / 20 = 500 rows.
constexpr int quotes_filed = 10'000, per_report = 1'000, second_customer_every = 20;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  // An ofstream creates no directories, so this has to follow mkcompany, which makes co. The
  // section name is the same text that quote_task sets as the user name.
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,42 = 1F\n";
  return directory + "/co";
}

PWS& quote_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/QUOTE.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "QUOTE.screen");
  // The task takes the record over by release; held by `parsed`, it would be freed on return while
  // the handlers still used it.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "QUOTE");
  screen::nullscreenarrays(task.screen_record);
  ini();
  return task;
}

// Puts the task in the state a handler finds when a prompt is left: the prompt and line, the exit
// code and key, and the typed text both in input_text and in the field itself. It calls no
// handler, so the caller must run the matching one next.
void leave(PWS& task, slot s, int line, const char* typed) {
  const work_block& block = *block_of(task);
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = static_cast<uint16_t>(line);
  task.exit_code = 1;
  task.last_key = 13;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  field::fld_put(0, prompt_of(block, s), line, typed);
}

void file_quotes(PWS& task) {
  auto start = clock_type::now();
  for (int n = 1; n <= quotes_filed; ++n) {
    leave(task, nm, 1, n % second_customer_every == 0 ? "C200" : "C100");
    name();
    leave(task, qo, 1, "2");
    quantity();
    leave(task, in, 1, "SOY-220");
    // The flag is up only around inventory and is down again before file runs.
    set_flag(task, data_changed);
    inventory();
    clear_flag(task, data_changed);
    file();
    // At n = 3,000 the line reads 2001 to 3000, and the elapsed time over 1,000 is the
    // milliseconds per filing. The clock restarts after the printing, so the printf is not charged
    // to the next thousand.
    if (n % per_report == 0) {
      std::printf("quotes %5d to %5d: %8.3f ms a filing (last %s)\n", n - per_report + 1, n,
                  milliseconds_since(start) / per_report, task.handover_text);
      start = clock_type::now();
      error::take_transcript();
    }
  }
}

void browse(PWS& task) {
  leave(task, nm, 1, "=C200");
  setkey();
  // The answer to the pick list is scripted before group runs.
  dbselect::script_pick({dbselect::pick_kind::none});
  const auto start = clock_type::now();
  group();
  // Taken before the lists are collected, so that fetching them for the row count is not part of
  // the figure.
  const double took = milliseconds_since(start);
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  std::printf("group of C200's quotes: %zu rows in %8.3f ms\n",
              lists.empty() ? size_t{0} : lists[0].rows.size(), took);
  clear();
  const auto walk = clock_type::now();
  int count = 0;
  // An argument of 1 begins the walk, 0 goes on with it, and null ends it. The loop owns the
  // buffers it gets and frees each one before asking for the next, and that freeing is inside the
  // time printed.
  for (buf_block* each = quote_mmd(1); each; each = quote_mmd(0)) {
    ++count;
    basecore::buf_free(each);
  }
  std::printf("quote_mmd over %d quotes: %8.3f ms\n", count, milliseconds_since(walk));
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = quote_task(company);
  file_quotes(task);
  browse(task);
  error::take_transcript();
  return 0;
}
