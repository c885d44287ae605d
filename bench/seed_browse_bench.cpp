// The seed orders: `next` over 10,000 stored orders with a key that only the last one matches, so
// that every order is read and tested; and `load_order` of an order of 500 PLS lines, each shown in
// units. Times itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "seed_orders/handlers.h"
#include "seed_orders/seed_order.h"
#include "bench/seed_bench_task.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace seed_orders;
using clock_type = std::chrono::steady_clock;

// Times two operations on one task, one after the other: a browse whose key fits just one of
// 10,000 orders, and the loading of one very long order. main stores the orders first, sets the
// key with setkey, and calls next; it then stores the long order and calls load_order. Each is run
// five times from a restored starting state and the fastest run is printed, which lessens the
// effect of other work on the machine. A wrong result in a slot ends the program, so no time is
// printed for an operation that missed its target.
constexpr int order_count = 10'000, long_order_lines = 500, repeats = 5;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// Orders B00000 to B09999 of one line each; only the last one's comment is "NEEDLE".
void add_orders(int db) {
  const int file = order_file(db);
  for (int n = 0; n < order_count; ++n) {
    // unique_buf keeps the buffer through rcwrt and frees it at the end of the pass, so memory
    // does not grow with the orders.
    const unique_buf order(record::rcalc(db, file));
    char number[16];
    std::snprintf(number, sizeof number, "B%05d", n);
    field::fld_put(order.get(), seed_order::number, 1, number);
    field::fld_put(order.get(), seed_order::description, 1, "SOYBEAN PRAIRIE 2950");
    // The other orders hold "HAY", so the browse cannot stop before it reaches the last one.
    field::fld_put(order.get(), seed_order::comment, 1, n == order_count - 1 ? "NEEDLE" : "HAY");
    if (!record::rcwrt(db, order.get())) std::abort();
  }
}

// The lot and item of the demo order 7000's first line.
std::pair<dma, dma> demo_lot(int db) {
  const unique_buf index(indexes::index_open(db, order_file(db), seed_order::number_index));
  // The key starts as all zero bytes and four digits are copied in without a terminator; the bytes
  // after them stay zero.
  index_key key{};
  std::memcpy(key.data(), "7000", 4);
  const unique_buf demo(record::rcred(db, record::ixexac(db, index.get(), key)));
  if (!demo) std::abort();
  // Both links are copied out as numbers here, so they stay valid after the demo order's buffer is
  // freed on return.
  return {field::fld_num(demo.get(), seed_order::item, 1),
          field::fld_num(demo.get(), seed_order::lot, 1)};
}

dma add_long_order(int db) {
  const auto [item, lot] = demo_lot(db);
  const unique_buf order(record::rcalc(db, order_file(db)));
  // A plain pointer for short calls; `order` still owns the buffer.
  buf_block* const r = order.get();
  field::fld_put(r, seed_order::number, 1, "L500");
  // One record holds all 500 lines, as values 1 to 500 of each field, while the order number has
  // only value 1.
  for (int line = 1; line <= long_order_lines; ++line) {
    field::fld_put(r, seed_order::description, line, "SOYBEAN PRAIRIE 2950");
    field::fld_put(r, seed_order::quantity, line, "450.8");
    field::fld_put(r, seed_order::unit_price, line, "8000");
    field::fld_put(r, seed_order::unit_cost, line, "6000");
    field::fld_put(r, seed_order::pls_mark, line, "Y");
    field::fld_put(r, seed_order::pls_factor, line, "450800");
    field::fld_put_num(r, seed_order::item, line, item);
    field::fld_put_num(r, seed_order::lot, line, lot);
  }
  // The address is what main needs to load the order later; zero means the write failed.
  const dma address = record::rcwrt(db, r);
  if (!address) std::abort();
  return address;
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = order_task(company);
  const int db = task.dataset;
  work_block& block = *block_of(task);
  add_orders(db);

  // The key: the comment prompt (25) holds "NEEDLE".
  task.cur_prompt = 25;
  task.cur_line = 1;
  field::fld_put(0, 25, 1, "NEEDLE");
  setkey();
  double best = 1e9;
  for (int round = 0; round < repeats; ++round) {
    // Clearing the browse position makes every round start at the beginning. Left alone, the
    // second round would go on from the order the first one found.
    block.browse_key.fill(0);
    const auto start = clock_type::now();
    next();
    best = std::min(best, milliseconds_since(start));
    // n = 9,999 was stored as B09999, so any other number means the browse stopped early or found
    // nothing. The test is outside the timed part.
    if (slot_text(block, on) != "B09999") std::abort();
  }
  std::printf("next over %d orders, the last one matching: %.1f ms\n", order_count + 3, best);

  clear();
  // Stored only now, so the long order is not among those the browse above had to read.
  const dma address = add_long_order(db);
  best = 1e9;
  for (int round = 0; round < repeats; ++round) {
    // Without this the later rounds would start with the order already loaded. The address is set
    // after the drop, so that load_order finds it.
    drop_loaded_order(task, block);
    block.order_address = address;
    const auto start = clock_type::now();
    load_order(task, db);
    best = std::min(best, milliseconds_since(start));
    if (slot_text(block, qo, long_order_lines) != "10") std::abort();
  }
  std::printf("load_order of %d PLS lines: %.1f ms\n", long_order_lines, best);
  error::take_transcript();
  return 0;
}
