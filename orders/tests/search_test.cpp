// The search of stored orders: the browse in both directions and its pick list, the purchase-order
// and quote pick lists, and `zr_mmd`.
#include "orders/tests/order_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "record/records.h"

namespace {

using namespace orders;
using testing::UnorderedElementsAre;

constexpr uint64_t quotes_installed = 0x40000;

// Each test starts from a running screen with a fresh order, as the constructor calls start().
// Answers for a pick list are queued beforehand with the pick functions, because the list takes
// its answer while the handler is still running.
struct OrderSearch : order_test {
  OrderSearch() { start(); }
  // Rows count from 1: in the group test pick(2) loads SO1001, the second row of the list.
  void pick(size_t row) { dbselect::script_pick({dbselect::pick_kind::row, row}); }
  void pick_text(const char* text) { dbselect::script_pick({dbselect::pick_kind::text, 0, text}); }
  void pick_none() { dbselect::script_pick({dbselect::pick_kind::none}); }
  // The rows of the one list shown since the last look, each row's texts joined by " | ".
  std::vector<std::string> listed() {
    // Taking the lists also empties the record of them, so a second call sees only lists shown
    // since. The size check does not stop the test, hence the test for empty before the first list
    // is read.
    std::vector<std::string> rows;
    const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
    EXPECT_EQ(lists.size(), 1u);
    if (lists.empty()) return rows;
    for (const dbselect::pick_row& row : lists[0].rows) {
      std::string joined;
      for (size_t i = 0; i < row.texts.size(); ++i) joined += (i ? " | " : "") + row.texts[i];
      rows.push_back(joined);
    }
    return rows;
  }
  // A stored order of C100 whose first line is a kit priced by its two components.
  dma kit_order() {
    // The buffer stays owned here; rcwrt gets the bare pointer and the buffer is freed on return.
    const unique_buf made(record::rcalc(db, order_file(db)));
    buf_block* const r = made.get();
    field::fld_put(r, sales_order::number, 1, "SO7100");
    field::fld_put_num(r, sales_order::name_link, 1, name_of("C100"));
    // Each row holds quantity, line code, unit price and kit price, prices in ten-thousandths. The
    // kit comes to 2 x (3 x 1.0000 + 1 x 2.5000) = 11.00: the empty quantity of the last component
    // counts as 1, and the kit's own 99.9999 is left out.
    const char* lines[][4] = {
        {"2", "1", "999999", ""}, {"3", "4", "", "10000"}, {"", "4", "", "25000"}};
    // Occurrences of a field count from 1 while the array counts from 0, hence the n - 1.
    for (int n = 1; n <= 3; ++n) {
      field::fld_put(r, sales_order::qty_ordered, n, lines[n - 1][0]);
      field::fld_put(r, sales_order::line_code, n, lines[n - 1][1]);
      field::fld_put(r, sales_order::unit_price, n, lines[n - 1][2]);
      field::fld_put(r, sales_order::kit_price, n, lines[n - 1][3]);
    }
    return record::rcwrt(db, r);
  }
};

TEST_F(OrderSearch, NextAndPreviousSkipTheQuotesAndEndOnAFreshOrder) {
  // In the number index's order; the quote 5004 and the quotes Q2001 and Q2002 are passed over.
  for (const char* number : {"5004", "SO1001", "SO1002", "SO1003", "SO1004", "SO1005", "SO1006",
                              "SO1007", "SO1008", "SO1009", "SO1010"}) {
    orders::next();
    EXPECT_EQ(text(zr), number);
    EXPECT_EQ(text(mode_label), "Select:");
  }
  // The step after the eleventh order finds nothing. The screen does not stay on SO1010 but turns
  // to a new order with the next free number and no stored record behind it.
  orders::next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(text(zr), "SO1011");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(wb().document.loaded_address, 0);

  // Back from the order on screen, with no keys typed.
  show_order("SO1004");
  wb().document.search_key.fill(0);
  // The order on screen is not given again: from SO1004 the first step back is SO1003. Quote 5004
  // is passed over here too, so the order 5004 comes once.
  for (const char* number : {"SO1003", "SO1002", "SO1001", "5004"}) {
    orders::previous();
    EXPECT_EQ(text(zr), number);
  }
  orders::previous();
  EXPECT_THAT(shown(), ElementsAre("2000000 At beginning of file - no more matches"));
  EXPECT_EQ(text(zr), "SO1011");
}

TEST_F(OrderSearch, TheGroupListsTheOrdersWithTheirAmountsAndLoadsTheOneChosen) {
  // Stored before the list is built, so that the kit appears in it; without a date its first
  // column is empty.
  kit_order();
  pick(2);
  orders::group();
  // Amounts with the default rate's tax; the kit's from its components' prices.
  EXPECT_THAT(listed(),
              ElementsAre("02/03/26 | 5004 | Miller Family Farms | Starter Fertilizer 10-20-20 | "
                          "95.85",
                          "01/20/26 | SO1001 | Miller Family Farms | Hybrid Seed Corn 101 | "
                          "8488.05",
                          "01/25/26 | SO1002 | Miller Family Farms | Broadleaf Herbicide | 69.20",
                          "01/28/26 | SO1003 | Smith Brothers Dairy | Monthly inoculant | 12.78",
                          "01/22/26 | SO1004 | Smith Brothers Dairy | Soybean Seed 220 | 792.36",
                          "02/02/26 | SO1005 | Miller Family Farms | Soybean Seed 220 | 264.12",
                          "02/02/26 | SO1006 | Smith Brothers Dairy | Broadleaf Herbicide | 27.68",
                          "02/05/26 | SO1007 | Smyth Orchards | Broadleaf Herbicide | 13.85",
                          "02/06/26 | SO1008 | Smith Brothers Dairy | Soybean Seed 220 | 198.09",
                          "02/07/26 | SO1009 | Smyth Orchards | Soybean Seed 220 | 396.18",
                          "02/09/26 | SO1010 | Smyth Orchards | Hybrid Seed Corn 101 | 1304.63",
                          " | SO7100 | Miller Family Farms |  | 11.00"));
  // The second row was chosen, and the quantity below shows that the order's lines were loaded
  // along with its number.
  EXPECT_EQ(text(zr), "SO1001");
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(qo, 1), "30");

  // Leaving the list without a choice ends like a browse that ran out: the same message and a
  // fresh order.
  pick_none();
  orders::group();
  // Called for its effect: it checks that one list was shown and drops it from the record.
  listed();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(text(zr), "SO1011");
}

TEST_F(OrderSearch, TheSalesmanRuleLeavesOtherSalesmensOrdersOut) {
  gbl().station.user_name = "ORTEGA";
  // Set after start(), which works out this switch from the user's rights and settings and would
  // overwrite an earlier value.
  wb().lsv_on = 1;
  pick(2);
  orders::group();
  // The row numbers count only what is listed, so pick(2) now means SO1004 and not the second
  // order of the file.
  EXPECT_THAT(listed(), ElementsAre(HasSubstr("SO1003"), HasSubstr("SO1004")));
  EXPECT_EQ(text(zr), "SO1004");
}

TEST_F(OrderSearch, AKeyTypedNarrowsTheBrowse) {
  // The typed key must go through setkey() before the browse. After that the filter holds for each
  // step, so the second next() finds no further match although later orders exist.
  enter(po, "PO-88");
  orders::setkey();
  wb().document.search_key.fill(0);
  orders::next();
  EXPECT_EQ(text(zr), "SO1004");
  orders::next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  // A prompt that is no key prompt keeps the search as it was.
  const uint16_t keys = wb().document.search_state.key_count;
  enter(gt, "5");
  orders::setkey();
  EXPECT_EQ(wb().document.search_state.key_count, keys);
  EXPECT_EQ(order_key_filter(task, db, 1), 1);
  // The filter's answer depends on the task's current prompt: 1 at gt, 0 at ds.
  task.cur_prompt = prompt(ds);
  EXPECT_EQ(order_key_filter(task, db, 1), 0);
}

TEST_F(OrderSearch, TheStepperOfOtherProgramsGivesQuotesToo) {
  std::vector<std::string> numbers;
  // The argument 1 begins the walk and 0 continues it; null ends it. Each record returned belongs
  // to the caller and is freed before the next step, which does not need it.
  for (buf_block* each = zr_mmd(1); each; each = zr_mmd(0)) {
    numbers.push_back(field::fld_text(each, sales_order::number, 1));
    basecore::buf_free(each);
  }
  // The number 5004 comes twice because an order and a quote share it. The screen's own browse
  // shows just the order.
  EXPECT_THAT(numbers, ElementsAre("5004", "5004", "Q2001", "Q2002", "Q2003", "Q2004", "SO1001", "SO1002", "SO1003",
                                   "SO1004", "SO1005", "SO1006", "SO1007", "SO1008", "SO1009",
                                   "SO1010"));
  // Walking the file this way leaves the screen's own document alone: no record is loaded.
  EXPECT_EQ(wb().document.loaded_record, nullptr);
}

TEST_F(OrderSearch, ThePurchaseOrderListOffersTheCustomersOrders) {
  // A star asks for the list instead of naming a number. Without a customer there is nothing to
  // list, so a message comes instead.
  enter(po, "*");
  orders::purchase_invoice();
  EXPECT_THAT(shown(), ElementsAre("44 Customer must be specified"));

  enter(nm, "C200");
  orders::name();
  // Drops the messages that the customer raised, so that the next check sees only those of the
  // list. The same is done after each name() below.
  shown();
  pick(1);
  enter(po, "*");
  orders::purchase_invoice();
  // Amounts are without tax here, unlike in the group list: SO1004 shows 744.00, and there 792.36,
  // which adds 6.5 percent or 48.36. SO1004 stands first although its number is the higher one.
  EXPECT_THAT(listed(), ElementsAre("01/22/26 | SO1004 | Soybean Seed 220 | 744.00",
                                    "01/28/26 | SO1003 | Monthly inoculant | 12.00"));
  EXPECT_EQ(text(zr), "SO1004");

  orders::clear();
  enter(nm, "C300");
  // Taking this customer raises a question, and its answer must be queued before name() runs.
  error::script_answer("authorized", "Y");
  orders::name();
  shown();
  enter(po, "*");
  orders::purchase_invoice();
  EXPECT_THAT(shown(), ElementsAre("800 No unpaid orders"));
  // With nothing to choose from, the handler asks for a move to a prompt through this flag.
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(OrderSearch, AUsedPurchaseOrderNumberIsOfferedForBothMarkers) {
  const dma marked = order("SO1001");
  // One order gets the marker set and the other is left as stored, so both kinds go through the
  // same loop.
  change(marked, [](buf_block* r) {
    field::fld_put(r, sales_order::customer_po, 1, "PO-77");
    field::fld_put_num(r, sales_order::po_marker, 1, 1);
  });
  // The second number is typed in lower case and still finds PO-77, so the match ignores case.
  for (const auto& [typed, number] :
       {std::pair<const char*, const char*>{"PO-88", "SO1004"}, {"po-77", "SO1001"}}) {
    SCOPED_TRACE(typed);
    orders::clear();
    // Answering Y loads the order that already uses the number, which the check of zr below
    // confirms.
    error::script_answer("Customer PO number has been used", "Y");
    enter(po, typed);
    orders::purchase_invoice();
    EXPECT_THAT(shown(), ElementsAre("420 Customer PO number has been used.\376Examine it."));
    EXPECT_EQ(text(zr), number);
    // On that order itself nothing is asked.
    enter(po, typed);
    orders::purchase_invoice();
    EXPECT_THAT(shown(), IsEmpty());
  }
  // A number that no order carries raises no question, even with a stored order on screen.
  enter(po, "PO-NEW");
  orders::purchase_invoice();
  EXPECT_THAT(shown(), IsEmpty());
}

// The quote tests need the install option and a fixed day. Both live in gbl(), outside the
// fixture, so the destructor puts them back for the tests that follow.
struct OrderQuotes : OrderSearch {
  OrderQuotes() {
    gbl().install_options.set(quotes_installed);
    gbl().today_date = text::text_to_date("03/02/2026");
    // The base constructor has already started the screen, but before the option and the day were
    // set. This second start makes the new order take 03/02/2026 as its date.
    start();
  }
  ~OrderQuotes() override {
    gbl().install_options.clear(quotes_installed);
    gbl().today_date = 0;
  }
};

TEST_F(OrderQuotes, TheCustomersOpenQuotesAreListedAndTheOneChosenStartsANewOrder) {
  enter(nm, "C100");
  orders::name();
  shown();
  // Chosen by text and not by row, since the test does not fix the order of the rows.
  pick_text("Q2002");
  enter(qt, "*");
  orders::quote();
  // Q2002 has no expiry date: it never shows as expired. C200's Q2001 is not C100's, nor is the
  // prospect's Q2004.
  EXPECT_THAT(listed(), UnorderedElementsAre("5004 | 02/03/2026 | Fertilizer quote",
                                             "Q2002 | 01/12/2026 | Soybean seed quote",
                                             "Q2003 | 03/02/2026 | Spraying Kit"));
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(qt), "Q2002");
  // The quote's address is kept as a link in qt, while zr has no link: the quote's content is
  // copied into a new order and the quote itself is not the loaded document.
  EXPECT_EQ(link(qt), order("Q2002"));
  EXPECT_EQ(text(zr), "SO1011");
  EXPECT_EQ(link(zr), 0);
  EXPECT_EQ(text(dt), "03022026");
  EXPECT_EQ(text(fl), "");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(nm), "C100");
  EXPECT_EQ(text(in, 1), "SOY-220");
  EXPECT_EQ(text(qo, 1), "25");
  EXPECT_EQ(text(ds, 1), "Soybean seed quote");
  EXPECT_EQ(text(qo, 2), "") << "the quote's one line";
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(wb().document.loaded_record, nullptr);
}

TEST_F(OrderQuotes, AQuotePulledOverAStoredOrderGivesANewNumber) {
  show_order("SO1001");
  enter(qt, "Q2002");
  orders::quote();
  EXPECT_EQ(text(zr), "SO1011");  // never the stored order's number
  EXPECT_EQ(text(dt), "03022026");
  EXPECT_EQ(text(qt), "Q2002");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(wb().document.loaded_address, 0);
}

// C200's Q2001 expires on 02/28/2026: good on that day, marked and told of on the order date of
// 03/02/2026, and still used, lines and customer.
TEST_F(OrderQuotes, AQuotePastItsExpiryIsMarkedAndToldOf) {
  enter(nm, "C200");
  orders::name();
  shown();
  // Today is 03/02/2026 in both halves of this test and only the order's date changes. The quote
  // is good at 02/28 and expired at 03/02, so expiry is judged by the order's date and not by
  // today's.
  std::snprintf(wb().doc_date_text, sizeof wb().doc_date_text, "02/28/2026");
  pick_none();
  enter(qt, "*");
  orders::quote();
  EXPECT_THAT(listed(), ElementsAre("Q2001 | 01/05/2026 | Spring corn quote"));
  EXPECT_THAT(shown(), IsEmpty());
  // Leaving the list without a choice set this flag; it is cleared so that the second half starts
  // without it.
  clear_flag(task, goto_prompt);

  std::snprintf(wb().doc_date_text, sizeof wb().doc_date_text, "03/02/2026");
  pick_text("Q2001");
  enter(qt, "*");
  orders::quote();
  EXPECT_THAT(listed(), ElementsAre("Q2001 | 01/05/2026 | Spring corn quote {{c=ired}}(expired)"));
  EXPECT_THAT(shown(), ElementsAre("2000000 Quote has expired. You may still use it"));
  EXPECT_EQ(text(qt), "Q2001");
  EXPECT_EQ(text(nm), "C200");
  EXPECT_EQ(text(in, 1), "CORN-101");
  EXPECT_EQ(text(qo, 1), "40");
  EXPECT_EQ(text(ds, 2), "Broadleaf Herbicide");
  // A quote without an expiry date is used without a word.
  enter(qt, "q2002");
  orders::quote();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(qt), "Q2002");
  EXPECT_EQ(text(qo, 1), "25");
}

TEST_F(OrderQuotes, NoQuotesUnknownQuotesAndTheInstallOption) {
  enter(nm, "C800");
  orders::name();
  shown();
  enter(qt, "*");
  orders::quote();
  EXPECT_THAT(shown(), ElementsAre("800 Customer has no open quotes"));
  EXPECT_TRUE(has_flag(task, goto_prompt));

  enter(qt, "Q9999");
  orders::quote();
  EXPECT_THAT(shown(), ElementsAre("2000000 Quote not found"));
  // A failed search leaves no link behind, so the order does not point to a quote.
  EXPECT_EQ(link(qt), 0);

  // An order number is no quote.
  enter(qt, "SO1001");
  orders::quote();
  EXPECT_THAT(shown(), ElementsAre("2000000 Quote not found"));

  // With the option off the handler does nothing at all: no message, no change of customer and no
  // lines, even for a quote that exists.
  gbl().install_options.clear(quotes_installed);
  enter(qt, "Q2001");
  orders::quote();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(nm), "C800") << "C200's quote was not taken";
  EXPECT_EQ(text(qo, 1), "");
}

TEST_F(OrderQuotes, WithoutACustomerEveryOpenQuoteIsListed) {
  // The quote loses its customer link, yet it still counts among the five below: the list without
  // a customer does not need one.
  change(order("Q2002"), [](buf_block* r) { field::fld_put_num(r, sales_order::name_link, 1, 0); });
  pick_none();
  enter(qt, "*");
  orders::quote();
  EXPECT_EQ(listed().size(), 5u) << "Q2001 to Q2004 and 5004";
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

}  // namespace
