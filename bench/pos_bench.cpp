// The point-of-sale screen: a 200-line sale typed through the line entry (each line re-totals the
// sale), a stored invoice of 200 lines loaded onto the screen, and 1,000 card sales through the
// card library, on a copy of the demo company.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/lines.h"
#include "invoicing/pos.h"
#include "platform/acctutil/acctutil.h"
#include "platform/cardgate/cardgate.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

// Calls the invoicing and card functions directly, with no key loop between. `company` makes and
// opens the demo company once, and `on_pos_screen` gives the task its screen once; both keep the
// result for later benchmarks in the same process. Preparation stays outside the timed loops, and
// each loop aborts when its result is missing, so a path that does nothing cannot pass for a fast
// one.
constexpr int sale_lines = 200;
constexpr int card_sales = 1'000;

// Empty until `company` has run, which fills it in.
std::string& company_directory() {
  static std::string directory;
  return directory;
}

int company() {
  // The static's initializer runs once, however often the benchmark library calls a benchmark
  // while it looks for its iteration count. Later calls just return the same database number.
  static const int db = [] {
    int error = 0;
    const std::string directory = os::make_private_directory(os::temp_directory(), error);
    company_directory() = directory + "/co";
    const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + company_directory();
    if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
    // The section name is the same text as the user name given to the station below, and both are
    // in place before the company is opened.
    std::ofstream(company_directory() + "/SETTINGS.TXT")
        << "[BENCH]\nRIGHT 4,9 = 1\nRIGHT 4,22 = 1\n";
    gbl().station.user_name = "BENCH";
    gbl().station.data_directory = company_directory();
    if (!screen::open_company(company_directory())) std::abort();
    return dbselect::current_database();
  }();
  return db;
}

PWS& on_pos_screen(int db) {
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(db);
  // The screen record doubles as the mark that the task is already set up; a second call only sets
  // the dataset again.
  if (task.screen_record) return task;
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/POS.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "POS.screen");
  // Released, because `parsed` is destroyed at the end of this function while the task goes on
  // using the record.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "POS");
  screen::nullscreenarrays(task.screen_record);
  invoicing::ini();
  error::take_transcript();
  return task;
}

void SaleOfTwoHundredLines(benchmark::State& state) {
  const int db = company();
  PWS& task = on_pos_screen(db);
  invoicing::work_block& block = *invoicing::block_of(task);
  for (auto _ : state) {
    // Inside the timed loop, so the cost of `rcclr` is part of each 200-line sale.
    record::rcclr(0);
    for (int line = 1; line <= sale_lines; ++line) {
      invoicing::put_slot(block, invoicing::qs, std::to_string(line % 5 + 1), line);
      const std::string price = std::to_string(10'000 + line * 17);
      invoicing::put_slot(block, invoicing::up, price, line);
      // `pos_line_entry` is called by hand, so the current line, the prompt, the typed text and
      // the exit code are all set for it first.
      task.cur_line = static_cast<uint16_t>(line);
      task.cur_prompt = invoicing::prompt_of(block, invoicing::up);
      std::snprintf(task.input_text, sizeof task.input_text, "%s", price.c_str());
      task.exit_code = 1;
      gbl().lookup_result.store(1);
      invoicing::pos_line_entry(task, block, db);
    }
    if (invoicing::slot_text(block, invoicing::gt).empty()) std::abort();
  }
  // Counts lines, not sales, so the reported rate is lines per second.
  state.SetItemsProcessed(state.iterations() * sale_lines);
  error::take_transcript();
}
BENCHMARK(SaleOfTwoHundredLines)->Unit(benchmark::kMillisecond);

void LoadTwoHundredLines(benchmark::State& state) {
  const int db = company();
  PWS& task = on_pos_screen(db);
  invoicing::work_block& block = *invoicing::block_of(task);
  buf_block* const invoice = record::rcalc(db, invoicing::invoice_file(db));
  field::fld_put(invoice, sales_invoice::number, 1, "900001");
  for (int line = 1; line <= sale_lines; ++line) {
    field::fld_put(invoice, sales_invoice::qty_shipped, line, "2");
    field::fld_put(invoice, sales_invoice::description, line, "Soybean Seed 220");
    field::fld_put(invoice, sales_invoice::unit_price, line, "620000");
  }
  const dma address = record::rcwrtd(db, invoice);
  // Only the address is needed from here on; the loop loads the invoice from the database by it.
  basecore::buf_free(invoice);
  if (address == 0) std::abort();
  for (auto _ : state) {
    // Set again on every pass, so that each load starts from the same two values, whatever the one
    // before left in them.
    block.document.loaded_address = address;
    block.document.change_mode = 0;
    invoicing::load_pos_invoice(task, db);
    if (invoicing::slot_text(block, invoicing::ds, sale_lines).empty()) std::abort();
  }
  state.SetItemsProcessed(state.iterations() * sale_lines);
  error::take_transcript();
}
BENCHMARK(LoadTwoHundredLines)->Unit(benchmark::kMillisecond);

void ThousandCardSales(benchmark::State& state) {
  // Called for its effect alone: the company must be made and open, but the database number is not
  // used.
  company();
  // The file holds the hash of the password, while each request carries the plain text. The stream
  // is a temporary, so the file is written out and closed before the first sale.
  std::ofstream(cardgate::config_path())
      << "MERCHANT=M100\nUSER=POSUSER\nPASSWORD=" << acctutil::hash_password("s3cret") << "\n";
  for (auto _ : state) {
    for (int sale = 0; sale < card_sales; ++sale) {
      // A new zeroed request for each sale, so the result of the last one cannot satisfy the check
      // below.
      cardgate::card_request block{};
      cardgate::put_request_text(block, cardgate::request::merchant_id, "M100");
      cardgate::put_request_text(block, cardgate::request::user_id, "POSUSER");
      cardgate::put_request_text(block, cardgate::request::password, "s3cret");
      cardgate::put_request_text(block, cardgate::request::amount, "26.50");
      cardgate::put_request_text(block, cardgate::request::card_number, "4111111111111111");
      cardgate::card_sale(block);
      if (cardgate::request_text(block, cardgate::request::result) != "ACCEPT") std::abort();
    }
  }
  state.SetItemsProcessed(state.iterations() * card_sales);
}
// Held to one iteration, so the time shown is that of 1,000 sales together, not of one.
BENCHMARK(ThousandCardSales)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
