// Finding stored invoices on the invoice screen, over the demo company with 10,000 more invoices
// ("200000" to "209999", one in forty of C200 and the others of C100): `group` of C200's (about
// 250 rows), `next` a thousand times from the first, and `load_invoice` of an invoice of 500 lines.
// Run by hand: cmake --build --preset default --target invoice_browse_bench.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using clock_type = std::chrono::steady_clock;
namespace inv = sales_invoice;
constexpr int invoice_count = 10'000, other_customer_every = 40, steps = 1'000, lines = 500;
constexpr int loads = 20;

double seconds_since(clock_type::time_point began) {
  return std::chrono::duration<double>(clock_type::now() - began).count();
}

// The number is cut to the size of the key if it is longer, and the rest of the key is zero. An
// address of 0 means that no invoice has exactly this number.
dma invoice_at(int db, const char* number) {
  index_key key{};
  std::snprintf(reinterpret_cast<char*>(key.data()), key.size(), "%s", number);
  return record::ixexac(db, invoicing::number_index(db), key);
}

// Fetches the link of an invoice the demo company already has, so that new invoices can share its
// transaction and need no postings of their own. The invoice must exist, as the address found is
// read without a test.
int64_t transaction_of(int db, const char* number) {
  const unique_buf invoice(record::rcred(db, invoice_at(db, number)));
  return field::fld_num(invoice.get(), inv::transaction_link, 1);
}

// One invoice of `count` lines whose amounts are the first entry of `transaction`.
void add_invoice(int db, const std::string& number, int64_t transaction, int count) {
  buf_block* const invoice = record::rcalc(db, invoicing::invoice_file(db));
  field::fld_put(invoice, inv::number, 1, number);
  field::fld_put_num(invoice, inv::transaction_link, 1, transaction);
  for (int line = 1; line <= count; ++line) {
    field::fld_put(invoice, inv::qty_shipped, line, "2");
    field::fld_put(invoice, inv::description, line, "Hybrid Seed Corn 101");
    field::fld_put(invoice, inv::unit_price, line, "2450000");
    // Every line points at the same entry of the shared transaction, so an invoice can have 500
    // lines without the transaction having as many entries.
    field::fld_put(invoice, inv::posting_line, line, "1");
  }
  field::fld_put(invoice, inv::receivable_line, 1, "4");
  if (record::rcwrtd(db, invoice) == 0) std::abort();
}

int company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,9 = 1\n";
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(directory + "/co")) std::abort();
  const int db = dbselect::current_database();
  // These two demo invoices supply the transactions of C100 and C200, which the new invoices then
  // refer to.
  const int64_t of_c100 = transaction_of(db, "1001"), of_c200 = transaction_of(db, "1003");
  for (int n = 0; n < invoice_count; ++n) {
    // The remainder is 0 for n = 0, 40, and so on to 9,960, so 250 invoices go to C200 and 9,750
    // to C100.
    add_invoice(db, std::to_string(200'000 + n), n % other_customer_every ? of_c100 : of_c200, 3);
  }
  add_invoice(db, "300000", of_c100, lines);
  error::take_transcript();
  return db;
}

PWS& on_invoice_screen(int db) {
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
  // Runs last, once the task has its screen and data records, because it sets up the invoice
  // screen from them.
  invoicing::ini();
  return task;
}

}  // namespace

int main() {
  const int db = company();
  PWS& task = on_invoice_screen(db);
  invoicing::work_block& block = *invoicing::block_of(task);

  // `group` of one customer: the key "=C200" at NM, the list left without a choice.
  task.cur_prompt = invoicing::prompt_of(block, invoicing::nm);
  // The key is put at the current prompt and line, so both are set first, and setkey must take it
  // up before group runs.
  task.cur_line = 1;
  field::fld_put(0, task.cur_prompt, 1, "=C200");
  invoicing::setkey();
  // The answer is prepared before the call, so that group finds it when it offers its list and has
  // no user to wait for.
  dbselect::script_pick({dbselect::pick_kind::none});
  auto began = clock_type::now();
  invoicing::group();
  // The time is read before the lists are taken, which keeps that work out of the figure.
  const double grouped = seconds_since(began);
  const auto lists = dbselect::take_pick_lists();
  std::printf("group of C200 over %d invoices: %zu rows in %.1f ms\n", invoice_count + 4,
              lists.empty() ? size_t{0} : lists[0].rows.size(), grouped * 1000);

  // `next` a thousand times, no key.
  invoicing::clear();
  // Clearing the screen is followed by clearing the search state, so that the steps do not go on
  // with the key "=C200" or from where group stopped.
  search::search_clear(block.document.search_state);
  began = clock_type::now();
  for (int n = 0; n < steps; ++n) invoicing::next();
  const double stepped = seconds_since(began);
  // A total of 0.05 s would print as 50 ms and 50 us a step. The number at ZB shows how far the
  // steps came, and so whether they moved at all.
  std::printf("next %d times: %.1f ms, %.1f us a step (at %s)\n", steps, stepped * 1000,
              stepped * 1e6 / steps, invoicing::slot_text(block, invoicing::zb).c_str());

  // `load_invoice` of 500 lines.
  began = clock_type::now();
  for (int n = 0; n < loads; ++n) {
    // The address and the change mode are set anew for each load, so that none depends on what the
    // one before left in the block. Finding the invoice by its number is part of the measured
    // time.
    block.document.loaded_address = invoice_at(db, "300000");
    block.document.change_mode = 0;
    invoicing::load_invoice(task, db);
  }
  const double loaded = seconds_since(began);
  std::printf("load_invoice of %d lines: %.1f ms each (line 500 AM %s)\n", lines,
              loaded * 1000 / loads, invoicing::slot_text(block, invoicing::am, lines).c_str());
  error::take_transcript();
  return 0;
}
