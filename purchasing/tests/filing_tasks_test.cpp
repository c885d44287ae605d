// Two tasks of one process filing purchase invoices at once on the numbers the counter proposes:
// every number is filed once, the counter stands one past them, and the stock, the one new lot
// both receive into and the books add up exactly; receiving one order one by one from both tasks
// empties it exactly.
#include <algorithm>
#include <functional>
#include <latch>
#include <set>
#include <thread>

#include "common/gbl.h"
#include "get/aux_records.h"
#include "get/inventory_fields.h"
#include "platform/docnumber/docnumber.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "common/purchasing_records.h"
#include "purchasing/filing.h"
#include "purchasing/lines.h"
#include "purchasing/tests/purchase_fixture.h"
#include "record/dictionary.h"
#include "record/multi_list.h"
#include "sales/document.h"
#include "screen/prompt/prompt_items.h"

namespace {

using namespace purchasing;

// What one task types for one receipt on its screen before it files.
using typing = std::function<void(PWS&, work_block&)>;

// Runs two threads that file invoices into one database, then checks the sums in stock, lots and
// ledger. Each thread is a task with its own PWS, screen, data record and work block, so they meet
// just in the database and in what the process shares. run_two prepares both, releases them
// together from a latch and lets the given function type each receipt. Results go into filed and
// trouble, one element for each thread, which the test reads after both have been joined.
struct FilingTasks : purchase_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("02/10/2026"));
    // The first right is what allows filing: with the second alone, file() answers that the user
    // may not file.
    settings("", "RIGHT 2,20 = CF\nRIGHT 8,11 = 3\n");
  }
  // Adds up the quantity's occurrences from 1 to the first missing one, so a gap would end the sum
  // early.
  int64_t stock_of(dma item) const {
    const unique_buf record(record::rcred(db, item));
    int64_t total = 0;
    for (int r = 1;; ++r) {
      const auto q = field::fld_text_end(record.get(), get::item_field::quantity, r);
      if (!q) break;
      total += text::text_to_long(*q);
    }
    return total;
  }
  // Debits are held as positive balances and credits as negative ones, so books that balance add
  // up to 0 whatever was filed. The record read in each step lives until its number has been taken
  // and is then freed.
  int64_t ledger_total() const {
    int64_t total = 0;
    for (dma at = record::mlfirst(db, record::dadfil(db, "GL")); at != 0;
         at = record::mlget(db, at, 1)) {
      total += field::fld_num(unique_buf(record::rcred(db, at)).get(), -8, 8);
    }
    return total;
  }
  // "ZK" and "RECEIVER" as two tasks, from one latch, each typing and filing `rounds` receipts on
  // the numbers the counter proposes; the numbers each filed.
  void run_two(int rounds, const typing& type) {
    const std::string screen =
        read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/ZK.screen"));
    const char* const screens[2] = {"ZK", "RECEIVER"};
    std::latch start(2);
    const auto run = [&](int who) {
      // find_pws() gives the calling thread its own task, so it has to be called in here and not
      // in the test's thread.
      PWS& own = *find_pws();
      screen_text::parsed_screen parsed = screen_text::parse(screen, "ZK.screen");
      // The parsed record passes to the task, which holds a plain pointer; it is freed at the end
      // of this function.
      own.screen_record = parsed.record.release();
      own.data_record = record::rctmp();
      std::snprintf(own.screen_name, sizeof own.screen_name, "%s", screens[who]);
      field::fld_put(own.screen_record, 1, 1, screens[who]);
      own.dataset = task.dataset;
      screen::nullscreenarrays(own.screen_record);
      text::copy_text(own.handover_text, sizeof own.handover_text, screens[who]);
      purchasing::ini();
      work_block& mine = *block_of(own);
      // Setting up takes uneven time. Waiting here makes both begin filing together, which is what
      // brings them to the same proposed numbers.
      start.arrive_and_wait();
      for (int round = 0; round < rounds; ++round) {
        type(own, mine);
        // Both tasks may be shown the same number. The one that comes second gets another when it
        // files, so this is kept just to see whether the screen moved on.
        const std::string proposed = text_at(mine, zk);
        purchasing::file();
        // A filed receipt leaves a clean screen with another number. If either sign is missing the
        // task notes the round and stops, since later rounds would build on an unfiled invoice.
        if (mine.document.dirty_flag != 0 || text_at(mine, zk) == proposed) {
          trouble[who] = "round " + std::to_string(round) + " not filed";
          break;
        }
        // The handover text holds the number really filed, which differs from the proposed one
        // after a re-assignment.
        filed[who].push_back(own.handover_text);
      }
      // quit() runs while the task still has its records; after it the document and both buffers
      // are freed, and the exchange leaves no pointer to freed memory behind.
      purchasing::quit();
      sales::free_document(mine.document);
      basecore::buf_free(std::exchange(own.screen_record, nullptr));
      basecore::buf_free(std::exchange(own.data_record, nullptr));
    };
    std::thread first(run, 0), second(run, 1);
    // Both must have ended before filed and trouble are read, as no lock guards them.
    first.join();
    second.join();
  }
  // Told: the vendor's name boxes, the numbers re-assigned, the database growing and the texts
  // `also`, nothing else.
  static void nothing_else_told(std::initializer_list<std::string_view> also = {}) {
    // How often a number is re-assigned or the database grows depends on timing, so those messages
    // are let through but not required.
    for (const error::message& each : error::take_transcript()) {
      if (each.kind == error::message_kind::box || each.text.starts_with("{{") ||
          each.text.starts_with("Document number ") || each.text.starts_with("Expand database"))
        continue;
      if (std::find(also.begin(), also.end(), each.text) != also.end()) continue;
      ADD_FAILURE() << each.text;
    }
  }
  std::vector<std::string> filed[2];
  std::string trouble[2];
};

// name() takes no arguments: it reads the prompt, line, key and text from the calling thread's
// task, so they are set there first.
void type_vendor(PWS& own, work_block& mine) {
  own.cur_prompt = prompt_of(mine, nm);
  own.cur_line = 1;
  own.last_key = 13;
  own.exit_code = 0;
  text::copy_text(own.input_text, sizeof own.input_text, "V100");
  purchasing::name();
}

// 200 from each task makes 400 invoices, 5001 to 5400. They have four digits throughout, so the
// order of the strings in the set is also their numeric order.
constexpr int rounds = 200;

TEST_F(FilingTasks, NumbersAreFiledOnceAndStockAndBooksAddUp) {
  const dma soy = find("INVENTORY", "SOY-220"), corn = find("INVENTORY", "CORN-101");
  const dma inventory = find("GL", "1300"), payable = find("GL", "2010");
  const int64_t soy_before = stock_of(soy), corn_before = stock_of(corn);
  run_two(rounds, [&](PWS& own, work_block& mine) {
      type_vendor(own, mine);
      put_text(mine, in, "SOY-220", 1);
      put_link(mine, in, soy, 1);
      put_text(mine, ds, "Soybean Seed 220", 1);
      put_text(mine, qr, "1", 1);
      put_text(mine, up, "400000", 1);
      put_text(mine, am, "4000", 1);
      put_account_links(mine, ac, {inventory, {}, 0}, 1);
      // The second line is opened before anything is put on it.
      open_line(mine, 1);
      put_text(mine, in, "CORN-101.L2403", 2);
      put_link(mine, in, corn, 2);
      put_text(mine, ds, "Hybrid Seed Corn 101, Lot: L2403", 2);
      put_text(mine, qr, "2", 2);
      put_text(mine, up, "1800000", 2);
      put_text(mine, am, "36000", 2);
      put_account_links(mine, ac, {inventory, {}, 0}, 2);
      put_account_links(mine, tn, {payable, {}, 0}, 1);
  });
  EXPECT_EQ(trouble[0], "");
  EXPECT_EQ(trouble[1], "");
  std::set<std::string> numbers;
  for (const auto& each : filed) numbers.insert(each.begin(), each.end());
  // 400 different numbers from 400 filings: a number filed by both tasks would make the set
  // smaller.
  ASSERT_EQ(numbers.size(), 2u * rounds);
  EXPECT_EQ(*numbers.begin(), "5001");
  EXPECT_EQ(*numbers.rbegin(), std::to_string(5000 + 2 * rounds));
  for (const std::string& number : numbers) EXPECT_NE(find("ZK", number), 0) << number;
  EXPECT_EQ(docnumber::next_doc_number(db, purchasing_records::purchase_invoice::counter_file,
                                        purchasing_records::purchase_invoice::counter_code, 0, ""),
            std::to_string(5001 + 2 * rounds));
  EXPECT_EQ(stock_of(soy), soy_before + 2 * rounds * one);
  // 400 receipts of 2 make 800, and the lot must hold the same 800. An update lost between the
  // tasks would leave less.
  EXPECT_EQ(stock_of(corn), corn_before + 2 * rounds * 2 * one);
  const dma lot = get::find_aux(db, "L2403", corn, get::aux_kind::lot);
  ASSERT_NE(lot, 0);
  EXPECT_EQ(field::fld_num(unique_buf(record::rcred(db, lot)).get(), get::aux_field::quantity, 4),
            2 * rounds * 2 * one);
  EXPECT_EQ(ledger_total(), 0);
  nothing_else_told();
}

TEST_F(FilingTasks, TwoTasksReceivingAnOrderOfAHundredOneByOneEmptyIt) {
  namespace po = purchasing_records::purchase_order;
  const dma order = find("PO", "PO2001");
  ASSERT_NE(order, 0);
  const auto stored = [&] { return unique_buf(record::rcred(db, order)); };
  ASSERT_EQ(field::fld_text(stored().get(), po::qty_open, 1), "100");
  ASSERT_EQ(field::fld_text(stored().get(), po::receipts_left, 1), "");  // not counted
  const dma soy = find("INVENTORY", "SOY-220");
  const int64_t soy_before = stock_of(soy);
  // Twice 50 receipts of 1 use up exactly the 100 open on the order, so this figure is tied to the
  // demo order's quantity.
  constexpr int each = 50;
  run_two(each, [&](PWS& own, work_block& mine) {
    own.cur_prompt = prompt_of(mine, purchasing::po);
    own.cur_line = 1;
    own.last_key = 13;
    own.exit_code = 0;
    text::copy_text(own.input_text, sizeof own.input_text, "PO2001");
    // Brings the order onto the screen; the quantity and amount of 1 are put in afterwards, as
    // they replace what the order gave.
    purchasing::order();
    put_text(mine, qr, "1", 1);
    put_text(mine, am, "4000", 1);
  });
  EXPECT_EQ(trouble[0], "");
  EXPECT_EQ(trouble[1], "");
  EXPECT_EQ(filed[0].size() + filed[1].size(), 2u * each);
  const unique_buf after = stored();
  // Had one task written back an open quantity read before the other's receipt, something would be
  // left open here and the complete bit would not be set.
  EXPECT_EQ(field::fld_text(after.get(), po::qty_open, 1), "0");
  EXPECT_TRUE(field::fld_num(after.get(), po::status.field, po::status.width) &
              po::status_bit::complete);
  EXPECT_EQ(stock_of(soy), soy_before + 2 * each * one);
  EXPECT_EQ(ledger_total(), 0);
  nothing_else_told({"Purchase Order contains backordered items"});
}

}  // namespace
