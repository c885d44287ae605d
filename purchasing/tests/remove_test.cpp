// `delet` on a stored purchase invoice: void, un-void and delete with their postings, stock and
// records exact, the questions and refusals before anything changes, and no lock left after.
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/gbl.h"
#include "platform/error/transcript.h"
#include "platform/acctutil/acctutil.h"
#include "platform/journal/transactions.h"
#include "purchasing/tests/stored_fixture.h"
#include "record/locks.h"
#include "sales/filing_period.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"

using namespace purchasing;

namespace {

namespace pi = purchasing_records::purchase_invoice;

// Each test starts from a freshly filed invoice 5001 for V100 and judges the outcome by two
// figures read before the filing. Posted means stock_before plus 20 units and payable_before less
// 81500; taken back means exactly the two figures again.
struct Remove : stored_test {
  void SetUp() override {
    stored_test::SetUp();
    // Both figures must be read before file_invoice. Read after it, they would already hold the
    // posting, and the void and delete tests would compare with the wrong state.
    stock_before = stock_of("SOY-220");
    payable_before = balance("2010");
    // A second line, of work for J1001 without an item, charges the job.
    filed = file_invoice("5001", "V100", [&] {
      put(ds, "Hauling for J1001", 2);
      // The price carries four decimals and the amount two: 150000 is 15.0000, and one of it comes
      // to 1500, or 15.00. With the 80000 of the first line the total is the 81500 put into ZW
      // below.
      line(2, "", "1", "150000", "", "1500");
      put_account_links(block(), ac, {find("GL", "6010"), {}, find("JOB", "J1001")}, 2);
      put(zw, "81500");
    });
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with address 0
    // or with a job that does not list the invoice.
    ASSERT_NE(filed, 0);
    ASSERT_TRUE(job_lists(filed));
    // Takes away what the filing said, so that the next shown() holds only the messages of the
    // step under test.
    shown();
  }
  // Shows the invoice and runs `delet` answering the remove question with `letter`.
  void remove(std::string_view letter, dma address = 0) {
    show_invoice(address ? address : filed);
    shown();
    // The answer is queued before the call because delet asks while it runs. It is matched by a
    // piece of the question's text, so a test can queue answers to other questions beside it.
    error::script_answer("or Quit", std::string(letter));
    purchasing::delet();
  }
  // Reads the record from the file on each call, so the list is what is stored at that moment.
  // Occurrences count from 1; an invoice that does not read gives an empty list, and a zero link
  // stays in it.
  std::vector<dma> transactions_of(dma address) const {
    std::vector<dma> links;
    const unique_buf record(record::rcred(db, address));
    for (int at = 1; record && at <= field::fld_count_num(record.get(), pi::transaction_link); ++at) {
      links.push_back(field::fld_num(record.get(), pi::transaction_link, at));
    }
    return links;
  }
  // Looks from the job's side, at the purchase links stored in J1001, since the invoice's own
  // record would not show whether the job still lists it.
  bool job_lists(dma invoice) const {
    const unique_buf job(record::rcred(db, find("JOB", "J1001")));
    for (int at = 1; at <= field::fld_count_num(job.get(), purchasing_records::job::purchase_links);
         ++at) {
      if (field::fld_num(job.get(), purchasing_records::job::purchase_links, at) == invoice)
        return true;
    }
    return false;
  }
  // No lock of the invoice or its transactions is left: another task takes each at once.
  void no_lock_left(dma address) {
    std::vector<dma> keys = transactions_of(address);
    keys.push_back(address);
    bool all_free = true;
    as_other_task([&] {
      for (const dma key : keys) {
        // A result other than 0 counts as a lock held by someone. Zero links are passed over
        // because they name no record.
        if (key && record::TestLock(db, key, 0)) all_free = false;
      }
    });
    EXPECT_TRUE(all_free);
  }

  int64_t stock_before = 0, payable_before = 0;
  dma filed = 0;
};

TEST_F(Remove, AVoidGivesTheStockBackAndTurnsTheTransactionRound) {
  ASSERT_EQ(stock_of("SOY-220"), stock_before + 20 * one);
  remove("V");
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(status(filed) & pi::status_bit::voided, pi::status_bit::voided);
  // The void adds its transaction behind the first: links[0] is the one from the filing, links[1]
  // the one that turns it round.
  const std::vector<dma> links = transactions_of(filed);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_NE(links[1], 0);
  EXPECT_NE(links[1], links[0]);
  EXPECT_EQ(stock_of("SOY-220"), stock_before);
  EXPECT_EQ(balance("2010"), payable_before);
  EXPECT_EQ(ledger_total(), 0);
  EXPECT_TRUE(job_lists(filed)) << "a voided invoice stays on its job";
  // After a finished void the screen stands ready for a new invoice, with "Add:" and the cursor on
  // the number. Quit and the refusals leave "Select:" instead.
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(task.cur_prompt, prompt(zk));
  no_lock_left(filed);
}

TEST_F(Remove, AnUnvoidPostsTheInvoiceAnewWithItsOwnTransaction) {
  remove("V");
  shown();
  // The links are kept before the un-void, because afterwards the invoice holds only the new
  // transaction and the address of the void's could no longer be read from it.
  const std::vector<dma> voided = transactions_of(filed);
  remove("U");
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(status(filed) & pi::status_bit::voided, 0);
  const std::vector<dma> links = transactions_of(filed);
  ASSERT_EQ(links.size(), 1u) << "the new transaction alone";
  EXPECT_NE(links[0], 0);
  EXPECT_EQ(unique_buf(record::rcred(db, voided[1])), nullptr) << "the void transaction is gone";
  EXPECT_EQ(stock_of("SOY-220"), stock_before + 20 * one);
  // A payable is a credit and lowers the balance of 2010, here by the invoice total of 81500.
  EXPECT_EQ(balance("2010"), payable_before - 81500);
  EXPECT_EQ(ledger_total(), 0);
  // The new transaction holds the amounts, the date and the vendor.
  const unique_buf tx(record::rcred(db, links[0]));
  ASSERT_NE(tx, nullptr);
  EXPECT_EQ(field::fld_num(tx.get(), journal::transaction_field::name_link, 1), name("V100"));
  EXPECT_EQ(field::fld_num(tx.get(), journal::transaction_field::date, 2),
            text::text_to_date("02/10/2026"));
  show_invoice(filed);
  EXPECT_EQ(text(am), "80000");
  EXPECT_EQ(text(am, 2), "1500");
  EXPECT_EQ(text(zw), "81500");
  EXPECT_EQ(text(qr), "20");
  purchasing::clear();
  no_lock_left(filed);
}

// "Once" is what the two figures prove: a second reversal would leave the stock 20 units under
// stock_before and 2010 at 81500 over payable_before.
TEST_F(Remove, DeletingAPostedInvoiceTakesItAllBackOnce) {
  remove("D");
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(find("ZK", "5001"), 0);
  EXPECT_EQ(stock_of("SOY-220"), stock_before);
  EXPECT_EQ(balance("2010"), payable_before);
  EXPECT_EQ(ledger_total(), 0);
  EXPECT_FALSE(job_lists(filed));
}

TEST_F(Remove, DeletingAVoidedInvoiceReversesItsTransactionsOnce) {
  remove("V");
  shown();
  // Read before the delete, as the invoice record that holds the links goes with it. Both
  // transactions, the filing's and the void's, must then be gone.
  const std::vector<dma> links = transactions_of(filed);
  remove("D");
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(find("ZK", "5001"), 0);
  EXPECT_EQ(stock_of("SOY-220"), stock_before) << "the void gave the stock back already";
  EXPECT_EQ(balance("2010"), payable_before);
  EXPECT_EQ(ledger_total(), 0);
  for (const dma link : links) EXPECT_EQ(unique_buf(record::rcred(db, link)), nullptr);
  EXPECT_FALSE(job_lists(filed));
}

TEST_F(Remove, QuitChangesNothingAndLetsTheLockGo) {
  remove("Q");
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(block().document.change_mode, 0);
  EXPECT_EQ(status(filed), 0);
  EXPECT_EQ(stock_of("SOY-220"), stock_before + 20 * one);
  no_lock_left(filed);
}

TEST_F(Remove, RightsAndThePaidQuestionComeFirst) {
  // The masks are hexadecimal bits: 7 is 1+2+4 and lacks 8, while CF further down holds both 8 and
  // 80.
  settings("", "RIGHT 2,20 = 7\n");  // no void right (8)
  show_invoice(filed);
  purchasing::delet();
  EXPECT_EQ(shown(), std::vector<std::string>{}) << "nothing asked";
  EXPECT_EQ(status(filed), 0);

  settings("", "RIGHT 2,20 = CF\n");
  // Writes the paid bit straight into the stored record as its whole status, so the later
  // comparison with paid alone also shows that no voided bit was added.
  change(filed, [](buf_block* r) {
    field::fld_put_num(r, pi::status.field, pi::status.width, pi::status_bit::paid);
  });
  show_invoice(filed);
  // Only this question gets an answer. N ends the matter here, before the question about voiding
  // or deleting.
  error::script_answer("Document is paid", "N");
  purchasing::delet();
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "420 Document is paid. You should un-pay it first. Continue"});
  EXPECT_EQ(status(filed), pi::status_bit::paid);
  EXPECT_EQ(block().document.change_mode, 0);
  no_lock_left(filed);
}

TEST_F(Remove, DeletingNeedsItsOwnRight) {
  settings("", "RIGHT 2,20 = 4F\n");  // void, but no delete right (0x80)
  // 4F holds 8 but not 80, so D has no effect and says nothing: the invoice stays on file and the
  // mode is "Select:", as after Quit.
  remove("D");
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_NE(find("ZK", "5001"), 0);
  EXPECT_EQ(text(mode_label), "Select:");
  no_lock_left(filed);
}

TEST_F(Remove, ADateOutsideThePeriodIsRefusedOrAsked) {
  change_defaults([](buf_block* d) {
    // Ends the period on 01/31/2026, so the invoice of 02/10/2026 lies after it. With
    // documents_in_period on that is a refusal, with it off a question.
    field::fld_put(d, acctutil::period_end_field, acctutil::period_end_occurrence, "01312026");
  });
  gbl().option_bits.assign(sales::documents_in_period, true);
  remove("V");
  EXPECT_EQ(shown(), std::vector<std::string>{"44 Date is outside current period"});
  EXPECT_EQ(status(filed), 0);
  no_lock_left(filed);

  gbl().option_bits.assign(sales::documents_in_period, false);
  const struct {
    const char* answer;
    uint16_t status;
  } cases[] = {{"N", 0}, {"Y", pi::status_bit::voided}};
  // N has to come before Y: it leaves the invoice as it was for the second round, while a void
  // made first would change what the next round meets.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    error::script_answer("void anyway", c.answer);
    remove("V");
    EXPECT_EQ(shown(),
              std::vector<std::string>{"420 Date is outside current period - void anyway"});
    EXPECT_EQ(status(filed), c.status);
  }
}

TEST_F(Remove, AVoidWhoseTransactionDoesNotReadChangesNothing) {
  const dma tx = transactions_of(filed)[0];
  // Deletes the transaction but leaves the invoice's link to it, so the void finds an address that
  // no longer reads.
  ASSERT_TRUE(record::rcdel(db, record::rcredl(db, tx)));
  remove("V");
  const std::vector<std::string> told = shown();
  ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
  EXPECT_EQ(told[0],
            "4 ?Purchase invoice 5001 was not written: its ledger transaction can't be read. "
            "Nothing was changed.");
  EXPECT_EQ(status(filed), 0);
  EXPECT_EQ(stock_of("SOY-220"), stock_before + 20 * one);
  purchasing::clear();
  no_lock_left(filed);
}

TEST_F(Remove, AFailedWriteIsToldAndUndone) {
  // Every write of the group fails: the delete is given up whole, and told.
  const int64_t stock = stock_of("SOY-220"), payable = balance("2010");
  show_invoice(filed);
  shown();
  error::script_answer("or Quit", "D");
  {
    // The fault covers delet alone, which is why remove() is not used here. Showing the invoice
    // comes before it, and the checks run after the scope has ended and writes work again.
    const fault_scope broken = failing(system_call::write, EIO);
    purchasing::delet();
  }
  const std::vector<std::string> told = shown();
  ASSERT_FALSE(told.empty());
  // The first 40 characters reach exactly to the end of "not written". The reason that follows is
  // left open, and only the closing sentence is checked again.
  EXPECT_EQ(told.back().substr(0, 40), "4 ?Purchase invoice 5001 was not written");
  EXPECT_NE(told.back().find(". Nothing was changed."), std::string::npos);
  EXPECT_NE(find("ZK", "5001"), 0);
  EXPECT_EQ(stock_of("SOY-220"), stock);
  EXPECT_EQ(balance("2010"), payable);
  EXPECT_TRUE(job_lists(filed));
  EXPECT_EQ(text(mode_label), "Add:");
  no_lock_left(filed);
}

TEST_F(Remove, AnotherTasksLockKeepsTheInvoiceInView) {
  std::mutex m;
  std::condition_variable cv;
  bool held = false, done = false;
  // The lock must belong to another task, so a second thread takes it and keeps it until done is
  // set. The two flags order the steps: lock held, delet refused, lock released.
  std::thread holder([&] {
    find_pws();
    record::rcdlok(db, filed);
    {
      std::unique_lock lock(m);
      held = true;
      cv.notify_all();
      // The predicate guards against a spurious wake-up, which would release the lock while delet
      // is still being tried.
      cv.wait(lock, [&] { return done; });
    }
    record::rcdunlok(db, filed);
  });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return held; });
  }
  show_invoice(filed);
  shown();
  purchasing::delet();
  const std::vector<std::string> told = shown();
  {
    // done is set under the mutex. Set without it, the change could fall between the holder's look
    // at the flag and its sleep, and join() would wait for good.
    const std::scoped_lock lock(m);
    done = true;
  }
  cv.notify_all();
  holder.join();
  // The fatal check waits until after join(): returning from the test with a thread still joinable
  // would end the whole program.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("has this record locked. Try editing later."), std::string::npos);
  EXPECT_EQ(status(filed), 0);
  EXPECT_EQ(text(zk), "5001") << "the invoice stays in view";
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(block().document.change_mode, 0);
}

// Another task holds 5000 (as another station would): the first change typed into it is told who
// holds it and the invoice stays in view, as stored.
TEST_F(Remove, TheFirstChangeOfAnInvoiceHeldElsewhereKeepsTheView) {
  const dma stored = find("ZK", "5000");
  std::mutex m;
  std::condition_variable cv;
  bool held = false, done = false;
  std::thread holder([&] {
    find_pws();
    record::rcdlok(db, stored);
    {
      std::unique_lock lock(m);
      held = true;
      cv.notify_all();
      cv.wait(lock, [&] { return done; });
    }
    record::rcdunlok(db, stored);
  });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return held; });
  }
  show_invoice(stored);
  shown();
  put(vi, "TYPED", 1);
  task.cur_prompt = prompt(vi);
  task.cur_line = 1;
  task.last_key = 13;
  purchasing::did_it_change();
  const std::vector<std::string> told = shown();
  {
    const std::scoped_lock lock(m);
    done = true;
  }
  cv.notify_all();
  holder.join();
  ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
  // Skips the message number, whatever it is, by starting behind the first blank; the text must
  // then open with "User ".
  EXPECT_EQ(told[0].substr(told[0].find(' ') + 1, 5), "User ");
  EXPECT_NE(told[0].find(" has this record locked. Try editing later."), std::string::npos);
  EXPECT_EQ(block().document.change_mode, 0);
  EXPECT_EQ(text(vi), "VCS-7781") << "shown as stored";
  EXPECT_EQ(text(mode_label), "Select:");
}

}  // namespace
