// Filing invoices through the invoice screen's `file`: 10,000 new invoices of three lines each on a
// copy of the demo company, by one task and by two tasks of one station filing at once (each
// proposing the same numbers, so that half of them are given the next free one), with the images
// of the groups of writes synced and without; on each build of the module (the standard build
// holds the invoice file's key over each write). Run by hand: make bench-filing [COUNT=N].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <sstream>
#include <string>
#include <thread>

#include "bench/invoice_screen.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "invoicing/filing.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "record/indexes.h"
#include "record/records.h"
#include "record/store/bracket.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using clock_type = std::chrono::steady_clock;
using namespace invoicing;
int invoice_count = 10'000;  // or the first argument

// A fresh copy of the demo company, open and current.
int fresh_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,9 = 43\n";
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(directory + "/co")) std::abort();
  return dbselect::current_database();
}

dma first_at(int db, file_kind kind, const char* number) {
  index_key key{};
  std::snprintf(reinterpret_cast<char*>(key.data()), key.size(), "%s", number);
  return record::ixbest(db, gbl().file_tables[db].of(kind).index(1), key);
}

struct accounts {
  dma customer, tax, receivable, centre, cash, sales, cost, inventory, corn, lot, soy;
};

accounts accounts_of(int db) {
  return {first_at(db, file_kind::name, "C100"),
          first_at(db, file_kind::ledger, "2200"),
          first_at(db, file_kind::ledger, "1200"),
          first_at(db, file_kind::ledger, ".10"),
          first_at(db, file_kind::ledger, "1010"),
          first_at(db, file_kind::ledger, "4010"),
          first_at(db, file_kind::ledger, "5010"),
          first_at(db, file_kind::ledger, "1300"),
          first_at(db, file_kind::inventory, "CORN-101"),
          first_at(db, file_kind::inventory_aux, "L2401"),
          first_at(db, file_kind::inventory, "SOY-220")};
}

// Three lines of one unit each: CORN-101 from its lot, SOY-220 twice.
void type_invoice(const work_block& block, const accounts& at, const std::string& number) {
  const auto link = [&](slot s, int64_t value, int line = 1, int offset = 0) {
    field::fld_put_num(0, prompt_of(block, s) + offset, line, value);
  };
  put_slot(block, zb, number);
  put_slot(block, nm, "C100");
  link(nm, at.customer);
  put_slot(block, dt, "03/02/2026");
  put_slot(block, tr, "NET 30");
  put_slot(block, ta, "0");
  link(tc, at.tax);
  put_slot(block, zw, "49300");
  link(tn, at.receivable);
  link(tn, at.centre, 1, 1);
  link(cc, at.cash);
  const struct {
    dma item, lot;
    const char* amount;
  } lines[] = {{at.corn, at.lot, "24500"}, {at.soy, 0, "12400"}, {at.soy, 0, "12400"}};
  int line = 0;
  for (const auto& l : lines) {
    ++line;
    link(in, l.item, line);
    if (l.lot) link(in, l.lot, line, 2);
    put_slot(block, qo, "1", line);
    put_slot(block, qs, "1", line);
    put_slot(block, ds, "Bench line", line);
    put_slot(block, up, "100000", line);
    put_slot(block, am, l.amount, line);
    put_slot(block, uc, "500000", line);
    put_slot(block, kt, "3", line);
    link(ac, at.sales, line);
    link(ac, at.centre, line, 1);
    link(hc, at.cost, line);
    link(hi, at.inventory, line);
  }
}

// One task of the invoice screen files `count` invoices numbered from `first`. Filed: those that
// stood.
int file_invoices(int db, const std::string& screen, int first, int count) {
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(db);
  screen_text::parsed_screen parsed = screen_text::parse(screen, "ZB.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZB");
  screen::nullscreenarrays(task.screen_record);
  invoicing::ini();
  work_block& block = *block_of(task);
  block.document.terms_block.flags = 0;
  task.flag_word_6.set(quiet_messages.mask);
  const accounts at = accounts_of(db);
  int filed = 0;
  for (int n = 0; n < count; ++n) {
    type_invoice(block, at, std::to_string(first + n));
    invoicing::file();
    filed += task.handover_flag == 1 ? 1 : 0;
    task.handover_flag = 0;
  }
  invoicing::quit();
  basecore::buf_free(std::exchange(task.screen_record, nullptr));
  basecore::buf_free(std::exchange(task.data_record, nullptr));
  return filed;
}

double seconds_since(clock_type::time_point began) {
  return std::chrono::duration<double>(clock_type::now() - began).count();
}

void run(int tasks, bool synced) {
  const int db = fresh_company();
  const std::string screen = invoice_screen_text("ZB");
  record::set_group_syncs(synced);
  const int each = invoice_count / tasks;
  int filed[2] = {0, 0};
  std::latch start(tasks);
  const auto began = clock_type::now();
  std::thread workers[2];
  for (int t = 0; t < tasks; ++t) {
    workers[t] = std::thread([&, t] {
      start.arrive_and_wait();
      filed[t] = file_invoices(db, screen, 200'000, each);
    });
  }
  for (int t = 0; t < tasks; ++t) workers[t].join();
  const double taken = seconds_since(began);
  const int total = filed[0] + filed[1];
  std::printf(
      "%d three-line invoices by %d task%s, images %s: %.2f s, %.0f per second (%d filed)\n",
      invoice_count, tasks, tasks == 1 ? "" : "s", synced ? "synced" : "not synced", taken,
      total / taken, total);
  std::fflush(stdout);
  error::take_transcript();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) invoice_count = std::max(2, std::atoi(argv[1]));
  std::printf("%s build\n", invoicing::standard_build ? "standard" : "customer");
  for (const bool synced : {true, false}) {
    run(1, synced);
    run(2, synced);
  }
  return 0;
}
