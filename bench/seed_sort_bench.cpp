// The seed order's line sorts on 500 lines: `ResortVariety` (the item's category, variety and
// description, the lot and the contract order read for every line) and `SortLines` by a quantity
// column and by the description, each exchange moving a whole line. The lines start in the
// reverse of the order the sort leaves, so that it exchanges as often as it can. Then "*" in "CS"
// over 10,000 open documents of one customer, each listed with its line. Times itself; prints
// milliseconds.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <string>

#include "common/seed_order_records.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/index/index.h"
#include "record/indexes.h"
#include "record/records.h"
#include "platform/field/field.h"
#include "seed_bench_task.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/line_order.h"
#include "seed_orders/seed_order.h"

namespace {

using namespace seed_orders;
using clock_type = std::chrono::steady_clock;

constexpr int lines = 500;
constexpr int repeats = 3;
constexpr int documents = 10'000;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// 500 lines of the demo's two items, each with its texts in every column the clerk sees.
void fill(const work_block& block, dma first_item, dma second_item) {
  for (int line = 1; line <= lines; ++line) {
    const std::string n = std::to_string(line);
    put_slot_link(block, in, line % 2 ? first_item : second_item, line);
    put_slot(block, in, (line % 2 ? "SB-2950." : "CN-8120.") + n, line);
    put_slot(block, qo, n, line);
    put_slot(block, oq, n, line);
    put_slot(block, de, "DESCRIPTION " + std::to_string(1000 + line), line);
    put_slot(block, up, "42.0000", line);
    put_slot(block, tra, "T" + n, line);
    put_slot(block, lg, "4010", line);
  }
}

dma item_of(int db, const char* number) {
  index_key key{};
  std::memcpy(key.data(), number, std::strlen(number));
  return record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
}

double run(PWS& task, const char* question, void (*handler)()) {
  double best = 1e18;
  for (int k = 0; k < repeats; ++k) {
    fill(*block_of(task), 0, 0);
    error::script_answer(question, "Y");
    const auto start = clock_type::now();
    handler();
    best = std::min(best, milliseconds_since(start));
  }
  return best;
}

}  // namespace

int main() {
  PWS& task = order_task(make_company());
  const work_block& block = *block_of(task);

  double resort = 1e18;
  for (int k = 0; k < repeats; ++k) {
    fill(block, item_of(task.dataset, "SB-2950"), item_of(task.dataset, "CN-8120"));
    error::script_answer("Resort item lines", "Y");
    const auto start = clock_type::now();
    ResortVariety();
    resort = std::min(resort, milliseconds_since(start));
  }
  std::printf("ResortVariety, %d lines: %.2f ms\n", lines, resort);

  for (const slot column : {qo, de}) {
    task.prev_prompt = task.mouse_prompt = task.cur_prompt = prompt_of(block, column);
    task.click_kind = 3;
    task.exit_code = 33;
    const double ms = run(task, "Re-sort lines by this column", SortLines);
    std::printf("SortLines by %s, %d lines: %.2f ms\n", column == qo ? "QO" : "DE", lines, ms);
  }

  // The list of one customer's open documents.
  const int db = task.dataset;
  index_key key{};
  std::memcpy(key.data(), "C200", 4);
  const dma customer = record::ixexac(db, gbl().file_tables[db].of(file_kind::name).index(1), key);
  const int file = order_file(db);
  for (int k = 0; k < documents; ++k) {
    const unique_buf record(record::rcalc(db, file));
    field::fld_put(record.get(), seed_order::number, 1, "B" + std::to_string(100'000 + k));
    field::fld_put_num(record.get(), seed_order::customer, 1, customer);
    field::fld_put(record.get(), seed_order::quantity, 1, "2");
    field::fld_put(record.get(), seed_order::description, 1, "SOYBEAN PRAIRIE 2950");
    field::fld_put(record.get(), seed_order::unit_price, 1, "420000");
    if (!record::rcwrt(db, record.get())) return 1;
  }
  record::rcclr(0);
  put_slot_link(block, na, customer);
  double listed = 1e18;
  size_t rows = 0;
  for (int k = 0; k < repeats; ++k) {
    dbselect::script_pick({dbselect::pick_kind::none});
    task.cur_prompt = prompt_of(block, cs);
    task.cur_line = 1;
    std::snprintf(task.input_text, sizeof task.input_text, "*");
    task.exit_code = 1;
    const auto start = clock_type::now();
    contract();
    listed = std::min(listed, milliseconds_since(start));
    const auto lists = dbselect::take_pick_lists();
    rows = lists.empty() ? 0 : lists.back().rows.size();
  }
  std::printf("\"*\" in CS, %d documents of one customer (%zu rows): %.2f ms\n", documents, rows,
              listed);
  return 0;
}
