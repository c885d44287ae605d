// The time tickets: what a clerk waits for on each hours entry of a long ticket, where every entry
// totals every line, at lines 1, 100 and 200 of a 200-line ticket; the totals and overtime rules
// over 500 lines; and a whole 200-line ticket typed from a key script through the host program.
// Times itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace time_tickets;
using clock_type = std::chrono::steady_clock;

constexpr int ticket_lines = 200, long_ticket = 500, repeats = 20;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// Builds a demo company in a new private directory and returns its path, which serves both the
// handlers called here and the host program started later. The settings file is written before
// anything opens the company.
std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "OVE = 0/0/0\n[BENCH]\nRIGHT 16,14 = 17\n";
  return directory + "/co";
}

// Sets up by hand the task that the handlers expect. The order matters: the company is open before
// its database number is taken, the screen and data records are in place before ini() runs, and
// the work block is fetched only after that.
PWS& ticket_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  // The screen comes from its text in the source tree, so both SOURCE_DIR and PROGRAM_DIR must be
  // defined by the build.
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/TIMETICKET.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "TIMETICKET.screen");
  // The release hands the record over to the task, which goes on using it after the parsed screen
  // is destroyed here.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "TIMETICKET");
  screen::nullscreenarrays(task.screen_record);
  ini();
  work_block& block = *block_of(task);
  // The period is the seven days from 03/02/2026 to 03/08/2026, so that the lines dated 030326
  // fall inside it.
  put_text(block, sd, "03022026");
  text::copy_text(block.period_start_text, sizeof block.period_start_text, "03022026");
  text::copy_text(block.period_end_text, sizeof block.period_end_text, "03082026");
  // The rate is held as a number and as text, and the two must agree; fill_line puts the same 1850
  // on every line.
  block.pay_rate = 1850;
  text::copy_text(block.pay_rate_text, sizeof block.pay_rate_text, "1850");
  return task;
}

// One hours entry at a line, as the prompt loop runs its handler.
void enter_hours(PWS& task, int line) {
  const work_block& block = *block_of(task);
  task.cur_prompt = prompt_of(block, un);
  task.cur_line = static_cast<uint16_t>(line);
  text::copy_text(task.input_text, sizeof task.input_text, "800");
  // The entry is put in the line's field as well as in the input text, so both hold the same hours
  // when the handler runs.
  field::fld_put(0, prompt_of(block, un), line, "800");
  gbl().lookup_result.store(1);
  time_tickets::time();
}

// The values agree with each other: 8:00 to 16:00 is eight hours, written as 800 in hundredths.
void fill_line(const work_block& block, int line) {
  put_text(block, dt, "030326", line);
  put_text(block, tf, "8:00", line);
  put_text(block, zw, "16:00", line);
  put_text(block, un, "800", line);
  put_text(block, rt, "1850", line);
}

// The lines are filled as the loop goes, so the ticket holds just 1, 100 or 200 lines when an
// entry is timed, and the figures show how the cost grows with its length.
void hours_entries(PWS& task) {
  const work_block& block = *block_of(task);
  for (int line = 1; line <= ticket_lines; ++line) {
    fill_line(block, line);
    if (line != 1 && line != 100 && line != ticket_lines) continue;
    const auto start = clock_type::now();
    for (int i = 0; i < repeats; ++i) enter_hours(task, line);
    std::printf("hours entry at line %3d of the ticket: %8.3f ms\n", line,
                milliseconds_since(start) / repeats);
  }
}

// Fills the first 200 lines again and goes on to 500 on the same task. It has to follow
// hours_entries, whose first figure is meant for a ticket of one line.
void totals_over_a_long_ticket(PWS& task) {
  work_block& block = *block_of(task);
  for (int line = 1; line <= long_ticket; ++line) fill_line(block, line);
  task.cur_prompt = prompt_of(block, th);
  task.cur_line = 1;
  const auto start = clock_type::now();
  for (int i = 0; i < repeats; ++i) check_overtime(task, block);
  std::printf("check_overtime over %d lines:          %8.3f ms\n", long_ticket,
              milliseconds_since(start) / repeats);
}

// The same 200 lines typed through the host program, from a key script.
void typed_ticket(const std::string& company) {
  const std::string script = company + "/lines.script";
  {
    // The inner block closes the stream, so the whole script is on the disk before the program is
    // started.
    std::ofstream out(script);
    out << "screen TIMETICKET\nexpect 2c00 \"{{c=blue\"\ntype \"E100\"\nkey Enter\nclear\n"
           "type \"03022026\"\nkey Enter\nclear\ntype \"03082026\"\nkey Enter\n";
    for (int line = 1; line <= ticket_lines; ++line) {
      out << "type \"030326\"\nkey Enter Enter\ntype \"8:00\"\nkey Enter\ntype \"16:00\"\n"
             "key Enter Enter Enter Enter Enter Enter\nexpect 2c00 \"{{hot}}{6100\"\nkey Enter\n";
    }
    // The script ends by abandoning the ticket, so the time does not include saving it.
    out << "answer \"Abandon your changes\" Y\nend\n";
  }
  const std::string run = std::string("OMBRIX_USER=BENCH ") + PROGRAM_DIR + "/ombrix --company " +
                          company + " --screen TIMETICKET --timeout 600 --script " + script + " >" +
                          company + "/run.txt";
  const auto start = clock_type::now();
  // The status is printed and not checked, so a time beside a status other than 0 is not that of a
  // completed ticket. The total includes starting the program and opening the company, spread over
  // the 200 lines in the figure for each line.
  const int status = std::system(run.c_str());
  const double total = milliseconds_since(start);
  std::printf("a %d-line ticket typed from a key script: %8.1f ms, %.3f ms a line (status %d)\n",
              ticket_lines, total, total / ticket_lines, status);
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = ticket_task(company);
  hours_entries(task);
  totals_over_a_long_ticket(task);
  error::take_transcript();
  typed_ticket(company);
  return 0;
}
