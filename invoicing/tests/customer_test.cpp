// The customer prompt of the invoice screens: what each kind of customer brings to the header,
// holds, the cash customer of the point of sale, and names that are no customer.
#include <latch>
#include <thread>

#include "common/customer_record.h"
#include "invoicing/header.h"
#include "invoicing/tests/header_fixture.h"
#include "platform/acctutil/documents.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "printers/printer_state.h"
#include "record/records.h"
#include "screen/prompt/screen_record.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace invoicing;

// Drives the customer prompt the way a clerk would: enter() types an entry, a handler such as
// name() runs, and the test reads the slots, the work block and the messages it left. Links are
// compared with name_of(), the address of the stored name record, so a matching text alone is not
// enough. Messages gather until shown() takes them, hence the calls whose result is dropped.
// Questions to the clerk are answered by scripted answers that must be queued before the handler
// runs. The last fixtures cover the point of sale, including races between threads and between
// processes, and scanned entries.
constexpr char name_box[] = "2c02 {{c=blue,a=0,s=16}}";

struct Customers : header_test {
  Customers() { start(); }
  // Enter at NM, and the messages it showed besides the name box.
  texts customer(std::string_view id) {
    enter(nm, id);
    invoicing::name();
    texts messages;
    for (const std::string& each : shown()) {
      // The box goes on with the customer's own text, so its beginning is all that can be
      // compared.
      if (!each.starts_with(name_box)) messages.push_back(each);
    }
    return messages;
  }
  // Reads the choice list that name() stores in the screen record under the prompt's number, so
  // this is state of the screen and not of the invoice.
  std::string st_choices() const {
    return field::fld_text(task.screen_record, screen::screen_field::default_value, prompt(st));
  }
};

TEST_F(Customers, EachKindOfCustomerBringsItsSettings) {
  const struct {
    const char* id;
    const char* terms;
    uint16_t state;
    const char* rate;
    const char* ship_to;
    char taxable;
    uint16_t po_required;
    texts messages;
  } cases[] = {
      {"C100", "NET 30", 0, "65000", "S101", 'Y', 0, {}},
      // Two ship-tos: ST is the first, whose tax area is MN; the rate is MN's of today.
      {"C200", "NET 30", 0, "72500", "S201", 'Y', 1, {}},
      {"C700",
       "CASH",
       1,
       "0",
       "",
       'Y',
       0,
       {build_message(0x1000004,
                      "Customer may not charge on account.\nThis will be a CASH sale.")}},
      {"C800", "NET 30", 0, "65000", "", 'N', 0, {}},
  };
  // The rate depends on the date: with this day C200 gets 72500, while a test below with a day in
  // March gets 68750. Today's date and the dt slot are set to the same day, so the expected rate
  // does not hang on which of them is used.
  gbl().today_date = text::text_to_date("12/29/2026");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Starts each case from a new invoice, so that terms, rate or ship-to left by the customer
    // before cannot satisfy the expectations.
    invoicing::clear();
    put_slot(wb(), dt, "12292026");
    EXPECT_EQ(customer(c.id), c.messages);
    EXPECT_EQ(text(tr), c.terms);
    EXPECT_EQ(wb().name_state, c.state);
    // A rate of "0" in the table means that the rate is not compared, as for C700.
    if (std::string_view(c.rate) != "0") {
      EXPECT_EQ(text(xr), c.rate);
    }
    EXPECT_EQ(text(st), c.ship_to);
    EXPECT_EQ(wb().taxable_flag, c.taxable);
    EXPECT_EQ(wb().po_required, c.po_required);
    EXPECT_EQ(link(nm), name_of(c.id));
    EXPECT_FALSE(has_flag(task, goto_prompt));
  }
  // The date lives outside the fixture's task, so it is put back by hand for whatever runs next.
  gbl().today_date = 0;
}

TEST_F(Customers, TheFirstCustomerFillsItsAccountsSalesmanAndNameLine) {
  EXPECT_THAT(customer("C100"), IsEmpty());
  EXPECT_EQ(text(name_line), "Miller Family Farms, 410 County Road 9, Elm Grove IA 50101");
  EXPECT_EQ(text(tn), "1200.10");
  EXPECT_EQ(text(sm), "E100");
  EXPECT_EQ(link(sm), name_of("E100"));
  EXPECT_EQ(link(st), name_of("S101"));
  EXPECT_EQ(wb().credit_limit, 50'000'00);
  EXPECT_EQ(std::string(wb().tax_code), "IA");
  // A customer with one ship-to gets it filled in and no list to choose from.
  EXPECT_EQ(st_choices(), "");
}

TEST_F(Customers, TwoShipTosMakeTheChoiceListAndOneFillsOnlyAnEmptyShipTo) {
  EXPECT_THAT(customer("C200"), IsEmpty());
  // One entry for each ship-to, with the byte 0xFE between them. The C++ literal can go on with S
  // after \xFE because S is no hexadecimal digit.
  EXPECT_EQ(st_choices(), "S201; - {Smith Dairy, West Barn}\xFES202; - {Smith Dairy Store}");
  EXPECT_EQ(field::fld_text(task.screen_record, 65, prompt(st)), "16");
  EXPECT_EQ(std::string(wb().account_mask), "4010.??");

  // On a stored invoice, C100's one ship-to goes into ST only when ST is empty.
  for (const char* before : {"", "S202"}) {
    SCOPED_TRACE(before);
    show_invoice("1001");
    put_slot(wb(), st, before);
    // *before is the first character, which is the terminating zero for the empty string, so the
    // empty case gets link 0 and the other the address of S202.
    put_slot_link(wb(), st, *before ? name_of(before) : 0);
    EXPECT_THAT(customer("C100"), IsEmpty());
    EXPECT_EQ(text(st), *before ? before : "S101");
    // The list of C200 must be gone in both cases, even where its ship-to stays in the slot.
    EXPECT_EQ(st_choices(), "");
  }
  // Unlike the choice list, this value stays as C200 left it when a customer with one ship-to
  // follows.
  EXPECT_EQ(field::fld_text(task.screen_record, 65, prompt(st)), "16");
}

TEST_F(Customers, ThePurchaseOrderRuleIsClearedOnEveryRun) {
  EXPECT_THAT(customer("C200"), IsEmpty());
  EXPECT_EQ(wb().po_required, 1);
  task.cur_prompt = prompt(sm);
  invoicing::clear();
  EXPECT_THAT(customer("C100"), IsEmpty());
  EXPECT_EQ(wb().po_required, 0);
  // Set by hand because no customer would leave it at 1 here. It shows that the run from the oo
  // prompt clears the flag as well, not just the run from nm.
  wb().po_required = 1;
  enter(oo, "Walk-in");
  invoicing::name();
  EXPECT_EQ(wb().po_required, 0);
}

TEST_F(Customers, ATaxedShipToWinsAndAStoredRateWinsOverBoth) {
  gbl().today_date = text::text_to_date("03/01/2026");
  put_slot(wb(), dt, "03012026");
  EXPECT_THAT(customer("C200"), IsEmpty());
  EXPECT_EQ(text(xr), "68750");  // MN before its change of 07/01/2026
  EXPECT_EQ(std::string(wb().tax_code), "MN");

  invoicing::clear();
  put_slot(wb(), dt, "03012026");
  // Stands in for a rate kept with the invoice. C100 would bring 65000 by itself, so 50000 in both
  // the slot and the work block shows that the stored rate was preferred.
  wb().stored_rate = 50'000;
  EXPECT_THAT(customer("C100"), IsEmpty());
  EXPECT_EQ(text(xr), "50000");
  EXPECT_EQ(wb().tax_rate, 50'000);
  gbl().today_date = 0;
}

TEST_F(Customers, CashTermsOnANewInvoiceGiveStateTwo) {
  // Changes the stored customer before it is entered. Its terms were NET 30, so state 2, the zero
  // limit and the cc account below all follow from this one field.
  change_customer("C100", [](buf_block* c) { field::fld_put(c, customer::terms, 1, "CASH"); });
  EXPECT_THAT(customer("C100"), IsEmpty());
  // State 2 is told apart from state 1, which C700 gets because it may not charge on account.
  EXPECT_EQ(wb().name_state, 2);
  EXPECT_EQ(text(tr), "CASH");
  EXPECT_EQ(wb().credit_limit, 0);
  EXPECT_EQ(text(cc), "1010");
}

TEST_F(Customers, ANameThatIsNotFoundKeepsTheCursor) {
  for (const bool other_name : {false, true}) {
    SCOPED_TRACE(other_name);
    invoicing::clear();
    // An entry in oo changes the outcome in one point: the error flag stays 0 instead of 1. The
    // cursor is held, the link dropped and the name line emptied either way.
    put_slot(wb(), oo, other_name ? "Walk-in customer" : "");
    enter(nm, "NOSUCHNAME");
    invoicing::name();
    shown();
    EXPECT_TRUE(has_flag(task, goto_prompt));
    EXPECT_EQ(wb().name_error_flag, other_name ? 0 : 1);
    EXPECT_EQ(wb().name_error_prompt, prompt(nm));
    EXPECT_EQ(link(nm), 0);
    EXPECT_EQ(text(name_line), "");
  }
}

TEST_F(Customers, ANameThatIsNoCustomerMakesACashSale) {
  enter(nm, "V100");
  invoicing::name();
  const texts messages = shown();
  // V100 is found, so this is a different case from an unknown name: the link is kept and the
  // look-up result carries the wrong-role flag. The messages are printed on failure because a
  // plain miss would show there.
  ASSERT_TRUE(gbl().lookup_result.has(lookup_wrong_role)) << testing::PrintToString(messages);
  EXPECT_EQ(link(nm), name_of("V100"));
  EXPECT_EQ(text(tr), "CASH");
  EXPECT_EQ(wb().name_state, 1);
  EXPECT_EQ(wb().credit_limit, 0);
  // Its terms stay cash terms: CASH leads whatever is typed, and is not doubled.
  for (const auto& [typed, made] : {std::pair{"NET 10", "CASH,NET 10"}, {"cash", "CASH"}}) {
    enter(tr, typed);
    invoicing::terms();
    EXPECT_EQ(text(tr), made);
  }
  EXPECT_THAT(shown(), IsEmpty());
}

struct Holds : Customers {
  // Drops answers that an earlier case queued and did not use; a leftover would answer the first
  // question here.
  Holds() { error::clear_script(); }
};

TEST_F(Holds, APasswordHasTwoTriesAndAnEmptyAnswerGivesUp) {
  // The password has to exist before the customer is entered, since without one the clerk gets a
  // yes or no question instead, as the next test shows.
  supervisor_password("harvest");
  const struct {
    std::vector<const char*> answers;
    bool authorised;
    bool told_wrong;
  } cases[] = {
      {{"harvest"}, true, false},
      {{"wrong", "harvest"}, true, true},
      {{"wrong", "wrong again"}, false, true},
      {{""}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers.size());
    invoicing::clear();
    shown();
    // Queued in the order of the tries, each answering the next question that contains this text.
    for (const char* answer : c.answers) error::script_answer("Enter supervisor password", answer);
    const texts messages = customer("C300");
    const std::string asked =
        "100a02 This customer has a hold on all activity!\376Enter supervisor password to "
        "proceed: ";
    texts expected{asked};
    // The wrong-password notice appears once even when both tries fail: after "wrong" and "wrong
    // again" the messages are question, notice, question. An empty answer gives the question
    // alone, as giving up is not treated as a wrong password.
    if (c.told_wrong) expected.push_back("0  \376    Incorrect Password    \376 ");
    if (c.answers.size() == 2) expected.push_back(asked);
    EXPECT_EQ(messages, expected);
    if (c.authorised) {
      EXPECT_EQ(text(nm), "C300");
      EXPECT_EQ(link(nm), name_of("C300"));
      EXPECT_EQ(text(tr), "NET 30");
    } else {
      // The invoice was cleared: a new one, without the customer.
      EXPECT_EQ(text(nm), "");
      EXPECT_EQ(text(mode_label), "Add:");
    }
  }
}

TEST_F(Holds, WithoutAPasswordTheClerkIsAsked) {
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    invoicing::clear();
    error::script_answer("Are you authorized", answer);
    EXPECT_EQ(customer("C300"),
              texts{"1000420 This customer has a hold on all activity!\376Are you authorized to "
                    "proceed"});
    // Refusing removes the customer from the invoice, so the slot is empty after N and holds C300
    // after Y.
    EXPECT_EQ(text(nm), *answer == 'Y' ? "C300" : "");
  }
}

// The name box of the look-up that finds the cash customer.
constexpr char cash_box[] = "20c00 {{c=blue,a=0,s=16}}CASH SALE";

struct PointOfSale : header_test {
  PointOfSale() { start("POS"); }
  // An empty entry at nm is still an entry: name() has to run for the cash customer to be filled
  // in.
  void empty_entry() {
    enter(nm, "");
    invoicing::name();
  }
  // The names whose ID is CASH.
  int cash_names() const {
    int count = 0;
    index_key key = key_of("CASH");
    const index_handle index = gbl().file_tables[db].of(file_kind::name).index(1);
    // Starts at the best match for CASH and steps forward in key order, so names with the same ID
    // follow one another and the walk can stop at the first other key. An address of 0 ends it at
    // the end of the index.
    for (dma at = record::ixbest(db, index, key); at; at = record::ixstep(db, index, key, 1)) {
      // Five characters are taken to compare four, so that a longer ID is told apart: CASH2 gives
      // CASH2 and stops the count, while CASH gives just CASH because the view ends at the
      // terminating zero.
      if (std::string_view(reinterpret_cast<const char*>(key.data())).substr(0, 5) != "CASH") break;
      ++count;
    }
    return count;
  }
  // The ASSERTs end this helper alone and the calling test goes on, so a failure here is followed
  // by further ones in the test.
  void remove_cash() {
    const dma cash = name_of("CASH");
    ASSERT_NE(cash, 0);
    // The record is read with its lock, and that locked copy is what rcdel takes.
    ASSERT_TRUE(record::rcdel(db, record::rcredl(db, cash)));
  }
};

TEST_F(PointOfSale, AnEmptyEntryIsTheCashCustomer) {
  ASSERT_EQ(wb().pos_mode, 1);
  empty_entry();
  EXPECT_THAT(shown(), ElementsAre(cash_box));
  // The entry itself is replaced, as though the clerk had typed the ID.
  EXPECT_EQ(std::string(task.input_text), "CASH");
  EXPECT_EQ(link(nm), name_of("CASH"));
  EXPECT_EQ(text(by), "0");
  EXPECT_EQ(cash_names(), 1);
}

TEST_F(PointOfSale, WithoutACashCustomerOneIsAdded) {
  remove_cash();
  empty_entry();
  // Exactly one message: the name was added, and no name box of a found customer appeared.
  EXPECT_THAT(shown(), ElementsAre("430 Adding a CASH SALE name record..."));
  const dma made = name_of("CASH");
  ASSERT_NE(made, 0);
  EXPECT_EQ(link(nm), made);
  const unique_buf name(record::rcred(db, made));
  EXPECT_EQ(field::fld_text(name.get(), 2, 1), "CASH SALE");
  EXPECT_EQ(field::fld_text(name.get(), 3, 1), "CASH");
  // The next sale takes it.
  empty_entry();
  // The second sale shows the box of a found name and no adding message, so the record just made
  // can be found through the index.
  EXPECT_THAT(shown(), ElementsAre(cash_box));
  EXPECT_EQ(link(nm), made);
  EXPECT_EQ(cash_names(), 1);
}

// The race within one process. Each thread has its own task, screen and work block, and they share
// the company's files, so the search and the adding must act as one step for a single name to come
// out.
TEST_F(PointOfSale, TwoTasksThatFindNoCashCustomerMakeOne) {
  remove_cash();
  const std::string text = screen_file("POS");
  std::latch start(2);
  dma links[2] = {0, 0};
  const auto run = [&](int who) {
    PWS& own = *find_pws();
    // Each thread parses the text for itself because the screen record is changed while the task
    // runs and is freed by its owner. release() hands the record to the task, which is why it is
    // freed by hand at the end.
    screen_text::parsed_screen parsed = screen_text::parse(text, "pos.screen");
    own.screen_record = parsed.record.release();
    own.data_record = record::rctmp();
    std::snprintf(own.screen_name, sizeof own.screen_name, "POS");
    own.dataset = task.dataset;
    screen::nullscreenarrays(own.screen_record);
    // ini() makes the work block, so block_of and the prompt number derived from it can be asked
    // for just afterwards.
    invoicing::ini();
    work_block* const mine = block_of(own);
    own.cur_prompt = prompt_of(*mine, nm);
    own.cur_line = 1;
    own.input_text[0] = 0;
    own.exit_code = 1;
    own.last_key = 0;
    // Both threads finish their setup first and go on together, which makes it likely that both
    // look for the customer while there is none.
    start.arrive_and_wait();
    invoicing::name();
    // Read before quit(), while the task still has its work block and screen fields.
    links[who] = field::fld_num(0, prompt_of(*mine, nm), 1);
    invoicing::quit();
    // The task's pointer is set to null as the record is freed, so a later clean-up of the task
    // cannot free it a second time.
    basecore::buf_free(std::exchange(own.screen_record, nullptr));
    basecore::buf_free(std::exchange(own.data_record, nullptr));
  };
  std::thread first(run, 0), second(run, 1);
  first.join();
  second.join();
  const texts messages = shown();
  // One thread adds the name and says so; the other must find it, which the equal links confirm.
  EXPECT_EQ(std::ranges::count(messages, "430 Adding a CASH SALE name record..."), 1);
  EXPECT_EQ(cash_names(), 1);
  EXPECT_NE(links[0], 0);
  EXPECT_EQ(links[0], links[1]);
}

TEST_F(PointOfSale, ACustomerShowsItsAddressTermsAndRate) {
  enter(nm, "C100");
  invoicing::name();
  shown();
  const auto line = [&](int n) { return field::fld_text(0, prompt(dn), n); };
  EXPECT_EQ(line(1), "Miller Family Farms");
  EXPECT_EQ(line(2), "410 County Road 9");
  EXPECT_EQ(line(3), "Elm Grove, IA 50101");
  EXPECT_EQ(line(6), "Terms: NET 30");
  // The rate is kept in units of a ten-thousandth of a percent: 65000 is shown as 6.5000.
  EXPECT_EQ(line(7), "Sales tax rate:  6.5000");
  EXPECT_EQ(text(tr), "NET 30");
  EXPECT_EQ(std::string(wb().default_price_code), "A");
  EXPECT_EQ(wb().credit_limit, 50'000'00);
  EXPECT_EQ(link(nm), name_of("C100"));
}

// The terms give 2%, or 200 in hundredths of a percent. The customer's 30000 millionths are 3%, so
// 300 wins; 10000 are 1%, so the 200 of the terms stays, as it does when the customer has no
// discount.
TEST_F(PointOfSale, TheDiscountOfCashTermsIsTheLargerOfTermsAndCustomer) {
  const struct {
    const char* customer_discount;  // millionths
    const char* shown;              // hundredths of a percent
  } cases[] = {{"30000", "300"}, {"10000", "200"}, {"", "200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.customer_discount);
    change_customer("C100", [&](buf_block* record) {
      field::fld_put(record, customer::terms, 1, "CASH,2% 10");
      field::fld_put(record, customer::discount_pct, 1, c.customer_discount);
    });
    // Emptied so that the value read below comes from this entry and not from the case before.
    put_slot(wb(), di, "");
    enter(nm, "C100");
    invoicing::name();
    shown();
    EXPECT_EQ(text(di), c.shown);
  }
}

TEST_F(PointOfSale, AHeldCustomerNeedsTheClerksWordOfAuthorisation) {
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    // Empties the terms, because after N the slot must still be empty: a refused customer brings
    // none.
    put_slot(wb(), tr, "");
    error::script_answer("Have you received authorization", answer);
    enter(nm, "C300");
    invoicing::name();
    const texts messages = shown();
    // Looks for the question among all messages, since the name box may be there as well.
    EXPECT_THAT(messages, Contains("1000420 ?Authorization must be obtained to process this "
                                   "sale.\376Have you received authorization?"));
    EXPECT_EQ(has_flag(task, goto_prompt), *answer == 'N');
    EXPECT_EQ(text(tr), *answer == 'N' ? "" : "NET 30");
  }
}

TEST_F(PointOfSale, TwoStationsThatFindNoCashCustomerMakeOne) {
  const std::string path = join(company, "/COMPANY.DB");
  // The search and the write take a few milliseconds: on a busy machine one station may be done
  // before the other wakes, so the race is run again until the two really met.
  constexpr int attempts = 20;
  // Kept outside the loop so that the steps of the last attempt can be judged after it.
  std::vector<critical_step> steps;
  for (int attempt = 0; attempt < attempts && !steps_overlapped(steps); ++attempt) {
    // Every attempt leaves a cash customer behind, so it has to be removed again or the next one
    // would find it at once.
    remove_cash();
    other_station first(path), second(path);
    // Both processes are started with a command that waits at the barrier, and release() lets them
    // go together, so the time a process needs to start does not decide the race.
    station_barrier barrier(path_of("go"));
    first.start(barrier.command("cash_customer"));
    second.start(barrier.command("cash_customer"));
    barrier.release();
    steps = {step_of(first.receive()), step_of(second.receive())};
    first.finish();
    second.finish();
  }
  // If the two never met in 20 attempts the test fails here, because a pass without an overlap
  // would prove nothing.
  ASSERT_TRUE(steps_overlapped(steps));
  const std::vector<std::string> answers{steps[0].answer, steps[1].answer};
  // An answer is an address, a space and a digit telling whether this station made the name. The
  // address of the first answer is required in both, so two different names would fail the
  // comparison below.
  const std::string address = answers[0].substr(0, answers[0].find(' '));
  // One made it, the other found it.
  EXPECT_THAT(answers, testing::UnorderedElementsAre(join(address, " 1"), join(address, " 0")));
  EXPECT_EQ(cash_names(), 1);
  EXPECT_EQ(join(name_of("CASH")), address);
  // And this station's sale takes it.
  empty_entry();
  EXPECT_THAT(shown(), ElementsAre(cash_box));
  EXPECT_EQ(join(link(nm)), address);
}

struct Scans : Customers {
  Scans() {
    // The lead character belongs to the printer state of the task, so it is set after the base
    // fixture has started the screen.
    printers::state_of(task)->scan_lead_char[0] = '~';
    for (int line = 1; line <= 2; ++line) put_slot(wb(), in, "CORN-101", line);
  }
};

TEST_F(Scans, AScanFillsTheCashCustomerAndGoesToTheFirstEmptyLine) {
  for (const slot at : {zb, dt, nm}) {
    SCOPED_TRACE(prompt_codes[at]);
    // Undoes the cash customer of the prompt before, so each of the three prompts has to fill it
    // by itself.
    put_slot(wb(), nm, "");
    wb().scan_pending = 0;
    enter(at, at == nm ? "" : "1004", 1, enter_exit);
    // The last key equals the lead character set in the fixture, which marks the entry as the
    // start of a scan. enter() comes first so that its own setting of the key does not replace
    // this one.
    task.last_key = '~';
    if (at == zb) invoicing::invoice();
    if (at == dt) invoicing::date();
    if (at == nm) invoicing::name();
    shown();
    EXPECT_EQ(text(nm), "CASH");
    EXPECT_EQ(link(nm), name_of("CASH"));
    EXPECT_EQ(task.cur_prompt, prompt(in));
    EXPECT_EQ(task.cur_line, 3);
    EXPECT_TRUE(has_flag(task, goto_prompt));
  }
}

}  // namespace
