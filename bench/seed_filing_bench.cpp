// Filing seed orders: 10,000 three-line orders through `file` (orders per second, and the time
// until the screen may go on), the same 10,000 filed by two stations at once (5,000 each, two
// processes of this program on one company), a line drawn from a contract order of 500 lines
// whose last line is the only match, and adding a link to an item that names 10,000 orders. Times
// itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/seed_bench_task.h"
#include "common/seed_order_records.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "record/records.h"
#include "seed_orders/filing.h"
#include "seed_orders/link_lists.h"
#include "seed_orders/seed_order.h"

namespace {

using namespace seed_orders;
using clock_type = std::chrono::steady_clock;

constexpr int order_count = 10'000, lines_per_order = 3, contract_lines = 500;
constexpr int link_count = 10'000;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

void type_lines(const work_block& block, int lines, dma contract = 0) {
  for (int line = 1; line <= lines; ++line) {
    put_slot(block, de, "SOYBEAN PRAIRIE 2950", line);
    put_slot(block, qo, "2", line);
    put_slot(block, um, "U", line);
    put_slot(block, up, "360000", line);
    if (contract) put_slot_link(block, cs, contract, line);
  }
}

// Files `count` orders on the task; the milliseconds until the screen could go on, summed.
double file_orders(work_block& block, int count) {
  double until_done = 0;
  for (int n = 0; n < count; ++n) {
    type_lines(block, lines_per_order);
    block.entry_made = 1;
    const auto one = clock_type::now();
    file();
    until_done += milliseconds_since(one);
  }
  block.events->busy.wait(manual_event::forever);
  return until_done;
}

// Two stations, each this program with "--station COMPANY COUNT", started together.
void two_stations(const char* program) {
  const std::string company = make_company();
  const std::string command =
      std::string(program) + " --station " + company + " " + std::to_string(order_count / 2);
  const auto all = clock_type::now();
  std::FILE* const first = popen(command.c_str(), "r");
  std::FILE* const second = popen(command.c_str(), "r");
  if (!first || !second || pclose(first) != 0 || pclose(second) != 0) std::abort();
  const double filing_ms = milliseconds_since(all);
  std::printf("file, %d orders of %d lines on two stations at once: %.0f ms, %.0f orders/s\n",
              order_count, lines_per_order, filing_ms, order_count * 1000.0 / filing_ms);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--station") {
    PWS& task = order_task(argv[2]);
    file_orders(*block_of(task), std::atoi(argv[3]));
    error::take_transcript();
    quit();
    return 0;
  }
  const std::string company = make_company();
  PWS& task = order_task(company);
  work_block& block = *block_of(task);
  const int db = task.dataset;

  const auto all = clock_type::now();
  const double until_done = file_orders(block, order_count);
  const double filing_ms = milliseconds_since(all);
  std::printf("file, %d orders of %d lines: %.0f ms, %.0f orders/s, %.3f ms to done each\n",
              order_count, lines_per_order, filing_ms, order_count * 1000.0 / filing_ms,
              until_done / order_count);
  two_stations(argv[0]);

  // A contract order of 500 lines of another class but the last.
  buf_block* const contract = record::rcalc(db, order_file(db));
  field::fld_put(contract, seed_order::number, 1, "C500");
  field::fld_put(contract, seed_order::status, 1, "3");
  for (int j = 1; j <= contract_lines; ++j) {
    field::fld_put(contract, seed_order::description, j, "SOYBEAN PRAIRIE 2950");
    field::fld_put(contract, seed_order::quantity, j, "100");
    field::fld_put(contract, seed_order::contracted_quantity, j, "100");
    field::fld_put(contract, seed_order::line_class, j, j == contract_lines ? "" : "OTHER");
  }
  const dma contract_address = record::rcwrtd(db, contract);
  type_lines(block, 1, contract_address);
  block.entry_made = 1;
  const auto draw = clock_type::now();
  file();
  block.events->busy.wait(manual_event::forever);
  std::printf("a draw over %d contract lines: %.1f ms\n", contract_lines, milliseconds_since(draw));

  const unique_buf item(record::rctmp());
  for (int k = 1; k <= link_count; ++k) field::fld_put_num(item.get(), 2, k, 2 * k + 4096);
  const auto links = clock_type::now();
  add_link_first(item.get(), 2, 1'000'000);
  remove_link(item.get(), 2, 1'000'000);
  std::printf("a link added to and removed from a list of %d: %.2f ms\n", link_count,
              milliseconds_since(links));
  error::take_transcript();
  quit();
  return 0;
}
