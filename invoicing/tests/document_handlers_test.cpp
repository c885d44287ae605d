// The document handlers of the invoice screens.
#include <latch>
#include <thread>

#include "common/sales_invoice_record.h"
#include "invoicing/build_options.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/acctutil/documents.h"
#include "platform/error/transcript.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/text.h"
#include "record/locks.h"
#include "sales/defaults_cache.h"
#include "sales/document_flags.h"
#include "tests/support/processes.h"

namespace {

using namespace invoicing;

// Calls the handlers of the invoice screen one by one and compares the slots, the document state
// and the messages they leave. A handler reads the prompt, line and last key from the task, so a
// test sets those with at() and last_key before the call. Much of this turns on the step from
// looking to changing: an invoice is first loaded without a lock, and the first change reads it
// again as a locked copy and sets change_mode. Other tests cover quitting, search keys, browsing
// and what happens when another station, thread or task holds the lock or shares the defaults.
struct Handlers : invoice_test {
  Handlers() { start(); }
  // Looks the work block up again on each call, so it must not be used once quit() has given the
  // block up.
  sales::document_state& document() const { return block()->document; }
  // Moves the cursor alone. What the clerk typed has to be put into the field separately.
  void at(slot s, int line = 1) {
    task.cur_prompt = prompt(s);
    task.cur_line = static_cast<uint16_t>(line);
  }
};

TEST_F(Handlers, SavefileAsksToCopyOnlyAtTheCopyKey) {
  const struct {
    uint16_t key;
    const char* answer;
    uint16_t copy;
    bool asked;
  } cases[] = {{368, "Y", 1, true}, {368, "N", 0, true}, {13, "", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.key, " ", c.answer));
    // All cases share one document, so both modes are reset; otherwise the 1 of the first case
    // would satisfy the others.
    document().copy_mode = document().file_mode = 0;
    task.last_key = c.key;
    // An answer is queued just where a question is expected, so that none is left over for a later
    // case.
    if (c.asked) error::script_answer("Copy this record", c.answer);
    invoicing::savefile();
    EXPECT_EQ(document().file_mode, 1);
    EXPECT_EQ(document().copy_mode, c.copy);
    const std::vector<error::message> messages = error::take_transcript();
    // An ASSERT, because messages[0] is read below. For key 13 it also shows that no question was
    // asked.
    ASSERT_EQ(messages.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(messages[0].flags, 0x100420u);
      EXPECT_EQ(messages[0].text, "Copy this record");
      EXPECT_EQ(messages[0].row, 10);
      EXPECT_EQ(messages[0].column, 20);
    }
  }
}

TEST_F(Handlers, TheMoveKeysChangeNothing) {
  // 312 to 314 are the keys that count as moves. 311 and 315 lie just outside, so they guard both
  // ends of the range by setting the flag.
  for (const uint16_t key : {312, 313, 314, 315, 311}) {
    SCOPED_TRACE(key);
    document().dirty_flag = 0;
    task.last_key = key;
    invoicing::did_it_change();
    EXPECT_EQ(document().dirty_flag, key >= 312 && key <= 314 ? 0 : 1);
  }
}

TEST_F(Handlers, TheFirstChangeOfAStoredInvoiceReadsItLockedAndKeepsWhatWasTyped) {
  show_invoice("1001");
  ASSERT_EQ(text(zb), "1001");
  EXPECT_EQ(text(mode_label), "Select:");
  const dma address = invoice("1001");

  struct case_ {
    slot at;
    int line;
    int first, count;  // the prompts after `at` whose links the change keeps
  };
  const case_ cases[] = {{tn, 1, 1, 5}, {in, 1, 1, 1}, {hi, 2, 1, 5}, {ds, 2, 0, 0}};
  for (const case_& c : cases) {
    SCOPED_TRACE(prompt_codes[c.at]);
    show_invoice("1001");
    // A mode of 0 makes the next call a first change; the case before left the document in change
    // mode.
    document().change_mode = 0;
    at(c.at, c.line);
    field::fld_put(0, prompt(c.at), c.line, "TYPED");
    // The link is stored beside the text of the same field, so both are set and both are checked
    // after the reload.
    field::fld_put_num(0, prompt(c.at), c.line, 4242);
    for (int i = 0; i < c.count; ++i) {
      // Each prompt gets a number of its own, from 900 up, so that links put back into the wrong
      // prompt would be noticed.
      field::fld_put_num(0, prompt(c.at) + c.first + i, c.at == tn ? 0 : c.line, 900 + i);
    }
    // Any of the move keys 312 to 314 left here would make the handler ignore the change.
    task.last_key = 0;
    invoicing::did_it_change();
    EXPECT_EQ(document().change_mode, 1);
    EXPECT_EQ(text(mode_label), "Change:");
    EXPECT_EQ(task.cur_prompt, prompt(c.at));
    EXPECT_EQ(task.cur_line, c.line);
    EXPECT_EQ(field::fld_text(0, prompt(c.at), c.line), "TYPED");
    EXPECT_EQ(field::fld_num(0, prompt(c.at), c.line), 4242);
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(field::fld_num(0, prompt(c.at) + c.first + i, c.at == tn ? 0 : c.line), 900 + i);
    }
    // What else the screen held came from the record as it is stored.
    EXPECT_EQ(text(zb), "1001");
    EXPECT_EQ(text(po), "PO-7781");
    ASSERT_NE(document().loaded_record, nullptr);
    EXPECT_TRUE(document().loaded_record->kind & buf_tags::locked_copy);
    EXPECT_EQ(document().loaded_address, address);
    // A second change is no first one.
    buf_block* const held = document().loaded_record;
    // The mode is 1 by now, so nothing is read again. A second reload would replace the buffer and
    // lose the edits made since the first.
    invoicing::did_it_change();
    EXPECT_EQ(document().loaded_record, held);
  }
}

// The first change of a stored invoice typed into DS of 500 long lines (20,000 characters): the
// standard build keeps the prompt's whole text across the locked reload, every line of it; the
// customer build keeps the current line's text, and the other lines are the stored ones.
TEST_F(Handlers, TheFirstChangeKeepsTheWholeTextOfTheCurrentPromptOnTheStandardBuild) {
  show_invoice("1001");
  document().change_mode = 0;
  const auto typed = [](int line) { return join("Typed description of line ", line, " of 500"); };
  for (int line = 1; line <= 500; ++line) field::fld_put(0, prompt(ds), line, typed(line));
  ASSERT_GT(field::fld_text(0, prompt(ds), 0).size(), 9'999u);
  at(ds, 2);
  task.last_key = 0;
  invoicing::did_it_change();
  ASSERT_EQ(document().change_mode, 1);
  EXPECT_TRUE(document().loaded_record->kind & buf_tags::locked_copy);
  EXPECT_EQ(text(ds, 2), typed(2));
  const struct {
    int line;
    std::string customer;
  } cases[] = {{1, "Hybrid Seed Corn 101"}, {3, ""}, {250, ""}, {500, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(text(ds, c.line), standard_build ? typed(c.line) : c.customer) << c.line;
  }
  // Nothing may be added behind the last typed line when the text is put back.
  EXPECT_EQ(text(ds, 501), "");
  EXPECT_EQ(task.cur_prompt, prompt(ds));
}

TEST_F(Handlers, AnInvoiceThatAnotherStationHoldsCannotBeChanged) {
  const dma address = invoice("1002");
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", address), "1");
  // Without this the lock would still refuse the change, but the message could not be expected to
  // name BOB.
  ASSERT_EQ(bob.ask("announce"), "1");  // its name is in the lock registry

  // Looking at the invoice works while another station holds it, since this load takes no lock.
  show_invoice("1002");
  at(ds);
  const std::string stored = text(ds);
  field::fld_put(0, prompt(ds), 1, "Changed here");
  task.last_key = 0;
  invoicing::did_it_change();
  EXPECT_THAT(shown(), ElementsAre("2000000 User BOB has this record locked. Try editing later."));
  EXPECT_EQ(document().change_mode, 0);
  // The refused change reloads the stored invoice, so what was typed is gone and the clerk sees
  // what the other station is working on.
  EXPECT_EQ(text(ds), stored);  // the stored invoice again
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(document().loaded_address, address);
  EXPECT_FALSE(document().loaded_record->kind & buf_tags::locked_copy);
  // This station holds no lock of it: none is left behind.
  EXPECT_FALSE(record::WarnPWSLockSet());
  EXPECT_EQ(bob.ask("unlock", address), "1");
  // With BOB's lock given back nobody holds the record. A lock left by the failed attempt here
  // would show up as true.
  EXPECT_FALSE(record::TestLock(db, address, 0));
}

// A task of this station that is not one of the clerk's screens (a thread of its own) holds the
// invoice: the change is refused as for another station, and nothing is left locked here.
TEST_F(Handlers, AnInvoiceThatAnotherTaskOfThisStationHoldsCannotBeChanged) {
  const dma address = invoice("1002");
  // One latch for each hand-over: held says the lock is taken, checked lets the thread release it,
  // and freed says it is released. The thread unlocks the record itself, since the lock belongs to
  // its task.
  std::latch held(1), checked(1), freed(1);
  std::thread other([&] {
    // Gives this thread a task of its own before it locks, so that the lock is not counted as one
    // of the clerk's screen.
    find_pws();
    // False means that nobody held the record; with keep, the lock just tested stays with this
    // thread.
    EXPECT_FALSE(record::TestLock(db, address, record::test_lock::keep));
    held.count_down();
    checked.wait();
    record::rcdunlok(db, address);
    freed.count_down();
  });
  // From here to join() just EXPECTs are used. A failing ASSERT would return from the test with
  // the thread still joinable, and its destructor would end the program.
  held.wait();
  show_invoice("1002");
  at(ds);
  const std::string stored = text(ds);
  field::fld_put(0, prompt(ds), 1, "Changed here");
  task.last_key = 0;
  invoicing::did_it_change();
  EXPECT_THAT(shown(), ElementsAre(AllOf(StartsWith("2000000 User "),
                                         HasSubstr("has this record locked. Try editing later."))));
  EXPECT_EQ(document().change_mode, 0);
  EXPECT_EQ(text(ds), stored);
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_FALSE(record::WarnPWSLockSet());
  checked.count_down();
  freed.wait();
  other.join();

  // Once it is let go the change takes the invoice's lock here.
  field::fld_put(0, prompt(ds), 1, "Changed here");
  invoicing::did_it_change();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(document().change_mode, 1);
  EXPECT_TRUE(document().loaded_record->kind & buf_tags::locked_copy);
}

TEST_F(Handlers, QuitAsksWhenChangedAndWarnsOfLocksLeft) {
  PWS& opener = make_opener();
  opener.opener_prompt = {7, 2};

  document().dirty_flag = 1;
  error::script_answer("Abandon your changes", "N");
  // Any value other than the running state will do; it shows that declining to quit sets the state
  // back.
  gbl().run_state = 5;
  invoicing::quit();
  EXPECT_THAT(shown(), ElementsAre("400 Abandon your changes"));
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(gbl().run_state, run_state_running);
  // As long as the screen stays open the opener's prompt and the temporary record must be left
  // alone, since the task will go on using them.
  EXPECT_EQ(opener.opener_prompt.prompt, 7);
  EXPECT_NE(document().temp_record, nullptr);

  // A lock taken on purpose so that quit() finds one left. It warns and closes all the same, and
  // the test gives the lock back itself further down.
  ASSERT_EQ(record::rcdlok(db, record::lock_key::whole_file(30)), 1);  // a lock the task keeps
  // The flag is not set again: after N the document still counts as changed, so the question must
  // come a second time.
  error::script_answer("Abandon your changes", "Y");
  std::snprintf(task.handover_text, sizeof task.handover_text, "OLD");
  invoicing::quit();
  EXPECT_THAT(shown(), ElementsAre("400 Abandon your changes", "4 Record(s) remain locked"));
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(opener.opener_prompt.prompt, 0);
  EXPECT_EQ(opener.opener_prompt.line, 0);
  EXPECT_EQ(document().temp_record, nullptr);
  EXPECT_EQ(document().defaults.record, nullptr);
  EXPECT_EQ(std::string(task.handover_text), "");
  record::rcdunlok(db, record::lock_key::whole_file(30));
  // The link to the opener is cut before the opener is released, so that the task is not left with
  // a pointer to freed memory.
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

TEST_F(Handlers, QuitWithoutAWorkBlockStillCloses) {
  as_other_task([&] {
    PWS& self = *find_pws();
    PWS& opener = *screen::CreatePWS(nullptr);
    // Makes self the current task again after the opener has been created, so that quit() runs for
    // self.
    screen::PutPWS(&self);
    self.pws_parent = &opener;
    opener.opener_prompt = {4, 1};
    invoicing::quit();
    EXPECT_TRUE(has_flag(self, close_screen));
    EXPECT_EQ(opener.opener_prompt.prompt, 0);
    // quit() has to cope with the missing block and must not make one on the way out.
    EXPECT_EQ(invoicing::block_of(self), nullptr);
    self.pws_parent = nullptr;
    screen::release_pws(&opener);
  });
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(Handlers, OneTasksQuitLeavesTheDefaultsOfAnother) {
  buf_block* const mine = document().defaults.record;
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(sales::defaults_references(db), 1);
  as_other_task([&] {
    PWS& other = *find_pws();
    other.dataset = task.dataset;
    sales::defaults_hold hold{};
    // The same buffer comes back and the count goes from 1 to 2: tasks of one company share the
    // defaults and do not get a copy each.
    EXPECT_EQ(sales::take_defaults(hold, db), mine);
    EXPECT_EQ(sales::defaults_references(db), 2);
    sales::give_back_defaults(hold);  // as its quit does
  });
  EXPECT_EQ(sales::defaults_references(db), 1);
  // Giving back one of two holds must not free the buffer, as this task still points to it.
  EXPECT_EQ(field::fld_text(mine, 2, 13), "OUR TRUCK");  // still readable
  EXPECT_EQ(acctutil::control_rec(db), mine);
}

TEST_F(Handlers, SetkeyTakesTheKeyOfAKeyPromptOnly) {
  search::search_block& search = document().search_state;
  at(slot::mode_label);  // no key prompt
  field::fld_put(0, prompt(slot::mode_label), 1, "1001");
  invoicing::setkey();
  EXPECT_EQ(search.key_count, 0);

  struct case_ {
    slot at;
    const char* typed;
    uint16_t kind;
    uint32_t options, options2;
    const char* low;
  };
  // Each row is a different way of typing a key. In the second, po-7* becomes a prefix key whose
  // star is dropped and whose letters are in capitals, giving PO-7. In the third, >M leaves M as
  // the low end and the comparison goes into the options.
  const case_ cases[] = {
      {zb, "1001..1002", search::range_key, 0x4000000, 0, "1001"},
      {po, "po-7*", search::prefix_key, 0, 0, "PO-7"},
      {sv, ">M", search::compare_key, 0x800000, 0, "M"},  // a name key of kind 4
      {fl, "1", search::text_key, 0, 0x400, "1"},         // the status word's flag letters
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.typed);
    at(c.at);
    field::fld_put(0, prompt(c.at), 1, c.typed);
    std::snprintf(task.input_text, sizeof task.input_text, "%s", c.typed);
    invoicing::setkey();
    // The key is looked up by its prompt and not by position, because the keys of the earlier
    // cases may still be in the block.
    const search::parsed_key* key = search::key_of_prompt(search, prompt(c.at));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->kind, c.kind);
    // The mask keeps bits 20 to 26, the ones these cases are about; other option bits may differ
    // without failing the test.
    EXPECT_EQ(search.options & 0x7f00000, c.options);
    EXPECT_EQ(search.options2, c.options2);
    EXPECT_STREQ(key->parts[0].low, c.low);
  }
}

TEST_F(Handlers, TheSearchStepperGivesInvoicesInNumberOrderInBuffersOfItsOwn) {
  show_invoice("1001");
  buf_block* const on_screen = document().loaded_record;
  const dma shown_address = document().loaded_address;
  texts numbers;
  // A second argument of 1 starts the walk and 0 continues it. Each record returned belongs to the
  // caller, and reset() frees the one before as the next is taken over.
  for (unique_buf next(zb_mmd(task.dataset, 1)); next; next.reset(zb_mmd(task.dataset, 0))) {
    numbers.push_back(field::fld_text(next.get(), 1, 1));
  }
  EXPECT_THAT(numbers, ElementsAre("1001", "1002", "1003"));  // the credit memo 1000 is left out
  // Asking again after the end gives null once more and does not start over.
  EXPECT_EQ(zb_mmd(task.dataset, 0), nullptr);
  EXPECT_EQ(document().loaded_record, on_screen);
  EXPECT_EQ(document().loaded_address, shown_address);

  unique_buf first(zb_mmd(task.dataset, 1));
  ASSERT_NE(first, nullptr);
  // The key is already up again when the stepper looks, so a short press must be remembered. 1002
  // would have been next, which makes the null below the work of the key and not of the end of the
  // file.
  keyentry::set_key_down(keyentry::key::escape, true);
  keyentry::set_key_down(keyentry::key::escape, false);
  EXPECT_EQ(zb_mmd(task.dataset, 0), nullptr);
}

TEST_F(Handlers, TheSearchStepperMakesTheBlockOfATaskThatHasNone) {
  as_other_task([&] {
    PWS& other = *find_pws();
    unique_buf first(zb_mmd(task.dataset, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(field::fld_text(first.get(), 1, 1), "1001");
    EXPECT_NE(invoicing::block_of(other), nullptr);
  });
}

TEST_F(Handlers, ClearPutsANewInvoiceOnTheScreen) {
  show_invoice("1001");
  PWS& opener = make_opener();
  opener.opener_prompt = {9, 3};
  invoicing::clear();
  // The highest stored number is 1003, so 1004 is proposed.
  EXPECT_EQ(text(zb), "1004");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(po), "");
  EXPECT_EQ(document().loaded_record, nullptr);
  EXPECT_EQ(document().loaded_address, 0);
  // The standard build leaves the opener's prompt, so that a later filing still hands back.
  EXPECT_EQ(opener.opener_prompt.prompt, invoicing::standard_build ? 9 : 0);
  // The line stays in both builds; it is the prompt number alone that the customer build sets to
  // 0.
  EXPECT_EQ(opener.opener_prompt.line, 3);
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

TEST_F(Handlers, SavescreenKeepsTheStoredInvoiceAsANewOne) {
  invoicing::savescreen();  // nothing on screen: nothing happens
  EXPECT_EQ(text(zb), "1004");
  show_invoice("1001");
  invoicing::savescreen();
  EXPECT_EQ(text(zb), "1004");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(po), "PO-7781");  // the lines and header stay
  // With the address and the record gone nothing ties the screen to 1001 any more, although its
  // header and lines are still shown.
  EXPECT_EQ(document().loaded_address, 0);
  EXPECT_EQ(document().loaded_record, nullptr);
}

TEST_F(Handlers, NextAndPreviousBrowseTheStoredInvoices) {
  invoicing::next();
  EXPECT_EQ(text(zb), "1001");
  invoicing::next();
  EXPECT_EQ(text(zb), "1002");
  invoicing::previous();
  EXPECT_EQ(text(zb), "1001");
  invoicing::previous();  // the credit memo is skipped: nothing before 1001
  EXPECT_THAT(shown(), ElementsAre("2000000 At beginning of file - no more matches"));
  EXPECT_EQ(text(mode_label), "Add:") << "a new invoice";
}

TEST_F(Handlers, AStoredMemoIsRefused) {
  show_invoice("1000");
  EXPECT_THAT(shown(), ElementsAre("2000000 Can't select a debit/credit memo with this screen"));
  // The memo was read in order to be refused, so neither its address nor its buffer may stay
  // behind as if it were on the screen.
  EXPECT_EQ(document().loaded_address, 0);
  EXPECT_EQ(document().loaded_record, nullptr);
}

TEST_F(Handlers, AStoredInvoiceComesBackOntoTheScreen) {
  show_invoice("1001");
  EXPECT_EQ(text(po), "PO-7781");
  EXPECT_EQ(text(tr), "NET 30");
  EXPECT_EQ(text(ds, 2), "Soybean Seed 220");
  EXPECT_EQ(text(up, 1), "2450000");  // four decimals: as stored
  EXPECT_EQ(text(sm), "E100");
  EXPECT_EQ(text(od), text::date_to_digits8(text::text_to_date("02/10/2026")));
  EXPECT_EQ(text(to), "1000");
  EXPECT_EQ(block()->tax_rate, 65'000);
  EXPECT_NE(document().tx_record, nullptr);
  // The number is handed over to whoever opened this screen, with the flag telling that it is
  // there.
  EXPECT_EQ(std::string(task.handover_text), "1001");
  EXPECT_EQ(task.handover_flag, 1);
  // The title's text is cut to 40 characters before its parenthesis.
  EXPECT_EQ(menu::window_title(), "Sales Ivc (1001, Miller Family Farms, 410 County Ro)");
  show_invoice("1003");
  EXPECT_EQ(block()->void_shown[0], 1);
}

}  // namespace

namespace {

using namespace invoicing;

TEST_F(Handlers, AStoredPriceThatIsNoNumberIsShownAsItIsAndKept) {
  const dma address = invoice("1001");
  {
    // The inner block frees the locked copy before the invoice is shown, so that the load below
    // finds the record as written.
    const unique_buf stored(record::rcredl(db, address));
    field::fld_put(stored.get(), sales_invoice::unit_price, 2, "12A4");
    ASSERT_NE(record::rcwrt(db, stored.get()), 0);
  }
  for (const uint16_t decimals : {4, 2}) {
    SCOPED_TRACE(decimals);
    block()->up_decimals = decimals;
    show_invoice("1001");
    EXPECT_THAT(shown(),
                ElementsAre("4 Invoice 1001 holds a price that is no number, line 2: 12A4"));
    EXPECT_EQ(text(up, 2), "12A4");
    EXPECT_EQ(text(up, 1), decimals == 2 ? "24500" : "2450000");
  }
  // Read from the file again, which shows that displaying the invoice twice did not write a
  // converted price back.
  const unique_buf kept(record::rcred(db, address));
  EXPECT_EQ(field::fld_text(kept.get(), sales_invoice::unit_price, 2), "12A4");
}

}  // namespace
