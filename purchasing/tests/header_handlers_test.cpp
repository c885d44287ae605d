// The header handlers: the vendor, its linked names, the accounts, the terms, the status text, the
// control number, the vendor's invoice number, the dates and the control total.
#include <gtest/gtest.h>

#include <tuple>

#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/string/compare.h"
#include "purchasing/tests/purchase_fixture.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "screen/prompt/screen_record.h"

using namespace purchasing;

namespace {

namespace recs = purchasing_records;
namespace pi = purchasing_records::purchase_invoice;

// Each test types into one prompt through enter() and then checks what the handler left in the
// screen texts, the links, the block, the task's flags and the message transcript. SetUp starts a
// fresh screen each time, but the transcript and the recorded calls are taken from shared places,
// so a test must drain what it does not mean to check.
struct Header : purchase_test {
  void SetUp() override {
    // Due dates in the tests count from this day: 30 days give 03/12/2026, because February 2026
    // has 28 days. Another date here changes the expected DD texts.
    gbl().today_date.store(text::text_to_date("02/10/2026"));
    start();
    // Messages from starting the screen are dropped, so that the tests see the handlers' messages
    // alone.
    error::take_transcript();
  }
  // What a test left unread is taken here, or it would show up in the next test's messages.
  void TearDown() override { messages(); }
  void vendor(std::string_view id) { enter(nm, id, purchasing::name); }
  // The choices offered at ST are kept in the screen record, in the default value of that prompt,
  // and not in the purchase record. An empty string means that nothing is offered.
  std::string st_choices() const {
    return field::fld_text(task.screen_record, screen::screen_field::default_value, prompt(st));
  }
  // Edits the stored vendor only. The screen shows the change once the vendor is entered again.
  void change_vendor(std::string_view id, const std::function<void(buf_block*)>& edit) {
    change(vendor_of(id), edit);
  }
  // Takes the whole transcript but returns the plain messages alone; questions are dropped too, so
  // a test about a question reads the transcript itself. The flags come first in hex without a
  // prefix, as in "2000000 Invalid date: 13/45/2026".
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const error::message& each : error::take_transcript()) {
      if (each.kind != error::message_kind::show) continue;  // not the look-ups' boxes
      // An unsigned int prints as at most eight hex digits, so with the space and the terminator
      // ten bytes are needed.
      char flags[16];
      std::snprintf(flags, sizeof flags, "%x ", each.flags);
      texts.push_back(flags + each.text);
    }
    return texts;
  }
};

TEST_F(Header, AVendorFillsTheInvoice) {
  vendor("V100");
  EXPECT_TRUE(block().is_vendor);
  EXPECT_FALSE(block().name_error);
  EXPECT_EQ(link(nm), name("V100"));
  EXPECT_EQ(text(name_line), "Prairie Seed Growers, 1 Elevator Street, Westfield IA 50201");
  EXPECT_EQ(text(tr), "NET 30");
  EXPECT_EQ(text(sv), "FREIGHT LINE");
  EXPECT_EQ(text(pr), "SEED");
  EXPECT_EQ(text(st), "PSG-ORDERS");
  EXPECT_EQ(link(st), name("PSG-ORDERS"));
  // Two linked names make a choice list: the entries stand in the order of the vendor's links,
  // separated by 0xFE, and the first one is already filled into ST above.
  EXPECT_EQ(st_choices(),
            "PSG-ORDERS; - {Prairie Orders Desk}\xFE"
            "PSG-BILLING; - {Prairie Billing Office}");
  EXPECT_STREQ(block().line_account.text, "1300");
  EXPECT_EQ(block().line_account.value.main, find("GL", "1300"));
  EXPECT_EQ(text(dd), "03122026");
  EXPECT_EQ(text(tn), "2010");
  EXPECT_EQ(link(tn), find("GL", "2010"));
  // The flag would send the cursor back to a prompt; an accepted vendor must leave it clear.
  EXPECT_FALSE(has_flag(task, goto_prompt));
  EXPECT_TRUE(messages().empty());
}

TEST_F(Header, ATypedPrStaysAndTheVendorsEmptyLevelsComeFromTheDefaultPayable) {
  // The vendor's payable, 2010, has no level of its own, so the level of the default payable is
  // joined to it and TN reads 2010.20.
  block().ap_account.value.levels[0] = find("GL", ".20");
  put(pr, "OWN");
  vendor("V100");
  EXPECT_EQ(text(pr), "OWN");
  EXPECT_EQ(text(tn), "2010.20");
  EXPECT_EQ(link(tn), find("GL", "2010"));
  // TN's own link holds the main account, and the prompt after it holds the first level. Both must
  // agree with the text.
  EXPECT_EQ(field::fld_num(0, prompt(tn) + 1, 1), find("GL", ".20"));
}

TEST_F(Header, TermsDecideThePayableAccountAndTheDueDate) {
  // Each row holds the stored terms, the text in TR, the due date and the payable account. In "2%
  // 10 NET 30" the net days count, not the discount days, so the date is 02/10 plus 30 days.
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"2% 10 NET 30", "2% 10 NET 30", "03122026", "2010"},
      {"NET 10", "NET 10", "02202026", "2010"},
      {"CC", "CC", "02102026", "2050"},  // a card: the card account, due at once
      {"", "", "02102026", "2010"},      // no days: due on the date
  };
  // The same vendor is entered again in each round, so the test also shows that TR, DD and TN left
  // by the row before are replaced: the empty terms must clear "CC" and bring 2050 back to 2010.
  for (const auto& [terms, shown, due, payable] : cases) {
    SCOPED_TRACE(terms);
    change_vendor("V200", [&](buf_block* v) { field::fld_put(v, recs::vendor::terms, 1, terms); });
    vendor("V200");
    EXPECT_EQ(text(tr), shown);
    EXPECT_EQ(text(dd), due);
    EXPECT_EQ(text(tn), payable);
    // The line account comes from the vendor and stays the same whatever the terms are.
    EXPECT_STREQ(block().line_account.text, "6010.20");
  }
}

// Unreadable terms are no reason to refuse the vendor: the stored text is shown as it is, one
// message is given and the name stands.
TEST_F(Header, VendorTermsThatDoNotParseStayAsStoredWithOneMessage) {
  change_vendor("V200", [](buf_block* v) { field::fld_put(v, recs::vendor::terms, 1, "NET XX"); });
  vendor("V200");
  EXPECT_EQ(text(tr), "NET XX");
  EXPECT_EQ(messages(),
            std::vector<std::string>{"2000000 The vendor's terms \"NET XX\" could not be read"});
  EXPECT_FALSE(block().name_error);
}

TEST_F(Header, ANameWithoutVendorIsACashPurchase) {
  vendor("C100");
  EXPECT_FALSE(block().is_vendor);
  EXPECT_EQ(text(tr), "CASH");
  EXPECT_EQ(text(tn), "1010");
  EXPECT_EQ(text(dd), "02102026");  // paid at once, not in the default's 30 days
  // The name is linked although no vendor belongs to it; is_vendor is what tells the two cases
  // apart.
  EXPECT_EQ(link(nm), name("C100"));
  EXPECT_FALSE(block().name_error);
  // An A/P account is not a cash account.
  enter(tn, "2010", purchasing::account);
  EXPECT_EQ(messages(), std::vector<std::string>{"1000800 Account type must be CASH"});
  EXPECT_TRUE(block().account_error);
  // The block records which prompt holds the refused account, and the flag sends the cursor back
  // there.
  EXPECT_EQ(block().account_error_prompt, prompt(tn));
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(Header, AVendorHeldForAuthorizationIsAsked) {
  const std::tuple<const char*, bool> answers[] = {{"Y", true}, {"N", false}};
  for (const auto& [answer, taken] : answers) {
    SCOPED_TRACE(answer);
    // Cleared in each round, so that the check below sees what this answer set and not what an
    // earlier entry left.
    clear_flag(task, goto_prompt);
    // The question is asked while the name handler runs, so its answer has to be scripted before
    // the vendor is entered.
    error::script_answer("Hold for", answer);
    vendor("V300");
    std::vector<error::message> shown = error::take_transcript();
    // The look-ups' boxes are in the same transcript; without this the count of one would not
    // hold.
    std::erase_if(shown,
                  [](const error::message& m) { return m.kind != error::message_kind::question; });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].flags, 0x1000420u);
    // The literal is split after \xFE because the next letter, "a", is a hex digit and would be
    // read as part of the escape.
    EXPECT_EQ(shown[0].text,
              "?All invoices for this vendor will be flagged 'Hold for\xFE"
              "authorization'. Continue with this vendor");
    // Y marks the invoice as held and goes on. N leaves the mark off, reports a name error and
    // keeps the cursor on NM.
    EXPECT_EQ(block().hold_for_authorization, taken);
    EXPECT_EQ(block().name_error, !taken);
    EXPECT_EQ(has_flag(task, goto_prompt), !taken);
    EXPECT_EQ(task.cur_prompt, prompt(nm));
    EXPECT_EQ(text(tn), "2010");  // TN is set in either case
  }
}

TEST_F(Header, OneLinkedNameIsChosenAndNoneLeavesTheListEmpty) {
  // With the second link gone one name is left, so there is nothing to choose: ST is filled and
  // the list stays empty.
  change_vendor("V100", [](buf_block* v) { field::fld_del_num(v, recs::vendor::link4, 2); });
  vendor("V100");
  EXPECT_EQ(st_choices(), "");
  EXPECT_EQ(text(st), "PSG-ORDERS");
  // Number 0 removes the whole list of links, where 2 above removed a single one. ST must then
  // lose both its text and its link from the entry before.
  change_vendor("V100", [](buf_block* v) { field::fld_del_num(v, recs::vendor::link4, 0); });
  set_flag(task, data_changed);
  vendor("V100");
  EXPECT_EQ(st_choices(), "");
  EXPECT_EQ(text(st), "");
  EXPECT_EQ(link(st), 0);
}

TEST_F(Header, TheListOfLinkedNamesIsCutBetweenEntries) {
  // 150 linked names of 33 characters each: the list stops before the entry that would pass 3,999.
  std::vector<dma> names;
  // The numbers N1000 to N1149 have the same length, so all entries do too. "N1000; - {Linked
  // contact name}" takes 30 bytes and its separator one: 129 entries fill 3,998 bytes, while 150
  // would need 4,649.
  for (int i = 0; i < 150; ++i) {
    buf_block* const made = record::rcalc(db, record::dadfil(db, "NAME"));
    field::fld_put(made, recs::name::id, 1, join("N", 1000 + i));
    field::fld_put(made, recs::name::name_text, 1, "Linked contact name");
    names.push_back(record::rcwrtd(db, made));
  }
  // Writing starts at link 1 and so replaces the vendor's two links; N1000 therefore opens the
  // list.
  change_vendor("V100", [&](buf_block* v) {
    for (size_t i = 0; i < names.size(); ++i)
      field::fld_put_num(v, recs::vendor::link4, static_cast<int>(i + 1), names[i]);
  });
  vendor("V100");
  const std::string list = st_choices();
  EXPECT_LE(list.size(), 3999u);
  // The lower bound catches a list cut far too early, and the check of its end one that is cut
  // inside an entry.
  EXPECT_GT(list.size(), 3999u - 34u);
  EXPECT_TRUE(list.ends_with("; - {Linked contact name}")) << list.substr(list.size() - 40);
  EXPECT_TRUE(list.starts_with("N1000; - {Linked contact name}\xFEN1001; - {"));
}

TEST_F(Header, TheSecondNameTakesTheChosenLinkOnly) {
  vendor("V100");
  // ST and NM share one handler. A choice at ST must change ST's link and leave the vendor in NM
  // as it was.
  enter(st, "PSG-BILLING", purchasing::name);
  EXPECT_EQ(link(st), name("PSG-BILLING"));
  EXPECT_EQ(link(nm), name("V100"));
}

TEST_F(Header, TheAccountPrompts) {
  // The vendor brings credit terms, and these decide which account type TN accepts in the steps
  // below.
  vendor("V100");
  // A cash account is no A/P account under credit terms.
  enter(tn, "1010", purchasing::account);
  EXPECT_EQ(messages(), std::vector<std::string>{"1000800 Account type must be ACCOUNTS PAYABLE"});
  EXPECT_TRUE(block().account_error);
  // An A/P account is taken and becomes the terms' default.
  clear_flag(task, goto_prompt);
  enter(tn, "2010", purchasing::account);
  EXPECT_FALSE(block().account_error);
  EXPECT_EQ(link(tn), find("GL", "2010"));
  EXPECT_EQ(block().ap_account.value.main, find("GL", "2010"));
  // An account that does not exist is refused.
  enter(tn, "9999", purchasing::account);
  EXPECT_TRUE(block().account_error);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  // The text of this refusal is not checked, so it is dropped.
  error::take_transcript();

  // AC: the default account of later lines.
  enter(ac, "6200.20", purchasing::account, 2);
  EXPECT_FALSE(block().account_error);
  EXPECT_STREQ(block().line_account.text, "6200.20");
  EXPECT_EQ(link(ac, 2), find("GL", "6200"));
  EXPECT_EQ(field::fld_num(0, prompt(ac) + 1, 2), find("GL", ".20"));

  // PC: the centre and the levels under it.
  enter(pc, ".20", purchasing::account);
  // The centre is typed without a main account, so PC's own link holds it, and the level prompt
  // after it stays 0.
  EXPECT_EQ(link(pc), find("GL", ".20"));
  EXPECT_EQ(field::fld_num(0, prompt(pc) + 1, 1), 0);

  // PCS and PSA: the main account at the line.
  enter(pcs, "5010", purchasing::account, 3);
  EXPECT_EQ(link(pcs, 3), find("GL", "5010"));
  enter(psa, "4010", purchasing::account, 3);
  EXPECT_EQ(link(psa, 3), find("GL", "4010"));
}

TEST_F(Header, TypedTermsOfANonVendorAreCashTerms) {
  vendor("C100");
  enter(tr, "NET 10", purchasing::terms);
  // Without a vendor the terms are read as cash terms with the typed text behind them, so the
  // account stays the cash account 1010.
  EXPECT_EQ(text(tr), "CASH,NET 10");
  EXPECT_EQ(text(tn), "1010");
  enter(tr, "CC", purchasing::terms);
  EXPECT_EQ(text(tr), "CC");  // card terms are read without the prefix
  EXPECT_EQ(text(tn), "2050");
  // The move to the card account must leave no level from an earlier account behind.
  EXPECT_EQ(field::fld_num(0, prompt(tn) + 2, 1), 0);
}

TEST_F(Header, TypedTermsOfAVendorReplaceTheDefaultPayable) {
  vendor("V100");
  // Lower case is accepted and shown in capitals.
  enter(tr, "cash", purchasing::terms);
  EXPECT_EQ(text(tr), "CASH");
  EXPECT_EQ(text(tn), "1010");
  // Going back from cash to credit terms must bring the payable account back, not keep 1010.
  enter(tr, "NET 15", purchasing::terms);
  EXPECT_EQ(text(tr), "NET 15");
  EXPECT_EQ(text(tn), "2010");
}

TEST_F(Header, TheStatusTextCannotVoid) {
  enter(fl, "03", purchasing::flag);
  EXPECT_EQ(messages(), std::vector<std::string>{"2000000 You must use F8 to void a document"});
  // The refused entry is not kept as typed: "03" leaves "3", while "37" below passes unchanged and
  // without a message.
  EXPECT_EQ(text(fl), "3");
  enter(fl, "37", purchasing::flag);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(text(fl), "37");
}

TEST_F(Header, TheControlNumber) {
  // A number no invoice has is new.
  enter(zk, "6001", purchasing::invoice);
  EXPECT_EQ(block().document.typed_new_number, 1);
  // A new number loads nothing, so no call is recorded.
  EXPECT_TRUE(take_recorded_calls().empty());
  // Empty input clears the mark.
  enter(zk, "", purchasing::invoice);
  EXPECT_EQ(block().document.typed_new_number, 0);

  // A stored one is shown.
  const dma stored = find("ZK", "5000");
  enter(zk, "5000", purchasing::invoice);
  // A stored number takes the other path: its address goes into the block, the entry ends with
  // exit_done and the invoice is loaded once.
  EXPECT_EQ(block().document.loaded_address, stored);
  EXPECT_EQ(task.exit_code, exit_done);
  EXPECT_EQ(take_recorded_calls(), std::vector<std::string>{join("load_purchase ", stored)});
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block().document.search_key.data()), 4),
            "5000");
  // The search state is emptied after use, so that a later look-up does not start with this number
  // or a vendor filter.
  EXPECT_EQ(block().number_key[0], 0);
  EXPECT_EQ(block().vendor_filter, 0);
}

TEST_F(Header, ANumberLongerThanTheKeyIsNew) {
  buf_block* const made = record::rcalc(db, record::dadfil(db, "ZK"));
  field::fld_put(made, pi::number, 1, "12345678901234567890");
  ASSERT_NE(record::rcwrtd(db, made), 0);
  // The stored number has 20 characters and the typed one the same 20 plus one more. A search with
  // a shortened key would find the stored invoice and open the wrong one.
  enter(zk, "123456789012345678901", purchasing::invoice);
  EXPECT_EQ(block().document.typed_new_number, 1);
  EXPECT_EQ(block().document.loaded_address, 0);
  EXPECT_TRUE(take_recorded_calls().empty());
}

TEST_F(Header, AnInvoiceForASpecialisedScreenIsNotShown) {
  const dma stored = find("ZK", "5000");
  change(stored, [](buf_block* r) {
    field::fld_put_num(r, pi::status.field, pi::status.width, pi::status_bit::specialised);
  });
  enter(zk, "5000", purchasing::invoice);
  EXPECT_EQ(messages(),
            std::vector<std::string>{"2000000 This invoice may only be displayed with a "
                                     "specialized purchase invoice screen."});
  // The refusal comes before the load: neither an address nor a call may be left.
  EXPECT_EQ(block().document.loaded_address, 0);
  EXPECT_TRUE(take_recorded_calls().empty());
}

TEST_F(Header, TheLookUpKeyBrowses) {
  // Drops lists shown earlier, so that the count of two below covers this test's look-ups.
  dbselect::take_pick_lists();
  enter(zk, "50", purchasing::invoice, 1, lookup_key, exit_enter);
  // The last number of the call names the search: 1 by control number, 2 by the vendor's invoice
  // number.
  EXPECT_EQ(take_recorded_calls(), std::vector<std::string>{"browse_purchases G 1"});
  EXPECT_EQ(block().search_key_kind, 0);
  EXPECT_EQ(task.exit_code, exit_done);
  // With the look-up key even an empty text starts a browse; the last step of this test shows that
  // without the key it does not.
  enter(vi, "", purchasing::vendorinvoice, 1, lookup_key, exit_enter);
  EXPECT_EQ(take_recorded_calls(), std::vector<std::string>{"browse_purchases G 2"});
  // Each look-up listed the invoices whose number begins with what was typed: by control number,
  // then by the vendor's invoice number; no row was chosen.
  const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].titles[1], "Control");
  ASSERT_EQ(lists[0].rows.size(), 1u);
  EXPECT_EQ(lists[0].rows[0].texts[1], "5000");
  EXPECT_EQ(lists[1].titles[1], "Invoice");
  ASSERT_EQ(lists[1].rows.size(), 1u);
  EXPECT_EQ(lists[1].rows[0].texts[1], "VCS-7781");
  error::take_transcript();
  // Empty input without the key does nothing.
  enter(vi, "", purchasing::vendorinvoice);
  EXPECT_TRUE(take_recorded_calls().empty());
}

TEST_F(Header, TheVendorsInvoiceNumberIsFoundForTheVendorOnScreen) {
  const dma stored = find("ZK", "5000");
  // The invoice belongs to V200. With no vendor on screen it is found for anyone, with V100 it
  // must not be found, and with V200 it is.
  const std::tuple<const char*, dma> cases[] = {{"", stored}, {"V100", 0}, {"V200", stored}};
  for (const auto& [id, found] : cases) {
    SCOPED_TRACE(id);
    // Without this reset the address found in one round would remain in the next.
    block().document.loaded_address = 0;
    if (*id) {
      vendor(id);
    } else {
      block().is_vendor = 0;
    }
    // Calls recorded while the vendor was entered are dropped, so the count below belongs to the
    // search.
    take_recorded_calls();
    enter(vi, "VCS-7781", purchasing::vendorinvoice);
    EXPECT_EQ(block().document.loaded_address, found);
    EXPECT_EQ(take_recorded_calls().size(), found ? 1u : 0u);
    // The entry ends the same way and clears its keys whether or not an invoice was found.
    EXPECT_EQ(task.exit_code, exit_done);
    EXPECT_EQ(block().vendor_filter, 0);
    EXPECT_EQ(block().vendor_invoice_key[0], 0);
  }
}

TEST_F(Header, Dates) {
  // A document date gives the due date from the terms.
  enter(dt, "03/01/2026", purchasing::date);
  // The terms on screen give 30 days: 03/01 plus 30 is 03/31.
  EXPECT_EQ(text(dd), "03312026");
  EXPECT_STREQ(block().today_text, "03/01/202");  // cut to nine characters
  // Left unchanged, a filled due date stays.
  put(dd, "04012026");
  task.cur_prompt = prompt(dt);
  // A look-up word of 0 stands for a prompt left without a change. The handler is called directly
  // here, and DD must keep 04/01 and not go back to the computed 03/31.
  gbl().lookup_result.store(0);
  purchasing::date();
  EXPECT_EQ(text(dd), "04012026");
  // In DD itself nothing is computed.
  enter(dd, "04152026", purchasing::date);
  EXPECT_EQ(text(dd), "04152026");
  EXPECT_TRUE(messages().empty());
}

TEST_F(Header, ADateThatIsNoneChangesNothing) {
  // The texts are saved first, because both dates must come through the refused entry as they
  // were.
  const std::string before_dt = text(dt), before_dd = text(dd);
  enter(dt, "13/45/2026", purchasing::date);
  EXPECT_EQ(text(dt), before_dt);
  EXPECT_EQ(text(dd), before_dd);
  EXPECT_EQ(messages(), std::vector<std::string>{"2000000 Invalid date: 13/45/2026"});
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(Header, TheControlTotal) {
  enter(static_cast<slot>(0), "", purchasing::checksum);  // needs a prompt of its own
  // The prompt is given by its number, so the test sets the cursor and the text itself and calls
  // the handler without enter().
  task.cur_prompt = 27;
  field::fld_put(0, 27, 1, "123456");
  purchasing::checksum();
  EXPECT_EQ(block().control_total, 123456);
  EXPECT_EQ(block().control_total_set, 1);
  reset_purchase_screen(task, db);
  EXPECT_EQ(block().control_total, 0);
}

}  // namespace
