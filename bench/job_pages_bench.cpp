// The job screen's detail page and estimate lines: `ExpandLabor` over a job of 1,000 time tickets
// (each line one row of page 6), and `recompute_estimate` of 500 estimate lines of three kinds of
// item. Times itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/job_bench_company.h"
#include "common/job_records.h"
#include "jobs/job/job.h"
#include "jobs/job/tests/activity_records.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "common/index_key.h"
#include "platform/index/index.h"
#include "platform/string/key_compare.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace {

using namespace jobs;
namespace af = activity_fixture;
namespace jr = job_record;
using clock_type = std::chrono::steady_clock;

// Loads one job with 2,000 ticket lines and opens and closes its labour page several times, then
// fills the estimate lines of the same work block and recomputes them. The job must be loaded
// before the page is expanded, because ExpandLabor takes no arguments and works from the current
// task. The totals are printed after each timing, outside the measured time.
constexpr int tickets = 1000, lines_per_ticket = 2, expansions = 5;
constexpr int estimate_lines = 500, recomputes = 20;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// Finds an item by its number through the first index of the inventory file. It returns 0 if the
// file or its index can't be opened. The key starts zeroed and its text is laid out by the index's
// own first segment, so that it has the form the exact search compares with. The handle is freed
// before returning.
dma item_of(int db, const char* number) {
  const int file = record::dadfil(db, "INVENTORY");
  index_handle handle = file ? indexes::index_open(db, file, 1) : nullptr;
  if (!handle) return 0;
  index_key key{};
  text::put_key_text(key.data(), descriptor_of(handle).key_segments()[0], number);
  const dma found = record::ixexac(db, handle, key);
  basecore::buf_free(handle);
  return found;
}

}  // namespace

int main() {
  const std::string company = job_bench::make_company();
  PWS& task = job_bench::job_task(company);
  const int db = task.dataset;
  work_block& block = *block_of(task);
  error::take_transcript();

  const dma employee = af::name(db, "E900", "Bench Employee");
  const dma top = af::job(db, "BENCH", "Bench job", "Its labour");
  std::vector<dma> made;
  for (int n = 0; n < tickets; ++n) {
    std::vector<af::ticket_line> lines;
    for (int line = 0; line < lines_per_ticket; ++line) {
      lines.push_back({top, "100", "1500", "1500", "2500"});
    }
    made.push_back(af::ticket(db, employee, "Bench labour", lines));
  }
  af::list(db, top, jr::labor_links, made);
  block.loaded_address = top;
  load_job(task, block);

  std::printf("ExpandLabor of a job of %d tickets of %d lines:\n", tickets, lines_per_ticket);
  const auto expanded = clock_type::now();
  for (int n = 0; n < expansions; ++n) {
    ExpandLabor();
    // Each expansion is undone before the next, so the time printed for one page covers both
    // opening and closing it.
    ShrinkLabor();
  }
  std::printf("  %-44s %10.1f ms\n", "one page", milliseconds_since(expanded) / expansions);
  // Opened once more because the loop leaves the page closed, and the three totals are read while
  // it is open.
  ExpandLabor();
  std::printf("  TH %s, TC %s, TA %s\n", text_at(block, th).c_str(), text_at(block, tc).c_str(),
              text_at(block, ta).c_str());
  ShrinkLabor();

  // The 0 gives lines without an item, the third kind beside the two items looked up.
  const dma items[] = {item_of(db, "LABOR1"), item_of(db, "HERB-25"), 0};
  for (int n = 1; n <= estimate_lines; ++n) {
    // Quantities run from 1.5 to 7.5 and repeat every seven lines: n = 6 gives 7.5 and n = 7 gives
    // 1.5.
    put_text(block, qo, std::to_string(n % 7 + 1) + ".5", n);
    put_text(block, up, std::to_string(1000 + n), n);
    put_number(block, in, static_cast<int64_t>(items[n % 3]), n);
  }
  std::printf("recompute_estimate of %d lines:\n", estimate_lines);
  const auto computed = clock_type::now();
  // The lines are not filled again between passes, so every pass starts from what the one before
  // left in the block.
  for (int n = 0; n < recomputes; ++n) recompute_estimate(task, block);
  std::printf("  %-44s %10.2f ms\n", "one recompute", milliseconds_since(computed) / recomputes);
  std::printf("  PAR %s, LAB %s, OTH %s, EST %s\n", text_at(block, par).c_str(),
              text_at(block, lab).c_str(), text_at(block, oth).c_str(),
              text_at(block, est).c_str());
  error::take_transcript();
  return 0;
}
