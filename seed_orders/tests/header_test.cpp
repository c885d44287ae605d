// The header handlers of the seed order screen: the customer with its holds, notices, comment
// lines, ship-tos and accounts; the other name prompts; the order number, the account and the
// terms.
#include "common/customer_record.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/transcript.h"
#include "sales/defaults_cache.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/work_space.h"
#include "seed_orders/tests/seed_fixture.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace seed_orders;

// Holds the helpers for these tests. A test types into a prompt, runs the handler for it and then
// reads the slots, the work block and the messages. Messages pile up until told() takes them, so a
// test that checks a list exactly must first have emptied what came before.
struct SeedHeader : seed_test {
  // The messages and recorded calls of start() itself are dropped here, so each test sees only
  // what its own handlers cause.
  void SetUp() override {
    start();
    told();
    take_recorded_calls();
  }
  // The name record holds the address of the customer record in its first field. The name buffer
  // is freed on return, so only the number is handed back.
  dma customer_record(std::string_view id) const {
    const unique_buf name(record::rcred(db, find(file_kind::name, id)));
    return field::fld_num(name.get(), 1, 1);
  }
  // The edit reaches the customer record, not the name record that the id finds. It must come
  // before the handler that is to see it.
  void change_customer(std::string_view id, const std::function<void(buf_block*)>& edit) {
    change(customer_record(id), edit);
  }
  // The messages but the name boxes and account lines that the look-ups show.
  std::vector<std::string> told() {
    std::vector<std::string> kept;
    // shown() is the source that told() drains: a second call gives only messages that came after
    // the first.
    for (std::string& each : shown()) {
      // Both prefixes are needed, since "2c00 " does not start with "c00 ". The space keeps longer
      // codes from matching.
      if (!each.starts_with("2c00 ") && !each.starts_with("c00 ")) kept.push_back(std::move(each));
    }
    return kept;
  }
  // Leaves the messages in place, so the test can check them with told() or drop them.
  void type_customer(std::string_view id) {
    enter(na, id);
    seed_orders::name();
  }
  // Reads the list offered at a prompt from the screen record, where it is kept per prompt, not
  // from the data the slots hold.
  std::string choices(slot s) const {
    return field::fld_text(task.screen_record, screen::screen_field::default_value, prompt(s));
  }
  // Stores the hash of the password, never its plain text. The ASSERT macros return from the
  // function they stand in, so this has to stay void, and a failure ends the helper but not the
  // calling test.
  void supervisor_password(const std::string& password) {
    buf_block* const defaults = record::rconel(db, 10);
    ASSERT_NE(defaults, nullptr);
    field::fld_put(defaults, 2, 44, acctutil::hash_password(password));
    ASSERT_NE(record::rcwrt(db, defaults), 0);
    basecore::buf_free(defaults);
  }
};

TEST_F(SeedHeader, ACustomerBringsNoticesCommentsShipToTermsAndAccounts) {
  type_customer("C100");
  EXPECT_THAT(told(), ElementsAre("2000000 Customer requires ORGANIC seed when available"));
  EXPECT_EQ(link(na), find(file_kind::name, "C100"));
  EXPECT_EQ(text(address_line), "Miller Family Farms, 410 County Road 9, Elm Grove IA 50101");
  EXPECT_EQ(text(co, 1), "|Call before delivery");
  EXPECT_EQ(text(co, 2), "");   // the ';' line stays in the office
  EXPECT_EQ(text(st), "S101");  // the one ship-to
  // With a single ship-to there is nothing to choose: the prompt is filled and the list stays
  // empty. Two ship-tos give the opposite.
  EXPECT_EQ(choices(st), "");
  EXPECT_EQ(text(te), "NET 30");
  EXPECT_EQ(std::string(wb().customer_price_code), "A");
  EXPECT_EQ(link(ag), find(file_kind::ledger, "1200"));
  EXPECT_FALSE(text(ag).empty());
  EXPECT_EQ(std::string(wb().last_customer_text), "C100");
  EXPECT_EQ(wb().name_error_prompt, 0);
  EXPECT_FALSE(has_flag(task, goto_prompt));

  // Key 43 brings the last customer back.
  enter(na, "C2");
  // Set after enter() so that the key is in force when the handler runs. "C2" is typed but not
  // looked up: last_customer_text, still C100, takes its place.
  task.last_key = 43;
  seed_orders::name();
  EXPECT_EQ(text(na), "C100");
  EXPECT_EQ(link(na), find(file_kind::name, "C100"));
  told();
}

TEST_F(SeedHeader, TwoShipTosAreOfferedInBothListsWithTheirExactBytes) {
  type_customer("C200");
  EXPECT_EQ(text(st), "");
  // Entries are parted by the byte FE, and each is the id, a semicolon and the name in braces. The
  // first entry has an empty id and no name, so the list starts with a bare semicolon.
  const std::string list =
      ";\xfe"
      "S201; - {Smith Dairy, West Barn}\xfe"
      "S202; - {Smith Dairy Store}";
  EXPECT_EQ(choices(st), list);
  EXPECT_EQ(choices(eu), list);
  // A customer with one ship-to empties them again.
  type_customer("C100");
  EXPECT_EQ(choices(st), "");
  EXPECT_EQ(choices(eu), "");
  told();
}

TEST_F(SeedHeader, CommentLinesAreMergedOnceAfterTheRunningPosition) {
  change_customer("C100", [](buf_block* r) {
    field::fld_put(r, seed_customer::comments, 1, ";internal");
    field::fld_put(r, seed_customer::comments, 2, "|Call before delivery");
    field::fld_put(r, seed_customer::comments, 3, "Gate code 1234");
    field::fld_put(r, seed_customer::comments, 4, "~Unload at the bin");
  });
  // Put there before the customer is typed, to show that a line already present is not added a
  // second time.
  put_slot(wb(), co, "|Call before delivery", 1);
  type_customer("C100");
  EXPECT_EQ(text(co, 1), "|Call before delivery");
  EXPECT_EQ(text(co, 2), "Gate code 1234");  // unmarked: added once, never over the whole prompt
  EXPECT_EQ(text(co, 3), "~Unload at the bin");
  EXPECT_EQ(text(co, 4), "");
  // Entering the customer again adds nothing.
  type_customer("C100");
  EXPECT_EQ(text(co, 4), "");
  told();
}

TEST_F(SeedHeader, StatusLettersRefuseOrTellInTheirOrder) {
  // The status holds several characters, each with its own effect. The charge message comes first
  // although its 3 stands second, so the messages follow the handler's order and not the stored
  // one.
  change_customer("C700", [](buf_block* r) { field::fld_put(r, seed_customer::status, 1, "934"); });
  type_customer("C700");
  EXPECT_THAT(told(),
              ElementsAre("2000000 Customer is prohibited from charging on account.\nThis must be "
                          "a CASH or CREDIT/DEBIT CARD sale.",
                          "2000000 Customer requires Purchase Order",
                          "2000000 Customer requires ORGANIC seed when available"));
  // The ban on charging also replaces the customer's terms.
  EXPECT_EQ(text(te), "CASH");
  EXPECT_EQ(wb().customer_requires_po, 1);

  // The customer accepted just before is now refused. The refusal has to clear the text and the
  // link that the accepted entry left, not merely leave them unset.
  change_customer("C700", [](buf_block* r) { field::fld_put(r, seed_customer::status, 1, "0"); });
  type_customer("C700");
  EXPECT_THAT(told(), ElementsAre("44 Customer is inactive"));
  EXPECT_EQ(text(na), "");
  EXPECT_EQ(link(na), 0);
  EXPECT_EQ(wb().name_error_prompt, prompt(na));
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(SeedHeader, MirkasKeepsTheTermsOfACustomerWhoMayNotCharge) {
  settings("SITE CODE = MIRKAS\n");
  // Without this check a setting that never took hold would show up only as a puzzling result for
  // the terms below.
  ASSERT_TRUE(acctutil::site_is("MIRKAS"));
  change_customer("C700", [](buf_block* r) { field::fld_put(r, seed_customer::status, 1, "3"); });
  type_customer("C700");
  told();
  // Status 3 turns the terms into CASH at other sites, as the status test shows. Here the
  // customer's own NET 30 stays.
  EXPECT_EQ(text(te), "NET 30");
}

TEST_F(SeedHeader, AHoldNeedsTheRightTheAnswerAndWithTheSettingThePassword) {
  // Each row goes one step further: no right, right but answer N, answer Y, then Y with a wrong
  // and with the correct password. Only the third and fifth rows get through, the third because
  // its setting asks for no password.
  const struct {
    const char* rights;
    const char* setting;
    const char* answer;    // to the hold question; null: not asked
    const char* password;  // null: not asked
    bool accepted;
  } cases[] = {
      {"RIGHT 4,27 = 1FB\n", "", nullptr, nullptr, false},
      {"RIGHT 4,27 = 1FF\n", "", "N", nullptr, false},
      {"RIGHT 4,27 = 1FF\n", "", "Y", nullptr, true},
      {"RIGHT 4,27 = 1FF\n", "CUSTOMERHOLDPASSWORD = Y\n", "Y", "wrong", false},
      {"RIGHT 4,27 = 1FF\n", "CUSTOMERHOLDPASSWORD = Y\n", "Y", "harvest", true},
  };
  // Stored once in the database before the loop. start() runs again in every round, and the last
  // row still needs the password then.
  supervisor_password("harvest");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rights) + c.setting + (c.answer ? c.answer : "-"));
    // Settings and rights are in place before start(), and told() then drops the messages of the
    // new start.
    settings(c.setting, c.rights);
    start();
    told();
    // Answers are scripted before the customer is typed, because the questions come up inside the
    // handler.
    if (c.answer) error::script_answer("Are you authorized to proceed", c.answer);
    if (c.password) error::script_answer("password", c.password);
    type_customer("C300");
    const std::vector<std::string> messages = told();
    // Only the row without the right gets the flat refusal. In the other rows the messages are not
    // compared.
    if (!c.answer) {
      EXPECT_THAT(messages, Contains("1000004 Customer has a hold on all activity.\nYou are not "
                                     "authorized to proceed."));
    }
    // An answer left over means its question never came up, so this proves that both the hold
    // question and the password were asked where the row expects them.
    EXPECT_THAT(error::untaken_answers(), IsEmpty());
    EXPECT_EQ(text(na), c.accepted ? "C300" : "");
    // Compares two truths: the address must be filled exactly when the customer is accepted, so a
    // refused customer shows nothing of its record.
    EXPECT_EQ(text(address_line).empty(), !c.accepted);
    EXPECT_EQ(has_flag(task, goto_prompt), !c.accepted);
    EXPECT_EQ(wb().name_error_prompt, c.accepted ? 0 : prompt(na));
  }
}

TEST_F(SeedHeader, ANonCustomerIsRefusedButNotWhenLeavingThePrompt) {
  type_customer("E100");
  EXPECT_THAT(told(), ElementsAre("44 Name must be a customer"));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(wb().name_error_prompt, prompt(na));
  enter(na, "E100");
  // Set after enter(), like the key above. With exit code 3 the same bad name brings no message
  // and does not send the cursor back, but name_error_prompt still marks the prompt as wrong.
  task.exit_code = 3;
  seed_orders::name();
  EXPECT_THAT(told(), IsEmpty());
  EXPECT_FALSE(has_flag(task, goto_prompt));
  EXPECT_EQ(wb().name_error_prompt, prompt(na));
}

TEST_F(SeedHeader, TheShipToFreeTextAndTheOtherNamePrompts) {
  type_customer("C200");
  told();
  // C200 has two ship-tos, so none was filled in and one is typed here.
  enter(st, "S201");
  seed_orders::name();
  EXPECT_EQ(link(st), find(file_kind::name, "S201"));
  // Free text and a chosen ship-to exclude each other: entering the text must clear both the shown
  // id and its link, or the order would keep pointing to S201.
  enter(seed_orders::os, "Back gate, Route 4");
  seed_orders::name();
  EXPECT_EQ(text(st), "");
  EXPECT_EQ(link(st), 0);
  enter(pr, "C100");
  seed_orders::name();
  // This prompt shows the id with the name after it, whereas the customer prompt keeps the bare
  // id.
  EXPECT_EQ(text(pr), "C100, Miller Family Farms");
  EXPECT_THAT(told(), IsEmpty());
}

TEST_F(SeedHeader, TheLicenceTextComesFromTheEndUserThenTheShipToThenTheCustomer) {
  change_customer("C100", [](buf_block* r) {
    // Codes and texts are parallel lists: the text at position 1 belongs to the code at position
    // 1.
    field::fld_put(r, seed_customer::licence_codes, 1, "RR2");
    field::fld_put(r, seed_customer::licence_texts, 1, "LIC-MILLER");
  });
  change_customer("C200", [](buf_block* r) {
    // Lower case on purpose. The line below carries RR2, and the text is still found, so the codes
    // match without regard to case.
    field::fld_put(r, seed_customer::licence_codes, 1, "rr2");
    field::fld_put(r, seed_customer::licence_texts, 1, "LIC-SMITH");
  });
  type_customer("C100");
  told();
  // The code on the order line decides which licence is looked for, so it must be there before the
  // name handler runs.
  put_slot(wb(), tra, "RR2", 1);
  enter(eu, "S101");  // a name without a customer record: the ship-to, then the customer
  seed_orders::name();
  EXPECT_EQ(text(zo), "LIC-MILLER");
  // C200 has a customer record of its own with the code, so its text replaces the one found
  // through the customer.
  enter(eu, "C200");
  seed_orders::name();
  EXPECT_EQ(text(zo), "LIC-SMITH");
  EXPECT_THAT(told(), IsEmpty());
}

TEST_F(SeedHeader, AccountsAndTerms) {
  enter(ag, "1200");
  // One handler serves both account prompts; the prompt set by enter() decides which account of
  // the work block is filled.
  account();
  EXPECT_EQ(link(ag), find(file_kind::ledger, "1200"));
  EXPECT_EQ(wb().receivable_account.value.main, find(file_kind::ledger, "1200"));
  enter(lg, "4010");
  account();
  EXPECT_EQ(link(lg), find(file_kind::ledger, "4010"));
  EXPECT_EQ(wb().customer_line_account.value.main, find(file_kind::ledger, "4010"));
  // An unknown number records both the prompt and the line of the error and asks for the cursor to
  // go back.
  enter(ag, "9999");
  account();
  EXPECT_EQ(wb().account_error_prompt, prompt(ag));
  EXPECT_EQ(wb().account_error_line, 1);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  told();

  // The terms put the receivable account back over another one.
  enter(ag, "4010");
  account();
  EXPECT_EQ(wb().receivable_account.value.main, find(file_kind::ledger, "4010"));
  // Changed in the work block alone, so the prompt still shows 4010. Only terms() can bring 1200
  // back to the prompt.
  wb().receivable_account.value.main = find(file_kind::ledger, "1200");
  // Typed in lower case; the handler puts the stored spelling in its place.
  enter(te, "net 30");
  terms();
  EXPECT_EQ(text(te), "NET 30");
  EXPECT_EQ(link(ag), find(file_kind::ledger, "1200"));
  EXPECT_THAT(told(), IsEmpty());
}

TEST_F(SeedHeader, TheOrderNumberLoadsOnlyAnExactOtherOrder) {
  enter(on, "700");  // a prefix of 7000
  seed_orders::order();
  // A near match must leave the address at 0 and the typed text alone, so that a new number can be
  // the start of an existing one.
  EXPECT_EQ(wb().order_address, 0);
  EXPECT_EQ(text(on), "700");
  enter(on, "7000");
  seed_orders::order();
  EXPECT_EQ(wb().order_address, order("7000"));
  EXPECT_EQ(text(na), "C100");
  // Borrowed for the comparison only; the work block keeps the buffer.
  const buf_block* const shown_order = wb().loaded_order;
  enter(on, "7000");
  seed_orders::order();
  EXPECT_EQ(wb().loaded_order, shown_order);  // nothing read again
}

TEST_F(SeedHeader, AnotherSalesmansOrderIsRefusedBeforeItIsShown) {
  settings("", "RIGHT 4,27 = 1FF\nLSV = Y\n");  // ANN is no salesman of 7000
  start();
  told();
  enter(on, "7000");
  seed_orders::order();
  EXPECT_THAT(told(),
              ElementsAre("44 This order belongs to another\rsalesman. You may not view it."));
  // An address of 0 and an empty customer show that the refusal came before anything of the order
  // reached the screen.
  EXPECT_EQ(wb().order_address, 0);
  EXPECT_EQ(text(na), "");
}

TEST_F(SeedHeader, TheDateBecomesTheDefaultDate) {
  enter(od, "03/15/2026");
  date();
  EXPECT_EQ(std::string(wb().date_text), "03/15/2026");
  // Neither the month nor the day exists, so the last good date must stay.
  enter(od, "13/45/2026");
  date();
  EXPECT_EQ(std::string(wb().date_text), "03/15/2026");
}

// Two screens of the order at once, each pricing with its own customer's tax rate.
TEST_F(SeedHeader, EachTaskPricesWithTheTaxRateOfItsOwnCustomer) {
  // Types into whichever task is given. The field calls with record 0 work on the current task, so
  // that task must be current already.
  const auto type_at = [&](PWS& at, slot s, std::string_view typed) {
    at.cur_prompt = prompt(s);
    at.cur_line = 1;
    field::fld_put(0, prompt(s), 1, typed);
    // A string_view need not end in a zero, so its length is passed along; snprintf cuts what does
    // not fit and ends the text.
    std::snprintf(at.input_text, sizeof at.input_text, "%.*s", static_cast<int>(typed.size()),
                  typed.data());
    at.exit_code = 1;
    at.last_key = 0;
  };
  // The price has four decimals and the total two: 1000000 is 100.00, or 10000 before tax. No
  // quantity is set, and the line counts as one unit.
  const auto taxable_line = [&](PWS& at) {
    field::fld_put(0, prompt(up), 1, "1000000");
    field::fld_put(0, prompt(tx), 1, "Y");
    at.cur_line = 1;
    price_line(db, 0);
    return field::fld_text(0, prompt(gt), 1);
  };

  type_at(task, na, "C100");  // Iowa
  seed_orders::name();
  told();

  // No PutPWS follows, so everything from here to the switch back relies on the new task being the
  // current one. It shares the dataset but gets its own screen, data and work block.
  PWS& other = *screen::CreatePWS(nullptr);
  other.dataset = task.dataset;
  screen_text::parsed_screen parsed = screen_text::parse(seed_screen_file(), "ZR.screen");
  // release() hands the record over to the task; otherwise it would be freed together with the
  // parsed screen.
  other.screen_record = parsed.record.release();
  other.data_record = record::rctmp();
  std::snprintf(other.screen_name, sizeof other.screen_name, "ZR");
  screen::nullscreenarrays(other.screen_record);
  ini();
  // Taken only after ini(), which sets up the block of the new task.
  work_block& second = *block_of(other);
  type_at(other, na, "C200");
  seed_orders::name();
  type_at(other, st, "S201");  // Minnesota
  seed_orders::name();
  told();
  const std::string other_total = taxable_line(other);

  // The first task is priced only after the second has loaded its customer. A rate shared between
  // tasks would show here as the wrong total.
  screen::PutPWS(&task);
  const std::string own_total = taxable_line(task);
  EXPECT_NE(wb().order_tax_rate, second.order_tax_rate);
  // The rate has four decimals too: 6.5 percent is 65000, a hundredth of it is 650, and 10000 plus
  // 650 gives 10650.
  EXPECT_EQ(own_total, std::to_string(10'000 + wb().order_tax_rate / 100));
  EXPECT_EQ(other_total, std::to_string(10'000 + second.order_tax_rate / 100));
  EXPECT_EQ(own_total, "10650");  // 6.5 percent

  // The second block is released while its own task is current. The first task is then put back,
  // since the fixture goes on with it.
  screen::PutPWS(&other);
  drop_loaded_order(other, second);
  basecore::buf_free(std::exchange(second.scratch_record, nullptr));
  close_filing_events(second.events);
  sales::give_back_defaults(second.defaults);
  screen::PutPWS(&task);
  told();
}

}  // namespace
