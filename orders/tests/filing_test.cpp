// Filing orders on the demo company's "ZR": the checks, the number, the record, the items' and
// lots' lists of open orders, refiling, the counter and deleting.
#include <algorithm>
#include <cstring>

#include "common/gbl.h"
#include "common/sales_order_record.h"
#include "orders/filing.h"
#include "orders/lines.h"
#include "orders/tests/order_fixture.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "record/records.h"
#include "screen/task/work_space.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace {

using namespace orders;
namespace so = sales_order;

struct OrderFiling : order_test {
  OrderFiling() {
    settings("", "RIGHT 4,27 = 1F\nRIGHT 8,11 = 1\n");
    start();
    put_slot(wb(), dt, "03/15/2026");
    enter(nm, "C100");
    orders::name();
    put_slot(wb(), sd, "03/20/2026");
    shown();
  }
  // How often the record at `holder` lists `order` in `list`.
  int listed(dma holder, int list, dma order) const {
    const unique_buf record(record::rcred(db, holder));
    int count = 0;
    for (int k = 1; k <= field::fld_count_num(record.get(), list); ++k) {
      if (field::fld_num(record.get(), list, k) == order) ++count;
    }
    return count;
  }
  // The messages besides the name and item boxes, with their flags.
  texts messages() {
    texts kept;
    for (const std::string& each : shown()) {
      if (!each.starts_with("2c02 ") && !each.starts_with("2c00 ")) kept.push_back(each);
    }
    return kept;
  }
  std::string counter() const {
    return docnumber::next_doc_number(db, "zr", "zr", 0, gbl().station_text.get());
  }
  std::string stored_text(dma order, int f, int occurrence = 1) const {
    const unique_buf record(record::rcred(db, order));
    return field::fld_text(record.get(), f, occurrence);
  }
  std::string record_bytes(dma address) const {
    const unique_buf record(record::rcred(db, address));
    if (!record) return "";
    const auto bytes = bytes_of(record.get());
    return std::string(bytes.begin(), bytes.end());
  }
  int64_t stored_num(dma order, int f, int occurrence) const {
    const unique_buf record(record::rcred(db, order));
    return field::fld_num(record.get(), f, occurrence);
  }
};

TEST_F(OrderFiling, ANewOrderIsStoredAndListedInItsItemsOnce) {
  const std::string proposed = text(zr);
  ASSERT_EQ(proposed, "SO1011");
  type_line("SOY-220", "120", 1);
  type_line("CORN-101.L2401", "10", 2);
  type_line("SOY-220", "5", 3);  // the same item twice: listed once
  orders::file();
  const dma filed = order("SO1011");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(stored_text(filed, so::qty_ordered, 1), "120");
  EXPECT_EQ(stored_text(filed, so::unit_price, 1), "590000");
  EXPECT_EQ(stored_text(filed, so::cycles_left), "-1");
  EXPECT_EQ(stored_num(filed, so::name_link, 1), name_of("C100"));
  EXPECT_EQ(stored_num(filed, so::item_links, 1), item_address("SOY-220"));
  EXPECT_EQ(stored_num(filed, so::item_links, 3), item_address("SOY-220"));
  EXPECT_EQ(listed(item_address("SOY-220"), so::item_order_links, filed), 1);
  EXPECT_EQ(listed(item_address("CORN-101"), so::item_order_links, filed), 1);
  const dma lot = stored_num(filed, so::lot_links, 2);
  ASSERT_NE(lot, 0);
  EXPECT_EQ(listed(lot, so::aux_order_links, filed), 1);
  EXPECT_EQ(counter(), "SO1012");
  EXPECT_EQ(std::string(task.handover_text), "SO1011");
  // A new order on the screen, with the next number.
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(text(zr), "SO1012");
  EXPECT_EQ(text(qo), "");
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(OrderFiling, TheChecksRefuseWithTheirTextsAndCursor) {
  struct refusal {
    slot emptied;
    std::string text;
    slot cursor;
  };
  const refusal cases[] = {
      {sd, "Ship date error", sd},
      {zr, "Order number error", zr},
  };
  for (const refusal& c : cases) {
    const std::string kept = text(c.emptied);
    put_slot(wb(), c.emptied, "");
    messages();
    EXPECT_EQ(validate_order(task, db), 1);
    EXPECT_EQ(messages(), texts{"2000000 " + c.text});
    EXPECT_EQ(task.cur_prompt, prompt(c.cursor)) << c.text;
    put_slot(wb(), c.emptied, kept);
  }
  wb().requires_po = 1;
  EXPECT_EQ(validate_order(task, db), 1);
  EXPECT_EQ(task.cur_prompt, prompt(po));
  EXPECT_EQ(messages(), texts{"2000000 Customer requires a purchase order"});
  put_slot(wb(), po, "PO-7");
  EXPECT_EQ(validate_order(task, db), 0);
}

TEST_F(OrderFiling, TheCreditLimitAsksOnlyAboveIt) {
  type_line("SOY-220", "1", 1);
  const int64_t total = std::stoll(text(gt));
  wb().credit_limit = 100'000;
  wb().customer_balance = 100'000 - total;
  shown();
  EXPECT_EQ(validate_order(task, db), 0);  // exactly at the limit: no question
  wb().customer_balance += 1;
  error::script_answer("?Customer exceeds credit limit - file anyway", "N");
  EXPECT_EQ(validate_order(task, db), 1);
  EXPECT_THAT(error::untaken_answers(), IsEmpty());
  EXPECT_EQ(messages(), texts{"420 ?Customer exceeds credit limit - file anyway"});
}

TEST_F(OrderFiling, AUsedNumberIsReassignedAndTold) {
  put_slot(wb(), zr, "SO1001");
  type_line("SOY-220", "1", 1);
  orders::file();
  EXPECT_EQ(messages(),
            texts{"2000000 Document number SO1001 has been used.\rAssigning SO1002 instead."});
  EXPECT_NE(order("SO1002"), 0);
  EXPECT_EQ(counter(), "SO1011");  // below the counter: it stays
}

// A used number without digits cannot be raised to a free one: the clerk is sent back to ZR with
// "Order number error", and nothing of the filing is written.
TEST_F(OrderFiling, AUsedNumberWithoutDigitsIsAnOrderNumberError) {
  put_slot(wb(), zr, "ABC");
  type_line("SOY-220", "1", 1);
  orders::file();
  const dma first = order("ABC");
  ASSERT_NE(first, 0);
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(counter(), "SO1011");  // a number without digits moves no counter

  const dma soy = item_address("SOY-220");
  const std::string soy_before = record_bytes(soy), first_before = record_bytes(first);
  put_slot(wb(), dt, "03/15/2026");
  enter(nm, "C100");
  orders::name();
  put_slot(wb(), sd, "03/20/2026");
  put_slot(wb(), zr, "ABC");
  type_line("SOY-220", "7", 1);
  messages();
  orders::file();
  EXPECT_EQ(messages(), texts{"2000000 Order number error"});
  EXPECT_EQ(task.cur_prompt, prompt(zr));
  EXPECT_EQ(text(zr), "ABC");
  EXPECT_EQ(text(qo, 1), "7");  // the order stays on the screen as typed
  EXPECT_EQ(wb().document.loaded_record, nullptr);
  EXPECT_EQ(order("ABC"), first);
  EXPECT_EQ(record_bytes(first), first_before);
  EXPECT_EQ(record_bytes(soy), soy_before);
  EXPECT_EQ(counter(), "SO1011");
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

// A number as long as the number index's key (20 characters) is looked up whole and raised whole.
TEST_F(OrderFiling, ANumberAtTheKeyLengthIsReassignedWhole) {
  const std::string longest = "SO100000000000000001";
  ASSERT_EQ(longest.size(), so::number_key_text);
  for (const char* told : {"",
                           "2000000 Document number SO100000000000000001 has been used.\r"
                           "Assigning SO100000000000000002 instead."}) {
    put_slot(wb(), dt, "03/15/2026");
    enter(nm, "C100");
    orders::name();
    put_slot(wb(), sd, "03/20/2026");
    put_slot(wb(), zr, longest);
    type_line("SOY-220", "1", 1);
    orders::file();
    EXPECT_EQ(messages(), *told ? texts{told} : texts{});
  }
  EXPECT_NE(order("SO100000000000000001"), 0);
  EXPECT_NE(order("SO100000000000000002"), 0);
}

TEST_F(OrderFiling, TheCounterMovesOnlyWithinReach) {
  struct step {
    std::string typed;
    std::string counter_after;
  };
  const step steps[] = {{"SO1016", "SO1017"}, {"SO1200", "SO1017"}, {"SO1013", "SO1017"}};
  for (const step& s : steps) {
    put_slot(wb(), dt, "03/15/2026");
    enter(nm, "C100");
    orders::name();
    put_slot(wb(), sd, "03/20/2026");
    put_slot(wb(), zr, s.typed);
    type_line("SOY-220", "1", 1);
    orders::file();
    EXPECT_NE(order(s.typed), 0) << s.typed;
    EXPECT_EQ(counter(), s.counter_after) << s.typed;
    EXPECT_THAT(messages(), IsEmpty()) << s.typed;
  }
}

TEST_F(OrderFiling, ARefileTakesBackTheOldCommitmentsOnce) {
  type_line("SOY-220", "120", 1);
  type_line("CORN-101.L2401", "10", 2);
  orders::file();
  const dma filed = order("SO1011");
  ASSERT_NE(filed, 0);
  show_order("SO1011", true);
  ASSERT_NE(wb().document.loaded_record, nullptr);
  // The second line becomes another item: CORN-101 lists the order no more.
  put_slot(wb(), in, "", 2);
  put_slot_link(wb(), in, 0, 2);
  for (int k = 1; k <= 3; ++k) put_slot_link(wb(), in, 0, 2, k);
  type_line("SOY-220", "3", 2);
  orders::file();
  EXPECT_EQ(order("SO1011"), filed);
  EXPECT_EQ(listed(item_address("SOY-220"), so::item_order_links, filed), 1);
  EXPECT_EQ(listed(item_address("CORN-101"), so::item_order_links, filed), 0);
  EXPECT_EQ(stored_num(filed, so::status, so::header_width) & so::status_bit::refiled,
            so::status_bit::refiled);
  EXPECT_EQ(counter(), "SO1012");  // a refile leaves the counter
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(OrderFiling, AStoredOrderNotChangedWritesNothing) {
  show_order("SO1001", false);
  put_slot(wb(), sd, "03/20/2026");
  const dma stored = order("SO1001");
  const unique_buf before(record::rcred(db, stored));
  orders::file();
  const unique_buf after(record::rcred(db, stored));
  EXPECT_EQ(field::fld_text(after.get(), so::qty_ordered, 0),
            field::fld_text(before.get(), so::qty_ordered, 0));
  EXPECT_EQ(counter(), "SO1011");
  EXPECT_EQ(text(zr), "SO1011");  // a new order
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(OrderFiling, DeletingTakesTheOrderOutOfItsItems) {
  type_line("SOY-220", "120", 1);
  orders::file();
  const dma filed = order("SO1011");
  ASSERT_NE(filed, 0);
  show_order("SO1011", true);
  error::script_answer("Delete or Quit", "Q");
  orders::delet();
  EXPECT_EQ(order("SO1011"), filed);
  EXPECT_EQ(text(mode_label), "Change:");
  error::script_answer("Delete or Quit", "D");
  orders::delet();
  EXPECT_EQ(order("SO1011"), 0);
  EXPECT_EQ(listed(item_address("SOY-220"), so::item_order_links, filed), 0);
  EXPECT_EQ(text(zr), "SO1012");
  EXPECT_EQ(messages(), (texts{"400 Delete or Quit", "400 Delete or Quit"}));
}

TEST_F(OrderFiling, WithoutTheRightTheScreenIsKeptAndTold) {
  settings("", "RIGHT 4,27 = 1\n");
  type_line("SOY-220", "1", 1);
  shown();
  orders::file();
  EXPECT_EQ(messages(), texts{"2000000 You may not file this order."});
  EXPECT_EQ(order("SO1011"), 0);
  EXPECT_EQ(text(qo), "1");
}

// An order from a quote: the quote lists it once, filed or refiled, and is closed; deleting the
// order takes it out of the quote's list and leaves the quote closed. The refile is logged once.
TEST_F(OrderFiling, TheQuoteListsItsOrderOnceAndARefileIsLoggedOnce) {
  const dma quote = order("Q2001");
  ASSERT_NE(quote, 0);
  const int64_t quote_status = stored_num(quote, so::status, so::header_width);
  ASSERT_EQ(quote_status & (so::status_bit::closed | so::status_bit::stays_open), 0);
  type_line("SOY-220", "120", 1);
  put_slot(wb(), qt, "Q2001");
  put_slot_link(wb(), qt, quote);
  orders::file();
  const dma filed = order("SO1011");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(stored_num(filed, so::related_links, 1), quote);
  EXPECT_EQ(listed(quote, so::related_links, filed), 1);
  EXPECT_EQ(stored_num(quote, so::status, so::header_width), quote_status | so::status_bit::closed);
  // The change log's entries of one kind: " action 1 ZR" a refile, " deletion ZR" a deletion.
  const auto logged = [&](std::string_view kind = " action 1 ZR") {
    const program_result audit = run_program({"dbtool", "audit", company + "/COMPANY.DB"});
    int count = 0;
    for (size_t at = audit.output.find(kind); at != std::string::npos;
         at = audit.output.find(kind, at + 1)) {
      ++count;
    }
    return count;
  };
  EXPECT_EQ(logged(), 0);  // a new order is not logged
  show_order("SO1011", true);
  put_slot(wb(), co, "Call first");
  orders::file();
  EXPECT_EQ(listed(quote, so::related_links, filed), 1);
  EXPECT_EQ(stored_text(filed, so::comment), "Call first");
  EXPECT_EQ(logged(), 1);
  show_order("SO1011", true);
  error::script_answer("Delete or Quit", "D");
  orders::delet();
  EXPECT_EQ(listed(quote, so::related_links, filed), 0);
  EXPECT_EQ(stored_num(quote, so::status, so::header_width) & so::status_bit::closed,
            so::status_bit::closed);
  EXPECT_EQ(logged(), 1);
  EXPECT_EQ(logged(" deletion ZR"), 1);
  EXPECT_EQ(messages(), texts{"400 Delete or Quit"});
}

// The copy key: the order is filed and a new one with the same lines stays on screen, under the
// next number, with SD, LI and FL empty.
TEST_F(OrderFiling, SavefileWithTheCopyKeyKeepsTheLinesAsANewOrder) {
  type_line("SOY-220", "120", 1);
  put_slot(wb(), fl, "B");
  task.last_key = 368;
  error::script_answer("Copy this record", "Y");
  orders::savefile();
  EXPECT_NE(order("SO1011"), 0);
  EXPECT_EQ(text(zr), "SO1012");
  EXPECT_EQ(text(qo, 1), "120");
  EXPECT_EQ(text(in, 1), "SOY-220");
  EXPECT_EQ(text(sd), "");
  EXPECT_EQ(text(fl), "");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(wb().document.loaded_address, 0);
  messages();
  // Without the copy: the filed order is on screen again.
  put_slot(wb(), sd, "03/20/2026");
  task.last_key = 0;
  orders::savefile();
  const dma second = order("SO1012");
  ASSERT_NE(second, 0);
  EXPECT_EQ(wb().document.loaded_address, second);
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(zr), "SO1012");
  messages();
}

// Opened from another screen's prompt: the filed order goes into that prompt, number and link,
// unless it holds a link already; the screen then leaves.
TEST_F(OrderFiling, TheFiledOrderIsHandedBackIntoTheOpenersEmptyPrompt) {
  constexpr uint16_t opener_cell = 7;
  for (const dma linked : {dma{0}, dma{4242}}) {
    PWS& opener = make_opener();
    opener.data_record = record::rctmp();
    if (linked) field::fld_put_num(opener.data_record, opener_cell, 1, linked);
    opener.opener_prompt = {opener_cell, 1};
    opener.cur_prompt = opener_cell;
    opener.cur_line = 1;
    put_slot(wb(), dt, "03/15/2026");
    enter(nm, "C100");
    orders::name();
    put_slot(wb(), sd, "03/20/2026");
    type_line("SOY-220", "1", 1);
    const std::string number = text(zr);
    orders::file();
    const dma filed = order(number);
    ASSERT_NE(filed, 0) << number;
    if (linked) {
      EXPECT_EQ(field::fld_num(opener.data_record, opener_cell, 1), linked);
      EXPECT_EQ(opener.handover_record, 0);
      EXPECT_FALSE(has_flag(opener, data_changed));
    } else {
      EXPECT_EQ(field::fld_text(opener.data_record, opener_cell, 1), number);
      EXPECT_EQ(field::fld_num(opener.data_record, opener_cell, 1), filed);
      EXPECT_EQ(opener.handover_record, filed);
      EXPECT_TRUE(has_flag(opener, data_changed));
    }
    EXPECT_TRUE(has_flag(task, close_screen));
    messages();
    task.pws_parent = nullptr;
    basecore::buf_free(std::exchange(opener.data_record, nullptr));
    screen::release_pws(&opener);
    clear_flag(task, close_screen);
    orders::ini();
  }
}

// The status from FL's letters, 8 for an interval beginning with "E"; a closed order is listed in
// its lots but not in its items. The receivable account goes into field 4.
TEST_F(OrderFiling, TheStatusAndWhatAClosedOrderCommits) {
  struct status_case {
    std::string fl, fr;
    int64_t status;
    int item_listed;
  };
  const status_case cases[] = {
      {"", "", 0, 1},
      {"1", "", so::status_bit::closed, 0},
      {"", "Every 2 weeks", so::status_bit::every, 1},
      {"1", "E", so::status_bit::closed | so::status_bit::every, 0},
  };
  const dma corn = item_address("CORN-101");
  for (const status_case& c : cases) {
    put_slot(wb(), dt, "03/15/2026");
    enter(nm, "C100");
    orders::name();
    put_slot(wb(), sd, "03/20/2026");
    put_slot(wb(), fl, c.fl);
    put_slot(wb(), fr, c.fr);
    type_line("CORN-101.L2401", "2", 1);
    const int64_t receivable = slot_link(wb(), ta);
    const std::string number = text(zr);
    orders::file();
    const dma filed = order(number);
    ASSERT_NE(filed, 0) << number;
    EXPECT_EQ(stored_num(filed, so::status, so::header_width), c.status) << c.fl << c.fr;
    EXPECT_EQ(listed(corn, so::item_order_links, filed), c.item_listed) << c.fl << c.fr;
    const dma lot = stored_num(filed, so::lot_links, 1);
    ASSERT_NE(lot, 0);
    EXPECT_EQ(listed(lot, so::aux_order_links, filed), 1) << c.fl << c.fr;
    EXPECT_EQ(stored_num(filed, so::account, 1), receivable);
    EXPECT_NE(receivable, 0);
    messages();
  }
}

// An item that another station holds: the filing is given up whole. The first line's item,
// already listed when the second's lock was refused, lists nothing new; no order, no counter move,
// and the screen keeps what the clerk typed.
TEST_F(OrderFiling, ARefusedLockGivesTheWholeFilingUp) {
  const dma soy = item_address("SOY-220"), corn = item_address("CORN-101");
  const auto list_of = [&](dma holder) {
    const unique_buf record(record::rcred(db, holder));
    return field::fld_text(record.get(), so::item_order_links, 0) +
           std::to_string(field::fld_count_num(record.get(), so::item_order_links));
  };
  const std::string soy_before = list_of(soy), corn_before = list_of(corn);
  type_line("SOY-220", "120", 1);
  type_line("CORN-101", "10", 2);
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", corn), "1");
  orders::file();
  EXPECT_EQ(bob.ask("unlock", corn), "1");
  EXPECT_EQ(messages(),
            (texts{"2800000 Record " + std::to_string(corn) +
                       " stayed locked by another user; the filing was undone",
                   "2000000 Order not filed: a record it names could not be written. "
                   "Nothing was changed."}));
  EXPECT_EQ(order("SO1011"), 0);
  EXPECT_EQ(list_of(soy), soy_before);
  EXPECT_EQ(list_of(corn), corn_before);
  EXPECT_EQ(counter(), "SO1011");
  EXPECT_EQ(text(zr), "SO1011");
  EXPECT_EQ(text(qo, 1), "120");
  EXPECT_EQ(text(qo, 2), "10");
  EXPECT_EQ(wb().document.loaded_record, nullptr);
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
  // Filed again once the item is free, the order is whole.
  orders::file();
  const dma filed = order("SO1011");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(listed(corn, so::item_order_links, filed), 1);
  EXPECT_EQ(listed(soy, so::item_order_links, filed), 1);
  EXPECT_THAT(messages(), IsEmpty());
}

// A changed stored order is refiled after the question "You've altered this record - refile
// anyway" when the installation asks it (0x800) and the task is not in auto mode; "N" keeps it on
// the screen in change mode and writes nothing.
TEST_F(OrderFiling, AChangedOrderIsRefiledAfterTheQuestionUnlessInAutoMode) {
  const struct {
    bool asks;
    uint8_t auto_mode;
    const char* answer;  // empty: not asked
    bool filed;
  } cases[] = {
      {true, 0, "N", false}, {true, 0, "Y", true}, {true, 1, "", true}, {false, 0, "", true}};
  type_line("SOY-220", "120", 1);
  orders::file();
  const dma filed = order("SO1011");
  ASSERT_NE(filed, 0);
  int quantity = 120;
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.asks, " ", c.auto_mode, " ", c.answer));
    show_order("SO1011", true);
    ASSERT_NE(wb().document.loaded_record, nullptr);
    const std::string typed = std::to_string(++quantity);
    put_slot(wb(), qo, typed, 1);
    messages();
    gbl().option_bits.assign(0x800, c.asks);
    task.auto_mode = c.auto_mode;
    if (*c.answer) error::script_answer("You've altered this record - refile anyway", c.answer);
    orders::file();
    task.auto_mode = 0;
    gbl().option_bits.assign(0x800, false);
    EXPECT_THAT(error::untaken_answers(), IsEmpty());
    if (*c.answer) {
      EXPECT_EQ(messages(), texts{"c20 You've altered this record - refile anyway"});
    } else {
      EXPECT_THAT(messages(), IsEmpty());
    }
    EXPECT_EQ(stored_text(filed, so::qty_ordered, 1) == typed, c.filed);
    if (!c.filed) {
      EXPECT_EQ(text(mode_label), "Change:");
      EXPECT_EQ(text(qo, 1), typed) << "the change stays on the screen";
      EXPECT_EQ(wb().document.change_mode, 1);
      --quantity;
    }
    EXPECT_EQ(listed(item_address("SOY-220"), so::item_order_links, filed), 1);
  }
}

// With prices in two decimals the screen shows hundredths; the order keeps ten-thousandths.
TEST_F(OrderFiling, ATwoDecimalUnitPriceIsStoredInTenThousandths) {
  wb().up_decimals = 2;
  type_line("SOY-220", "120", 1);
  type_line("CORN-101", "10", 2);
  put_slot(wb(), up, "1234", 2);  // 12.34
  const std::string shown_price = text(up, 1);
  orders::file();
  const dma filed = order("SO1011");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(shown_price, "5900");
  EXPECT_EQ(stored_text(filed, so::unit_price, 1), "590000");
  EXPECT_EQ(stored_text(filed, so::unit_price, 2), "123400");
  EXPECT_THAT(messages(), IsEmpty());
}

// A write that fails anywhere in the filing gives the whole filing up: the items, the lot and the
// counter are as they were, no order is stored, and the screen and work block are as typed.
TEST_F(OrderFiling, AFailedWriteAnywhereInTheFilingLeavesDatabaseAndScreenAsTheyWere) {
  const dma soy = item_address("SOY-220"), corn = item_address("CORN-101"), lot = aux("L2401");
  const std::string soy_before = record_bytes(soy), corn_before = record_bytes(corn),
                    lot_before = record_bytes(lot);
  int failed_at = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    reset_order_screen(task, db);
    put_slot(wb(), dt, "03/15/2026");
    enter(nm, "C100");
    orders::name();
    put_slot(wb(), sd, "03/20/2026");
    type_line("SOY-220", "120", 1);
    type_line("CORN-101.L2401", "10", 2);
    messages();
    const unique_buf screen_before(record::rctmp());
    record::rccpy(0, screen_before.get());
    work_block block_before;
    std::memcpy(&block_before, block(), sizeof block_before);
    int writes = 0;
    {
      const fault_scope fault([&](const system_call& call) {
        return call.what == system_call::write && ++writes == k ? EIO : 0;
      });
      orders::file();
    }
    if (order("SO1011") != 0) break;  // no write failed any more
    failed_at = k;
    EXPECT_THAT(messages(), Contains(AllOf(StartsWith("2000000 Order not filed: "),
                                           EndsWith(". Nothing was changed."))));
    EXPECT_EQ(record_bytes(soy), soy_before);
    EXPECT_EQ(record_bytes(corn), corn_before);
    EXPECT_EQ(record_bytes(lot), lot_before);
    EXPECT_EQ(counter(), "SO1011");
    EXPECT_EQ(record::rccmp(screen_before.get(), task.data_record), 0) << "the typed order stays";
    EXPECT_EQ(std::memcmp(&block_before, block(), sizeof block_before), 0);
  }
  EXPECT_GT(failed_at, 0) << "each write of the filing was made to fail once";
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
  const dma filed = order("SO1011");
  EXPECT_EQ(listed(soy, so::item_order_links, filed), 1);
  EXPECT_EQ(listed(corn, so::item_order_links, filed), 1);
  EXPECT_EQ(listed(lot, so::aux_order_links, filed), 1);
  EXPECT_EQ(counter(), "SO1012");
}

// Another station holds the stored order in change mode: the first change here is told who holds
// it and dropped, the order stays in view mode, and filing it writes nothing; once the order is
// free the change takes its lock and the order is refiled.
TEST_F(OrderFiling, AnOrderAnotherStationHoldsIsNotRefiledAndLosesNothing) {
  const dma stored = order("SO1001");
  ASSERT_NE(stored, 0);
  const std::string stored_before = record_bytes(stored);
  const std::string soy_before = record_bytes(item_address("SOY-220")),
                    corn_before = record_bytes(item_address("CORN-101"));
  const auto change_ship_date = [&] {
    show_order("SO1001", false);
    task.cur_prompt = prompt(sd);
    task.cur_line = 1;
    task.last_key = 'x';
    put_slot(wb(), sd, "04/01/2026");
    orders::did_it_change();
  };
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", stored), "1");
  change_ship_date();
  EXPECT_THAT(messages(), Contains(HasSubstr("has this record locked. Try editing later.")));
  EXPECT_EQ(wb().document.change_mode, 0);
  orders::file();
  EXPECT_EQ(bob.ask("unlock", stored), "1");
  EXPECT_EQ(record_bytes(stored), stored_before);
  EXPECT_EQ(record_bytes(item_address("SOY-220")), soy_before);
  EXPECT_EQ(record_bytes(item_address("CORN-101")), corn_before);
  EXPECT_EQ(counter(), "SO1011");
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
  // Free again: the change locks it and the order is refiled.
  messages();
  change_ship_date();
  ASSERT_EQ(wb().document.change_mode, 1);
  put_slot(wb(), sd, "04/01/2026");
  orders::file();
  EXPECT_EQ(stored_num(stored, so::ship_date, so::header_width), text::text_to_date("04/01/2026"));
  EXPECT_EQ(counter(), "SO1011");
  EXPECT_THAT(messages(), IsEmpty());
}

}  // namespace
