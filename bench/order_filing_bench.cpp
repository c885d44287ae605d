// Filing sales orders: 10,000 orders of three lines (SOY-220 120, CORN-101.L2401 10, SOY-220 5)
// filed through `file` on one station, each item's list of open orders growing to 10,000, timed
// per filing over the first 1,000 and over the last 1,000; then the same on two stations (two
// processes on one company) filing 5,000 each at once; then `zr_mmd` over every order. Times
// itself; prints milliseconds and orders per second.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/order_bench_task.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "orders/handlers.h"
#include "orders/lines.h"
#include "orders/order.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace orders;
using clock_type = std::chrono::steady_clock;

constexpr int orders_filed = 10'000, window = 1'000;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

using order_bench::leave;
using order_bench::make_company;
using order_bench::order_task;


void type_line(PWS& task, int line, const char* item, const char* ordered) {
  leave(task, qo, line, ordered);
  quantity();
  leave(task, in, line, item);
  set_flag(task, data_changed);
  inventory();
  clear_flag(task, data_changed);
}

// One order typed on the screen and filed; false when it was not stored.
bool file_one(PWS& task) {
  work_block& block = *block_of(task);
  put_slot(block, dt, "03/15/2026");
  leave(task, nm, 1, "C100");
  set_flag(task, data_changed);
  name();
  clear_flag(task, data_changed);
  put_slot(block, sd, "03/20/2026");
  type_line(task, 1, "SOY-220", "120");
  type_line(task, 2, "CORN-101.L2401", "10");
  type_line(task, 3, "SOY-220", "5");
  const std::string number = slot_text(block, zr);
  file();
  error::take_transcript();
  return slot_text(block, zr) != number;
}

// `count` orders filed on this station; the times of the first and last `window` of them.
void file_many(PWS& task, int count, bool report) {
  auto start = clock_type::now();
  const auto all = start;
  for (int k = 1; k <= count; ++k) {
    if (!file_one(task)) {
      std::fprintf(stderr, "order %d was not filed\n", k);
      std::exit(1);
    }
    if (report && (k == window || k == count)) {
      std::printf("one station, orders %5d to %5d: %8.3f ms per filing\n", k - window + 1, k,
                  milliseconds_since(start) / window);
    }
    if (report && k == count - window) start = clock_type::now();
  }
  if (report) {
    const double ms = milliseconds_since(all);
    std::printf("one station, %d orders: %9.1f ms, %7.1f orders per second\n", count, ms,
                count * 1000.0 / ms);
  }
}

void two_stations(const std::string& company) {
  const auto start = clock_type::now();
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    if (child == 0) {
      PWS& task = order_task(company);
      file_many(task, orders_filed / 2, false);
      std::_Exit(0);
    }
  }
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  }
  const double ms = milliseconds_since(start);
  std::printf("two stations, %d orders each: %9.1f ms, %7.1f orders per second\n", orders_filed / 2,
              ms, orders_filed * 1000.0 / ms);
}

void stepped(PWS& task) {
  (void)task;
  const auto start = clock_type::now();
  int count = 0;
  for (buf_block* each = zr_mmd(1); each; each = zr_mmd(0)) {
    ++count;
    basecore::buf_free(each);
  }
  std::printf("zr_mmd over %d orders: %9.1f ms\n", count, milliseconds_since(start));
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  {
    const std::string company = make_company();
    const pid_t child = fork();
    if (child == 0) {
      PWS& task = order_task(company);
      file_many(task, orders_filed, true);
      stepped(task);
      std::fflush(stdout);
      std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  }
  two_stations(make_company());
  return 0;
}
