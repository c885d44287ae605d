// The purge of closed seed orders: 10,000 orders of two items, half of them closed and dated
// before the cut-off, each item naming its 5,000 orders; the purge takes every closed order out
// of its item's and lot's lists and deletes it. Times itself; prints milliseconds. With
// "--no-sync" the groups of writes are not synced to the disk, which shows what the syncs cost.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/seed_bench_task.h"
#include "common/seed_order_records.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "record/store/bracket.h"
#include "seed_orders/purge.h"
#include "seed_orders/seed_order.h"

namespace {

using namespace seed_orders;
using clock_type = std::chrono::steady_clock;

constexpr int order_count = 10'000, item_count = 2;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// A stored item of its own: a scratch inventory record the orders name.
dma make_item(int db, int n) {
  const int file = gbl().file_tables[db].of(file_kind::inventory).file_number;
  buf_block* const item = record::rcalc(db, file);
  field::fld_put(item, seed_item::number, 1, "PURGE-" + std::to_string(n));
  return record::rcwrtd(db, item);
}

}  // namespace

int main(int argc, char** argv) {
  const bool no_sync = argc > 1 && std::string(argv[1]) == "--no-sync";
  if (no_sync) record::set_group_syncs(false);
  const std::string company = make_company();
  PWS& task = order_task(company);
  const int db = task.dataset;
  const uint16_t before = text::text_to_date("11/30/2025");
  const uint16_t cut_off = text::text_to_date("12/31/2025");

  std::vector<dma> items;
  for (int n = 0; n < item_count; ++n) items.push_back(make_item(db, n));
  std::vector<std::vector<dma>> lists(item_count);
  const auto setting_up = clock_type::now();
  for (int n = 0; n < order_count; ++n) {
    buf_block* const order = record::rcalc(db, order_file(db));
    field::fld_put(order, seed_order::number, 1, std::to_string(100'000 + n));
    field::fld_put_num(order, seed_order::order_date, seed_order::header_width, before);
    // Every other pair of orders is closed, so that each item lists closed and open ones.
    field::fld_put(order, seed_order::status, 1, (n / item_count) % 2 == 0 ? "1" : "");
    field::fld_put_num(order, seed_order::item, 1, items[n % item_count]);
    field::fld_put(order, seed_order::quantity, 1, "1");
    lists[n % item_count].push_back(record::rcwrtd(db, order));
  }
  for (int n = 0; n < item_count; ++n) {
    buf_block* const item = record::rcredl(db, items[n]);
    for (size_t k = 0; k < lists[n].size(); ++k) {
      field::fld_put_num(item, seed_item::order_links, static_cast<int>(k) + 1, lists[n][k]);
    }
    record::rcwrtd(db, item);
  }
  std::printf("set-up, %d orders, items listing %zu each: %.0f ms\n", order_count,
              lists[0].size(), milliseconds_since(setting_up));

  // The purge prints each order it purges: those lines go nowhere, the figures to stderr.
  std::fflush(stdout);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  const auto purging = clock_type::now();
  const int purged = purge_closed_orders(db, cut_off);
  const double purge_ms = milliseconds_since(purging);
  std::fprintf(stderr, "purge%s, %d of %d orders closed: %.0f ms, %.2f ms an order\n",
               no_sync ? " without syncs" : "", purged, order_count, purge_ms, purge_ms / purged);
  error::take_transcript();
  quit();
  return 0;
}
