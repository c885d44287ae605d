// Filing receipts through the receiving screen's `file`: 10,000 receipts of three lines each on a
// copy of the demo company (a line drawn from a purchase order, one of CORN-101 into a lot of its
// own that the filing makes, one of SOY-220), by one task and by two tasks of one station filing at
// once on the numbers the counter proposes (so that half are given the next free one), with the
// images of the groups of writes synced and without. Run by hand: make bench-purchase-filing
// [COUNT=N]; `purchase_filing_bench N unsynced` runs only the runs without syncs, and
// `purchase_filing_bench N two` only the synced run of two tasks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <sstream>
#include <string>
#include <thread>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "purchasing/filing.h"
#include "purchasing/lines.h"
#include "purchasing/purchasing.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/records.h"
#include "record/store/bracket.h"
#include "sales/document.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using clock_type = std::chrono::steady_clock;
using namespace purchasing;
namespace po_rec = purchasing_records::purchase_order;

int receipt_count = 10'000;  // or the first argument
constexpr task_flag quiet_messages{&PWS::flag_word_6, 0x800000};

// A fresh copy of the demo company, open and current, whose order PO2001 has room for every
// receipt.
int fresh_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 2,20 = CF\nRIGHT 8,11 = 3\n";
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(directory + "/co")) std::abort();
  const int db = dbselect::current_database();
  index_key key{};
  std::snprintf(reinterpret_cast<char*>(key.data()), key.size(), "PO2001");
  const dma order =
      record::ixbest(db, gbl().file_tables[db].of(file_kind::purchase_order).index(1), key);
  const unique_buf record(record::rcredl(db, order));
  if (!record) std::abort();
  const std::string room = std::to_string(receipt_count * 2);
  field::fld_put(record.get(), po_rec::qty_ordered, 1, room);
  field::fld_put(record.get(), po_rec::qty_open, 1, room);
  if (record::rcwrt(db, record.get()) == 0) std::abort();
  record::rcdunlok(db, order);
  return db;
}

dma first_at(int db, file_kind kind, const char* number) {
  index_key key{};
  std::snprintf(reinterpret_cast<char*>(key.data()), key.size(), "%s", number);
  return record::ixbest(db, gbl().file_tables[db].of(kind).index(1), key);
}

std::string receiving_screen() {
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/ZK.screen");
  std::stringstream text;
  text << file.rdbuf();
  std::string source = text.str();
  const std::string first = "screen \"ZK\" 984";
  source.replace(source.find(first), first.size(), "screen \"RECEIVER\" 985");
  return source;
}

void enter(PWS& task, const work_block& block, slot s, const char* typed, void (*handler)()) {
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = 1;
  task.last_key = 13;
  task.exit_code = 0;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  handler();
}

// One task of the receiving screen files `count` receipts; its lots are numbered from `first`.
// Filed: those that stood.
int file_receipts(int db, const std::string& screen, int first, int count) {
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(db);
  screen_text::parsed_screen parsed = screen_text::parse(screen, "RECEIVER.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "RECEIVER");
  screen::nullscreenarrays(task.screen_record);
  purchasing::ini();
  work_block& block = *block_of(task);
  task.flag_word_6.set(quiet_messages.mask);
  const dma corn = first_at(db, file_kind::inventory, "CORN-101");
  const dma soy = first_at(db, file_kind::inventory, "SOY-220");
  const dma inventory = first_at(db, file_kind::ledger, "1300");
  int filed = 0;
  for (int n = 0; n < count; ++n) {
    enter(task, block, po, "PO2001", purchasing::order);
    // One of the order's units, received as ordered on this line: no backorder is counted on the
    // item at each receipt (the order's whole remainder would be, again and again).
    put_text(block, qo, "1", 1);
    put_text(block, qr, "1", 1);
    put_text(block, am, "4000", 1);
    const std::string lot = "B" + std::to_string(first + n);
    const struct {
      dma item;
      std::string number, description, price, amount;
    } lines[] = {{corn, "CORN-101." + lot, "Hybrid Seed Corn 101, Lot: " + lot, "1800000", "18000"},
                 {soy, "SOY-220", "Soybean Seed 220", "400000", "4000"}};
    int line = 1;
    for (const auto& l : lines) {
      open_line(block, line++);
      put_text(block, in, l.number, line);
      put_link(block, in, l.item, line);
      put_text(block, ds, l.description, line);
      put_text(block, qr, "1", line);
      put_text(block, up, l.price, line);
      put_text(block, am, l.amount, line);
      put_account_links(block, ac, {inventory, {}, 0}, line);
    }
    purchasing::file();
    const bool stood = block.document.dirty_flag == 0 && task.handover_flag == 1;
    filed += stood ? 1 : 0;
    if (!stood) {
      // The first receipt that did not stand is named with the screen's state and what it was
      // told, and the task stops.
      std::printf("receipt %d not filed: unsaved %d, handed over %d, ZK %s, \"@\" %s\n", n + 1,
                  block.document.dirty_flag, task.handover_flag, text_at(block, zk).c_str(),
                  text_at(block, mode_label).c_str());
      for (const error::message& each : error::take_transcript()) {
        std::printf("receipt %d told: %s\n", n + 1, each.text.c_str());
      }
      break;
    }
    task.handover_flag = 0;
  }
  purchasing::quit();
  sales::free_document(block.document);
  basecore::buf_free(std::exchange(task.screen_record, nullptr));
  basecore::buf_free(std::exchange(task.data_record, nullptr));
  return filed;
}

// The invoices the file holds from 5001 on: each filed receipt has its number there, and a number
// there is a receipt the filing said it filed.
int stored_invoices(int db, int filed) {
  int stored = 0;
  for (int number = 5001; number <= 5000 + filed + 100; ++number) {
    index_key key{};
    std::snprintf(reinterpret_cast<char*>(key.data()), key.size(), "%d", number);
    const index_handle numbers = gbl().file_tables[db].of(file_kind::purchase_invoice).index(
        purchasing_records::purchase_invoice::number_index);
    if (record::ixexac(db, numbers, key) != 0) ++stored;
  }
  return stored;
}

double seconds_since(clock_type::time_point began) {
  return std::chrono::duration<double>(clock_type::now() - began).count();
}

void run(int tasks, bool synced) {
  const int db = fresh_company();
  const std::string screen = receiving_screen();
  record::set_group_syncs(synced);
  const int each = receipt_count / tasks;
  int filed[2] = {0, 0};
  std::latch start(tasks);
  const auto began = clock_type::now();
  std::thread workers[2];
  for (int t = 0; t < tasks; ++t) {
    workers[t] = std::thread([&, t] {
      start.arrive_and_wait();
      filed[t] = file_receipts(db, screen, 100'000 * (t + 1), each);
    });
  }
  for (int t = 0; t < tasks; ++t) workers[t].join();
  const double taken = seconds_since(began);
  const int total = filed[0] + filed[1];
  std::printf(
      "%d three-line receipts by %d task%s, images %s: %.2f s, %.0f per second (%d filed, %d "
      "stored)\n",
      receipt_count, tasks, tasks == 1 ? "" : "s", synced ? "synced" : "not synced", taken,
      total / taken, total, stored_invoices(db, total));
  std::fflush(stdout);
  error::take_transcript();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) receipt_count = std::max(2, std::atoi(argv[1]));
  // A second argument "unsynced" leaves the synced runs out; "two" runs only the two tasks, synced.
  const std::string_view only = argc > 2 ? argv[2] : "";
  for (const bool synced : {true, false}) {
    if ((synced && only == "unsynced") || (!synced && only == "two")) continue;
    if (only != "two") run(1, synced);
    run(2, synced);
  }
  return 0;
}
