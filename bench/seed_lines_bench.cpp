// The seed order lines: `price_line` after one line changed on orders of 1, 250 and 500 lines, as
// every line handler runs it, and `recompute_line` with 101 lines of one item. Times itself;
// prints milliseconds.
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
#include "seed_orders/pricing.h"
#include "seed_orders/seed_order.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace seed_orders;
using clock_type = std::chrono::steady_clock;

// Fills order lines straight into the slots, changes what a handler would have changed, and times
// the pricing functions alone. main gets the item and lot from a demo order, and fill_lines writes
// the lot's prices and points the lines at both. The customer price code in the work block has to
// match the code stored on the lot, so the two are set to the same letter. The figures are the
// fastest of five rounds, with the preparation of each round kept outside the clock.
constexpr int repeats = 5;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker =
      std::string(PROGRAM_DIR) + "/mkcompany --demo --seed " + directory + "/co";
  // A failed mkcompany ends the run here, before the settings are written or a company is opened.
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,27 = 1FF\n";
  return directory + "/co";
}

PWS& order_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  // The edition and the user name go into the globals before open_company runs.
  gbl().station.seed_edition = true;
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/seed_screens/ZR.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "ZR.screen");
  // From here the task owns the screen record; `parsed` is gone when the function returns.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZR");
  screen::nullscreenarrays(task.screen_record);
  ini();
  return task;
}

// The lot and item of the demo order 7000's first line.
std::pair<dma, dma> demo_lot(int db) {
  const unique_buf index(indexes::index_open(db, order_file(db), seed_order::number_index));
  index_key key{};
  std::memcpy(key.data(), "7000", 4);
  // The index gives the address for the key and rcred reads the record there; if that yields no
  // buffer, the test below ends the program.
  const unique_buf demo(record::rcred(db, record::ixexac(db, index.get(), key)));
  if (!demo) std::abort();
  return {field::fld_num(demo.get(), seed_order::item, 1),
          field::fld_num(demo.get(), seed_order::lot, 1)};
}

// An order of `lines` lines of the lot, each of a quantity and a price; the lot prices by code A.
void fill_lines(int db, const work_block& block, int lines, dma item, dma lot) {
  const unique_buf stored(record::rcredl(db, lot));
  for (const auto& [f, values] : {std::pair{seed_lot::price_codes, std::pair{"A", "A"}},
                                  std::pair{seed_lot::price_breaks, std::pair{"0", "10000"}},
                                  std::pair{seed_lot::prices, std::pair{"420000", "405000"}}}) {
    // Values 1 and 2 of the three fields belong together by position: code A with break 0 and
    // price 420000, then code A with break 10000 and price 405000.
    field::fld_put(stored.get(), f, 1, values.first);
    field::fld_put(stored.get(), f, 2, values.second);
  }
  // The lot is written before any line refers to it, so pricing reads the new prices.
  if (!record::rcwrt(db, stored.get())) std::abort();
  record::rcclr(0);
  for (int k = 1; k <= lines; ++k) {
    put_slot_link(block, in, item, k);
    // The extra argument 1 puts the lot in a second place of the same slot, beside the item's link
    // and not over it.
    put_slot_link(block, in, lot, k, 1);
    put_slot(block, qo, "3", k);
    put_slot(block, um, "U", k);
    put_slot(block, tx, "Y", k);
    put_slot(block, up, "405000", k);
  }
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = order_task(company);
  const int db = task.dataset;
  work_block& block = *block_of(task);
  // The same letter that fill_lines stores as the lot's price code.
  std::strcpy(block.customer_price_code, "A");
  const auto [item, lot] = demo_lot(db);

  // The sizes only go up, so each fill overwrites the lines of the one before and adds the rest.
  for (const int lines : {1, 250, 500}) {
    fill_lines(db, block, lines, item, lot);
    // The current line is the last one, the same line whose quantity is changed in the rounds.
    task.cur_line = static_cast<uint16_t>(lines);
    double best = 1e9;
    for (int round = 0; round < repeats; ++round) {
      // The fill leaves "3" and the rounds write 5, 4, 5, 4, 5, so the quantity really differs
      // from the previous one each time.
      put_slot(block, qo, round % 2 ? "4" : "5", lines);
      const auto start = clock_type::now();
      price_line(db, 0);
      best = std::min(best, milliseconds_since(start));
    }
    // An empty slot here would mean the pricing produced no result, and its time would say
    // nothing.
    if (slot_text(block, gt).empty()) std::abort();
    std::printf("price_line on %d lines: %.2f ms\n", lines, best);
  }

  fill_lines(db, block, 101, item, lot);
  double best = 1e9;
  for (int round = 0; round < repeats; ++round) {
    for (int k = 1; k <= 101; ++k) put_slot(block, up, "", k);
    task.cur_line = 101;
    const auto start = clock_type::now();
    recompute_line(task, db);
    best = std::min(best, milliseconds_since(start));
    if (slot_text(block, up, 1) != "405000") std::abort();
  }
  std::printf("recompute_line with 101 lines of one item: %.2f ms\n", best);
  error::take_transcript();
  return 0;
}
