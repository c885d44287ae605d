// The job billing page: a job with 5,000 time-ticket lines refilled with 2,000 of them ticked
// (each line's tick is looked up in the selection), and an invoice made of 400 ticked lines.
// Times itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_records.h"
#include "common/timeticket_records.h"
#include "jobs/job/billing.h"
#include "jobs/job/billing_fill.h"
#include "jobs/job/job.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace jobs;
namespace jr = job_record;
namespace tt = timeticket_record;
using clock_type = std::chrono::steady_clock;

// Builds a demo company in a private temporary directory, opens it as a job screen task, and gives
// one job 50 tickets of 100 lines. The page then goes through a fixed order of steps: filled,
// read, filled again, ticked, filled with the ticks, and cut down to the lines to bill before the
// invoice is made. The task and its work block carry the state between these steps, so each timing
// depends on what the step before it left. The exit code is 0 only when an invoice address comes
// back.
constexpr int tickets = 50, lines_per_ticket = 100, ticked = 2000, billed = 400;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// The settings are written after mkcompany has run, as they go into the directory it fills. The
// stream is a temporary, so it is flushed and closed at the end of its statement, before a caller
// can open the company. If mkcompany fails, the run aborts.
std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT")
      << "WIP G/L = 1400\nWIP LABOR G/L = 1410\n[BENCH]\nRIGHT 2048,35 = 17\nRIGHT 4,9 = 2\n";
  return directory + "/co";
}

PWS& job_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/JOB.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "JOB.screen");
  // release() hands the screen record over to the task, which goes on using it after `parsed` is
  // destroyed at the end of this function.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "JOB");
  screen::nullscreenarrays(task.screen_record);
  ini();
  return task;
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = job_task(company);
  const int db = task.dataset;
  work_block& block = *block_of(task);
  // Drops the messages of the setup, so that those printed at the end come from the steps below.
  error::take_transcript();

  const unique_buf job(record::rcalc(db, record::dadfil(db, "JOB")));
  field::fld_put(job.get(), jr::number, 1, "B5000");
  field::fld_put_num(job.get(), jr::owner_link, 1, 0);
  // The job and its tickets refer to each other. The job is written first to get the address its
  // ticket lines need, and again from the same buffer once the ticket links are known.
  const dma job_address = record::rcwrt(db, job.get());
  // The owner: J1001's customer.
  const unique_buf j1001(record::rcred(db, find_job(db, "J1001")));
  const int64_t owner = j1001 ? field::fld_num(j1001.get(), jr::owner_link, 1) : 0;
  std::vector<dma> made;
  for (int t = 0; t < tickets; ++t) {
    const unique_buf ticket(record::rcalc(db, record::dadfil(db, tt::file_name)));
    field::fld_put(ticket.get(), tt::description, 1, "Bench");
    for (int n = 1; n <= lines_per_ticket; ++n) {
      field::fld_put(ticket.get(), tt::line_date, n, "03022026");
      field::fld_put(ticket.get(), tt::hours, n, "100");
      field::fld_put(ticket.get(), tt::rate, n, "1500");
      field::fld_put(ticket.get(), tt::job_cost, n, "1000");
      field::fld_put(ticket.get(), tt::job_amount, n, "2000");
      field::fld_put_num(ticket.get(), tt::job_links, n, static_cast<int64_t>(job_address));
    }
    made.push_back(record::rcwrt(db, ticket.get()));
  }
  int n = 0;
  for (const dma each : made) field::fld_put_num(job.get(), jr::labor_links, ++n, each);
  record::rcwrt(db, job.get());

  block.loaded_address = job_address;
  put_text(block, nu, "B5000");
  // Read back after the second write, so that the record on the page holds the 50 ticket links.
  block.loaded_record = record::rcred(db, job_address);
  auto start = clock_type::now();
  load_bill_page(task, block);
  std::printf("  %-52s %10.1f ms\n", "LoadBillPage, 5000 lines, none ticked",
              milliseconds_since(start));
  start = clock_type::now();
  const std::vector<page_line> unticked = page_lines(block);
  std::printf("  %-52s %10.1f ms\n", "  of which reading the page's lines once",
              milliseconds_since(start));
  start = clock_type::now();
  load_bill_page(task, block);
  std::printf("  %-52s %10.1f ms\n", "LoadBillPage again over the full page, none ticked",
              milliseconds_since(start));
  for (int k = 0; k < ticked; ++k) {
    bill_select(task, block, {static_cast<int64_t>(made[static_cast<size_t>(k / lines_per_ticket)]),
                              static_cast<uint16_t>(k % lines_per_ticket + 1)});
  }
  start = clock_type::now();
  load_bill_page(task, block);
  // The clock is next read in the printf, so this time includes reading the lines back and
  // counting the ticks, not the load alone.
  const std::vector<page_line> lines = page_lines(block);
  int shown_ticked = 0;
  for (const page_line& line : lines) shown_ticked += box_is_ticked(line.box) ? 1 : 0;
  std::printf("  %-52s %10.1f ms\n",
              ("LoadBillPage, " + std::to_string(lines.size()) + " lines, " +
               std::to_string(shown_ticked) + " ticked").c_str(),
              milliseconds_since(start));

  // Bill the first 400 lines: the page's ticks beyond them are taken off.
  for (const page_line& line : lines) {
    if (line.line > billed) put_text(block, bbl, box_empty, line.line);
  }
  put_number(block, ow, owner);
  // The answer is scripted before the call because nobody is at the keyboard to give it.
  error::script_answer("[Q]uit", "");
  start = clock_type::now();
  const dma invoice = make_bill_invoice(task, block);
  std::printf("  %-52s %10.1f ms\n", ("MakeZB of " + std::to_string(billed) + " lines").c_str(),
              milliseconds_since(start));
  for (const error::message& each : error::take_transcript()) {
    std::printf("    told: %s\n", each.text.c_str());
  }
  return invoice != 0 ? 0 : 1;
}
