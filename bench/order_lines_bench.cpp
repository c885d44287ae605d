// The lines of a sales order: what a clerk waits for on each entry of a 500-line order, where every
// `quantity` extends its line and totals every line, at lines 1, 250 and 500; 500 lines priced
// again by a changed price code; and a kit of 50 parts given its lines. Times itself; prints
// milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bench/order_bench_task.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "orders/handlers.h"
#include "orders/lines.h"
#include "orders/order.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/kit_lines.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace orders;
using clock_type = std::chrono::steady_clock;

constexpr int order_lines = 500, repeats = 20, kit_parts = 50;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

using order_bench::leave;
using order_bench::make_company;
using order_bench::order_task;


// The data_changed flag is up only while `inventory` runs, so the next `quantity` call does not
// find it set from here.
void type_item(PWS& task, int line, const char* item) {
  leave(task, in, line, item);
  set_flag(task, data_changed);
  inventory();
  clear_flag(task, data_changed);
}

// The order typed line by line: the quantity, then the item; lines 1, 250 and 500 timed.
void typed_order(PWS& task) {
  for (int line = 1; line <= order_lines; ++line) {
    const bool timed = line == 1 || line == 250 || line == order_lines;
    const auto start = clock_type::now();
    // A timed line is entered 20 times and the total divided by 20; the others are entered once,
    // to make the order longer. That makes 497 + 3 x 20 = 557 entries in all.
    for (int i = 0; i < (timed ? repeats : 1); ++i) {
      leave(task, qo, line, "3");
      quantity();
      // Emptied on each pass, so that a repeat does not begin with the value the pass before left
      // in this slot.
      put_slot(*block_of(task), up, "", line);
      type_item(task, line, "SOY-220");
    }
    if (timed) {
      std::printf("quantity and item at line %3d of the order: %8.3f ms\n", line,
                  milliseconds_since(start) / repeats);
    }
  }
}

// Gives one time for all 500 lines together, not an average per line.
void priced_again(PWS& task) {
  const work_block& block = *block_of(task);
  const auto start = clock_type::now();
  for (int line = 1; line <= order_lines; ++line) {
    leave(task, pc, line, "B");
    quantity();
  }
  std::printf("%d lines priced again by a price code:   %8.3f ms (UP %s)\n", order_lines,
              milliseconds_since(start), slot_text(block, up, order_lines).c_str());
}

void kit_of_fifty(PWS& task, int db) {
  index_key key{};
  std::memcpy(key.data(), "SPRAY-KIT", 9);
  const dma kit = record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  // Without this the seven bytes of the second name would leave the tail of the first, and the key
  // would read HERB-25IT.
  std::memset(key.data(), 0, key.size());
  std::memcpy(key.data(), "HERB-25", 7);
  const dma part = record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  unique_buf record(record::rcredl(db, kit));
  // All 50 components hold the address of the same part, so one lookup is enough for the whole
  // kit.
  for (int k = 1; k <= kit_parts; ++k) {
    field::fld_put_num(record.get(), sales::kit_field::components, k, part);
    field::fld_put(record.get(), sales::kit_field::component_qty, k, "10000");
  }
  if (record::rcwrtd(db, record.release()) == 0) std::abort();
  record::rcclr(0);
  put_slot(*block_of(task), dt, "03/15/2026");
  leave(task, qo, 1, "2");
  const auto start = clock_type::now();
  type_item(task, 1, "SPRAY-KIT");
  std::printf("a kit of %d parts into its lines:          %8.3f ms (kit UP %s)\n", kit_parts,
              milliseconds_since(start), slot_text(*block_of(task), up, 1).c_str());
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = order_task(company);
  typed_order(task);
  priced_again(task);
  kit_of_fifty(task, task.dataset);
  error::take_transcript();
  return 0;
}
