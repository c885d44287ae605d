// The job filing: a job with 500 sub-job lines filed (each sub-job read and written under its
// lock), and a class tree of 100 classes made into jobs under a new job. Times itself; prints
// milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/job_bench_company.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_records.h"
#include "jobs/job/job.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace jobs;
namespace jr = job_record;
using clock_type = std::chrono::steady_clock;

// Makes job records directly, puts their addresses on the job page, and times only the call that
// files the page. The records are built from the bottom up, since a parent's links need the
// addresses of its children. The filing takes no arguments and works on the current task, so the
// company must be open and the page filled before it runs.
constexpr int subjob_lines = 500, class_count = 100, classes_per_level = 10;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// Writes one job with its flags and returns its address. The sub-jobs go into link slots 1, 2 and
// so on in the order given, and must have been written already; an empty list leaves the job
// without links.
dma make_job(int db, const std::string& number, uint16_t flags, const std::vector<dma>& subjobs) {
  const unique_buf made(record::rcalc(db, record::dadfil(db, "JOB")));
  field::fld_put(made.get(), jr::number, 1, number);
  field::fld_put_num(made.get(), jr::flags.field, jr::flags.width, flags);
  int n = 0;
  for (const dma each : subjobs) field::fld_put_num(made.get(), jr::subjob_links, ++n, each);
  return record::rcwrt(db, made.get());
}

void file_new(PWS& task, const std::string& number, const std::vector<dma>& subjobs) {
  const work_block& block = *block_of(task);
  put_text(block, nu, number);
  put_text(block, ti, "Bench job");
  for (size_t line = 0; line < subjobs.size(); ++line) {
    put_number(block, sj, static_cast<int64_t>(subjobs[line]), static_cast<int>(line + 1));
  }
  const auto start = clock_type::now();
  file();
  std::printf("  %-44s %10.1f ms\n", number.c_str(), milliseconds_since(start));
  // Taking the transcript also empties it, so the next filing prints only its own messages.
  for (const error::message& each : error::take_transcript()) {
    std::printf("    told: %s\n", each.text.c_str());
  }
}

}  // namespace

int main() {
  const std::string company = job_bench::make_company();
  PWS& task = job_bench::job_task(company);
  const int db = task.dataset;
  error::take_transcript();

  std::vector<dma> subjobs;
  // These are plain jobs, without flags or sub-jobs, written before the clock starts.
  for (int n = 0; n < subjob_lines; ++n) subjobs.push_back(make_job(db, "S" + std::to_string(n), 0, {}));
  std::printf("A job of %d sub-job lines filed:\n", subjob_lines);
  file_new(task, "B500", subjobs);

  // A tree of classes: ten under the top class, nine more under each of those.
  std::vector<dma> level;
  int made = 1;
  for (int branch = 0; branch < classes_per_level && made < class_count; ++branch) {
    std::vector<dma> leaves;
    // The bound of class_count - 1 keeps room for the branch itself. The tenth branch begins with
    // `made` at 91 and stops after eight leaves at 99; the branch then brings it to 100.
    for (int leaf = 0; leaf < classes_per_level - 1 && made < class_count - 1; ++leaf, ++made) {
      leaves.push_back(make_job(db, "CL" + std::to_string(branch) + "-" + std::to_string(leaf),
                                jr::flag::job_class, {}));
    }
    level.push_back(make_job(db, "CL" + std::to_string(branch), jr::flag::job_class, leaves));
    ++made;
  }
  const dma top = make_job(db, "CLTOP", jr::flag::job_class, level);
  std::printf("A class tree of %d classes made into jobs:\n", made + 1);
  file_new(task, "B100", {top});
  return 0;
}
