// The lines of a quote: what a clerk waits for on each entry of a 500-line quote, where every
// `quantity` extends its line with its margin and totals every line with the quote's margin, at
// lines 1, 250 and 500. Times itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/dbselect/dbselect.h"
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

constexpr int quote_lines = 500, repeats = 20;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  // Only mkcompany's standard output is dropped; its error output still reaches the terminal
  // before the abort.
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,42 = 1F\nRIGHT 8,11 = 1\n";
  return directory + "/co";
}

PWS& quote_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  // The user name must be in place before the company is opened, and the current database is read
  // only afterwards, when there is one to read.
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/QUOTE.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "QUOTE.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "QUOTE");
  screen::nullscreenarrays(task.screen_record);
  ini();
  // Follows ini, since the slot is reached through the work block. A constant text keeps this slot
  // the same whatever day the program runs.
  put_slot(*block_of(task), dt, "03/15/2026");
  return task;
}

// Stands in for a clerk leaving a prompt: the handler called next finds its prompt, line and text
// in the task, and the same text in the field.
void leave(PWS& task, slot s, int line, const char* typed) {
  const work_block& block = *block_of(task);
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = static_cast<uint16_t>(line);
  task.exit_code = 1;
  task.last_key = 13;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  field::fld_put(0, prompt_of(block, s), line, typed);
}

// The quote typed line by line: the quantity, then the item; lines 1, 250 and 500 timed.
void typed_quote(PWS& task) {
  for (int line = 1; line <= quote_lines; ++line) {
    const bool timed = line == 1 || line == 250 || line == quote_lines;
    const auto start = clock_type::now();
    for (int i = 0; i < (timed ? repeats : 1); ++i) {
      leave(task, qo, line, "3");
      quantity();
      // Emptied on every pass, between the two handlers, so that inventory starts from the same
      // blank slot each time and not from a value left by the pass before.
      put_slot(*block_of(task), up, "", line);
      leave(task, in, line, "SOY-220");
      // Raised just before inventory and cleared right after it, so the next pass's quantity runs
      // without it.
      set_flag(task, data_changed);
      inventory();
      clear_flag(task, data_changed);
    }
    if (timed) {
      std::printf("quantity and item at line %3d of the quote: %8.3f ms (TP %s)\n", line,
                  milliseconds_since(start) / repeats, slot_text(*block_of(task), tp).c_str());
    }
  }
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = quote_task(company);
  typed_quote(task);
  error::take_transcript();
  return 0;
}
