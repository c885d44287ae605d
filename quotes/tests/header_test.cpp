// The quote's header: the customer and what it brings (terms, line account, price code, tax rate,
// discount), the other name prompts, the quote number typed, the date and the weight screen.
#include "common/customer_record.h"
#include "common/gbl.h"
#include "platform/acctutil/documents.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "quotes/tests/quote_fixture.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace {

using namespace quotes;

// The trailing space closes the flags, so a message whose flags merely start with the same digits
// is not filtered out by messages().
constexpr char name_box[] = "2c02 ";
constexpr char info_box[] = "2c00 ";

// The date is fixed before start(), so nothing the screen derives from it changes with the day of
// the run.
struct QuoteHeader : quote_test {
  QuoteHeader() {
    gbl().today_date = text::text_to_date("03/15/2026");
    start();
  }
  // Takes what was shown since the last call. Tests that ignore the result do so to drop earlier
  // messages, so the next exact comparison sees only its own.
  texts messages() {
    texts kept;
    for (const std::string& each : shown()) {
      if (!each.starts_with(name_box) && !each.starts_with(info_box)) kept.push_back(each);
    }
    return kept;
  }
  dma ledger(std::string_view number) const { return by_number(file_kind::ledger, number); }
  dma quote_number(std::string_view number) const { return quote_at(number); }
};

TEST_F(QuoteHeader, ACustomerBringsItsTermsRateSalesmanAndShipTo) {
  customer("C100");
  EXPECT_EQ(text(tr), "NET 30");
  EXPECT_EQ(text(name_line).substr(0, 19), "Miller Family Farms");
  EXPECT_EQ(link(nm), name_of("C100"));
  EXPECT_EQ(text(sm), "E100");
  EXPECT_EQ(text(st), "S101");
  // Rates are in millionths: 65'000 is 6.5 %, and the 68'750 below is 6.875 %.
  EXPECT_EQ(wb().tax_rate, 65'000);
  EXPECT_EQ(wb().taxable_flag, 'Y');
  // The factor multiplies the price and is also in millionths, so 1'000'000 leaves it unchanged,
  // while 980'000 turns 85.0000 into 83.3000.
  EXPECT_EQ(wb().discount_factor, 1'000'000);  // no discount
  EXPECT_EQ(std::string(wb().price_code), "A");
  EXPECT_EQ(wb().name_error, 0);

  // C200 ships to its first ship-to, S201, in MN.
  customer("C200");
  EXPECT_EQ(text(st), "S201");
  EXPECT_EQ(wb().tax_rate, 68'750);
  // C500 has a discount of 2 %.
  customer("C500");
  EXPECT_EQ(wb().discount_factor, 980'000);
  // C800 is exempt.
  customer("C800");
  EXPECT_EQ(wb().taxable_flag, 'N');
  messages();
}

// The customer is entered again after each change to its record, because the prompt is what brings
// the terms to the screen.
TEST_F(QuoteHeader, TermsComeFromTheTextElseFromTheTermsCode) {
  constexpr uint32_t code = 30;
  change_customer("C100", [&](buf_block* record) {
    field::fld_put(record, customer::terms, 1, "");
    field::fld_put_num(record, customer::terms_code, customer::terms_code_width, code);
  });
  customer("C100");
  EXPECT_EQ(text(tr), acctutil::terms_text(code));
  // The code 30 stays in the record, so this half shows that the text wins when both are present.
  change_customer("C100", [&](buf_block* record) {
    field::fld_put(record, customer::terms, 1, "2% 10 NET 30");
  });
  customer("C100");
  EXPECT_EQ(text(tr), "2% 10 NET 30");
  messages();
}

// The two links are taken separately: a zero one leaves that part of the quote's account, and a
// nonzero one replaces it.
TEST_F(QuoteHeader, TheCustomersLineAccountReplacesTheQuotesButAZeroFirstLinkKeepsIt) {
  const dma sales = ledger("4010"), seed = ledger(".10"), chemical = ledger(".20");
  ASSERT_NE(sales * seed * chemical, 0);
  // A copy, so it still holds the quote's own account after the cases have changed the screen's.
  const account_value before = wb().line_account.value;
  // With a main account of 0, keeping the quote's account could not be told from storing the
  // customer's zero link.
  ASSERT_NE(before.main, 0);
  const struct {
    const char* name;
    dma main, level;
    dma want_main, want_level;
  } cases[] = {
      {"no links: the quote's stays", 0, 0, before.main, before.levels[0]},
      {"both links", sales, chemical, sales, chemical},
      {"a second link alone keeps the first", 0, seed, before.main, seed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    change_customer("C100", [&](buf_block* record) {
      field::fld_put_num(record, customer::account_a, 1, c.main);
      field::fld_put_num(record, customer::account_a, 2, c.level);
    });
    // Puts the quote's own account back before each case. Without it the third case would start
    // from the sales account left by the second, not from before.main.
    reset_quote_screen(task, db);
    customer("C100");
    EXPECT_EQ(wb().line_account.value.main, c.want_main);
    EXPECT_EQ(wb().line_account.value.levels[0], c.want_level);
  }
  messages();
}

// A rate record that exists but holds 0 counts as no rate, so the quote is not left untaxed by it.
TEST_F(QuoteHeader, ATaxCodeOfNoRateFallsBackToTheDefaultRate) {
  const int file = record::dadfil(db, "TAXRATE");
  ASSERT_GT(file, 0);
  const unique_buf rate(record::rcalc(db, file));
  field::fld_put(rate.get(), 1, 1, "ZERO");
  field::fld_put(rate.get(), 2, 1, "01/01/2020");
  field::fld_put(rate.get(), 3, 1, "0");
  ASSERT_NE(record::rcwrtd(db, rate.get()), 0);
  // C500 has no ship-to, whose code would come first.
  change_customer("C500",
                  [](buf_block* record) { field::fld_put(record, customer::tax_rate, 1, "ZERO"); });
  // Differs from the 65'000 that C500 brings with its usual code, so the result below can only be
  // the default.
  wb().default_tax_rate = 70'000;
  customer("C500");
  EXPECT_EQ(wb().tax_rate, 70'000);
  messages();
}

// The loader is called directly with the customer record's address. The calls share one work
// space, so each must overwrite what the one before left.
TEST_F(QuoteHeader, LoadingACustomersSettings) {
  load_customer_settings(db, task, customer_of("C500"));
  EXPECT_EQ(std::string(wb().price_code), "A");
  EXPECT_EQ(wb().taxable_flag, 'Y');
  EXPECT_EQ(wb().discount_factor, 980'000);
  EXPECT_EQ(wb().tax_rate, 65'000);
  load_customer_settings(db, task, customer_of("C600"));
  EXPECT_EQ(wb().discount_factor, 1'000'000);
  // Amounts are in hundredths: this is 1,000.00.
  EXPECT_EQ(wb().credit_limit, 1'000'00);
  load_customer_settings(db, task, 0);  // no record
  // 0 means that no customer is loaded, unlike 1'000'000, which is a customer without a discount.
  EXPECT_EQ(wb().discount_factor, 0);
  EXPECT_EQ(wb().credit_limit, 0);
  EXPECT_EQ(std::string(wb().price_code), "A");  // the rest stays
  messages();
}

TEST_F(QuoteHeader, OnAStoredQuoteOnlyTheLinkAndTheNameLineChange) {
  customer("C100");
  // Only the address is set, nothing of Q2002 is loaded, so the values on the screen are still
  // those C100 brought.
  wb().document.loaded_address = quote_number("Q2002");
  ASSERT_NE(wb().document.loaded_address, 0);
  customer("C200");
  EXPECT_EQ(link(nm), name_of("C200"));
  EXPECT_EQ(text(name_line).substr(0, 20), "Smith Brothers Dairy");
  EXPECT_EQ(text(st), "S101");  // C100's, as quoted
  // On a new quote C200 would bring 68'750 and ship-to S201.
  EXPECT_EQ(wb().tax_rate, 65'000);
  EXPECT_EQ(text(tr), "NET 30");
  wb().document.loaded_address = 0;
  messages();
}

TEST_F(QuoteHeader, ANewQuoteOrANameNotFoundKeepsNoCustomersDiscount) {
  customer("C500");
  ASSERT_EQ(wb().discount_factor, 980'000);
  quotes::clear();
  EXPECT_EQ(wb().discount_factor, 0);
  EXPECT_EQ(wb().taxable_flag, 'Y');
  customer("C500");
  // C500 is entered first so that there is a discount for the unknown name to remove.
  customer("NOSUCH");
  EXPECT_EQ(wb().discount_factor, 0);
  EXPECT_EQ(wb().credit_limit, 0);
  messages();
}

// The same handler serves several name prompts, and a valid salesman must not clear the error of a
// customer that was not found.
TEST_F(QuoteHeader, TheNameErrorIsTheCustomersOnly) {
  customer("NOSUCH");
  EXPECT_EQ(wb().name_error, 1);
  EXPECT_EQ(wb().taxable_flag, 'Y');
  // A salesman typed leaves the customer's verdict as it stands.
  enter(sm, "E100");
  quotes::name();
  EXPECT_EQ(link(sm), name_of("E100"));
  EXPECT_EQ(wb().name_error, 1);
  customer("C100");
  EXPECT_EQ(wb().name_error, 0);
  messages();
}

TEST_F(QuoteHeader, TheNumberTypedShowsQuotesOnly) {
  enter(qn, "SO1001");
  quotes::order();
  EXPECT_THAT(messages(), ElementsAre("44 That is a Sales Order number.\nThis screen can only "
                                      "display Quotes."));
  EXPECT_EQ(text(qn), "");
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(wb().document.loaded_address, 0);

  // The number has to match in full; a search that accepts a prefix would load one of the two.
  enter(qn, "Q200");  // a prefix of Q2001 and Q2002 only
  quotes::order();
  EXPECT_EQ(wb().document.loaded_address, 0);

  // Lower case finds the quote too.
  enter(qn, "q2002");
  quotes::order();
  EXPECT_EQ(wb().document.loaded_address, quote_number("Q2002"));
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(ds), "Soybean seed quote");
  // Serves as a marker: loading the quote again would bring back "Soybean seed quote".
  put_slot(wb(), ds, "typed over");
  enter(qn, "Q2002");  // the quote on screen: nothing to do, nothing loaded again
  quotes::order();
  EXPECT_EQ(text(ds), "typed over");
  messages();
}

TEST_F(QuoteHeader, AnotherSalesmansQuoteIsRefused) {
  // The settings are written before start(), so that the screen opens under them.
  settings("", "RIGHT 4,42 = 101\nLSV = Y\n");
  start();
  gbl().station.user_name = "ANN";
  enter(qn, "Q2002");
  quotes::order();
  EXPECT_THAT(messages(),
              ElementsAre("44 This quote belongs to another\rsalesman. You may not view it."));
  EXPECT_EQ(wb().document.loaded_address, 0);
  // The refused number does not stay in the box; the next new number takes its place.
  EXPECT_EQ(text(qn), "Q2005");  // cleared for a new quote
}

// The customer-PO look-up lists and offers the customer's quotes only: an order loaded on the
// quote screen would be refiled as a quote.
TEST_F(QuoteHeader, TheCustomerPoLookUpOffersTheCustomersQuotes) {
  // Also run on the order SO1002, so that the look-up has an order's PO to leave out.
  const auto give_po = [&](std::string_view number, const char* po) {
    change(quote_number(number), [&](buf_block* r) {
      field::fld_put(r, sales_order::customer_po, 1, po);
      field::fld_put_num(r, sales_order::po_marker, sales_order::marker_width, 0);
    });
  };
  give_po("Q2002", "PO-55");
  give_po("SO1002", "PO-56");
  enter(qn, "");
  std::snprintf(task.input_text, sizeof task.input_text, "PO*");
  quotes::purchase_invoice();
  EXPECT_THAT(messages(), ElementsAre("44 Customer must be specified"));
  customer("C100");
  messages();
  // The answer is scripted before the call, since the list is shown and picked from inside
  // purchase_invoice().
  dbselect::script_pick({dbselect::pick_kind::row, 1});
  std::snprintf(task.input_text, sizeof task.input_text, "PO*");
  quotes::purchase_invoice();
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  // "PO*" fits both stored PO numbers, yet only the quote makes a row.
  ASSERT_EQ(lists[0].rows.size(), 1u);
  EXPECT_THAT(lists[0].rows[0].texts,
              ElementsAre("01/12/26", "Q2002", "Soybean seed quote", "1525.00"));
  EXPECT_EQ(wb().document.loaded_address, quote_number("Q2002"));
  EXPECT_EQ(text(mode_label), "Select:");
  messages();
  // A PO typed: the order's is not offered, the quote's is asked about.
  clear();
  std::snprintf(task.input_text, sizeof task.input_text, "PO-56");
  quotes::purchase_invoice();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(wb().document.loaded_address, 0);
  // The octal escape ends after three digits, so the E that follows stays a letter; a hex escape
  // would take it as another digit.
  error::script_answer("Customer PO number has been used.\376Examine it.", "Y");
  std::snprintf(task.input_text, sizeof task.input_text, "PO-55");
  quotes::purchase_invoice();
  EXPECT_THAT(messages(), ElementsAre("420 Customer PO number has been used.\376Examine it."));
  EXPECT_EQ(wb().document.loaded_address, quote_number("Q2002"));
}

TEST_F(QuoteHeader, TheWeightScreenIsOpenedWithTheQuotesCode) {
  // Cleared first, so the 4 can only come from launch_ship().
  gbl().lookup_code = 0;
  quotes::launch_ship();
  EXPECT_EQ(gbl().lookup_code, 4);
  messages();
}

}  // namespace
