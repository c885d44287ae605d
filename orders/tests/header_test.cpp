// The header of the sales-order screen: the customer and the other name prompts, the accounts,
// the terms, the interval, the order number and its refresh.
#include "common/customer_record.h"
#include "orders/tests/order_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/transcript.h"
#include "record/records.h"
#include "screen/prompt/screen_record.h"
#include "tests/support/test_clock.h"

namespace {

using namespace orders;

// Both constants are prefixes for starts_with. A shown message is its flags, a space and then its
// text, so the person or account named in the box does not matter.
constexpr char name_box[] = "2c02 {{c=blue,a=0,s=16}}";
constexpr char info_box[] = "2c00 ";  // the box of a name or an account found

// Sets the stored counter without touching the screen. The number given is the next one to hand
// out, not the last one used: after "SO1015" the screen proposes SO1015.
bool docnumber_store(int db, const char* number) {
  return docnumber::store_doc_number(db, "zr", "zr", 0, "", number);
}

struct OrderHeader : order_test {
  OrderHeader() { start(); }
  // Enter at a name prompt, and the messages it showed besides the name box.
  texts named(slot s, std::string_view id) {
    // enter() only places the typed text, and orders::name() then does the lookup. Reading shown()
    // also takes the messages away, so each call sees just its own and a loop can compare them
    // case by case.
    enter(s, id);
    orders::name();
    texts messages;
    for (const std::string& each : shown()) {
      if (!each.starts_with(name_box) && !each.starts_with(info_box)) messages.push_back(each);
    }
    return messages;
  }
  std::string st_choices() const {
    // The choice list of a prompt lives in the screen record, one occurrence per prompt, and not
    // in the order on the screen.
    return field::fld_text(task.screen_record, screen::screen_field::default_value, prompt(st));
  }
};

TEST_F(OrderHeader, EachKindOfCustomerBringsItsSettings) {
  const struct {
    const char* id;
    const char* terms;
    const char* ship_to;
    char taxable;
    uint16_t requires_po, name_error;
    const char* receivable;
    texts messages;
  } cases[] = {
      // C100's own receivable account has the default's main account: TA stays.
      {"C100", "NET 30", "S101", 'Y', 0, 0, "1200", {}},
      {"C200", "NET 30", "S201", 'Y', 0x10, 0, "1200", {}},
      {"C700",
       "CASH",
       "",
       'Y',
       0,
       0,
       "1200",
       {"1000044 Customer may not charge on account.\nThis will be a CASH sale."}},
      {"C800", "NET 30", "", 'N', 0, 0, "1200", {}},
      {"V100", "", "", 'Y', 0, 1, "1200", {"44 Name must be a customer"}},
  };
  // The date is global and outlives the test, so it is put back to 0 at the end. The loop uses
  // EXPECT, which carries on after a failure and so still reaches that line.
  gbl().today_date = text::text_to_date("12/29/2026");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    orders::clear();
    // With TR emptied first, the blank terms expected for V100 show that a name which is no
    // customer writes no terms.
    put_slot(wb(), tr, "");
    EXPECT_EQ(named(nm, c.id), c.messages);
    EXPECT_EQ(text(tr), c.terms);
    EXPECT_EQ(text(st), c.ship_to);
    EXPECT_EQ(wb().taxable_flag, c.taxable);
    EXPECT_EQ(wb().requires_po, c.requires_po);
    EXPECT_EQ(wb().name_error, c.name_error);
    EXPECT_EQ(text(ta), c.receivable);
    EXPECT_EQ(has_flag(task, goto_prompt), c.name_error == 1);
  }
  gbl().today_date = 0;
}

TEST_F(OrderHeader, ACustomerFillsItsNameLineSalesmanAndTerms) {
  EXPECT_THAT(named(nm, "C100"), IsEmpty());
  EXPECT_EQ(text(name_line), "Miller Family Farms, 410 County Road 9, Elm Grove IA 50101");
  EXPECT_EQ(text(sm), "E100");
  EXPECT_EQ(link(sm), name_of("E100"));
  EXPECT_EQ(link(st), name_of("S101"));
  EXPECT_EQ(link(nm), name_of("C100"));
  // 5,000,000 hundredths, which is a limit of 50,000.00.
  EXPECT_EQ(wb().credit_limit, 50'000'00);  // hundredths, as stored
  EXPECT_EQ(std::string(wb().tax_code), "IA");
  EXPECT_EQ(wb().tax_rate, 65'000);
  // A single ship-to goes straight into ST, so there is nothing to choose from and the list stays
  // empty.
  EXPECT_EQ(st_choices(), "");
}

TEST_F(OrderHeader, TwoShipTosMakeTheChoiceList) {
  EXPECT_THAT(named(nm, "C200"), IsEmpty());
  // The entries are separated by the byte 0xFE. A hex escape takes in every hex digit after it, so
  // this literal works because "S" is not one; an id starting with A to F would need the string
  // split there.
  EXPECT_EQ(st_choices(), "S201; - {Smith Dairy, West Barn}\xFES202; - {Smith Dairy Store}");
  EXPECT_EQ(field::fld_text(task.screen_record, 65, prompt(st)), "16");
  EXPECT_EQ(std::string(wb().account_mask), "4010.??");
  // The ship-to picked brings its own tax area's rate.
  gbl().today_date = text::text_to_date("12/29/2026");
  put_slot(wb(), dt, "12292026");
  EXPECT_THAT(named(st, "S202"), IsEmpty());
  EXPECT_EQ(link(st), name_of("S202"));
  EXPECT_EQ(std::string(wb().tax_code), "MN");
  EXPECT_EQ(wb().tax_rate, 72'500);
  gbl().today_date = 0;
  // A customer with one ship-to then empties the list.
  EXPECT_THAT(named(nm, "C100"), IsEmpty());
  EXPECT_EQ(st_choices(), "");
}

TEST_F(OrderHeader, DiscountsGiveTheFactorOfWhatIsLeft) {
  // The factor counts in millionths: 1,000,000 - 250,000 = 750,000. A blank or zero discount gives
  // 0 and not 1,000,000, so 0 has to be read as "no discount". The two zero cases follow the real
  // discount and so also show that the old factor does not linger.
  for (const auto& [discount, factor] :
       {std::pair<const char*, int64_t>{"250000", 750'000}, {"", 0}, {"0", 0}}) {
    SCOPED_TRACE(discount);
    change_customer("C100", [&](buf_block* customer) {
      field::fld_put(customer, customer::discount_pct, 1, discount);
    });
    // The change was made to the stored customer, so the customer has to be named again on a
    // cleared screen before the new discount counts.
    orders::clear();
    EXPECT_THAT(named(nm, "C100"), IsEmpty());
    EXPECT_EQ(wb().discount_factor, factor);
  }
}

TEST_F(OrderHeader, AHoldStopsTheUserWithoutTheRightAndAsksTheOneWithIt) {
  // \376 is the byte 0xFE in octal. Written in hex, the escape would swallow the "A" of "Are" as a
  // further digit.
  const std::string asked =
      "1000420 ?Customer has a hold on all activity.\376Are you authorized to proceed?";
  const struct {
    const char* rights;
    const char* answer;
    uint16_t name_error;
    texts messages;
  } cases[] = {
      {"RIGHT 4,27 = 3\n",
       nullptr,
       1,
       {"1000044 Customer has a hold on all activity.\nYou are not authorized to proceed."}},
      {"RIGHT 4,27 = 7\n", "N", 1, {asked}},
      {"RIGHT 4,27 = 7\n", "Y", 0, {asked}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.rights, c.answer ? c.answer : "-"));
    settings("", c.rights);
    start();
    // Part of the question's text is enough to match an answer to it. The user without the right
    // is told and not asked, so that case scripts nothing.
    if (c.answer) error::script_answer("Are you authorized to proceed?", c.answer);
    EXPECT_EQ(named(nm, "C300"), c.messages);
    EXPECT_EQ(wb().name_error, c.name_error);
    EXPECT_EQ(has_flag(task, goto_prompt), c.name_error == 1);
    EXPECT_EQ(link(nm), name_of("C300"));  // the refused customer stays named
    // The spelling tells the two sources apart: "Net 30" is what the new screen already held, "NET
    // 30" is what an accepted customer brings.
    EXPECT_EQ(text(tr), c.name_error ? "Net 30" : "NET 30");
  }
}

TEST_F(OrderHeader, ANamePromptAfterARefusedCustomerLeavesTheRefusalStanding) {
  settings("", "RIGHT 4,27 = 3\n");
  start();
  named(nm, "C300");
  ASSERT_EQ(wb().name_error, 1);
  // orders::name() serves the other name prompts too. A good salesman must not wipe out the
  // customer's refusal; only an accepted name at NM does that.
  EXPECT_THAT(named(sm, "E200"), IsEmpty());
  EXPECT_EQ(link(sm), name_of("E200"));
  EXPECT_EQ(wb().name_error, 1);  // filing still says "Name error"
  EXPECT_THAT(named(nm, "C100"), IsEmpty());
  EXPECT_EQ(wb().name_error, 0);
}

TEST_F(OrderHeader, TheReceivableAccountTypedIsCheckedAndBecomesTheDefault) {
  // 4010 is no receivable account: told, and taken all the same.
  enter(ta, "4010");
  orders::account();
  EXPECT_THAT(shown(),
              ElementsAre(StartsWith("c10 "),
                          "800 That account is not an A/R account.\nAn Account Receivable should "
                          "be used."));
  // The message is a warning and no refusal: the link is set, the default moves to 4010 and no
  // account error is left to stop the order.
  EXPECT_NE(link(ta), 0);
  EXPECT_EQ(wb().default_ar_account.value.main, link(ta));
  EXPECT_EQ(wb().account_error, 0);
  // The next new order starts with it.
  reset_order_screen(task, db);
  EXPECT_EQ(text(ta), "4010");

  enter(ta, "1200");
  orders::account();
  EXPECT_THAT(shown(), ElementsAre(StartsWith("c10 ")));
  EXPECT_EQ(link(ta), wb().default_ar_account.value.main);
}

TEST_F(OrderHeader, ALineAccountTypedBecomesTheDefaultLineAccount) {
  enter(ac, "4010", 2);
  orders::account();
  EXPECT_THAT(shown(), ElementsAre(StartsWith("2c00 ")));
  EXPECT_NE(link(ac, 2), 0);
  // An account typed on one line is remembered for the lines to come, as link and as text; both
  // parts must change together.
  EXPECT_EQ(wb().default_line_account.value.main, link(ac, 2));
  EXPECT_EQ(std::string(wb().default_line_account.text), "4010");
}

TEST_F(OrderHeader, ARefusedAccountLeavesNoLinkAndTheCursorThere) {
  for (const slot s : {ac, ta}) {
    SCOPED_TRACE(prompt_codes[s]);
    // "N" declines the offer to add the account, so there is nothing to link and the cursor is
    // sent back to the prompt.
    error::script_answer("Account not found", "N");
    enter(s, "9999");
    orders::account();
    EXPECT_THAT(shown(), ElementsAre(EndsWith("?Account not found - add it now")));
    EXPECT_EQ(link(s), 0);
    EXPECT_TRUE(has_flag(task, goto_prompt));
  }
}

TEST_F(OrderHeader, TheTermsChooseTheReceivableAccount) {
  // The customer's own, the default when TA shows the customer's already, and the default for a
  // customer without one.
  named(nm, "C100");
  enter(tr, "net 30");
  orders::terms();
  EXPECT_EQ(text(tr), "NET 30");
  EXPECT_EQ(text(ta), "1200.10");  // the customer's, since it has one
  // TA goes back to the default first, so the second 1200.10 must have been written by terms()
  // again and cannot be left over.
  put_account(wb(), ta, wb().default_ar_account);
  enter(tr, "NET 30");
  orders::terms();
  EXPECT_EQ(text(ta), "1200.10");

  orders::clear();
  named(nm, "C200");
  // An empty TA makes sure that the 1200 below is put there by terms().
  put_account(wb(), ta, account_text{});
  enter(tr, "net 10");
  orders::terms();
  EXPECT_EQ(text(tr), "NET 10");
  EXPECT_EQ(text(ta), "1200");  // no account of its own: the default
}

TEST_F(OrderHeader, AnIntervalOfEveryMarksTheStatus) {
  for (const auto& [interval, status] :
       {std::pair<const char*, const char*>{"EVERY MONTH", "3"}, {"MONTHLY", ""}}) {
    SCOPED_TRACE(interval);
    // FL is emptied each time, so the "3" of the first interval cannot pass for a result of the
    // second.
    put_slot(wb(), fl, "");
    enter(fr, interval);
    orders::interval();
    EXPECT_EQ(text(fl), status);
  }
}

TEST_F(OrderHeader, AnExactNumberLoadsTheOrderAndAPrefixIsANewNumber) {
  // SO100 is the start of stored numbers such as SO1001, yet it must load none of them: it counts
  // as a new number typed by the clerk.
  enter(zr, "SO100");
  orders::order();
  EXPECT_EQ(wb().document.typed_new_number, 1);
  EXPECT_EQ(wb().document.loaded_address, 0);

  enter(zr, "so1001");
  orders::order();
  EXPECT_EQ(wb().document.loaded_address, order("SO1001"));
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(nm), "C100");

  // Emptying ZR takes the typed mark back, and with it the bar that keeps update_zr_no() from
  // replacing the number.
  enter(zr, "");
  orders::order();
  EXPECT_EQ(wb().document.typed_new_number, 0);
}

TEST_F(OrderHeader, TheSalesmanRuleRefusesAnotherSalesmansOrder) {
  // Both users get the same rights and the same LSV setting, so the different outcome can only
  // come from who the user is.
  write_whole_file(setting_path(),
                   "[ORTEGA]\nRIGHT 4,27 = 101\nLSV = Y\n[LARSEN]\nRIGHT 4,27 = 101\nLSV = Y\n");
  for (const auto& [user, loads] :
       {std::pair<const char*, bool>{"ORTEGA", false}, {"LARSEN", true}}) {
    SCOPED_TRACE(user);
    gbl().station.user_name = user;
    start();
    enter(zr, "SO1001");
    orders::order();
    EXPECT_EQ(wb().document.loaded_address, loads ? order("SO1001") : 0);
    if (loads) {
      EXPECT_THAT(shown(), IsEmpty());
    } else {
      EXPECT_THAT(shown(), ElementsAre("44 This order belongs to another\rsalesman. You may not "
                                       "view it."));
      // A refusal leaves a new order with the proposed number, not the typed SO1001, and nothing
      // of the refused order on the screen.
      EXPECT_EQ(text(zr), "SO1011");
      EXPECT_EQ(text(nm), "");
    }
  }
}

TEST_F(OrderHeader, AChangedOrderIsReplacedOnlyWhenItsChangesMayGo) {
  show_order("SO1001", true);
  ASSERT_EQ(wb().document.change_mode, 1);
  // "N" has to come first: it leaves SO1001 changed, so the second round is asked again. After "Y"
  // there are no changes left to ask about.
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    error::script_answer("Abandon your changes", answer);
    enter(zr, "SO1004");
    orders::order();
    EXPECT_THAT(shown(), ElementsAre("100400 Abandon your changes"));
    if (*answer == 'N') {
      EXPECT_EQ(wb().document.loaded_address, order("SO1001"));
      EXPECT_EQ(text(zr), "SO1001");  // the changed order keeps its own number
      EXPECT_EQ(wb().document.change_mode, 1);
    } else {
      EXPECT_EQ(wb().document.loaded_address, order("SO1004"));
      EXPECT_EQ(text(nm), "C200");
      EXPECT_EQ(wb().document.change_mode, 0);
    }
  }
}

TEST_F(OrderHeader, TheProposedNumberFollowsTheCounterEveryThreeSeconds) {
  test_clock clock;
  orders::update_zr_no();  // the first look takes the time
  EXPECT_EQ(text(zr), "SO1011");
  ASSERT_TRUE(docnumber_store(db, "SO1015"));
  orders::update_zr_no();
  EXPECT_EQ(text(zr), "SO1011");  // not yet three seconds
  // The test clock is moved by hand, so nothing waits. Exactly 3,000 ms after the first look is
  // already enough.
  clock.elapsed_ms += 3'000;
  task.cur_prompt = prompt(nm);
  orders::update_zr_no();
  EXPECT_EQ(text(zr), "SO1015");
  // A number typed, or a stored order, stays.
  ASSERT_TRUE(docnumber_store(db, "SO1016"));
  clock.elapsed_ms += 3'000;
  // The counter has moved and the time is up once more, so the typed mark alone keeps SO1015 on
  // the screen.
  wb().document.typed_new_number = 1;
  orders::update_zr_no();
  EXPECT_EQ(text(zr), "SO1015");
}

}  // namespace
