// The other header prompts of the invoice screen: the number, the date, the account groups, the
// terms, the status, the invoice credited, the purchase order and the cost code.
#include "invoicing/header.h"
#include "invoicing/tests/header_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/exchange/exchange.h"
#include "record/records.h"

namespace {

using namespace invoicing;

// Runs the handlers of the header prompts one at a time against the demo company and checks the
// prompts, the work block and the messages. The pattern is enter(), the handler, then shown(),
// which hands over the messages so far and empties the list; a test that skips it would find old
// messages in its next check. Questions and list picks are scripted before the handler that asks
// for them. Several tests build on the state their earlier steps left, so the order of the steps
// matters.
constexpr char name_box[] = "2c02 {{c=blue,a=0,s=16}}";

struct Header : header_test {
  Header() { start(); }
  // The customer C100 on the new invoice, its name box taken.
  void with_customer(std::string_view id = "C100") {
    // Taking the name puts boxes among the messages. The loop checks them and removes them too, so
    // that a test can afterwards expect exactly its own messages.
    enter(nm, id);
    invoicing::name();
    for (const std::string& each : shown()) EXPECT_THAT(each, StartsWith(name_box));
  }
};

TEST_F(Header, TheNumberLoadsAStoredInvoiceOnce) {
  // A new number.
  enter(zb, "2000");
  invoicing::invoice();
  EXPECT_EQ(wb().document.typed_new_number, 1);
  EXPECT_EQ(wb().document.loaded_address, 0);

  // A stored one is loaded.
  wb().document.typed_new_number = 0;
  enter(zb, "1001");
  invoicing::invoice();
  EXPECT_EQ(wb().document.loaded_address, invoice("1001"));
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(po), "PO-7781");
  EXPECT_EQ(wb().document.typed_new_number, 0);

  // The number on screen again: no reload, and it counts as typed.
  buf_block* const held = wb().document.loaded_record;
  // A value that the stored invoice does not have: a reload would bring PO-7781 back. Together
  // with the unchanged record pointer it shows that the clerk's edits survive typing the same
  // number again.
  put_slot(wb(), po, "CHANGED");
  enter(zb, "1001");
  invoicing::invoice();
  EXPECT_EQ(wb().document.loaded_record, held);
  EXPECT_EQ(text(po), "CHANGED");
  EXPECT_EQ(wb().document.typed_new_number, 1);

  // Nothing typed.
  enter(zb, "");
  invoicing::invoice();
  EXPECT_EQ(wb().document.typed_new_number, 0);
}

TEST_F(Header, AnInvoiceOfAnotherSalesmanIsNeverShown) {
  wb().lsv_on = 1;
  gbl().station.user_name = "ORTEGA";
  enter(zb, "1001");
  invoicing::invoice();
  EXPECT_THAT(shown(),
              ElementsAre("44 This invoice belongs to another\rsalesman. You may not view it."));
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(text(po), "");
  EXPECT_EQ(text(mode_label), "Add:");

  // The salesman's own user sees it.
  gbl().station.user_name = "LARSEN";
  enter(zb, "1001");
  invoicing::invoice();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(wb().document.loaded_address, invoice("1001"));
  // An invoice without a salesman is nobody's to see.
  invoicing::clear();
  // The screen was cleared first, so the 0 expected below is not confused with the address of
  // 1001, loaded just before.
  enter(zb, "1002");
  invoicing::invoice();
  EXPECT_THAT(shown(), SizeIs(1));
  EXPECT_EQ(wb().document.loaded_address, 0);
  gbl().station.user_name.clear();
}

TEST_F(Header, ADateIsTakenOnlyWhenItIsOne) {
  const struct {
    const char* typed;
    bool taken;
  } cases[] = {{"03152026", true},  {"3/5/26", true},    {"3/5/2026", true}, {"13/45/2026", false},
               {"02302026", false}, {"3-5-2026", false}, {"315", false},     {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A known earlier date, put back for each case, shows whether a refused entry left the
    // accepted date alone. Eight digits or slashes with a year of two or four digits are taken;
    // month 13, 30 February, dashes, too few digits and an empty entry are not.
    std::snprintf(wb().doc_date_text, sizeof wb().doc_date_text, "01012026");
    enter(dt, c.typed);
    EXPECT_EQ(invoicing::date_entry(), c.taken ? 1 : 0);
    EXPECT_EQ(std::string(wb().doc_date_text), c.taken ? c.typed : "01012026");
    EXPECT_EQ(text(dt), c.typed);  // as typed, for the clerk to correct
    if (c.taken) {
      EXPECT_THAT(shown(), IsEmpty());
      EXPECT_EQ(acctutil::default_date(), text::text_to_date(c.typed));
    } else {
      EXPECT_THAT(shown(), ElementsAre(join("4 Not a date: ", c.typed)));
      EXPECT_TRUE(has_flag(task, goto_prompt));
    }
  }
}

TEST_F(Header, TheAccountGroupsTakeTheirAccounts) {
  const auto group_links = [&](slot s) {
    std::vector<int64_t> links;
    for (int i = 0; i < 6; ++i) links.push_back(field::fld_num(0, prompt(s) + i, 1));
    return links;
  };
  const auto gl = [&](const char* number) {
    index_key key = key_of(number);
    return record::ixexac(db, gbl().file_tables[db].of(file_kind::ledger).index(1), key);
  };

  // GP holds a profit centre: links 2 to 6 go into GP to GP+4, GP+5 stays.
  field::fld_put_num(0, prompt(gp) + 5, 1, 777);
  enter(gp, ".20");
  invoicing::account();
  shown();
  // An account of one part fills the first link and zeroes the other four that belong to the
  // entry. The 777 put into GP+5 beforehand tells a prompt left alone from one written as zero.
  EXPECT_EQ(group_links(gp), (std::vector<int64_t>{gl(".20"), 0, 0, 0, 0, 777}));

  // AC: the next lines' default.
  enter(ac, "4010.10", 2);
  invoicing::account();
  shown();
  // The entry is split at the point: 4010.10 gives the main account 4010 and the first level .10,
  // each with its own ledger record. The typed text is kept beside the links.
  EXPECT_EQ(wb().default_line_account.value.main, gl("4010"));
  EXPECT_EQ(wb().default_line_account.value.levels[0], gl(".10"));
  EXPECT_EQ(std::string(wb().default_line_account.text), "4010.10");
  EXPECT_EQ(wb().customer_line_account.value.main, gl("4010"));
  EXPECT_EQ(field::fld_num(0, prompt(ac), 2), gl("4010"));

  // TN of an account that is no receivable: told, and taken.
  enter(tn, "1010");
  invoicing::account();
  EXPECT_THAT(shown(), Contains("1000800 Account is not accounts receivable"));
  EXPECT_EQ(group_links(tn)[0], gl("1010"));
  EXPECT_EQ(wb().ar_account.value.main, gl("1010"));
  EXPECT_EQ(wb().account_error_flag, 0);

  // CC of an account that is no cash in bank: refused, the group as it was.
  const std::vector<int64_t> before = group_links(cc);
  enter(cc, "4010");
  invoicing::account();
  EXPECT_THAT(shown(), Contains(build_message(0x1000004, "Account must be cash in bank")));
  // A refusal must not leave a half-written group, so all six links are compared with those from
  // before the entry. The error flag and the prompt number record where it happened.
  EXPECT_EQ(group_links(cc), before);
  EXPECT_EQ(wb().account_error_flag, 1);
  EXPECT_EQ(wb().account_error_prompt, prompt(cc));

  // TC also becomes the default tax account.
  enter(tc, "2200");
  invoicing::account();
  shown();
  EXPECT_EQ(wb().default_tax_account.value.main, gl("2200"));
  // The flag was 1 after the refusal at CC, so this also shows that an accepted account resets it.
  EXPECT_EQ(wb().account_error_flag, 0);
}

TEST_F(Header, TheListKeyAtAnAccountSearchesWithAWildCard) {
  enter(tc, "22", 1, enter_exit);
  // Set after enter(), which zeroes last_key.
  task.last_key = '*';
  dbselect::clear_picks();
  // Discards lists kept from earlier, so that the single list counted below is the one this
  // look-up made.
  dbselect::take_pick_lists();
  invoicing::account();
  shown();
  // The key ended the entry as Enter does, and the look-up listed the accounts.
  EXPECT_EQ(task.exit_code, 1);
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(lists[0].rows, Not(IsEmpty()));
}

TEST_F(Header, TermsAreParsedAndMarkTheStatus) {
  const struct {
    const char* typed;
    const char* terms;
    const char* status;
    uint16_t credit, debit;
  } cases[] = {
      {"net 10", "NET 10", "", 0, 0},
      {"REPAIR", "REPAIR,CRMEMO", "5", 1, 0},
      {"NET 30,DBMEMO", "NET 30,DBMEMO", "8", 0, 1},
      {"CC", "CC", "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The status is emptied for each case, so that what is read afterwards comes from these terms
    // and not from the case before. REPAIR, for example, gains CRMEMO and sets status 5 with the
    // credit mark, while net 10 is only put in capitals and leaves the status empty.
    put_slot(wb(), fl, "");
    enter(tr, c.typed);
    invoicing::terms();
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_EQ(text(tr), c.terms);
    EXPECT_EQ(text(fl), c.status);
    EXPECT_EQ(wb().credit_memo_mark, c.credit);
    EXPECT_EQ(wb().debit_memo_mark, c.debit);
  }
  // A second pass over repair terms keeps them as they are.
  enter(tr, "REPAIR,CRMEMO");
  invoicing::terms();
  EXPECT_EQ(text(tr), "REPAIR,CRMEMO");
  // A cash sale prefixes CASH, and the cash account follows.
  wb().name_state = 1;
  enter(tr, "NET 10");
  invoicing::terms();
  EXPECT_EQ(text(tr), "CASH,NET 10");
  EXPECT_EQ(text(cc), wb().default_cash_account.text);
}

TEST_F(Header, TermsThatMarkTheStatusNeedACustomer) {
  for (const uint16_t state : {1, 0}) {
    SCOPED_TRACE(state);
    put_slot(wb(), fl, "");
    wb().name_state = state;
    wb().document.terms_block = {};
    // The flag is set directly on an emptied block, so apply_terms_kinds() is tried without the
    // parsing of terms(). With name_state 1 it is refused and the status stays empty; with 0 the
    // status is written.
    wb().document.terms_block.flags = acctutil::terms_flag::status_kind;
    invoicing::apply_terms_kinds(task, wb());
    if (state) {
      EXPECT_THAT(shown(), ElementsAre("44 Name must be a customer"));
      EXPECT_EQ(text(fl), "");
    } else {
      EXPECT_THAT(shown(), IsEmpty());
      EXPECT_EQ(text(fl), "7");  // 0x80
    }
  }
}

TEST_F(Header, TermsThatCannotBeReadChangeNothing) {
  const std::string before = text(tr);
  enter(tr, "NET X");
  invoicing::terms();
  EXPECT_THAT(shown(), ElementsAre("4 These terms cannot be read: NET X"));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  // The parsed terms and the prompt differ on purpose here: the block keeps the last terms that
  // could be read, while the prompt keeps the clerk's text.
  EXPECT_EQ(wb().document.terms_block.text, before);
  EXPECT_EQ(text(tr), "NET X");  // as typed
}

TEST_F(Header, CreditTermsMoveTheCashAmountWhenTheClerkAgrees) {
  show_invoice("1001");
  // Set after show_invoice(), which puts change_mode back to 0.
  wb().document.change_mode = 1;
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    field::fld_put(0, prompt(pd), 0, "25.00");
    field::fld_put(0, prompt(ca), 0, "10.00");
    error::script_answer("Invoice shows a {Cash Amount}", answer);
    enter(tr, "NET 30");
    invoicing::terms();
    EXPECT_THAT(shown(), ElementsAre("420 Invoice shows a {Cash Amount}. Zero\376this out and move "
                                     "it to {A/R}"));
    // On Y the cash amount is taken off the paid amount, 25.00 - 10.00 = 15.00, and then emptied.
    // On N both stay, which is why both prompts are filled anew for each answer.
    EXPECT_EQ(field::fld_text(0, prompt(pd), 0), *answer == 'Y' ? "15.00" : "25.00");
    EXPECT_EQ(field::fld_text(0, prompt(ca), 0), *answer == 'Y' ? "" : "10.00");
  }
  wb().document.change_mode = 0;
}

TEST_F(Header, AForeignDocumentKeepsThePaidAmountInItsCurrency) {
  settings("EXCHANGE RATE = 2000000\n");
  task.flag_word_6.set(0x400000);
  show_invoice("1001");
  wb().document.change_mode = 1;
  field::fld_put(0, prompt(pd), 0, "25.00");
  field::fld_put(0, prompt(ca), 0, "10.00");
  error::script_answer("Invoice shows a {Cash Amount}", "Y");
  enter(tr, "NET 30");
  invoicing::terms();
  shown();
  // The prompt itself holds the home amount, 25.00 - 10.00, and the prompt after it the same
  // amount in the document's currency. Both have to change together.
  EXPECT_EQ(field::fld_text(0, prompt(pd), 0), "15.00");
  // 1500 hundredths at 2 home units to one: 750, in millionths.
  EXPECT_EQ(field::fld_text(0, prompt(pd) + 1, 0), "750000000");
  wb().document.change_mode = 0;
  task.flag_word_6.clear(0x400000);
}

TEST_F(Header, TheStatusRefusesVoidAndCreditByHand) {
  const struct {
    const char* typed;
    const char* kept;
    texts messages;
  } cases[] = {
      {"0", "", {"2000000 You must use F8 to void a document"}},
      {"5", "", {"2000000 You must use Invc to CR field to make credit invoice"}},
      {"12", "12", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The prompt after TN receives the status that stood before the entry, here the 2 of
    // old_input. It is emptied for each case to show that this happens for refused and accepted
    // entries alike.
    field::fld_put(0, prompt(tn) + 1, 1, "");
    std::snprintf(task.old_input, sizeof task.old_input, "2");
    enter(fl, c.typed);
    invoicing::flag();
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(text(fl), c.kept);
    EXPECT_EQ(field::fld_text(0, prompt(tn) + 1, 1), "2");
  }
  // A voided invoice may keep its void.
  show_invoice("1003");
  enter(fl, "0");
  invoicing::flag();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(fl), "0");
}

TEST_F(Header, TheInvoiceCreditedMustBeTheCustomers) {
  with_customer("C100");
  enter(to, "9999");
  invoicing::credit_invoice();
  EXPECT_THAT(shown(), ElementsAre(build_message(4, "Invoice not found")));
  EXPECT_EQ(link(to), 0);

  enter(to, "1003");  // C200's
  invoicing::credit_invoice();
  EXPECT_THAT(shown(), ElementsAre("800 Invoice doesn't belong to customer"));
  EXPECT_EQ(link(to), 0);

  // Emptied so that the 5 below comes from the credit. Linking the invoice also changes the terms,
  // the credit mark and the terms flags, and these have to agree.
  put_slot(wb(), fl, "");
  enter(to, "1001");
  invoicing::credit_invoice();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(link(to), invoice("1001"));
  EXPECT_EQ(text(fl), "5");
  EXPECT_EQ(text(tr), "NET 30,CRMEMO");
  EXPECT_EQ(wb().credit_memo_mark, 1);
  EXPECT_TRUE(wb().document.terms_block.flags & acctutil::terms_flag::credit_memo);

  enter(to, "");
  invoicing::credit_invoice();
  EXPECT_EQ(link(to), 0);
}

TEST_F(Header, AUsedPurchaseOrderOffersItsInvoice) {
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    invoicing::clear();
    error::script_answer("Customer PO number has been used", answer);
    enter(po, "PO-7781");
    invoicing::purchase_invoice();
    EXPECT_THAT(shown(), ElementsAre("420 Customer PO number has been used.\376Examine it."));
    EXPECT_EQ(wb().document.loaded_address, *answer == 'Y' ? invoice("1001") : 0);
  }
  // The invoice on screen: nothing is asked.
  enter(po, "PO-7781");
  // The last pass answered Y, so 1001 is still loaded when its own purchase order is entered
  // again.
  invoicing::purchase_invoice();
  EXPECT_THAT(shown(), IsEmpty());
  // A new purchase order.
  invoicing::clear();
  enter(po, "PO-NEW");
  invoicing::purchase_invoice();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(wb().document.loaded_address, 0);
}

TEST_F(Header, APurchaseOrderWithTheMarkedByteIsFoundToo) {
  const dma address = invoice("1002");
  // The order number and the marker are written to the stored invoice, because the look-up
  // searches the database and not the screen.
  buf_block* const stored = record::rcredl(db, address);
  field::fld_put(stored, sales_invoice::customer_po, 1, "PO-SECOND");
  field::fld_put_num(stored, sales_invoice::marker.field, sales_invoice::marker.width, 1);
  ASSERT_NE(record::rcwrt(db, stored), 0);
  basecore::buf_free(stored);
  error::script_answer("Customer PO number has been used", "Y");
  enter(po, "PO-SECOND");
  invoicing::purchase_invoice();
  EXPECT_THAT(shown(), SizeIs(1));
  EXPECT_EQ(wb().document.loaded_address, address);
}

TEST_F(Header, TheSearchListsTheCustomersUnpaidInvoices) {
  enter(po, "*");
  invoicing::purchase_invoice();
  EXPECT_THAT(shown(), ElementsAre(build_message(4, "Customer must be specified")));

  with_customer("C800");
  enter(po, "*");
  invoicing::purchase_invoice();
  EXPECT_THAT(shown(), ElementsAre("800 No unpaid orders"));
  EXPECT_TRUE(has_flag(task, goto_prompt));

  invoicing::clear();
  with_customer("C100");
  dbselect::take_pick_lists();
  // Scripted before the call, since the handler shows the list and acts on the pick before it
  // returns. Row 1 is the only unpaid invoice, and picking it loads it.
  dbselect::script_pick({dbselect::pick_kind::row, 1});
  enter(po, "*");
  invoicing::purchase_invoice();
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (texts{"Date", "Invoice", "Description", "Balance"}));
  ASSERT_EQ(lists[0].rows.size(), 1u);  // 1000 is paid
  EXPECT_EQ(lists[0].rows[0].texts, (texts{"021026", "1001", "Hybrid Seed Corn 101", "3929.85"}));
  EXPECT_EQ(wb().document.loaded_address, invoice("1001"));
}

TEST_F(Header, TheCostCodeRoundsTheCostToWholeUnits) {
  std::snprintf(wb().default_price_code, sizeof wb().default_price_code, "B");
  const struct {
    const char* cost;
    const char* code;
  } cases[] = {{"149", "B1"}, {"150", "B2"}, {"49", ""}, {"", ""}, {"-150", "B-2"}};
  // The cost is in hundredths and a half is rounded away from zero: 149 gives 1, 150 gives 2 and
  // -150 gives -2. A cost that rounds to zero, such as 49, leaves the code empty, without even its
  // letter.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    put_slot(wb(), hc, c.cost, 2);
    task.cur_line = 2;
    invoicing::show_cost();
    EXPECT_EQ(text(cu, 2), c.code);
  }
  wb().default_price_code[0] = 0;
  put_slot(wb(), hc, "1000", 2);
  // Without a default price code the letter is Q, and 1000 hundredths make 10. The current line is
  // still 2 from the loop.
  invoicing::show_cost();
  EXPECT_EQ(text(cu, 2), "Q10");
}

}  // namespace
