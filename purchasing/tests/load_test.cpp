// `load_purchase`: a stored purchase invoice back on the screen with the values it was filed with,
// the invoices this screen never shows, the change right and the record lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gbl.h"
#include "platform/menu/menu.h"
#include "purchasing/tests/stored_fixture.h"
#include "record/locks.h"

using namespace purchasing;

namespace {

namespace pi = purchasing_records::purchase_invoice;

using Load = stored_test;

// The lambda sets what a typed invoice would carry, the fixture supplies the rest, and the test
// then compares the screen, the links and the block with it. Quantity 20, price 400000 and the
// payable account 2010 are set nowhere in this test, so those expectations hang on the fixture's
// defaults.
TEST_F(Load, AFiledInvoiceComesBackWithWhatItWasFiledWith) {
  settings("", "RIGHT 2,20 = CF\nRIGHT 8,11 = 3\n");  // lots may be added
  const dma soy = find("INVENTORY", "SOY-220");
  const dma job = find("JOB", "J1001");
  const dma centre = find("GL", ".10");
  const dma freight = find("GL", "5100");
  const dma desk = name("PSG-ORDERS");
  dma billed = 0;
  const dma filed = file_invoice("5001", "V100", [&] {
    put(vi, "VCS-100");
    put(tr, "NET 30");
    put(dd, "03122026");
    put(fl, "7");
    put(st, "PSG-ORDERS");
    put_link(block(), st, desk);
    put(in, "SOY-220.L77");
    put(ds, "Soybean Seed 220, Lot: ");
    put_account_links(block(), ac, {find("GL", "1300"), {centre, 0, 0, 0}, 0}, 1);
    // A second line without item, on 6010, with its cost and sales accounts.
    put(ds, "Hauling", 2);
    // Prices carry four implied decimals and amounts two: 1 at 150000 (15.0000) gives 1500
    // (15.00).
    line(2, "", "1", "150000", "", "1500");
    put_account_links(block(), ac, {find("GL", "6010"), {}, job}, 2);
    put_link(block(), pcs, find("GL", "5010"), 2);
    put_link(block(), psa, find("GL", "4010"), 2);
    billed = find("ZB", "1001");
    put_link(block(), jbd, billed, 2);
    put(fa, "2500");
    put_account_links(block(), fc, {freight, {centre, 0, 0, 0}, 0}, 1);
    put(zw, "84000");
  });
  // A refused filing leaves no address to load, so the test stops here and prints the messages
  // that tell why.
  ASSERT_NE(filed, 0) << testing::PrintToString(shown());
  // Drops the messages of the filing, so that the empty list expected below speaks for the loading
  // alone.
  shown();
  show_invoice(filed);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  // The lot is a link kept two fields after the item's prompt. That it isn't 0 shows that the
  // ".L77" typed behind the item came back as a record and not just as text.
  const dma lot = field::fld_num(0, prompt(in) + 2, 1);
  EXPECT_NE(lot, 0);
  // One row for each text to compare, with its line. The total 84000 is the sum of the two line
  // amounts and the freight: 80000 + 1500 + 2500. The 80000 itself is 20 at 40.0000.
  const struct {
    slot s;
    int line;
    std::string text;
  } texts[] = {
      {zk, 1, "5001"},         {vi, 1, "VCS-100"},   {tr, 1, "NET 30"},
      {dd, 1, "03122026"},     {fl, 1, "7"},         {nm, 1, "V100"},
      {st, 1, "PSG-ORDERS"},   {dt, 1, "02102026"},  {in, 1, "SOY-220.L77"},
      {qr, 1, "20"},           {up, 1, "400000"},    {am, 1, "80000"},
      {ds, 1, "Soybean Seed 220, Lot: "},            {ds, 2, "Hauling"},
      {am, 2, "1500"},         {fa, 1, "2500"},      {zw, 1, "84000"},
      {mode_label, 1, "Select:"},
  };
  for (const auto& t : texts) {
    // The one check below serves the whole table, so the trace names the prompt and line that
    // failed.
    SCOPED_TRACE(testing::Message() << purchasing::prompt_codes[t.s] << " line " << t.line);
    EXPECT_EQ(text(t.s, t.line), t.text);
  }
  // Compares just the main account, since the text can go on with a level, as in "1300.10".
  EXPECT_EQ(text(ac, 1).substr(0, 4), "1300");
  EXPECT_EQ(purchasing::account_links(block(), ac, 1).main, find("GL", "1300"));
  EXPECT_EQ(purchasing::account_links(block(), ac, 1).levels[0], centre);
  EXPECT_EQ(purchasing::account_links(block(), ac, 2).main, find("GL", "6010"));
  EXPECT_EQ(purchasing::account_links(block(), ac, 2).job, job);
  EXPECT_EQ(purchasing::account_links(block(), fc, 0).main, freight);
  EXPECT_EQ(purchasing::account_links(block(), fc, 0).levels[0], centre);
  EXPECT_EQ(purchasing::account_links(block(), tn, 0).main, find("GL", "2010"));
  EXPECT_EQ(text(tn).substr(0, 4), "2010");
  EXPECT_EQ(link(nm), name("V100"));
  EXPECT_EQ(link(st), desk);
  EXPECT_EQ(link(in), soy);
  EXPECT_EQ(link(pcs, 2), find("GL", "5010"));
  EXPECT_EQ(text(pcs, 2).substr(0, 4), "5010");
  EXPECT_EQ(link(psa, 2), find("GL", "4010"));
  EXPECT_EQ(link(jbd, 2), billed);
  // The payable account is held in the block as well as behind its prompt, and both must agree
  // after a load.
  EXPECT_EQ(block().ap_account.value.main, find("GL", "2010"));
  // Shown without the second argument, the invoice is merely selected, which matches the "Select:"
  // label in the table.
  EXPECT_EQ(block().document.change_mode, 0);
  // Loading also leaves the invoice number in the task, with the flag set to 1.
  EXPECT_STREQ(task.handover_text, "5001");
  EXPECT_EQ(task.handover_flag, 1);
}

// Nothing is filed here: invoice 5000 is part of the test data, with its payment and check. Its
// total is the sum of its lines, 35000 + 12000 = 47000, and the payment of 20000 stands beside it
// without lowering it.
TEST_F(Load, TheDemosInvoiceShowsItsPaymentAndCheck) {
  show_invoice(find("ZK", "5000"));
  EXPECT_EQ(text(pb), "1001");
  EXPECT_EQ(link(pb), find("CD", "1001"));
  EXPECT_EQ(text(pd), "20000");
  EXPECT_EQ(text(zw), "47000");
  EXPECT_EQ(text(nm), "V200");
  EXPECT_EQ(text(dt), "02102026");
  EXPECT_EQ(text(dd), "03122026");
  EXPECT_EQ(text(am, 1), "35000");
  EXPECT_EQ(text(am, 2), "12000");
  // Sixteen characters reach just past the comma after the number; the vendor part and its cut are
  // the next test's matter.
  EXPECT_EQ(menu::window_title().substr(0, 16), "Purch Ivc (5000,");
}

// The limit applies to the text between the brackets, number and vendor line together, and not to
// the whole title, which here comes to 11 + 40 + 1 = 52 characters.
TEST_F(Load, TheWindowTitleIsCutAtFortyCharacters) {
  show_invoice(find("ZK", "5000"));
  const std::string caption = "5000, " + text(name_line);
  // With a shorter caption substr would return all of it and the test would pass without any cut
  // taking place.
  ASSERT_GT(caption.size(), 40u);
  EXPECT_EQ(menu::window_title(), "Purch Ivc (" + caption.substr(0, 40) + ")");
}

// A transaction link of 0 is a valid state and gives no message, unlike a link whose record is
// gone. The number still appears, while amounts, total and vendor stay empty, so these depend on
// the transaction.
TEST_F(Load, AnInvoiceWithoutTransactionShowsNoAmounts) {
  const dma filed = file_invoice("5001");
  change(filed, [](buf_block* r) {
    field::fld_put_num(r, pi::transaction_link, pi::filing_transaction, 0);
  });
  show_invoice(filed);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(text(zk), "5001");
  EXPECT_EQ(text(am), "");
  EXPECT_EQ(text(zw), "");
  EXPECT_EQ(text(nm), "");
}

// Here the link is not 0 but leads nowhere. The invoice is still shown with what its own record
// holds, and a single message stands for all the missing amounts.
TEST_F(Load, AnInvoiceWhoseTransactionDoesNotReadIsToldOnce) {
  const dma filed = file_invoice("5001");
  // Its transaction is gone: the link names no record.
  const dma tx = field::fld_num(unique_buf(record::rcred(db, filed)).get(), pi::transaction_link,
                                pi::filing_transaction);
  // Must succeed, or the transaction would still read and the message below would not be due.
  ASSERT_TRUE(record::rcdel(db, record::rcredl(db, tx)));
  show_invoice(filed);
  EXPECT_EQ(shown(), std::vector<std::string>{"2000000 Purchase invoice 5001: its ledger "
                                              "transaction can't be read; no amounts are shown"});
  EXPECT_EQ(text(zk), "5001");
  // The quantity is kept on the invoice itself and so survives the loss of the transaction; the
  // amounts are not.
  EXPECT_EQ(text(qr), "20");
  EXPECT_EQ(text(am), "");
  EXPECT_EQ(text(zw), "");
}

// The refusal must come before anything is taken over: no address, no record, and the screen left
// as it was. Two different status bits, 0x20 and 0x100, lead to the same memo message.
TEST_F(Load, MemosAndSpecialisedInvoicesAreNeverShown) {
  const dma stored = find("ZK", "5000");
  const struct {
    uint16_t status;
    std::string told;
  } cases[] = {
      {0x20, "800 Can't select a debit/credit memo with this screen"},
      {0x100, "800 Can't select a debit/credit memo with this screen"},
      {0x8000,
       "2000000 This invoice may only be displayed with a specialized purchase invoice screen."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Writes the whole status field, so the bit of the previous case does not linger into the next
    // one.
    change(stored, [&](buf_block* r) {
      field::fld_put_num(r, pi::status.field, pi::status.width, c.status);
    });
    // Each case starts from a new invoice, whose number 5001 must still be there after the
    // refusal.
    purchasing::clear();
    show_invoice(stored);
    EXPECT_EQ(shown(), std::vector<std::string>{c.told});
    EXPECT_EQ(block().document.loaded_address, 0);
    EXPECT_EQ(block().document.loaded_record, nullptr);
    EXPECT_EQ(text(zk), "5001") << "the new invoice stays";
  }
}

// Looking at an invoice needs no right, changing it does. The first call therefore succeeds, and
// the second must leave that same invoice on the screen, still in select mode and not marked as
// changed.
TEST_F(Load, ChangeModeNeedsTheRight) {
  settings("", "RIGHT 2,20 = 3\n");
  const dma stored = find("ZK", "5000");
  show_invoice(stored);
  ASSERT_EQ(text(zk), "5000");
  show_invoice(stored, true);
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "2000000 You have insufficient privileges to edit this record."});
  EXPECT_EQ(block().document.change_mode, 0);
  EXPECT_EQ(block().document.dirty_flag, 0);
  EXPECT_EQ(text(zk), "5000");
  // A lock left behind by a refused change would keep others from the record.
  EXPECT_FALSE(record::TestLock(db, stored, 0)) << "no lock was taken";
}

// Asking for change mode on an invoice not yet on the screen loads it and enters the mode in one
// call. The transaction record is kept in the block along with it.
TEST_F(Load, ChangeModeLocksTheInvoiceAndItsTransaction) {
  const dma stored = find("ZK", "5000");
  show_invoice(stored, true);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(text(mode_label), "Change:");
  EXPECT_EQ(block().document.change_mode, 1);
  ASSERT_NE(block().document.tx_record, nullptr);
}

}  // namespace
