// The invoicing module: its search stepper `zb_mmd` over 10,000 stored invoices, starts of the
// sales-invoice screen (`ini` with its prompt table, defaults, settings and a new invoice) per
// second, line filling from an item of 20 price rows for a customer of 200 special rows, and a
// 500-line invoice recalculated; a 500-line invoice typed line by line and a kit of 50 parts, on a
// copy of the demo company.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/invoice_screen.h"
#include "common/find_pws.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/lines.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/price_fields.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

constexpr int invoice_count = 10'000;

// The demo company with 10,000 more invoices, "100000" to "109999", of three lines each.
int company() {
  // The static makes this run once per process, so the benchmarks share one company, and records
  // that one of them adds stay there for those that run later.
  static const int db = [] {
    int error = 0;
    const std::string directory = os::make_private_directory(os::temp_directory(), error);
    const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
    if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
    // The rights and the user name they are listed under are both in place before the company is
    // opened.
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
      // Every fiftieth invoice is a credit memo: n = 0, 50, and so on to 9,950, which makes 200 of
      // the 10,000.
      field::fld_put_num(invoice, sales_invoice::status.field, sales_invoice::status.width,
                         n % 50 == 0 ? sales_invoice::status_bit::credit_memo : 0);
      if (record::rcwrtd(opened, invoice) == 0) std::abort();
    }
    // Takes away the messages gathered while building, so that they are not carried into the first
    // measurement.
    error::take_transcript();
    return opened;
  }();
  return db;
}

// A first argument of 1 starts the search and 0 continues it, until a null buffer ends the pass.
// The caller owns each buffer and can free it before the next step, as the stepper is given just
// the dataset. The `invoices` counter is the average found per pass, which includes the demo
// company's own invoices that the search returns.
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

// The task on the invoice screen "ZB", read from its text once.
PWS& on_invoice_screen(int db) {
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(db);
  // A task that already has a screen record keeps it, so a second benchmark does not parse the
  // screen again or replace buffers the task holds. The invoice state is not reset here; that is
  // why the benchmarks call ini themselves.
  if (task.screen_record) return task;
  screen_text::parsed_screen parsed = screen_text::parse(invoice_screen_text("ZB"), "ZB.screen");
  // The parsed result gives up its record here, and the task holds it from now on.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZB");
  screen::nullscreenarrays(task.screen_record);
  return task;
}

void ZbStarts(benchmark::State& state) {
  const int db = company();
  PWS& task = on_invoice_screen(db);
  for (auto _ : state) {
    invoicing::ini();
    // Reading a slot that ini filled gives the loop a result that the optimizer has to keep.
    benchmark::DoNotOptimize(invoicing::block_of(task)->prompt_slots[invoicing::zb]);
  }
  state.SetItemsProcessed(state.iterations());
  error::take_transcript();
}
BENCHMARK(ZbStarts)->Unit(benchmark::kMicrosecond);

constexpr int price_rows = 20, special_rows = 200, invoice_lines = 500;

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// An item of 20 price rows (codes A and B in turn, rising breaks) and a customer of 200 special rows of
// other items before the one of this item, whose name the invoice names.
dma priced_item(int db) {
  // The records are written in the order item, customer, name, because each later one stores the
  // address of the one before. The benchmark library may call a benchmark function several times,
  // and each call adds another set under the same names; the callers therefore work with the
  // returned address and do not look the item up by name.
  buf_block* const item = record::rcalc(db, file_of(db, file_kind::inventory));
  field::fld_put(item, 1, 1, "BENCH-1");
  field::fld_put(item, 2, 1, "Bench item");
  field::fld_put(item, 8, 1, "100000000");
  for (int row = 1; row <= price_rows; ++row) {
    // Row 1 gets code A, break 500 and price 199000; row 2 gets B, 1000 and 198000; row 20 ends
    // with B, 10000 and 180000.
    field::fld_put(item, sales::price_field::codes, row, std::string(1, 'A' + (row - 1) % 2));
    field::fld_put(item, sales::price_field::breaks, row, std::to_string(row * 500));
    field::fld_put(item, sales::price_field::prices, row, std::to_string(200000 - row * 1000));
  }
  const dma address = record::rcwrtd(db, item);
  buf_block* const customer = record::rcalc(db, file_of(db, file_kind::customer));
  for (int row = 1; row <= special_rows; ++row) {
    field::fld_put(customer, sales::special_field::kind, row, "I");
    // Rows 1 to 199 hold addresses 16 to 3,184 above the item's, so none of them equals it. The
    // match is in row 200, which makes a search from the top pass over all the others.
    field::fld_put_num(customer, sales::special_field::item, row,
                       row == special_rows ? address : address + 16 * row);
    field::fld_put(customer, sales::special_field::discount, row, "50000");
  }
  const dma customer_at = record::rcwrtd(db, customer);
  buf_block* const name = record::rcalc(db, file_of(db, file_kind::name));
  field::fld_put(name, 1, 1, "BENCH");
  field::fld_put_num(name, 1, 1, customer_at);
  const dma name_at = record::rcwrtd(db, name);
  if (address == 0 || customer_at == 0 || name_at == 0) std::abort();
  // This links the name at the NM prompt of the running screen, not in a stored record, so the
  // screen must have been started before this function is called.
  field::fld_put_num(0, screen::pmtlbl("NM"), 1, name_at);
  return address;
}

// Line 1 filled from the item, 12 of it, as often as the benchmark asks.
void fill_line_repeatedly(benchmark::State& state, PWS& task, int db, dma item) {
  const invoicing::work_block& block = *invoicing::block_of(task);
  invoicing::put_slot(block, invoicing::dt, "03/15/2026");
  // The filling function is not told a line or prompt, so both are set in the task beforehand. The
  // link and the quantities are put again on each pass, which gives each fill the same input.
  task.cur_line = 1;
  task.cur_prompt = invoicing::prompt_of(block, invoicing::in);
  for (auto _ : state) {
    invoicing::put_slot_link(block, invoicing::in, item);
    invoicing::put_slot(block, invoicing::qo, "12");
    invoicing::put_slot(block, invoicing::qs, "12");
    invoicing::fill_line_from_item(task, db, nullptr);
  }
}

void FillLineFromItem(benchmark::State& state) {
  const int db = company();
  PWS& task = on_invoice_screen(db);
  invoicing::ini();
  const dma item = priced_item(db);
  const invoicing::work_block& block = *invoicing::block_of(task);
  fill_line_repeatedly(state, task, db, item);
  // An empty amount means that the fill did nothing, and its time would then be meaningless.
  if (invoicing::slot_text(block, invoicing::am).empty()) std::abort();
  state.SetItemsProcessed(state.iterations());
  error::take_transcript();
}
BENCHMARK(FillLineFromItem)->Unit(benchmark::kMicrosecond);

// The same item with its rows' prices taken away: each row has a factor, and the item a cost, so
// that the standard build derives the price of the code row and of the next row of its code.
void FillLineFromCosts(benchmark::State& state) {
  const int db = company();
  PWS& task = on_invoice_screen(db);
  invoicing::ini();
  const dma item = priced_item(db);
  {
    // The item is changed before the timed loop. Here rcwrt leaves the buffer with `record`, which
    // frees it at the end of the block, whereas a buffer passed to rcwrtd in this file is not
    // freed by its caller.
    const unique_buf record(record::rcredl(db, item));
    for (int row = 1; row <= price_rows; ++row) {
      field::fld_put(record.get(), sales::price_field::prices, row, "");
      // The factors run from 2010 in row 1 to 2200 in row 20, so each row would give a different
      // price from the same cost.
      field::fld_put(record.get(), sales::price_field::factor, row, std::to_string(2000 + row * 10));
    }
    field::fld_put_num(record.get(), sales::price_field::cost, sales::price_field::wide, 75'000);
    if (record::rcwrt(db, record.get()) == 0) std::abort();
  }
  const invoicing::work_block& block = *invoicing::block_of(task);
  fill_line_repeatedly(state, task, db, item);
  // The customer build is not held to this, because deriving a price from the cost belongs to the
  // standard build.
  if (invoicing::standard_build && invoicing::slot_text(block, invoicing::up) == "0") std::abort();
  state.SetItemsProcessed(state.iterations());
  error::take_transcript();
}
BENCHMARK(FillLineFromCosts)->Unit(benchmark::kMicrosecond);

void RecalculateFiveHundredLines(benchmark::State& state) {
  const int db = company();
  PWS& task = on_invoice_screen(db);
  invoicing::ini();
  const invoicing::work_block& block = *invoicing::block_of(task);
  for (int line = 1; line <= invoice_lines; ++line) {
    invoicing::put_slot(block, invoicing::qs, std::to_string(line % 7 + 1), line);
    invoicing::put_slot(block, invoicing::up, std::to_string(12345 + line), line);
    invoicing::put_slot(block, invoicing::tx, line % 3 ? "Y" : "N", line);
    invoicing::put_slot(block, invoicing::uc, "8000", line);
  }
  task.cur_prompt = invoicing::prompt_of(block, invoicing::qs);
  for (auto _ : state) {
    for (int line = 1; line <= invoice_lines; ++line) {
      task.cur_line = static_cast<uint16_t>(line);
      // The amount left by the previous pass is blanked first, so that each pass recalculates from
      // the same state.
      invoicing::put_slot(block, invoicing::am, "", line);
      invoicing::recalc_line(task, db);
    }
    // Runs once per pass after all the lines, yet its time is spread over the 500 lines that are
    // counted as items.
    invoicing::check_credit_limit(db, 0);
  }
  if (invoicing::slot_text(block, invoicing::gt).empty()) std::abort();
  state.SetItemsProcessed(state.iterations() * invoice_lines);
  error::take_transcript();
}
BENCHMARK(RecalculateFiveHundredLines)->Unit(benchmark::kMillisecond);

// Typing a line: the item at the item prompt, then the quantity left; every line totals all the
// lines. The time per line when the line typed is line 1, 250 and 500.
void type_line(PWS& task, const invoicing::work_block& block, int line, const char* item) {
  // The handlers take no arguments and read the task, so the line, prompt, exit code, typed text
  // and changed flag must all be set before inventory() is called.
  task.cur_line = static_cast<uint16_t>(line);
  task.cur_prompt = invoicing::prompt_of(block, invoicing::in);
  task.exit_code = 1;
  std::snprintf(task.input_text, sizeof task.input_text, "%s", item);
  invoicing::put_slot(block, invoicing::in, item, line);
  set_flag(task, data_changed);
  invoicing::inventory();
  // The line and prompt are set again because inventory() works on the same task and may have
  // moved them.
  task.cur_line = static_cast<uint16_t>(line);
  task.cur_prompt = invoicing::prompt_of(block, invoicing::qo);
  invoicing::put_slot(block, invoicing::qo, "2", line);
  invoicing::quantity();
}

void TypeFiveHundredLines(benchmark::State& state) {
  const int db = company();
  PWS& task = on_invoice_screen(db);
  invoicing::ini();
  const invoicing::work_block& block = *invoicing::block_of(task);
  double at_line[3] = {0, 0, 0};
  for (auto _ : state) {
    invoicing::reset_invoice_screen(task, db);
    invoicing::put_slot(block, invoicing::dt, "03/15/2026");
    for (int line = 1; line <= invoice_lines; ++line) {
      const auto began = std::chrono::steady_clock::now();
      type_line(task, block, line, line % 2 ? "SOY-220" : "FERT-1020");
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
              .count();
      if (line == 1) at_line[0] += ms;
      if (line == 250) at_line[1] += ms;
      if (line == invoice_lines) at_line[2] += ms;
    }
    error::take_transcript();
  }
  if (invoicing::slot_text(block, invoicing::qo, invoice_lines).empty()) std::abort();
  const double rounds = static_cast<double>(state.iterations());
  state.counters["ms_line_1"] = at_line[0] / rounds;
  state.counters["ms_line_250"] = at_line[1] / rounds;
  state.counters["ms_line_500"] = at_line[2] / rounds;
  state.SetItemsProcessed(state.iterations() * invoice_lines);
}
// The fixed count keeps the library from choosing its own; three passes type 1,500 lines, and the
// counters are averages over three samples.
BENCHMARK(TypeFiveHundredLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// A kit of 50 parts typed at the item prompt: 50 lines opened and filled.
void KitOfFiftyParts(benchmark::State& state) {
  constexpr int parts = 50;
  const int db = company();
  PWS& task = on_invoice_screen(db);
  invoicing::ini();
  const invoicing::work_block& block = *invoicing::block_of(task);
  // This changes the global options for the rest of the process. The benchmark is registered last,
  // so in the default order the others run before it.
  gbl().install_options.assign(0x40000, true);
  // The static stores the kit once, however often the library calls this function.
  static const dma kit = [&] {
    index_key key{};
    // Copies the seven characters without a terminator; the remaining bytes of the key are already
    // zero, as an exact search needs.
    std::memcpy(key.data(), "SOY-220", 7);
    const dma part = record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
    buf_block* const item = record::rcalc(db, file_of(db, file_kind::inventory));
    field::fld_put(item, 1, 1, "KIT-50");
    field::fld_put(item, 2, 1, "Bench kit");
    field::fld_put_num(item, sales::price_field::flags, 2, sales::item_bit::kit);
    for (int k = 1; k <= parts; ++k) {
      // All 50 rows name the same part, so one stored item is enough for the whole kit.
      field::fld_put_num(item, 3, k, part);
      field::fld_put(item, 13, k, "10000");
    }
    return record::rcwrtd(db, item);
  }();
  if (kit == 0) std::abort();
  for (auto _ : state) {
    invoicing::reset_invoice_screen(task, db);
    invoicing::put_slot(block, invoicing::dt, "03/15/2026");
    // type_line puts the quantity only after inventory() has run, so the kit's quantity has to be
    // on the line before the item is typed.
    invoicing::put_slot(block, invoicing::qo, "2", 1);
    type_line(task, block, 1, "KIT-50");
    error::take_transcript();
  }
  if (invoicing::slot_text(block, invoicing::qo, parts + 1) != "2") std::abort();
  state.SetItemsProcessed(state.iterations() * parts);
}
BENCHMARK(KitOfFiftyParts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
