// The invoicing module: its search stepper `zb_mmd` over 10,000 stored invoices, and starts of the
// sales-invoice screen (`ini` with its prompt table, defaults, settings and a new invoice) per
// second, on a copy of the demo company.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/sales_invoice_record.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

constexpr int invoice_count = 10'000;

// The demo company with 10,000 more invoices, "100000" to "109999", of three lines each.
int company() {
  static const int db = [] {
    int error = 0;
    const std::string directory = os::make_private_directory(os::temp_directory(), error);
    const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
    if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
    std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,9 = 1\n";
    gbl().station.user_name = "BENCH";
    if (!screen::open_company(directory + "/co")) std::abort();
    const int opened = dbselect::current_database();
    const int file = invoicing::invoice_file(opened);
    for (int n = 0; n < invoice_count; ++n) {
      buf_block* const invoice = record::rcalc(opened, file);
      field::fld_put(invoice, sales_invoice::number, 1, std::to_string(100'000 + n));
      for (int line = 1; line <= 3; ++line) {
        field::fld_put(invoice, sales_invoice::qty_shipped, line, "2");
        field::fld_put(invoice, sales_invoice::description, line, "Hybrid Seed Corn 101");
        field::fld_put(invoice, sales_invoice::unit_price, line, "2450000");
      }
      field::fld_put_num(invoice, sales_invoice::status.field, sales_invoice::status.width,
                         n % 50 == 0 ? sales_invoice::status_bit::credit_memo : 0);
      if (record::rcwrtd(opened, invoice) == 0) std::abort();
    }
    error::take_transcript();
    return opened;
  }();
  return db;
}

void ZbMmdStepsThroughEveryInvoice(benchmark::State& state) {
  const int db = company();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(db);
  int64_t found = 0;
  for (auto _ : state) {
    for (buf_block* next = zb_mmd(task.dataset, 1); next; next = zb_mmd(task.dataset, 0)) {
      basecore::buf_free(next);
      ++found;
    }
  }
  state.SetItemsProcessed(found);
  state.counters["invoices"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(ZbMmdStepsThroughEveryInvoice)->Unit(benchmark::kMillisecond);

void ZbStarts(benchmark::State& state) {
  const int db = company();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(db);
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/ZB.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "ZB.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZB");
  screen::nullscreenarrays(task.screen_record);
  for (auto _ : state) {
    invoicing::ini();
    benchmark::DoNotOptimize(invoicing::block_of(task)->prompt_slots[invoicing::zb]);
  }
  state.SetItemsProcessed(state.iterations());
  error::take_transcript();
}
BENCHMARK(ZbStarts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
