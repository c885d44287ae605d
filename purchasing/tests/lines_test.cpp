// The line arithmetic of purchase invoices: the extension, the totals and the paid amount, the
// quantity handler on each of its prompts, and freight spread by weight.
#include <gtest/gtest.h>

#include <tuple>

#include "common/job_block.h"
#include "common/lib_slots.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "purchasing/tests/lines_fixture.h"
#include "record/dictionary.h"
#include "record/records.h"

using namespace purchasing;

namespace {

namespace recs = purchasing_records;
namespace pi = purchasing_records::purchase_invoice;

using Lines = lines_test;

// Prices have four decimals and amounts two, so an amount is price x quantity / 100 in stored
// digits: 125000 x 2 gives 2500. A price on the line leads to the amount; without one the price is
// derived from the amount.
TEST_F(Lines, ExtensionAndTotals) {
  struct row {
    const char *qo, *qr, *up, *ad, *am;
    const char *want_up, *want_am;
  };
  // In the third row 10.00 / 3 gives 3.3333, and the amount stays 10.00 rather than being computed
  // back from the rounded price. With freight the price comes from the rest: (30.00 - 5.00) / 4 =
  // 6.2500.
  const row rows[] = {
      {"", "2", "125000", "", "", "125000", "2500"},     // UP x Q
      {"", "4", "", "", "3000", "75000", "3000"},        // UP from the amount
      {"", "3", "", "", "1000", "33333", "1000"},        // one rounding
      {"", "3", "", "", "2000", "66667", "2000"},        // halves away from zero
      {"", "2", "125000", "500", "", "125000", "3000"},  // freight added
      {"", "4", "", "500", "3000", "62500", "3000"},     // freight taken off first
      {"5", "", "125000", "", "", "125000", ""},         // QO without QR: a quantity of 0
      {"5", "", "125000", "700", "", "125000", "700"},   // ... which leaves the freight
      {"", "", "125000", "", "", "125000", "1250"},      // no quantity at all counts 1
      {"", "-2", "125000", "", "", "125000", "-2500"},   // a return
      {"", "2.5", "10000", "", "", "10000", "250"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << r.qo << "/" << r.qr << "/" << r.up << "/" << r.ad << "/" << r.am);
    // All five texts are written, empty ones too, so nothing from the row before remains on the
    // line.
    line(1, r.qo, r.qr, r.up, r.ad, r.am);
    ASSERT_TRUE(extend_purchase_line(task, 1));
    EXPECT_EQ(text(up), r.want_up);
    EXPECT_EQ(text(am), r.want_am);
  }
  EXPECT_TRUE(shown().empty());

  line(1, "", "1", "", "", "1000");
  line(2, "", "1", "", "", "2550");
  line(3, "", "1", "", "", "-50");
  put(fa, "1200");
  // This call also writes the total: the amounts of the lines plus the invoice's freight go into
  // ZW.
  compute_paid_amount(task, db);
  EXPECT_EQ(text(zw), "4700");  // 10.00 + 25.50 - 0.50 + 12.00
}

// Each failure must leave all three texts as they were and give one message. In the first row both
// numbers can be read, but their product does not fit; in the others a text is no number.
TEST_F(Lines, AnExtensionThatDoesNotFitOrReadsNoNumberChangesNothing) {
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"", "9223372036854775807", "9000000000000000000", "4 Line amount is out of range"},
      {"--3", "125000", "", "800 Line 1: \"--3\" is not a quantity"},
      {"1.2.3", "125000", "", "800 Line 1: \"1.2.3\" is not a quantity"},
      {"2", "12,50", "", "800 Line 1: \"12,50\" is not a number"},
  };
  for (const auto& [received, price, amount, message] : cases) {
    SCOPED_TRACE(message);
    line(1, "", received, price, "", amount);
    EXPECT_FALSE(extend_purchase_line(task, 1));
    EXPECT_EQ(text(qr), received);
    EXPECT_EQ(text(up), price);
    EXPECT_EQ(text(am), amount);
    EXPECT_EQ(shown(), std::vector<std::string>{message});
  }
}

// The stored invoice 5000 of V200 (470.00), paid 200.00 by the A/P check 1001.
struct Paid : Lines {
  // The screen has to be started before the block can be given its loaded invoice, so the base
  // SetUp runs first.
  void SetUp() override {
    Lines::SetUp();
    invoice = find("ZK", "5000");
    block().document.loaded_address = invoice;
    block().document.loaded_record = record::rcred(db, invoice);
    put(tn, "2010");
    // The text alone is not enough: the paid amount depends on the account linked at TN, as the
    // test with 1010 shows.
    put_link(block(), tn, find("GL", "2010"));
    // 350.00 and 120.00 make up the invoice's 470.00.
    line(1, "", "1", "", "", "35000");
    line(2, "", "1", "", "", "12000");
  }
  dma check() const { return find("CD", "1001"); }
  dma invoice = 0;
};

TEST_F(Paid, CashAndCardTermsArePaidByTheTotal) {
  for (const char* terms : {"CASH", "CC"}) {
    SCOPED_TRACE(terms);
    // Without a loaded invoice there are no stored payments, so the terms alone decide.
    block().document.loaded_address = 0;
    acctutil::parse_terms(acctutil::terms_mode::from_text, terms, block().document.terms_block);
    // With the cursor elsewhere the paid amount is set silently. With the cursor in PD the typed
    // 1.00 is replaced as well, but the clerk is told why.
    task.cur_prompt = prompt(zw);
    compute_paid_amount(task, db);
    EXPECT_EQ(text(pd), "47000");
    EXPECT_TRUE(shown().empty());
    put(pd, "100");
    task.cur_prompt = prompt(pd);
    compute_paid_amount(task, db);
    EXPECT_EQ(text(pd), "47000");
    EXPECT_EQ(shown(), std::vector<std::string>{"800 Can't change the paid amount on\ncash or "
                                                "credit card invoice."});
  }
}

TEST_F(Paid, AStoredInvoiceOnAnAccountThatIsNoPayableIsPaidByItsTotal) {
  // Only the link changes here; the text in TN still reads 2010. A cash account owes nothing
  // later, so the paid amount is the full 470.00.
  put_link(block(), tn, find("GL", "1010"));
  compute_paid_amount(task, db);
  EXPECT_EQ(text(pd), "47000");
}

TEST_F(Paid, AnApCheckPaysOncePerLoadedInvoiceAndTheClerkIsAsked) {
  const std::tuple<const char*, const char*> answers[] = {{"Y", "20000"}, {"N", ""}};
  for (const auto& [answer, paid] : answers) {
    SCOPED_TRACE(answer);
    put(pd, "");
    // The mark says that this invoice has been asked about. Without the reset the second answer
    // would never be used.
    block().paid_recomputed = 0;
    error::script_answer("Computed", answer);
    compute_paid_amount(task, db);
    // The check paid 200.00 while PD is empty, so the two differ and the question comes up. Y
    // takes the computed amount and N leaves PD as it was.
    EXPECT_EQ(text(pd), paid);
    EXPECT_EQ(shown(), std::vector<std::string>{"c30 Computed {Paid Amount} is different than\xFE"
                                                "amount displayed. Change it"});
    // Once per loaded invoice: no second question.
    put(pd, "");
    compute_paid_amount(task, db);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(text(pd), "");
  }
}

TEST_F(Paid, WithTheCursorInPaidTheComputedAmountIsTold) {
  put(pd, "15000");
  // The clerk is typing in PD, so the computed 200.00 is told and not offered: no question, and
  // the typed 150.00 stays.
  task.cur_prompt = prompt(pd);
  compute_paid_amount(task, db);
  EXPECT_EQ(shown(), std::vector<std::string>{"800 Computed Paid Amount is $200.00."});
  EXPECT_EQ(text(pd), "15000");
  // The amount typed equal to the payments: nothing to tell.
  block().paid_recomputed = 0;
  put(pd, "20000");
  compute_paid_amount(task, db);
  EXPECT_TRUE(shown().empty());
}

TEST_F(Paid, ACheckThatIsNoApCheckIsLeftOutWithItsMessage) {
  const unique_buf read(record::rcred(db, check()));
  // The check reaches its accounts through its transaction, so that record is the one to change.
  const dma payment = field::fld_num(read.get(), recs::disbursement::transaction_link, 1);
  change(payment, [&](buf_block* t) {
    // With 1010 in the first entry the check no longer pays from the payable account. Its 200.00
    // is left out, the computed amount is 0 and equals PD, so there is a message but no question.
    field::fld_put_num(t, recs::transaction::accounts, 1, find("GL", "1010"));
  });
  put(pd, "0");
  compute_paid_amount(task, db);
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "800 Disbursement check #1001 which pays\nthis invoice is not an A/P "
                         "check. Its amount\ns not included in the Paid Amount."});
  EXPECT_EQ(text(pd), "0");
}

TEST_F(Paid, AMemoAddsItsPayableEntry) {
  // A debit memo of 50.00: its payable entry is entry 2 of its transaction.
  buf_block* const transaction = record::rcalc(db, record::dadfil(db, "TRANSACTION"));
  field::fld_put(transaction, recs::transaction::amounts, 1, "-5000");
  field::fld_put(transaction, recs::transaction::amounts, 2, "5000");
  field::fld_put_num(transaction, recs::transaction::accounts, 2, find("GL", "2010"));
  const dma posted = record::rcwrt(db, transaction);
  basecore::buf_free(transaction);
  buf_block* const memo = record::rcalc(db, record::dadfil(db, "ZK"));
  field::fld_put(memo, pi::number, 1, "M1");
  // The memo names the entry that counts. Entry 2 holds +50.00, so the paid amount is 200.00 +
  // 50.00 = 250.00; entry 1 would subtract the same sum.
  field::fld_put(memo, pi::payable_line, 1, "2");
  field::fld_put_num(memo, pi::transaction_link, 1, posted);
  const dma memo_address = record::rcwrt(db, memo);
  basecore::buf_free(memo);
  // The link is added to the record held in memory and not to the stored invoice, because the
  // computation reads the memos from there.
  field::fld_put_num(block().document.loaded_record, pi::memo_links, 1, memo_address);

  error::script_answer("Computed", "Y");
  compute_paid_amount(task, db);
  EXPECT_EQ(text(pd), "25000");
  EXPECT_EQ(shown().size(), 1u);
}

// The quantity handler, prompt by prompt.
struct Quantity : Lines {
  // Sets the account that priced lines receive. Value and text are both set, as a line takes its
  // links from the one and its AC text from the other.
  void SetUp() override {
    Lines::SetUp();
    block().line_account.value = {};
    block().line_account.value.main = find("GL", "6010");
    text::copy_text(block().line_account.text, account_text_size, "6010");
  }
};

TEST_F(Quantity, AnOrderedQuantityIsReceivedAndExtended) {
  put(up, "125000");
  // An amount that does not match the price, so that the test can see it replaced.
  put(am, "99");
  enter(qo, "2", quantity);
  EXPECT_EQ(text(qr), "2");
  EXPECT_EQ(text(am), "2500");  // the look-up word set: the amount from the price again
  EXPECT_EQ(text(zw), "2500");
  EXPECT_TRUE(shown().empty());
}

TEST_F(Quantity, TheFiveHundredAndFirstLineIsRefused) {
  enter(qo, "2", quantity, 501);
  EXPECT_EQ(shown(), std::vector<std::string>{"800 Invoice can't have more than 500 lines"});
  EXPECT_EQ(task.cur_line, 500);
  EXPECT_EQ(text(qo, 501), "");
  EXPECT_EQ(text(qr, 501), "");
}

TEST_F(Quantity, AReceivedQuantityExtendsOnlyAPricedLine) {
  // A line with an amount and no price could have its price derived, as in the extension table.
  // The handler for QR must not do so: it leaves such a line alone.
  put(am, "777");
  enter(qr, "3", quantity);
  EXPECT_EQ(text(am), "777");  // no price: nothing extended
  put(up, "10000");
  enter(qr, "3", quantity);
  EXPECT_EQ(text(am), "300");
}

TEST_F(Quantity, APriceFillsTheLineAccountAndAZeroPriceGoesToTheAmount) {
  put(qr, "2");
  enter(up, "125000", quantity);
  EXPECT_EQ(text(ac), "6010");
  EXPECT_EQ(purchasing::account_links(block(), ac, 1).main, find("GL", "6010"));
  EXPECT_EQ(text(am), "2500");

  // Exit code 0 is the plain end of an entry, and only then does a zero price move the cursor to
  // AM. With the other codes the clerk chose a way out, which the handler must not override.
  const std::tuple<uint16_t, bool> exits[] = {{0, true}, {3, false}, {5, false}, {20, false}};
  for (const auto& [exit_code, moved] : exits) {
    SCOPED_TRACE(exit_code);
    // The move sets this flag, so it is cleared before the next exit is tried.
    clear_flag(task, goto_prompt);
    enter(up, "0", quantity, 2, 13, exit_code);
    EXPECT_EQ(task.cur_prompt, moved ? prompt(am) : prompt(up));
    EXPECT_EQ(text(ac, 2), "");  // no price, no account
  }
}

TEST_F(Quantity, AJobScreenAboveGivesItsJobToTheLineAccount) {
  PWS caller{};
  std::snprintf(caller.screen_name, sizeof caller.screen_name, "JOB");
  job_block job{find("JOB", "J1002")};
  // The line handler finds the job through the calling screen: its name is JOB and its job slot
  // points to the block with the loaded job.
  caller.lib_slots[lib_slot::job] = &job;
  task.pws_parent = &caller;
  put(qr, "1");
  enter(up, "10000", quantity);
  // The caller is a local object, so the task must not keep pointing to it after this test.
  task.pws_parent = nullptr;
  EXPECT_EQ(purchasing::account_links(block(), ac, 1).job, job.loaded_address);
  // The job is added to the default account's text behind a plus sign, and its address goes into
  // the account's links.
  EXPECT_EQ(text(ac), "6010+J1002");
}

TEST_F(Quantity, ATypedAmountDerivesThePrice) {
  put(qr, "4");
  enter(am, "3000", quantity);
  // 30.00 / 4 = 7.5000.
  EXPECT_EQ(text(up), "75000");
  EXPECT_EQ(text(ac), "6010");
  EXPECT_EQ(text(zw), "3000");
}

TEST_F(Quantity, JobAmountsByTheKeyThatEndedTheEntry) {
  // The key that ends the entry selects the calculation on the amount of 100.00: plus adds 25.00,
  // and 50 percent gives 50.00 by multiplying or 200.00 by dividing. Return takes a margin with
  // two decimals: 100.00 / (1 - 0.20) = 125.00.
  const std::tuple<uint16_t, const char*, const char*, const char*> cases[] = {
      {'+', "2500", "12500", ""},
      {'*', "50", "5000", ""},    // 50 percent
      {'/', "50", "20000", ""},   // divided by 50 percent
      {13, "2000", "12500", ""},  // a margin of 20.00 percent
      {'/', "0", "0", "800 Job amount can't be computed with 0"},
      {13, "10000", "10000", "800 Job amount can't be computed with 10000"},
  };
  for (const auto& [key, typed, result, message] : cases) {
    SCOPED_TRACE(typed);
    put(am, "10000");
    enter(jam, typed, quantity, 1, key);
    // A divisor of 0 and a margin of 100.00 percent would both divide by zero; the typed text then
    // stays and the message names it.
    EXPECT_EQ(text(jam), std::string(*message ? typed : result));
    EXPECT_EQ(shown(), *message ? std::vector<std::string>{message} : std::vector<std::string>{});
  }
}

TEST_F(Quantity, FreightOfTheLineAndOfTheInvoiceAndThePaidAmount) {
  put(qr, "2");
  put(up, "125000");
  put(am, "2500");
  enter(ad, "300", quantity);
  // 2 x 12.50 + 3.00 = 28.00: the line's freight is part of its amount.
  EXPECT_EQ(text(am), "2800");
  EXPECT_EQ(text(zw), "2800");

  // The invoice's freight is added to the total but to no line. A plain end goes on to FC, while
  // exit code 3 below leaves the cursor where it is.
  enter(fa, "1000", quantity, 1, 13, 0);
  EXPECT_EQ(task.cur_prompt, prompt(fc));
  EXPECT_EQ(text(zw), "3800");
  enter(fa, "1000", quantity, 1, 13, 3);
  EXPECT_EQ(task.cur_prompt, prompt(fa));

  // Entering PD takes the mark back, so that the payments may be compared again.
  block().paid_recomputed = 1;
  enter(pd, "", quantity);
  EXPECT_EQ(block().paid_recomputed, 0);
}

TEST_F(Quantity, ARemovedLineIsTotalledAgain) {
  put(qr, "2", 1);
  put(up, "125000", 1);
  put(am, "2500", 1);
  put(am, "700", 2);
  enter(qo, "2", quantity, 1, 13, 11);
  EXPECT_EQ(text(am), "");
  EXPECT_EQ(text(up), "");
  EXPECT_EQ(text(zw), "700");
  EXPECT_EQ(take_recorded_calls(), std::vector<std::string>{"did_it_change"});
}

TEST_F(Quantity, TheScannersMarkerAsLastKeyGoesToTheItem) {
  put(up, "10000");
  // The marker arrives as the key that ended the entry, not as part of the text. The cursor goes
  // to IN, where the scanned item belongs.
  enter(qr, "1", quantity, 3, '^');
  EXPECT_EQ(task.cur_prompt, prompt(in));
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(Quantity, BadInputIsOneMessageAndTheTextStaysAsTyped) {
  const std::tuple<slot, const char*, const char*> cases[] = {
      {qo, "--3", "800 Line 1: \"--3\" is not a quantity"},
      {qr, "1.2.3", "800 Line 1: \"1.2.3\" is not a quantity"},
      {up, "12,50", "800 Line 1: \"12,50\" is not a number"},
  };
  for (const auto& [s, typed, message] : cases) {
    SCOPED_TRACE(typed);
    put(am, "123");
    // The quantities need a price on the line, because an unpriced line is not extended and a bad
    // text could pass unread. For UP itself the field starts empty.
    put(up, s == up ? "" : "10000");
    enter(s, typed, quantity);
    EXPECT_EQ(text(s), typed);
    EXPECT_EQ(text(am), "123");
    EXPECT_EQ(shown(), std::vector<std::string>{message});
    EXPECT_TRUE(has_flag(task, goto_prompt));
  }
}

// Freight spread by weight.
TEST_F(Lines, FreightIsSpreadByWeightAndAddsUpToTheFreight) {
  struct row {
    std::vector<const char*> received;
    const char* freight;
    std::vector<const char*> shares;
  };
  // Equal weights give 333 each of 10.00, and the last line takes the remaining cent, so the
  // shares add up to the freight. With weights 1, 2 and 3 of 6 the shares of 100.00 are 16.67,
  // 33.33 and 50.00.
  const row rows[] = {
      {{"1", "1", "1"}, "1000", {"333", "333", "334"}},
      {{"1", "2", "3"}, "10000", {"1667", "3333", "5000"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.freight);
    for (size_t n = 0; n < r.received.size(); ++n) {
      line(static_cast<int>(n + 1), "", r.received[n], "10000", "", "");
    }
    put(fa, r.freight, 1);
    // The allocation goes through the lines itself, and the clerk's current line must be the same
    // afterwards.
    task.cur_line = 2;
    allocate_freight();
    for (size_t n = 0; n < r.shares.size(); ++n) {
      const int at = static_cast<int>(n + 1);
      EXPECT_EQ(text(ad, at), r.shares[n]);
      // Price x quantity + the share.
      EXPECT_EQ(text(am, at),
                std::to_string(std::stoll(r.received[n]) * 100 + std::stoll(r.shares[n])));
    }
    // The freight now sits in the lines. If it also stayed in FA, the total would count it twice:
    // 3.00 of goods and 10.00 of freight must make 13.00.
    EXPECT_EQ(text(fa), "");
    EXPECT_EQ(task.cur_line, 2);
    int64_t total = std::stoll(r.freight);
    for (const char* received : r.received) total += std::stoll(received) * 100;
    EXPECT_EQ(text(zw), std::to_string(total));
  }
}

TEST_F(Lines, ItemWeightsCountAgainstLinesWithoutItem) {
  // SOY-220 weighs 50 a unit, CORN-101 56 and a quarter; a line without item 2.
  line(1, "", "1", "", "", "");
  // The weight is read from the linked item; IN needs no text for this.
  put_link(block(), in, find("INVENTORY", "SOY-220"), 1);
  line(2, "", "2", "", "", "");
  put_link(block(), in, find("INVENTORY", "CORN-101"), 2);
  line(3, "", "10", "", "", "");  // 20
  put(fa, "100000");              // 1,000.00 over 50 + 112.5 + 20 = 182.5
  allocate_freight();
  // The ratio is rounded before it is applied: 50 / 182.5 becomes 0.2740, so the share is 274.00
  // and not the exact 273.97.
  EXPECT_EQ(text(ad, 1), "27400");  // a ratio of 2740 parts of 10,000
  EXPECT_EQ(text(ad, 2), "61640");  // 6164
  EXPECT_EQ(text(ad, 3), "10960");  // 1096: the three add up without a remainder
  EXPECT_EQ(text(fa), "");
  EXPECT_TRUE(shown().empty());
}

// The quantities 2 and -2 cancel out, so the total weight is 0 and no ratio can be formed. The
// freight and the lines must then stay as they were.
TEST_F(Lines, FreightOverLinesWithoutWeightStays) {
  line(1, "", "2", "10000", "", "200");
  line(2, "", "-2", "10000", "", "-200");
  put(fa, "1000");
  allocate_freight();
  EXPECT_EQ(shown(),
            std::vector<std::string>{"800 Freight can't be allocated: the lines have no weight"});
  EXPECT_EQ(text(fa), "1000");
  EXPECT_EQ(text(ad, 1), "");
  EXPECT_EQ(text(am, 1), "200");

  put(fa, "");  // no freight: nothing happens
  allocate_freight();
  EXPECT_TRUE(shown().empty());
}

}  // namespace
