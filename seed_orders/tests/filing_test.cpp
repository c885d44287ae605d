// Filing seed orders: the screen's side, the filing thread, numbering, and what posting and its
// reverse leave in the records around the order.
#include <cstdio>
#include <future>
#include <stdexcept>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "platform/_GLNSCON/release_contract.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/transcript.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/multi_list.h"
#include "record/records.h"
#include "seed_orders/filing.h"
#include "seed_orders/link_lists.h"
#include "seed_orders/tests/filing_fixture.h"

namespace {

using namespace seed_orders;

// An empty stored line id becomes "1" here because type_order() leaves that slot alone.
// wait_posted() has to come before the link checks: file() may return while the filing thread is
// still adding the order to the item's and the lot's lists. front() checks that the newest order
// goes to the head of those lists.
TEST_F(SeedFiling, ANewOrderIsNumberedWrittenAndPostedToItsItemAndLot) {
  start();
  EXPECT_EQ(text(on), "7002");
  type_order("C100", "L601", "40");
  file();
  wait_posted();
  const dma filed = order("7002");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
  EXPECT_EQ(stored_text("7002", seed_order::line_id), "1");
  EXPECT_EQ(links_of(filed, seed_order::item), std::vector<dma>{item("SB-2950")});
  EXPECT_EQ(links_of(filed, seed_order::lot), std::vector<dma>{lot("L601")});
  EXPECT_EQ(links_of(item("SB-2950"), seed_item::order_links).front(), filed);
  EXPECT_EQ(links_of(lot("L601"), seed_lot::order_links).front(), filed);
  // The screen has the next order.
  EXPECT_EQ(text(on), "7003");
  EXPECT_EQ(text(mode), "Add:");
  EXPECT_EQ(wb().order_address, 0);
  EXPECT_EQ(task.cur_prompt, zr_screen::on);
  EXPECT_EQ(std::string(task.handover_text), "7002");
  EXPECT_THAT(shown(), IsEmpty());
}

// One order is held halfway through its pass while another is typed over the same work block. If
// the thread read the screen instead of its own copy, order 7002 would come out with C200, L602
// and 5.
TEST_F(SeedFiling, TheScreenGoesOnWhileTheThreadPostsFromItsSnapshot) {
  start();
  type_order("C100", "L601", "40");
  // Made before file(), so the hook is in place when the pass reaches it. The gate opens when the
  // screen shows exactly this text, without the "100c00 " that shown() puts before it, so the wait
  // inside load_order() is what ends the hold.
  const stall held("The record is still filing...");
  file();  // returns once the order is written: the postings are held
  const dma filed = order("7002");
  ASSERT_NE(filed, 0);
  // posting_of() gives the address of the order whose pass is still running, and 0 once the pass
  // is over, as checked after the load below.
  EXPECT_EQ(posting_of(wb()), filed);
  // The clerk types the next order meanwhile.
  EXPECT_EQ(text(on), "7003");
  type_order("C200", "L602", "5");
  // Pointing the screen at the very order being posted forces load_order() to wait. A load that
  // went ahead would show an order whose postings are not yet done.
  wb().order_address = filed;
  load_order(task, db);  // waits, with the note, until the postings are done
  EXPECT_THAT(shown(), ElementsAre(filing_note));
  EXPECT_EQ(posting_of(wb()), 0);
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
  const unique_buf record = stored("7002");
  EXPECT_EQ(field::fld_num(record.get(), seed_order::customer, 1), find(file_kind::name, "C100"));
  EXPECT_EQ(field::fld_num(record.get(), seed_order::lot, 1), lot("L601"));
  EXPECT_EQ(links_of(lot("L601"), seed_lot::order_links).front(), filed);
  EXPECT_NE(links_of(lot("L602"), seed_lot::order_links).front(), filed);
  // The order shown is the stored one.
  EXPECT_EQ(text(on), "7002");
  EXPECT_EQ(text(qo), "40");
}

// Unlike load_order(), wait_for_filing() must only wait: the half-typed order 7003, its lot link
// included, has to be on the screen unchanged afterwards.
TEST_F(SeedFiling, TheNextOrderTypedDuringThePostingsIsKept) {
  start();
  type_order("C100", "L601", "40");
  const stall held("The record is still filing...");
  file();
  type_order("C200", "L602", "5");
  wait_for_filing(task, wb());
  EXPECT_THAT(shown(), ElementsAre(filing_note));
  EXPECT_EQ(text(na), "C200");
  EXPECT_EQ(text(qo), "5");
  EXPECT_EQ(link(in, 1, 1), lot("L602"));
  EXPECT_EQ(text(on), "7003");
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
}

TEST_F(SeedFiling, ASecondFilingWaitsForTheFirst) {
  start();
  type_order("C100", "L601", "40");
  // A filing that has to wait shows a different note from a load or a quit. With the wrong text
  // here the gate would stay shut, and the second file() would wait for a pass that cannot end.
  const stall held("The previous record is still filing...");
  file();
  type_order("C200", "L602", "5");
  // Waiting for the first pass shows the note and so opens the gate. The gate is a shared future
  // that stays ready, so the second pass runs through the same hook without being held.
  file();
  wait_posted();
  EXPECT_THAT(shown(), ElementsAre(previous_note));
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
  EXPECT_EQ(stored_text("7003", seed_order::quantity), "5");
  EXPECT_EQ(text(on), "7004");
}

// quit() shows the note while it waits, which releases the held pass. The stored quantity proves
// that the pass was finished and not cut off, and the null `filing` that no thread is left behind.
TEST_F(SeedFiling, QuitDuringAPassWaitsForItAndStopsTheThread) {
  start();
  type_order("C100", "L601", "40");
  const stall held("The record is still filing...");
  file();
  quit();
  EXPECT_THAT(shown(), ElementsAre(filing_note));
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(wb().filing, nullptr);
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
}

TEST_F(SeedFiling, AThreadThatFaultsLeavesNothingAndLetsQuitReturn) {
  start();
  type_order("C100", "L601", "40");
  // The hook runs on the filing thread after the screen has been let go, so the exception strikes
  // when the order is written but its postings are not finished. That is the worst moment for
  // leaving half a filing behind.
  set_after_done_hook([] { throw std::runtime_error("fault in the pass"); });
  file();
  wait_posted();
  // The order is kept and the fault reported; the screen went on before it.
  EXPECT_THAT(shown(), Contains("2000000 Order 7002 was not filed: a fault stopped its postings."));
  EXPECT_EQ(order("7002"), 0);  // the group was given up: nothing of the pass stays
  // The order that failed is still kept for the clerk, so quit() asks about it before closing. "N"
  // drops it and lets the screen close; the answer must be scripted before the question comes up.
  error::script_answer("Put order 7002 back on the screen", "N");
  quit();  // the thread has ended: nothing to wait for
  EXPECT_THAT(shown(), ElementsAre("100400 Put order 7002 back on the screen"));
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(wb().stop_filing, 0);
  EXPECT_EQ(wb().filing, nullptr);
}

// The order kept from the failed pass goes ahead of whatever is on the screen. Answering "Y"
// replaces the C200 order typed meanwhile, and order 7002 returns as a new one with address 0,
// since nothing of it was stored.
TEST_F(SeedFiling, AnOrderThatCouldNotBePostedIsOfferedBackAsANewOrder) {
  start();
  type_order("C100", "L601", "40");
  set_after_done_hook([] { throw std::runtime_error("fault in the pass"); });
  file();
  wait_posted();
  shown();
  // The hook is called on every pass that lets the screen go first, so it must be removed before
  // the order is filed again, or that filing would fault too.
  set_after_done_hook(nullptr);
  type_order("C200", "L602", "5");
  error::script_answer("Put order 7002 back on the screen", "Y");
  file();  // the next filing offers the order first, and files nothing
  EXPECT_THAT(shown(), ElementsAre("100400 Put order 7002 back on the screen"));
  EXPECT_EQ(text(on), "7002");
  EXPECT_EQ(text(qo), "40");
  EXPECT_EQ(text(na), "C100");
  EXPECT_EQ(text(mode), "Add:");
  EXPECT_EQ(wb().order_address, 0);
  // Filed now, it is stored whole.
  file();
  wait_posted();
  EXPECT_EQ(std::string(task.handover_text), "7002");
  EXPECT_EQ(wb().filing_failed, 0);
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
  EXPECT_THAT(shown(), IsEmpty());
}

// Whether there is something to file hangs on `entry_made`, which type_order() sets and the first
// half of this test leaves alone. The second half has a typed order, so it gets as far as the
// check of the user's right.
TEST_F(SeedFiling, NothingToFileOrNoRightKeepsTheOrderOffTheDisk) {
  // Nothing typed: a new order, without a message.
  start();
  file();
  EXPECT_EQ(order("7002"), 0);
  EXPECT_EQ(text(on), "7002");
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_THAT(shown(), IsEmpty());

  // No right to file a new order: told, and the typed order stays on the screen.
  settings("", "RIGHT 4,27 = 1\n");
  start();
  type_order("C100", "L601", "40");
  file();
  EXPECT_THAT(shown(), ElementsAre("2000000 You may not file this order."));
  EXPECT_EQ(order("7002"), 0);
  EXPECT_EQ(text(qo), "40");
}

TEST_F(SeedFiling, AnUnchangedStoredOrderIsNotFiledAgain) {
  start();
  show_order("7000");
  // shown() returns the messages so far and empties the list, so whatever loading the order said
  // does not count in the check at the end.
  shown();
  // The cursor is put on a known slot to show that filing an unchanged order leaves it there.
  // After key 320 the same call drops order 7000 and proposes the next number, 7002.
  task.cur_prompt = prompt(qo);
  file();
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(text(on), "7000");
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  // Key 320 asks for a new order.
  task.last_key = 320;
  file();
  EXPECT_EQ(text(on), "7002");
  EXPECT_THAT(shown(), IsEmpty());
}

// Two rules are checked. A number already in use is replaced by the next free one, so the second
// 100 becomes 101. The counter follows a typed number only if that is close ahead: from 100,
// filing 105 moves it to 106, while filing 250 leaves it at 100.
TEST_F(SeedFiling, AUsedNumberIsReplacedAndTheCounterMovesOnlyNearby) {
  start();
  type_order("C100", "L601", "1");
  put_slot(wb(), on, "100");
  file();
  wait_posted();
  ASSERT_NE(order("100"), 0);
  type_order("C100", "L601", "2");
  put_slot(wb(), on, "100");
  file();
  wait_posted();
  EXPECT_THAT(shown(), ElementsAre("2000000 Document number 100 has been used.\rAssigning 101 "
                                   "instead."));
  EXPECT_EQ(stored_text("101", seed_order::quantity), "2");

  const struct {
    const char* filed;
    const char* counter_after;
  } cases[] = {{"105", "106"}, {"250", "100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filed);
    // Each case starts again from 100; otherwise the second would start from the 106 that the
    // first left. Orders 100 and 101 exist by now, and the counter still reads back as stored,
    // without skipping used numbers.
    ASSERT_TRUE(docnumber::store_doc_number(db, "zr", "on", 0, gbl().station_text.get(), "100"));
    type_order("C100", "L601", "1");
    put_slot(wb(), on, c.filed);
    file();
    wait_posted();
    EXPECT_NE(order(c.filed), 0);
    EXPECT_EQ(docnumber::next_doc_number(db, "zr", "on", 0, gbl().station_text.get()),
              c.counter_after);
  }
  EXPECT_THAT(shown(), IsEmpty());
}

// The first line with an id keeps it, and a repeated or empty id gets the next number above those
// in use: 3, 3 and empty become 3, 4 and 5. The status letters depend on `existing_order`: the new
// order gains a 6 (G becomes G6), the existing one a 2, and F gains neither.
TEST_F(SeedFiling, PostingNumbersTheLinesAndSetsTheLetters) {
  start();
  const struct {
    std::vector<std::string> ids, expected;
    const char* status;
    uint16_t existing;
    const char* status_after;
  } cases[] = {
      {{"3", "3", ""}, {"3", "4", "5"}, "G", 0, "G6"},
      {{"1", "2"}, {"1", "2"}, "", 1, "2"},
      {{"", ""}, {"1", "2"}, "F", 0, "F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    record::rcclr(0);
    for (size_t k = 0; k < c.ids.size(); ++k) {
      const int line = static_cast<int>(k) + 1;
      put_slot(wb(), de, "LINE", line);
      put_slot(wb(), qo, "1", line);
      put_slot(wb(), wvl, c.ids[k], line);
    }
    put_slot(wb(), fl, c.status);
    // A copy is posted, so setting `existing_order` does not touch the screen's own work block.
    work_block pass = wb();
    pass.existing_order = c.existing;
    const unique_buf target(record::rcalc(db, order_file(db)));
    // post_order() is called directly, with no thread, no stored order and address 0. The results
    // are read from the buffer in memory, which this test does not write to the database.
    post_order(pass, db, nullptr, target.get(), 0);
    std::vector<std::string> ids;
    for (size_t k = 0; k < c.ids.size(); ++k) {
      ids.push_back(field::fld_text(target.get(), seed_order::line_id, static_cast<int>(k) + 1));
    }
    EXPECT_EQ(ids, c.expected);
    EXPECT_EQ(field::fld_text(target.get(), seed_order::status, 1), c.status_after);
  }
}

// The order draws 10 each time. From 6 and 10 it takes 6, then the remaining 4, leaving 0 and 6.
// When the lines together hold too little, the shortfall goes on the first one: 2 and 4 cover 6 of
// the 10, so the result is -4 and 0. The order is filed all the same, with a message.
TEST_F(SeedFiling, ALineDrawsFromTheMatchingContractLinesInTurn) {
  const struct {
    std::vector<std::string> open;
    std::vector<std::string> open_after;
    texts messages;
  } cases[] = {
      {{"6", "10"}, {"0", "6"}, {}},
      {{"6"}, {"-4"}, {"2000000 Quantity of SB-2950.L601 on order greater than contract"}},
      {{"2", "4"},
       {"-4", "0"},
       {"2000000 Quantity of SB-2950.L601 on order greater than contract"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open.size());
    // The number is built from the case so that no two contract orders share one: 2026, 2016 and
    // 2022.
    const dma contract = contract_order(join("20", c.open.size(), c.open[0]), c.open);
    start();
    type_order("C100", "L601", "10");
    put_slot_link(wb(), cs, contract);
    file();
    wait_posted();
    EXPECT_EQ(open_of(contract), c.open_after);
    EXPECT_THAT(shown(), testing::ContainerEq(c.messages));
    // Orders of earlier cases stay stored, so the number differs from case to case. It is taken
    // from `handover_text`, where the filing leaves it, and trimmed for the lookup.
    const dma filed = order(text::text_trim(std::string(task.handover_text)));
    EXPECT_EQ(links_of(contract, seed_order::contract_order::drawing_orders),
              std::vector<dma>{filed});
  }
}

// An open quantity that cannot be read is neither taken as 0 nor overwritten: the contract order
// keeps its text, the user is told, and the clerk's order is still filed.
TEST_F(SeedFiling, AContractOrderWhoseOpenQuantityIsNoNumberIsPassedOver) {
  const dma contract = contract_order("200", {"six"}, {"6"});
  start();
  type_order("C100", "L601", "10");
  put_slot_link(wb(), cs, contract);
  file();
  wait_posted();
  EXPECT_THAT(shown(), ElementsAre("2000000 Contract order 200 holds an open quantity that is no "
                                   "number; it was passed over"));
  EXPECT_EQ(open_of(contract), texts{"six"});
  EXPECT_NE(order("7002"), 0);
}

TEST_F(SeedFiling, GivingBackFillsALineUpToItsContractAndCarriesTheRest) {
  const dma contract = contract_order("200", {"2", "0"}, {"8", "10"});
  start();
  give_back(drawing_order(contract));
  EXPECT_EQ(open_of(contract), (texts{"8", "4"}));
  // A contract order with quantity open again keeps its lot's back-link.
  EXPECT_THAT(links_of(lot("L601"), seed_lot::order_links), Contains(contract));
}

// The first filing takes 50 down to 10. Refiling with 30 first returns the 40, then draws 30,
// leaving 20; without the return it would be -20. The contract order must still list the order
// once, not once per filing.
TEST_F(SeedFiling, RefilingGivesBackWhatTheOrderDrewAndDrawsAgain) {
  const dma contract = contract_order("200", {"50"});
  start();
  type_order("C100", "L601", "40");
  put_slot_link(wb(), cs, contract);
  file();
  wait_posted();
  EXPECT_EQ(open_of(contract), texts{"10"});
  show_order("7002", true);
  shown();
  put_slot(wb(), qo, "30");
  wb().entry_made = 1;
  file();
  wait_posted();
  EXPECT_EQ(open_of(contract), texts{"20"});
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "30");
  EXPECT_EQ(stored_text("7002", seed_order::status), "2");
  EXPECT_EQ(links_of(contract, seed_order::contract_order::drawing_orders),
            std::vector<dma>{order("7002")});
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedFiling, TheContractReleaseKeepsOnlyOrdersThatStillNameIt) {
  start();
  const int file = record::dadfil(db, sales_contract::file_name);
  buf_block* const record = record::rcalc(db, file);
  field::fld_put(record, sales_contract::number, 1, "K1");
  const dma contract = record::rcwrt(db, record);
  // rcwrt() leaves the buffer with its caller, as in drawing_order(), so it is freed here.
  basecore::buf_free(record);
  // Three kinds of link are tried: an order that names the contract, one that exists but does not,
  // and an address past order 7001 that leads to no order. The one to keep is put second, so the
  // release must also close the gap before it.
  const dma naming = order("7000"), not_naming = order("7001"), gone = order("7001") + 2;
  change(naming, [&](buf_block* r) { field::fld_put_num(r, seed_order::contracts, 1, contract); });
  change(contract, [&](buf_block* r) {
    field::fld_put_num(r, sales_contract::order_links, 1, not_naming);
    field::fld_put_num(r, sales_contract::order_links, 2, naming);
    field::fld_put_num(r, sales_contract::order_links, 3, gone);
  });
  EXPECT_TRUE(glnscon::release_contract_order(db, contract));
  EXPECT_EQ(links_of(contract, sales_contract::order_links), std::vector<dma>{naming});
  shown();
}

// Weights 3 and 1 alternate from the right, and the check digit fills the sum up to a multiple of
// ten. "1" gives 3, so 7; 400638133393 gives 89, so 1. A sum already a multiple of ten gives 0,
// not 10. An empty text or one with a letter gives -1.
TEST(SeedCheckDigit, IsTheModTenDigitWithWeightThreeOnTheRight) {
  const struct {
    const char* digits;
    int check;
  } cases[] = {{"0000000000000000", 0},
               {"400638133393", 1},
               {"629104150021", 3},
               {"1", 7},
               {"", -1},
               {"12a4", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(acctutil::check_digit(c.digits), c.check) << c.digits;
  }
}

// Four decimal places are held as a whole number, so 1.25 is 12,500, and the text comes back
// without trailing zeros. An empty text is no number rather than 0, so callers must handle
// nullopt.
TEST(SeedQuantities, TextsAreTenThousandthsAndBack) {
  EXPECT_EQ(quantity_value("6"), 60'000);
  EXPECT_EQ(quantity_value("-4.5"), -45'000);
  EXPECT_EQ(quantity_value("six"), std::nullopt);
  EXPECT_EQ(quantity_value(""), std::nullopt);
  EXPECT_EQ(quantity_text(60'000), "6");
  EXPECT_EQ(quantity_text(-40'000), "-4");
  EXPECT_EQ(quantity_text(12'500), "1.25");
  EXPECT_EQ(quantity_text(0), "0");
}

}  // namespace

namespace {

using namespace seed_orders;

struct SeedFileCheck : SeedFiling {
  // Orders link to the name record; the first number in its field 1 is the address of the customer
  // record, which holds the texts and credit figures that the tests below change.
  dma customer_record(std::string_view id) const {
    const unique_buf name(record::rcred(db, find(file_kind::name, id)));
    return field::fld_num(name.get(), 1, 1);
  }
};

TEST_F(SeedFileCheck, TheFirstFaultIsToldAndTheCursorPutThere) {
  const struct {
    const char* what;
    std::function<void(SeedFileCheck&)> set;
    const char* message;
    slot cursor;
    int line;
  } cases[] = {
      {"name", [](SeedFileCheck& t) { t.wb().name_error_prompt = t.prompt(na); }, "Name error", na,
       1},
      {"account",
       [](SeedFileCheck& t) {
         t.wb().account_error_prompt = t.prompt(lg);
         t.wb().account_error_line = 2;
         // A second fault on purpose: the account error must be told alone and take the cursor,
         // ahead of the inventory error.
         t.wb().inventory_error_prompt = t.prompt(in);
       },
       "Account error", lg, 2},
      {"inventory",
       [](SeedFileCheck& t) {
         t.wb().inventory_error_prompt = t.prompt(in);
         t.wb().inventory_error_line = 3;
       },
       "Inventory error", in, 3},
      {"number", [](SeedFileCheck& t) { put_slot(t.wb(), on, ""); }, "Order number error", on, 1},
      {"purchase order", [](SeedFileCheck& t) { t.wb().customer_requires_po = 1; },
       "Customer requires purchase order", static_cast<slot>(slot_of_code("CP")), 1},
      {"location",
       [](SeedFileCheck& t) {
         std::snprintf(t.wb().limit_locations, sizeof t.wb().limit_locations, "NORTH,EAST");
         // A listed location matches without regard to case and with more words after it: "south
         // bin" is refused under NORTH,EAST, while "east shed" passes below.
         put_slot(t.wb(), loc, "south bin", 1);
       },
       "You are limited to location(s) NORTH,EAST", loc, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case relies on start() clearing the marks of the one before, as a leftover fault could
    // be told in place of the one under test.
    start();
    type_order("C100", "L601", "1");
    c.set(*this);
    EXPECT_EQ(check_before_filing(task, db), 1);
    EXPECT_THAT(shown(), ElementsAre(join("2000000 ", c.message)));
    EXPECT_EQ(task.cur_prompt, prompt(c.cursor));
    EXPECT_EQ(task.cur_line, c.line);
    EXPECT_TRUE(has_flag(task, goto_prompt));
  }
  // A location that is listed passes.
  start();
  type_order("C100", "L601", "1");
  std::snprintf(wb().limit_locations, sizeof wb().limit_locations, "NORTH,EAST");
  put_slot(wb(), loc, "east shed", 1);
  EXPECT_EQ(check_before_filing(task, db), 0);
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedFileCheck, WaComesFromTheShipToThenTheCustomer) {
  constexpr auto wa = static_cast<slot>(slot_of_code("WA"));
  change(customer_record("C100"), [](buf_block* r) { field::fld_put(r, 27, 1, "FROM CUSTOMER"); });
  start();
  type_order("C100", "L601", "1");
  // Spaces alone count as nothing typed, so the slot is still filled from the customer.
  put_slot(wb(), wa, "   ");
  EXPECT_EQ(check_before_filing(task, db), 0);
  EXPECT_EQ(text(wa), "FROM CUSTOMER");
  // A ship-to with a text of its own comes first.
  change(customer_record("C200"), [](buf_block* r) { field::fld_put(r, 27, 1, "FROM SHIP-TO"); });
  // Emptied again because the check above filled it, and that text would now count as typed and
  // block the ship-to's.
  put_slot(wb(), wa, "");
  put_slot_link(wb(), st, find(file_kind::name, "C200"));
  EXPECT_EQ(check_before_filing(task, db), 0);
  EXPECT_EQ(text(wa), "FROM SHIP-TO");
  // A typed text stays.
  put_slot(wb(), wa, "TYPED");
  EXPECT_EQ(check_before_filing(task, db), 0);
  EXPECT_EQ(text(wa), "TYPED");
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedFileCheck, ASalePastTheCreditLimitIsFiledOnlyWhenTheUserSaysSo) {
  // A limit of 1,000.00 with 900.00 owed: 40 units at 36.00 pass it.
  change(customer_record("C100"), [](buf_block* r) {
    // The limit and balance are in hundredths, while the typed price of "360000" is in
    // ten-thousandths. 40 units come to 1,440.00, which with the 900.00 owed makes 2,340.00
    // against 1,000.00.
    field::fld_put(r, customer::credit_limit, 1, "100000");
    field::fld_put_num(r, customer::balance, customer::balance_width, 90'000);
  });
  constexpr char question[] = "Sale will exceed customer's credit limit - file anyway";
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    start();
    type_order("C100", "L601", "40");
    error::script_answer(question, answer);
    // The check returns 1 to stop the filing and 0 to let it go on, so "N" must give 1.
    EXPECT_EQ(check_before_filing(task, db), answer[0] == 'Y' ? 0 : 1);
    EXPECT_THAT(shown(), ElementsAre(join("100400 ", question)));
    EXPECT_EQ(wb().credit_limit, 100'000);
    EXPECT_EQ(wb().credit_balance, 90'000);
  }
  // 2 units (72.00) stay inside it.
  start();
  // 900.00 owed and 72.00 more make 972.00, so no question is asked and no answer is scripted.
  type_order("C100", "L601", "2");
  EXPECT_EQ(check_before_filing(task, db), 0);
  EXPECT_THAT(shown(), IsEmpty());
}

// Two quantities are typed to tell the orders apart: 40 is filed under 7002, and the copy takes
// its quantity from the contracted 50. The 6 that posting adds to the stored status must not reach
// the copy either.
TEST_F(SeedFiling, CopyThisRecordFilesAndShowsTheOrderAgainUnderANewNumber) {
  start();
  type_order("C100", "L601", "40");
  put_slot(wb(), oq, "50");
  put_slot(wb(), fl, "12G");
  task.last_key = 368;
  error::script_answer("Copy this record", "Y");
  savefile();
  wait_posted();
  EXPECT_THAT(shown(), ElementsAre("100420 Copy this record"));
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
  EXPECT_EQ(text(on), "7003");
  EXPECT_EQ(text(qo), "50");  // the contracted quantity is the new order's
  EXPECT_EQ(text(fl), "G");   // without 1 and 2
  EXPECT_EQ(stored_text("7002", seed_order::status), "12G6");
  EXPECT_EQ(text(mode), "Add:");
  EXPECT_EQ(wb().order_address, 0);
  // The copy counts as typed, so it can be filed as it stands, while address 0 makes it a new
  // order and not a change to 7002.
  EXPECT_EQ(wb().entry_made, 1);
  EXPECT_EQ(wb().copy_request, 0);
}

TEST_F(SeedFiling, AScreenOpenedFromAPromptWaitsForThePostings) {
  start();
  PWS& opener = make_opener();
  opener.opener_prompt = {5, 1};
  type_order("C100", "L601", "40");
  // Atomic because the hook, if it ran, would run on the filing thread while the test reads the
  // flag.
  std::atomic<bool> hook_ran{false};
  set_after_done_hook([&] { hook_ran = true; });
  file();
  // The postings ran before the screen went on: the hook, which runs only when the screen goes
  // on before them, never did, and the order's links are there already.
  EXPECT_FALSE(hook_ran);
  // There is deliberately no wait_posted() before this: the links must be in place by the time
  // file() returns.
  EXPECT_EQ(links_of(lot("L601"), seed_lot::order_links).front(), order("7002"));
  EXPECT_EQ(std::string(task.handover_text), "7002");
  task.pws_parent = nullptr;
}

}  // namespace

namespace {

using namespace seed_orders;

TEST_F(SeedFiling, ALotNamesAContractOrderExactlyWhileALineOfItIsOpen) {
  const dma contract = contract_order("200", {"10"});
  // contract_order() sets no back-link on the lot, so it is put in by hand; otherwise its removal
  // could not be seen.
  change(lot("L601"),
         [&](buf_block* r) { field::fld_ins_num(r, seed_lot::order_links, 1, contract); });
  start();
  type_order("C100", "L601", "10");
  put_slot_link(wb(), cs, contract);
  file();
  wait_posted();
  EXPECT_EQ(open_of(contract), texts{"0"});
  EXPECT_THAT(links_of(lot("L601"), seed_lot::order_links), Not(Contains(contract)));
  EXPECT_EQ(stored_text("200", seed_order::status), "31");  // used up
  // Filed again for less: what it drew comes back, the rest is drawn again, and the lot names the
  // contract order once more.
  show_order("7002", true);
  shown();
  put_slot(wb(), qo, "4");
  wb().entry_made = 1;
  file();
  wait_posted();
  // The 10 drawn come back to the 0 left open, and 4 are drawn again, leaving 6. With quantity
  // open once more, the 1 added to the contract order's status is taken off.
  EXPECT_EQ(open_of(contract), texts{"6"});
  EXPECT_THAT(links_of(lot("L601"), seed_lot::order_links), Contains(contract));
  EXPECT_EQ(stored_text("200", seed_order::status), "3");
  EXPECT_THAT(shown(), IsEmpty());
}

// With status 5 or A the order itself is stored, but its 3 units are not drawn, so 10 stay open
// instead of 7, and the lot does not list it. The reversal must follow the same rule, or it would
// return units never taken.
TEST_F(SeedFiling, AQuotationOrAnOrderThatPostsNothingIsNeitherLinkedNorDrawn) {
  for (const char* status : {"5", "A"}) {
    SCOPED_TRACE(status);
    const dma contract = contract_order(join("Q", status), {"10"});
    start();
    const std::string number = text(on);
    type_order("C100", "L601", "3");
    put_slot(wb(), fl, status);
    put_slot_link(wb(), cs, contract);
    file();
    wait_posted();
    const dma filed = order(number);
    ASSERT_NE(filed, 0);
    EXPECT_EQ(open_of(contract), texts{"10"});
    EXPECT_THAT(links_of(lot("L601"), seed_lot::order_links), Not(Contains(filed)));
    // Its reversal gives nothing back either.
    const unique_buf stored_order(record::rcred(db, filed));
    unpost_order(wb(), db, stored_order.get(), nullptr, filed);
    EXPECT_EQ(open_of(contract), texts{"10"});
    // The messages are not checked here, but taken off so that they do not run into the next turn.
    shown();
  }
}

}  // namespace

namespace {

using namespace seed_orders;

// As the screen's dispatcher runs `file`: a group of writes that the handler leaves open is given
// up when it returns. The pass posting on behind the screen is the filing thread's own group.
TEST_F(SeedFiling, TheDispatcherClosingItsGroupsLeavesThePostingPassAlone) {
  start();
  type_order("C100", "L601", "40");
  {
    // No waiting note is shown inside this block, so the gate is opened by the destructor at its
    // end. That must happen before wait_posted(), which would otherwise never return.
    const stall held("The record is still filing...");
    const int groups = record::delayed_write_depth();
    file();
    // file() must return with as many open groups as it found, so closing down to that depth, as
    // the dispatcher does, finds nothing of the pass to give up.
    EXPECT_EQ(record::delayed_write_depth(), groups);
    record::close_delayed_writes(groups);
    EXPECT_NE(posting_of(wb()), 0);  // still posting
  }
  wait_posted();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(stored_text("7002", seed_order::quantity), "40");
  EXPECT_EQ(links_of(lot("L601"), seed_lot::order_links).front(), order("7002"));
}

}  // namespace
