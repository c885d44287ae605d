// The job display: a job with 1,000 five-line time tickets, 100 purchase invoices and 10 sub-jobs
// of 100 tickets each shown again and again (every display reads every linked record), and
// `group` over 10,000 jobs each three masters deep. Times itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/job_bench_company.h"
#include "common/job_records.h"
#include "jobs/job/commands.h"
#include "jobs/job/job.h"
#include "jobs/job/tests/activity_records.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace {

using namespace jobs;
namespace af = activity_fixture;
namespace jr = job_record;
using clock_type = std::chrono::steady_clock;

// Hangs 10,000 ticket lines from one job, half of them directly and half through its sub-jobs, and
// loads that job repeatedly through the task's work block to print an average. It then builds
// masters level by level, puts the listed jobs under the deepest ones, and runs `group` once with
// a scripted pick that chooses nothing. Both halves use the same task and database, so the number
// of rows is taken from the list itself and not from a constant.
constexpr int tickets = 1000, lines_per_ticket = 5, purchases = 100, subjobs = 10,
              tickets_per_subjob = 100, displays = 5;
constexpr int listed_jobs = 10'000, masters_per_level = 10;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// Writes `count` tickets whose lines all point at `job` and returns their addresses in order. The
// caller must still put them in the job's own list, since only the tickets' side of the link is
// made here.
std::vector<dma> tickets_of(int db, dma employee, dma job, int count) {
  std::vector<dma> made;
  for (int n = 0; n < count; ++n) {
    std::vector<af::ticket_line> lines;
    for (int line = 0; line < lines_per_ticket; ++line) {
      lines.push_back({job, "100", "1500", line % 2 ? "0" : "1500", "2500"});
    }
    made.push_back(af::ticket(db, employee, "Bench labour", lines));
  }
  return made;
}

}  // namespace

int main() {
  const std::string company = job_bench::make_company();
  PWS& task = job_bench::job_task(company);
  const int db = task.dataset;
  work_block& block = *block_of(task);
  error::take_transcript();

  const dma employee = af::name(db, "E900", "Bench Employee");
  const dma vendor = af::name(db, "V900", "Bench Vendor");
  const dma top = af::job(db, "BENCH", "Bench job", "Its activity");
  af::list(db, top, jr::labor_links, tickets_of(db, employee, top, tickets));
  std::vector<dma> bought;
  for (int n = 0; n < purchases; ++n) {
    // The two entries add up to zero, and only the first names the job.
    const dma entries = af::transaction(db, vendor, {{"12000", top}, {"-12000"}});
    bought.push_back(af::purchase(db, "B" + std::to_string(n), "Bench purchase", entries,
                                  {{"1", "15000"}}));
  }
  af::list(db, top, jr::purchase_links, bought);
  std::vector<dma> subs;
  for (int n = 0; n < subjobs; ++n) {
    const dma sub = af::job(db, "BENCH-" + std::to_string(n), "Sub", "", top);
    af::list(db, sub, jr::labor_links, tickets_of(db, employee, sub, tickets_per_subjob));
    subs.push_back(sub);
  }
  af::list(db, top, jr::subjob_links, subs);

  std::printf("A job of %d tickets of %d lines, %d purchases and %d sub-jobs of %d tickets:\n",
              tickets, lines_per_ticket, purchases, subjobs, tickets_per_subjob);
  const auto shown = clock_type::now();
  for (int n = 0; n < displays; ++n) {
    // Drops the record of the previous display, so that load_job starts without one each time. The
    // exchange leaves null in the block, so no freed pointer stays there.
    basecore::buf_free(std::exchange(block.loaded_record, nullptr));
    block.loaded_address = top;
    load_job(task, block);
  }
  std::printf("  %-44s %10.1f ms\n", "one display", milliseconds_since(shown) / displays);
  std::printf("  AS %s, AC %s\n", text_at(block, as).c_str(), text_at(block, ac).c_str());

  // Jobs three masters deep: ten top masters, ten under each, ten under each of those.
  std::vector<dma> level{0};
  for (int depth = 0; depth < 3; ++depth) {
    std::vector<dma> next_level;
    for (const dma master : level) {
      for (int n = 0; n < masters_per_level; ++n) {
        // The size before the push numbers the jobs within a level: at depth 1, the eighth job
        // under the fourth master is M1-37.
        next_level.push_back(af::job(db, "M" + std::to_string(depth) + "-" +
                                             std::to_string(next_level.size()),
                                     "Master", "", master));
      }
    }
    level = std::move(next_level);
  }
  for (int n = 0; n < listed_jobs; ++n) {
    // The remainder deals the jobs out evenly, ten to each of the 1,000 deepest masters. Starting
    // at 100000 keeps all the numbers the same length.
    af::job(db, "L" + std::to_string(100000 + n), "Listed", "A listed job",
            level[static_cast<size_t>(n) % level.size()]);
  }
  reset_job(task, db);
  dbselect::script_pick({dbselect::pick_kind::none});
  const auto listed = clock_type::now();
  group();
  const double list_ms = milliseconds_since(listed);
  const auto lists = dbselect::take_pick_lists();
  // Without a list the count is 0, and the division per row below is skipped.
  const size_t rows = lists.empty() ? 0 : lists[0].rows.size();
  std::printf("group over %zu jobs:\n", rows);
  std::printf("  %-44s %10.1f ms\n", "the whole list", list_ms);
  std::printf("  %-44s %10.3f ms\n", "per row", rows ? list_ms / static_cast<double>(rows) : 0.0);
  error::take_transcript();
  return 0;
}
