// Finding stored purchase invoices: `next`, `previous` and `group` through the search keys,
// `purchase_key_filter` over a table of invoices, and the stepper `zk_mmd` for other programs.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "common/gbl.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "purchasing/tests/stored_fixture.h"
#include "record/locks.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"

using namespace purchasing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

namespace pi = purchasing_records::purchase_invoice;
namespace p = purchasing::key_prompt;

// Adds three invoices to those of the base fixture, so the tests walk 4999 to 5003. Filing them
// leaves a document and messages behind; SetUp clears both, and each test starts on an empty
// document.
struct Browse : stored_test {
  void SetUp() override {
    stored_test::SetUp();
    // 5000 of the demo (V200), then 5001 and 5003 of V100 and 5002 of V300.
    ASSERT_NE(file_invoice("5001", "V100", [&] { put(vi, "A-1"); }), 0);
    ASSERT_NE(file_invoice("5002", "V200", [&] { put(vi, "B-1"); }, 5), 0);
    ASSERT_NE(file_invoice("5003", "V100", [&] { put(vi, "A-2"); }, 7), 0);
    purchasing::clear();
    shown();
  }
};

// Steps forward from 5001 and back from 5002 until the walk runs off either end. Running off the
// end leaves the screen in "Add:" mode with a message.
TEST_F(Browse, NextAndPreviousStepBesideTheShownInvoice) {
  show_invoice(find("ZK", "5001"));
  // With the search key zeroed, the step is taken from the invoice on the screen and not from an
  // earlier search.
  block().document.search_key.fill(0);
  purchasing::next();
  EXPECT_EQ(text(zk), "5002");
  purchasing::next();
  EXPECT_EQ(text(zk), "5003");
  purchasing::next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(text(mode_label), "Add:");

  show_invoice(find("ZK", "5002"));
  block().document.search_key.fill(0);
  purchasing::previous();
  EXPECT_EQ(text(zk), "5001");
  purchasing::previous();
  EXPECT_EQ(text(zk), "5000");
  purchasing::previous();
  // 4999 is not filed by SetUp above; it was stored before and is the lowest number here.
  EXPECT_EQ(text(zk), "4999");
  purchasing::previous();
  EXPECT_THAT(shown(), ElementsAre("2000000 At beginning of file - no more matches"));
}

// The two status values are put on 5002 and 5003, the only invoices after 5001. If either were let
// through, its number would show in place of the end message.
TEST_F(Browse, MemosAndSpecialisedInvoicesArePassedOver) {
  change(find("ZK", "5002"), [](buf_block* r) {
    field::fld_put_num(r, pi::status.field, pi::status.width, 0x20);
  });
  change(find("ZK", "5003"), [](buf_block* r) {
    field::fld_put_num(r, pi::status.field, pi::status.width, 0x8000);
  });
  show_invoice(find("ZK", "5001"));
  block().document.search_key.fill(0);
  purchasing::next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
}

// Starts from an unsaved document that has just a vendor, so the walk begins at the first invoice
// of V100, 4999, and not beside a shown one.
TEST_F(Browse, TheVendorFilterKeepsTheScreensVendor) {
  enter(nm, "V100", purchasing::name);
  shown();
  block().vendor_filter = 1;
  block().document.search_key.fill(0);
  purchasing::next();
  EXPECT_EQ(text(zk), "4999");
  purchasing::next();
  EXPECT_EQ(text(zk), "5001");
  purchasing::next();
  EXPECT_EQ(text(zk), "5003") << "5002 is V200's";
}

TEST_F(Browse, TheGroupListsARowPerMatchAndShowsThePick) {
  change(find("ZK", "5003"), [](buf_block* r) {
    field::fld_put_num(r, pi::status.field, pi::status.width, 0);
  });
  // The pick is scripted before the call because the list is answered inside group. Rows count
  // from 1 here: row 3 is rows[2], invoice A-1, which is why 5001 is shown afterwards.
  dbselect::script_pick({dbselect::pick_kind::row, 3});
  purchasing::group();
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (texts{"Date", "Invoice", "Name", "Description", "Amount"}));
  // The five rows are 4999 to 5003. A voided invoice is still listed, with the void mark where its
  // amount would stand.
  ASSERT_EQ(lists[0].rows.size(), 5u);
  EXPECT_EQ(lists[0].rows[0].texts,
            (texts{"02/02/26", "", "Prairie Seed Growers", "Seed cleaning", "  **VOID.**"}));
  EXPECT_EQ(lists[0].rows[1].texts,
            (texts{"02/10/26", "VCS-7781", "Valley Crop Supply", "Sprayer pump repair",
                   "     470.00"}));
  EXPECT_EQ(lists[0].rows[2].texts,
            (texts{"02/10/26", "A-1", "Prairie Seed Growers", "Soybean Seed 220", "     800.00"}));
  EXPECT_EQ(text(zk), "5001");
  EXPECT_EQ(text(mode_label), "Select:");
}

// The mark here comes from the transaction and not from the invoice: the test changes the linked
// transaction record and leaves the invoice's own status alone.
TEST_F(Browse, AVoidedTransactionShowsItsMarkInTheList) {
  // The temporary owner lives to the end of the full expression, so the record is still valid
  // while its link is read.
  const dma tx = field::fld_num(unique_buf(record::rcred(db, find("ZK", "5001"))).get(),
                                pi::transaction_link, 1);
  change(tx, [](buf_block* r) { field::fld_put_num(r, -6, 2, 1); });
  dbselect::script_pick({dbselect::pick_kind::none});
  purchasing::group();
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].rows.size(), 5u);
  EXPECT_EQ(lists[0].rows[2].texts[1], "A-1");
  EXPECT_EQ(lists[0].rows[2].texts[4], "  **VOID.**");
  // Closing the list without a pick ends with the same message as a search that found nothing.
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
}

TEST_F(Browse, KindsOneAndTwoAreBoundedByTheirKeyText) {
  // The control number's look-up: "500" lists 5000 to 5003, "5001" only 5001.
  const struct {
    uint8_t kind;
    const char* typed;
    texts listed;
    const char* title;
  } cases[] = {
      {1, "500", {"5000", "5001", "5002", "5003"}, "Control"},
      {1, "5001", {"5001"}, "Control"},
      {2, "A-", {"A-1", "A-2"}, "Invoice"},
      {2, "B", {"B-1"}, "Invoice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dbselect::script_pick({dbselect::pick_kind::none});
    // The kind and its key text are set by hand: kind 1 reads number_key and kind 2 reads
    // vendor_invoice_key. The kind goes back to 0 after the call, so the next case starts clean.
    block().search_key_kind = c.kind;
    text::copy_text(c.kind == 1 ? block().number_key : block().vendor_invoice_key,
                    key_text_size, c.typed);
    browse_purchases(task, 'G');
    block().search_key_kind = 0;
    const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
    ASSERT_EQ(lists.size(), 1u);
    // The second column follows the kind: it holds the control number for kind 1 and the vendor's
    // invoice number for kind 2, under a matching title.
    EXPECT_EQ(lists[0].titles[1], c.title);
    texts listed;
    for (const auto& row : lists[0].rows) listed.push_back(row.texts[1]);
    EXPECT_EQ(listed, c.listed);
    shown();
  }
}

// Presses Escape while the walk is reading. The message equals the one at the true end of the
// file, so the exit code is checked as well.
TEST_F(Browse, TheInterruptKeyBreaksTheWalkOff) {
  key(p::vendor_invoice, "ZZ*");  // nothing matches: the walk would go to the end
  bool pressed = false;
  {
    // The hook presses and releases the key at the first read and lets that read go on by
    // returning 0. The pressed variable keeps later reads from pressing it again.
    const fault_scope press([&](const system_call& call) {
      if (call.what == system_call::read && !pressed) {
        pressed = true;
        keyentry::set_key_down(keyentry::key::escape, true);
        keyentry::set_key_down(keyentry::key::escape, false);
      }
      return 0;
    });
    purchasing::next();
  }
  // Without this check the test could fail further down for the wrong reason, namely that no read
  // took place during the walk.
  ASSERT_TRUE(pressed);
  EXPECT_EQ(task.exit_code, 14);
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
}

// One table over six invoices: each key with the invoices it lets through.
TEST_F(Browse, TheKeyFilterComparesEachPromptsValue) {
  // 5004 fills the prompts that the other invoices leave empty, so keys on them find just this
  // one. Amounts are put in hundredths: a freight of 1000 is found by "10.00", and with the line's
  // 800.00 it makes the total of 81000.
  ASSERT_NE(file_invoice("5004", "V200", [&] {
              put(vi, "C-9");
              put(ob, "HANS");
              put(sv, "TRUCK");
              put(dd, "04012026");
              put(fa, "1000");
              put_account_links(block(), fc, {find("GL", "5100"), {}, 0}, 1);
              put(zw, "81000");
            }),
            0);
  // 5005 has a description of its own, so that "Hybrid*" separates it from the other seed
  // invoices.
  ASSERT_NE(file_invoice("5005", "V100", [&] { put(ds, "Hybrid Corn"); }, 3), 0);
  shown();
  // The same invoices are reached in different ways: "VALLEY" goes by the vendor's name and
  // "=V200" by its code. "Spray rig*" finds 5000 by its second line, so a match on one line is
  // enough. "7" finds the invoice that was filed with 7.
  const struct {
    uint16_t prompt;
    const char* typed;
    texts passing;
  } cases[] = {
      {p::number, "5001..5002", {"5001", "5002"}},
      {p::vendor, "Prairie*", {"5001", "5003", "5005"}},
      {p::vendor, "VALLEY", {"5000", "5002", "5004"}},
      {p::vendor, "=V200", {"5000", "5002", "5004"}},
      {p::vendor_invoice, "A*", {"5001", "5003"}},
      {p::due_date, "04/01/2026", {"5004"}},
      {p::ordered_by, "HANS", {"5004"}},
      {p::ship_via, "TR*", {"5004"}},
      {p::received, "7", {"5003"}},
      {p::item, "SOY-220", {"5001", "5002", "5003", "5004", "5005"}},
      {p::description, "Hybrid*", {"5005"}},
      {p::description, "Spray rig*", {"5000"}},
      {p::line_amount, "800.00", {"5001", "5004"}},
      {p::freight, "10.00", {"5004"}},
      {p::payable, "470.00", {"5000"}},
      {p::paid, "200.00", {"5000"}},
      {p::check, "1001", {"5000"}},
      {p::line_account, "6010", {"5000"}},
      {p::freight_account, "5100", {"5004"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prompt << " " << c.typed);
    purchasing::clear();
    key(c.prompt, c.typed);
    // A key that was refused would leave no keys, and a filter without keys passes every invoice.
    // This check stops the case before that could mislead.
    ASSERT_EQ(block().document.search_state.key_count, 1);
    texts passing;
    for (const char* number : {"5000", "5001", "5002", "5003", "5004", "5005"}) {
      const unique_buf stored(record::rcred(db, find("ZK", number)));
      if (passes_search(block(), db, stored.get())) passing.push_back(number);
    }
    EXPECT_EQ(passing, c.passing);
    // Keys on different prompts narrow each other, so one left over would spoil the next case.
    search::search_clear(block().document.search_state);
  }
}

TEST_F(Browse, TheKeyFilterWithoutKeysPassesAndRefusesAnUnknownPrompt) {
  const unique_buf stored(record::rcred(db, find("ZK", "5001")));
  EXPECT_TRUE(passes_search(block(), db, stored.get()));
  // The record is placed in the block by hand, because the filter called with 0 looks at the
  // loaded invoice.
  block().document.loaded_record = record::rcred(db, find("ZK", "5001"));
  EXPECT_EQ(purchase_key_filter(task, 0), 1);
  // The pointer is taken out of the block as the record is freed, so the block cannot use or free
  // it again.
  basecore::buf_free(std::exchange(block().document.loaded_record, nullptr));
  // Prompt 17 (PR) is no search prompt: setkey sets nothing.
  task.cur_prompt = 17;
  // Called with 1, the filter answers for the current prompt: 1 for prompt 17 and, further down, 0
  // for the vendor prompt.
  EXPECT_EQ(purchase_key_filter(task, 1), 1);
  key(17, "SEED");
  EXPECT_EQ(block().document.search_state.key_count, 0);
  task.cur_prompt = p::vendor;
  EXPECT_EQ(purchase_key_filter(task, 1), 0);
  // A key kept for a prompt the filter does not know refuses every invoice.
  search::search_block& state = block().document.search_state;
  // The key is written straight into the state, since setkey has just been shown to refuse this
  // prompt.
  state.key_count = 1;
  state.key_prompts[0] = 17;
  EXPECT_FALSE(passes_search(block(), db, stored.get()));
  search::search_clear(state);
}

// Within a prompt one matching part is enough, so "5001,5003" passes both invoices. Across prompts
// every key has to match: with "A-2" added, 5003 alone is left.
TEST_F(Browse, PartsOnOnePromptAreTakenTogether) {
  key(p::number, "5001,5003");
  texts passing;
  for (const char* number : {"5000", "5001", "5002", "5003"}) {
    const unique_buf stored(record::rcred(db, find("ZK", number)));
    if (passes_search(block(), db, stored.get())) passing.push_back(number);
  }
  EXPECT_EQ(passing, (texts{"5001", "5003"}));
  // A second prompt narrows them.
  key(p::vendor_invoice, "A-2");
  passing.clear();
  for (const char* number : {"5000", "5001", "5002", "5003"}) {
    const unique_buf stored(record::rcred(db, find("ZK", number)));
    if (passes_search(block(), db, stored.get())) passing.push_back(number);
  }
  EXPECT_EQ(passing, (texts{"5003"}));
}

// Collects the numbers the stepper gives. A second argument of 1 starts over and 0 goes on from
// the last match; null ends the walk. The caller owns each record and frees it after reading its
// number.
std::vector<std::string> walk(uint16_t db) {
  std::vector<std::string> numbers;
  for (buf_block* next = zk_mmd(db, 1); next; next = zk_mmd(db, 0)) {
    numbers.push_back(field::fld_text(next, pi::number, 1));
    basecore::buf_free(next);
  }
  return numbers;
}

// Walks the matches while an invoice is open for change, and then checks that the walk has moved
// nothing on the screen.
TEST_F(Browse, TheStepperWalksTheMatchesInOrderAndLeavesTheScreenAlone) {
  const dma shown_invoice = find("ZK", "5002");
  show_invoice(shown_invoice, true);
  // The pointer itself is kept, so the check below also notices a record that was freed and read
  // again.
  buf_block* const on_screen = block().document.loaded_record;
  ASSERT_NE(on_screen, nullptr);
  key(p::vendor_invoice, "A*");
  EXPECT_EQ(walk(task.dataset), (texts{"5001", "5003"}));
  EXPECT_EQ(zk_mmd(task.dataset, 0), nullptr) << "0 at the end, again";
  EXPECT_EQ(walk(task.dataset), (texts{"5001", "5003"})) << "a restart begins again";
  EXPECT_EQ(block().document.loaded_record, on_screen);
  EXPECT_EQ(block().document.loaded_address, shown_invoice);
  EXPECT_EQ(block().document.change_mode, 1);
  EXPECT_EQ(text(zk), "5002");
}

TEST_F(Browse, TheStepperEndsOnTheInterruptKey) {
  // No key is set, so the first call finds an invoice. That shows the null after Escape comes from
  // the key and not from an empty search.
  buf_block* const first = zk_mmd(task.dataset, 1);
  ASSERT_NE(first, nullptr);
  basecore::buf_free(first);
  keyentry::set_key_down(keyentry::key::escape, true);
  keyentry::set_key_down(keyentry::key::escape, false);
  EXPECT_EQ(zk_mmd(task.dataset, 0), nullptr);
}

// The stepper runs in a task that has no block of its own and reaches the keys through its parent.
// With the parent taken away there are no keys to follow, and it gives nothing.
TEST_F(Browse, TheStepperOfAReportFollowsTheScreenThatStartedIt) {
  key(p::vendor_invoice, "A*");
  texts from_report;
  bool alone_found = true;
  // The results are carried out in locals and checked once the other task is done.
  as_other_task([&] {
    // A report started from the screen: a task of its own without a block of this module.
    PWS* const report = find_pws();
    report->dataset = task.dataset;
    report->pws_parent = &task;
    from_report = walk(report->dataset);
    report->pws_parent = nullptr;
    buf_block* const none = zk_mmd(report->dataset, 1);
    // Noted before the record is given up, so the pointer is not looked at after that.
    alone_found = none != nullptr;
    basecore::buf_free(none);
  });
  EXPECT_EQ(from_report, (texts{"5001", "5003"}));
  EXPECT_FALSE(alone_found) << "no screen of this module: nothing";
}

}  // namespace
