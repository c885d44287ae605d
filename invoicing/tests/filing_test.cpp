// Filing an invoice: the checks before it, the number it gets, the writes that stand whole or not
// at all, the counter, the change log and the screen after it.
#include "invoicing/filing.h"
#include <atomic>
#include <cstring>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

#include "common/sales_invoice_record.h"
#include "invoicing/posting.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/notices.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/transcript.h"
#include "platform/index/index.h"
#include "platform/journal/transactions.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "printers/printer_state.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/locks.h"
#include "sales/document_number.h"
#include "sales/print_drive.h"
#include "screen/task/work_space.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"
#include "tests/support/report_children.h"

namespace {

using namespace invoicing;
namespace inv = sales_invoice;

// Every settings() call in this file passes these lines. A test that needs a further right or a
// PIM line joins it to them, so the basic rights stay in force.
constexpr char all_rights[] = "RIGHT 4,9 = 47\nRIGHT 4,22 = 1\n";

// A free function with the dataset as a parameter, because type_invoice() also runs on the threads
// of the two-task test, where the fixture's members belong to another task.
dma first_at(int db, file_kind kind, std::string_view number) {
  index_key key = key_of(number);
  return record::ixbest(db, gbl().file_tables[db].of(kind).index(1), key);
}

// A charge sale to C100 of ten CORN-101 from lot L2401 and forty SOY-220, typed into the screen
// of the calling thread's task.
void type_invoice(const work_block& block, int db, std::string_view number) {
  const auto put = [&](slot s, std::string_view value, int line = 1) {
    put_slot(block, s, value, line);
  };
  // A prompt can hold text and a record link side by side, so many fields are filled twice, once
  // through put and once here. The offset selects a neighbouring prompt: tn + 1 takes the ".10"
  // account, and in + 2 takes the lot.
  const auto put_link = [&](slot s, int64_t value, int line = 1, int offset = 0) {
    field::fld_put_num(0, prompt_of(block, s) + offset, line, value);
  };
  const auto account = [&](std::string_view n) { return first_at(db, file_kind::ledger, n); };
  put(zb, number);
  put_link(nm, first_at(db, file_kind::name, "C100"));
  put(nm, "C100");
  put(dt, "03/02/2026");
  put(tr, "NET 30");
  put(ta, "32045");
  put_link(tc, account("2200"));
  // The total must agree with the lines and the tax: 245000 for the corn, 248000 for the soy and
  // 32045 in ta make 525045. The credit limit test relies on this sum.
  put(zw, "525045");
  put_link(tn, account("1200"));
  put_link(tn, account(".10"), 1, 1);
  put_link(cc, account("1010"));
  // Fills one row n of the invoice. An empty lot leaves the lot link unset, which is how the
  // SOY-220 row differs from the CORN-101 row.
  const auto line = [&](int n, std::string_view item, std::string_view quantity, int64_t amount,
                        std::string_view lot) {
    put_link(in, first_at(db, file_kind::inventory, item), n);
    if (!lot.empty()) put_link(in, first_at(db, file_kind::inventory_aux, lot), n, 2);
    put(qo, quantity, n);
    put(qs, quantity, n);
    put(ds, item, n);
    put(up, "100000", n);
    put(am, std::to_string(amount), n);
    put(uc, "500000", n);
    put(kt, "3", n);
    put_link(ac, account("4010"), n);
    put_link(ac, account(".10"), n, 1);
    put_link(hc, account("5010"), n);
    put_link(hi, account("1300"), n);
  };
  line(1, "CORN-101", "10", 245'000, "L2401");
  line(2, "SOY-220", "40", 248'000, "");
}

// Starts the invoice screen with the rights in place. shown() hands over the messages collected so
// far and forgets them, so the call in the constructor drops whatever the start produced and a
// test sees only its own messages.
struct Filing : invoice_test {
  Filing() {
    settings("", all_rights);
    start();
    shown();
    block()->document.terms_block.flags = 0;
  }

  // Exact lookup, giving 0 when no record carries the number. The named helpers below go through
  // best() instead.
  dma find(file_kind kind, std::string_view number) const {
    index_key key = key_of(number);
    return record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
  }
  dma best(file_kind kind, std::string_view number) const {
    index_key key = key_of(number);
    return record::ixbest(db, gbl().file_tables[db].of(kind).index(1), key);
  }
  dma account(std::string_view number) const { return best(file_kind::ledger, number); }
  dma item(std::string_view number) const { return best(file_kind::inventory, number); }
  dma aux(std::string_view number) const { return best(file_kind::inventory_aux, number); }
  dma customer_name(std::string_view number) const { return best(file_kind::name, number); }

  void put(slot s, std::string_view value, int line = 1) const {
    put_slot(*block(), s, value, line);
  }
  void put_link(slot s, int64_t value, int line = 1, int offset = 0) const {
    field::fld_put_num(0, prompt(s) + offset, line, value);
  }

  void typed_invoice(std::string_view number) const { type_invoice(*block(), db, number); }

  // Asks for the number the next invoice would be offered. Asking does not use it up: tests read
  // it before a filing and then expect the filing to take that same number.
  std::string counter() const {
    return docnumber::next_doc_number(db, inv::file_name, inv::counter_code, 0, "");
  }
  // Copies the whole stored record, so that two calls around a filing show any changed byte. An
  // address that yields no record gives an empty string.
  std::string record_bytes(dma address) const {
    const unique_buf record(record::rcred(db, address));
    if (!record) return "";
    const auto bytes = bytes_of(record.get());
    return std::string(bytes.begin(), bytes.end());
  }
  // The demo's stored invoices name their customer by its link only.
  void customer_on_screen() const {
    put(nm, "C100");
    put_link(nm, customer_name("C100"));
  }
};

// ---- the checks ----

TEST_F(Filing, EachRefusalOfTheChecksNamesItsFaultAndPlacesTheCursor) {
  // One way to spoil a good invoice, with the prompt, the line and the message that
  // validate_invoice() must answer with.
  struct case_ {
    const char* name;
    std::function<void(Filing&)> make;
    slot cursor;
    int line;
    const char* text;
  };
  // The first two rows share the text "Name error" and are told apart by the cursor: a raised flag
  // sends it to the prompt stored beside the flag, a missing customer link sends it to nm.
  const case_ cases[] = {
      {"name error flag",
       [](Filing& f) {
         f.block()->name_error_flag = 1;
         f.block()->name_error_prompt = f.prompt(oo);
       },
       oo, 1, "Name error"},
      {"no customer",
       [](Filing& f) {
         f.put_link(nm, 0);
         f.put(oo, "");
       },
       nm, 1, "Name error"},
      {"account error",
       [](Filing& f) {
         f.block()->account_error_flag = 1;
         f.block()->account_error_prompt = f.prompt(ac);
         f.block()->account_error_line = 2;
       },
       ac, 2, "Account error"},
      {"item error", [](Filing& f) { f.block()->item_error_line = 2; }, in, 2, "Inventory error"},
      {"void flag", [](Filing& f) { f.put(fl, "0"); }, fl, 1, "You must use F8 to void a document"},
      {"purchase order",
       [](Filing& f) {
         f.block()->po_required = 1;
         f.put(po, "");
       },
       po, 1, "Customer requires purchase order"},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a complete, freshly typed invoice, so the fault made by c.make is the
    // one that gets reported.
    reset_invoice_screen(task, db);
    shown();
    typed_invoice("2001");
    block()->credit_limit = 0;
    c.make(*this);
    // The cursor starts on zb, which no case expects, so a check that fails to move it cannot
    // pass.
    task.cur_prompt = prompt(zb);
    EXPECT_EQ(validate_invoice(task, db), 1);
    // An entry of shown() is the message's flags in hexadecimal, a space and the text. Refusals
    // and notices here carry 2000000, while the yes-or-no question about the date carries 420.
    EXPECT_THAT(shown(), ElementsAre(join("2000000 ", c.text)));
    EXPECT_EQ(task.cur_prompt, prompt(c.cursor));
    EXPECT_EQ(task.cur_line, c.line);
    // The faults set directly in the work block are taken back here so that they do not carry over
    // into the next case.
    block()->name_error_flag = block()->account_error_flag = block()->item_error_line = 0;
    block()->po_required = 0;
  }
}

TEST_F(Filing, TheCreditLimitRefusesAtTheLimitAndAsksWhoMayPassIt) {
  typed_invoice("2001");
  block()->customer_balance = 474'955;
  block()->credit_limit = 1'000'000;  // balance + 525045 is exactly the limit
  EXPECT_EQ(validate_invoice(task, db), 1);
  EXPECT_THAT(shown(), ElementsAre("2000000 Customer exceeds credit limit. Redo as {CASH} sale"));

  // One more than the sum is enough: 474955 + 525045 = 1000000 is below 1000001, so the invoice
  // passes without a message.
  block()->credit_limit = 1'000'001;
  EXPECT_EQ(validate_invoice(task, db), 0);
  EXPECT_THAT(shown(), IsEmpty());

  block()->credit_limit = 1'000'000;
  // With this further right the same sum at the limit is no longer refused outright but put as a
  // question, and the answer decides: "N" gives 1, "Y" gives 0.
  settings("", join(all_rights, "RIGHT 4,5 = 8000\n"));
  for (const auto& [answer, result] : {std::pair{"N", 1}, std::pair{"Y", 0}}) {
    error::script_answer("Customer exceeds credit limit - file anyway", answer);
    EXPECT_EQ(validate_invoice(task, db), result) << answer;
    // Taking the transcript also empties it, which is why each round finds exactly one question.
    const std::vector<error::message> asked = error::take_transcript();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].flags, 0x420u);
  }
}

// ---- a new invoice ----

// Another station holds the invoice file's key for a while and writes invoice 1050 under it, as
// job billing does. The standard filing of 1050 numbers its invoice after that write and so
// takes the next number; the invoice file's two counts are given back.
TEST_F(Filing, AStandardFilingNumbersAfterAPeerThatHoldsTheInvoiceFilesKey) {
  if (!standard_build) GTEST_SKIP() << "the customer build does not take the key";
  const int64_t key = record::lock_key::whole_file(invoice_file(db));
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", key), "1");
  // start() sends a command without waiting for its reply, unlike ask(). The peer therefore works
  // through pause, add and unlock while this thread is already inside file(), waiting for the key.
  bob.start("pause", 2000);
  bob.start("add", invoice_file(db), "1050");
  bob.start("unlock", key);
  typed_invoice("1050");
  file();
  // The three replies come back in the order of the commands: the pause, the address of the
  // written invoice, the unlock. They must all be read before the next ask(), or it would receive
  // one of them.
  EXPECT_EQ(bob.receive(), "1");
  EXPECT_NE(bob.receive(), "0") << "the peer's invoice 1050 was written";
  EXPECT_EQ(bob.receive(), "1");
  EXPECT_THAT(shown(),
              ElementsAre("2000000 Document number 1050 has been used.\rAssigning 1051 instead."));
  const dma filed = invoice("1051");
  ASSERT_NE(filed, 0) << "the number search saw the peer's 1050";
  // A link to a transaction shows that the invoice was posted as well as stored.
  EXPECT_NE(field::fld_num(unique_buf(record::rcred(db, filed)).get(), inv::transaction_link, 1),
            0);
  EXPECT_EQ(bob.ask("is_locked", key), "0");
}

// Job billing holds the invoice file's key while it numbers and writes its invoices: a standard
// filing waits for it within the group's bound and then files nothing; the customer build does not
// take the key. After a filing the key is free again: both counts were given back.
TEST_F(Filing, TheStandardFilingHoldsTheInvoiceFilesKeyAndGivesItBack) {
  const int64_t key = record::lock_key::whole_file(invoice_file(db));
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", key), "1");
  typed_invoice("1004");
  // The peer keeps the key throughout this call, so a standard filing can end only by giving up
  // its wait.
  file();
  if (standard_build) {
    const texts messages = shown();
    // back() needs at least one message. Only the last one is compared, so earlier ones are
    // allowed.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(),
              "2000000 Invoice not filed: the invoice file is held by another filing. Nothing "
              "was changed.");
    EXPECT_EQ(invoice("1004"), 0);
    EXPECT_EQ(counter(), "1004");
    EXPECT_EQ(text(zb), "1004") << "the invoice stays on the screen";
  } else {
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_NE(invoice("1004"), 0);
  }
  ASSERT_EQ(bob.ask("unlock", key), "1");
  if (standard_build) {
    // The invoice is not typed again: the refused filing left it on the screen, and the same
    // screen must now file under 1004, the number that was not used up.
    file();
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_NE(invoice("1004"), 0);
    EXPECT_EQ(counter(), "1005");
  }
  EXPECT_EQ(bob.ask("is_locked", key), "0") << "the filing left no count of the key";
  // The peer itself must be able to take the key, which fails if this station still holds even one
  // count of it.
  EXPECT_EQ(bob.ask("lock", key), "1");
  EXPECT_EQ(bob.ask("unlock", key), "1");
}

TEST_F(Filing, ANewInvoiceIsWrittenPostedCountedAndTheScreenIsReadyForTheNext) {
  // The fixture's data must offer 1004 first. The literal numbers in many tests below depend on
  // it.
  ASSERT_EQ(counter(), "1004");
  // Occurrence 4 of field -6 in the lot record is the quantity that a sale draws from. Ten units
  // sold lower it by 10 * 10000 = 100000.
  const int64_t lot_before =
      field::fld_num(unique_buf(record::rcred(db, aux("L2401"))).get(), -6, 4);
  typed_invoice("1004");
  file();
  EXPECT_THAT(shown(), IsEmpty());
  const dma filed = invoice("1004");
  ASSERT_NE(filed, 0);
  const unique_buf record(record::rcred(db, filed));
  EXPECT_EQ(field::fld_text(record.get(), inv::number, 1), "1004");
  EXPECT_NE(field::fld_num(record.get(), inv::transaction_link, 1), 0);
  EXPECT_EQ(field::fld_num(unique_buf(record::rcred(db, aux("L2401"))).get(), -6, 4),
            lot_before - 10 * 10'000)
      << "ten out of the lot, in ten-thousandths";
  EXPECT_EQ(counter(), "1005");
  // The filed number is left in the work space for what comes after the filing; print() is later
  // tested with handover_text set by hand.
  EXPECT_STREQ(task.handover_text, "1004");
  EXPECT_STREQ(task.handover_text2, "1004");
  EXPECT_EQ(task.handover_flag, 1);
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(dt), "03/02/2026") << "the next invoice keeps the date of the one filed";
  // No stored record may remain attached, or the next invoice would be taken for a change to this
  // one.
  EXPECT_EQ(block()->document.loaded_record, nullptr);
  EXPECT_EQ(block()->document.loaded_address, 0);
  EXPECT_EQ(task.cur_prompt, prompt(zb));
  EXPECT_TRUE(task.flag_word_5.has(0x2000));
  EXPECT_EQ(find(file_kind::name, "no such"), 0);
}

TEST_F(Filing, AUsedNumberIsReassignedAndToldUnlessMessagesAreQuiet) {
  for (const bool quiet : {false, true}) {
    SCOPED_TRACE(quiet);
    // Read before the filing, because the filing moves the counter. The first round reassigns 1001
    // to 1004, the second to 1005.
    const std::string next = counter();
    reset_invoice_screen(task, db);
    shown();
    typed_invoice("1001");
    // This bit suppresses the notice only; the number is reassigned all the same.
    task.flag_word_6.assign(0x800000, quiet);
    file();
    if (quiet) {
      EXPECT_THAT(shown(), IsEmpty());
    } else {
      EXPECT_THAT(shown(), ElementsAre(join("2000000 Document number 1001 has been used.\r"
                                            "Assigning ",
                                            next, " instead.")));
    }
    EXPECT_NE(invoice(next), 0);
    EXPECT_STREQ(task.handover_text, next.c_str());
  }
}

TEST_F(Filing, TheCounterMovesPastANumberLessThanAHundredAboveIt) {
  // The rows build on each other, so their order matters. From 1004, number 1103 is 99 ahead and
  // moves the counter to 1104. From there 1204 is exactly 100 ahead and leaves it alone, as does
  // 0900, which lies behind.
  const struct {
    const char* number;
    const char* counter;
  } cases[] = {{"1103", "1104"}, {"1204", "1104"}, {"0900", "1104"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    reset_invoice_screen(task, db);
    shown();
    typed_invoice(c.number);
    file();
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_NE(invoice(c.number), 0);
    EXPECT_EQ(counter(), c.counter);
  }
}

TEST_F(Filing, ANumberThatCannotBeRaisedIsRefusedAndNothingIsWritten) {
  // Number fields of the key length agree however the digits beyond the key are raised.
  typed_invoice("1001");
  // The key holds 20 characters. Raising the final 9 changes nothing within them, so every number
  // tried meets the same key and the search for a free one cannot succeed.
  put(zb, "ABCDEFGHIJKLMNOPQRST9");  // 21 characters: its digit lies beyond the key
  record::start_delayed_write();
  // Stores an invoice under the first 20 characters, so the typed number counts as used. The write
  // stands inside a delayed-write group, and end_delayed_write() must report success before the
  // test goes on.
  ASSERT_NE(record::rcwrt(db,
                          [&] {
                            buf_block* taken = record::rcalc(db, invoice_file(db));
                            field::fld_put(taken, inv::number, 1, "ABCDEFGHIJKLMNOPQRST");
                            return taken;
                          }()),
            0);
  ASSERT_TRUE(record::end_delayed_write());
  const std::string before = counter();
  file();
  EXPECT_THAT(shown(), ElementsAre("2000000 Invoice number error"));
  EXPECT_EQ(task.cur_prompt, prompt(zb));
  // The number typed must come back whole, with neither its digit raised nor its end cut off.
  EXPECT_EQ(text(zb), "ABCDEFGHIJKLMNOPQRST9");
  EXPECT_EQ(counter(), before);
  EXPECT_EQ(text(mode_label), "Add:");
}

TEST_F(Filing, AFailedWriteAnywhereInTheFilingLeavesDatabaseScreenAndBlockAsTheyWere) {
  const std::string corn = record_bytes(item("CORN-101")), lot = record_bytes(aux("L2401"));
  const std::string soy = record_bytes(item("SOY-220"));
  const std::string receivable = record_bytes(account("1200"));
  int failed_at = 0;
  // Round k lets k - 1 writes through and fails the next one. The loop has no fixed end: it stops
  // at the first round in which the filing makes fewer than k writes and so succeeds.
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    reset_invoice_screen(task, db);
    shown();
    typed_invoice("1004");
    // Without this call the totals that the filing works out before its first write would show up
    // as differences in the comparison of the work block.
    check_credit_limit(db, 1);  // the totals as filing makes them before its writes
    take_recorded_calls();
    const unique_buf screen_before(record::rctmp());
    // The 0 stands for the current screen record, here as in the fld_put_num() calls above.
    record::rccpy(0, screen_before.get());
    work_block block_before;
    // A byte copy rather than an assignment, so that padding is copied too and memcmp() below
    // compares like with like.
    std::memcpy(&block_before, block(), sizeof block_before);
    int writes = 0;
    {
      // Only writes are counted; other system calls return 0 and go ahead. The inner braces end
      // the fault before the checks, which read the database themselves.
      const fault_scope fault([&](const system_call& call) {
        return call.what == system_call::write && ++writes == k ? EIO : 0;
      });
      file();
    }
    if (invoice("1004") != 0) break;  // no write failed any more
    failed_at = k;
    EXPECT_THAT(shown(), Contains(AllOf(StartsWith("2000000 Invoice not filed: "),
                                        EndsWith(". Nothing was changed."))));
    EXPECT_EQ(record_bytes(item("CORN-101")), corn);
    EXPECT_EQ(record_bytes(aux("L2401")), lot);
    EXPECT_EQ(record_bytes(item("SOY-220")), soy);
    EXPECT_EQ(record_bytes(account("1200")), receivable);
    // The counter belongs to the same whole as the records, so a failed filing must not use up
    // 1004. The next round types that number again.
    EXPECT_EQ(counter(), "1004");
    EXPECT_EQ(record::rccmp(screen_before.get(), task.data_record), 0) << "the typed invoice stays";
    EXPECT_EQ(std::memcmp(&block_before, block(), sizeof block_before), 0);
  }
  // Guards against an empty pass: if the very first round had filed the invoice, none of the
  // checks in the loop would have run.
  EXPECT_GT(failed_at, 0) << "each write of the filing's own thread was made to fail once";
  EXPECT_EQ(counter(), "1005");
}

// ---- a stored invoice ----

TEST_F(Filing, AStoredInvoiceOnlyViewedWritesNothing) {
  const int logged = change_log_entries();
  show_invoice("1001");
  // Needed before file(), because the checks refuse an invoice whose customer fields are missing.
  customer_on_screen();
  const std::string stored = record_bytes(invoice("1001"));
  const std::string before = counter();
  file();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(record_bytes(invoice("1001")), stored);
  EXPECT_EQ(counter(), before);
  EXPECT_EQ(change_log_entries(), logged);
}

TEST_F(Filing, AChangedStoredInvoiceIsRefiledAfterTheQuestionAndLogged) {
  // The question appears only with option 0x800 on and auto_mode 0. Either auto_mode 1 or the
  // option off refiles without asking.
  const struct {
    uint32_t option_bits;
    uint8_t auto_mode;
    const char* answer;  // empty: not asked
    bool filed;
  } cases[] = {
      {0x800, 0, "N", false}, {0x800, 0, "Y", true}, {0x800, 1, "", true}, {0, 0, "", true}};
  int logged = change_log_entries();
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.option_bits, " ", c.auto_mode, " ", c.answer));
    show_invoice("1001");
    shown();
    task.cur_prompt = prompt(ds);
    task.cur_line = 1;
    task.last_key = 'x';
    did_it_change();
    ASSERT_EQ(block()->document.change_mode, 1);
    customer_on_screen();
    // The count of log entries makes the text new after each refiling, so finding it in the stored
    // record proves that this round wrote it.
    const std::string description = join("REFILED ", logged);
    put(ds, description);
    gbl().option_bits.assign(0x800, c.option_bits != 0);
    task.auto_mode = c.auto_mode;
    if (*c.answer) error::script_answer("You've altered this record - refile anyway", c.answer);
    const std::string before = counter();
    file();
    task.auto_mode = 0;
    if (*c.answer) {
      const std::vector<error::message> asked = error::take_transcript();
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].flags, 0xc20u);
    }
    EXPECT_THAT(shown(), IsEmpty());
    const unique_buf stored(record::rcred(db, invoice("1001")));
    EXPECT_EQ(field::fld_text(stored.get(), inv::description, 1) == description, c.filed);
    // Each refiling adds exactly one entry to the change log; the refused one adds none.
    if (c.filed) ++logged;
    EXPECT_EQ(change_log_entries(), logged);
    EXPECT_EQ(counter(), before) << "a refiling moves no counter";
    if (!c.filed) {
      EXPECT_EQ(text(mode_label), "Change:");
      // After "N" the stored record is still loaded and marked as changed. Both are undone by hand
      // so that the next round can load the invoice afresh.
      sales::free_document(block()->document);
      block()->document.change_mode = 0;
    }
  }
  gbl().option_bits.assign(0x800, false);
}

TEST_F(Filing, SavefileKeepsTheInvoiceAndACopyBecomesANewOne) {
  typed_invoice("1004");
  // Mode 1 files the invoice but leaves it on the screen. The mode holds for one filing only and
  // is back at 0 afterwards, so it is set again for the copy below.
  block()->document.file_mode = 1;
  file();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_NE(invoice("1004"), 0);
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(zb), "1004");
  EXPECT_EQ(block()->document.file_mode, 0);
  EXPECT_EQ(block()->document.loaded_address, 0);

  put(zb, "1010");
  block()->document.file_mode = 1;
  block()->document.copy_mode = 1;
  file();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_NE(invoice("1010"), 0);
  EXPECT_EQ(text(mode_label), "Add:");
  // The copy is offered the counter's next number. The first filing left it at 1005; 1010 is less
  // than a hundred above that and moves it to 1011.
  EXPECT_EQ(text(zb), "1011");
  EXPECT_EQ(text(ds, 2), "SOY-220") << "the lines stay for the copy";
  EXPECT_EQ(block()->document.dirty_flag, 1);
  EXPECT_EQ(block()->document.file_mode, 0);
}

TEST_F(Filing, FileModeTwoKeepsTheRecordForTheVoidThatFollows) {
  typed_invoice("1004");
  block()->document.file_mode = 2;
  file();
  EXPECT_THAT(shown(), IsEmpty());
  // Other filings release the record. Here it must remain, and this assertion keeps the address
  // lookup below from being given a null pointer.
  ASSERT_NE(block()->document.loaded_record, nullptr);
  EXPECT_EQ(ml_dma_of(block()->document.loaded_record), invoice("1004"));
}

TEST_F(Filing, ANewInvoiceIsHandedBackToThePromptThatOpenedItAndTheScreenEnds) {
  PWS& opener = make_opener();
  opener.opener_prompt = {5, 2};
  opener.cur_prompt = 5;
  opener.cur_line = 2;
  const unique_buf opener_screen(record::rctmp());
  opener.data_record = opener_screen.get();
  typed_invoice("1004");
  file();
  // The buffer belongs to opener_screen. The pointer is cleared before the assertions, since a
  // failing ASSERT leaves the test at once and would free the buffer while the opener still
  // pointed to it.
  opener.data_record = nullptr;
  EXPECT_THAT(shown(), IsEmpty());
  const dma filed = invoice("1004");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(opener.handover_record, filed);
  EXPECT_STREQ(opener.input_text, "1004");
  EXPECT_EQ(field::fld_text(opener_screen.get(), 5, 2), "1004");
  EXPECT_EQ(field::fld_num(opener_screen.get(), 5, 2), filed);
  EXPECT_TRUE(has_flag(opener, data_changed));
  EXPECT_EQ(text(zb), "") << "the screen's record is emptied as it ends";
}

// ---- the period ----

TEST_F(Filing, TheDateOutsideThePeriodIsRefusedUnderTheRuleElseAsked) {
  {
    const unique_buf defaults(record::rconel(db, defaults_record));
    field::fld_put(defaults.get(), acctutil::period_end_field, acctutil::period_end_occurrence,
                   "02/28/2026");
    ASSERT_NE(record::rcwrt(db, defaults.get()), 0);
  }
  uint16_t end = 0;
  EXPECT_EQ(acctutil::current_period(&end), text::text_to_date("02/01/2026"));
  EXPECT_EQ(end, text::text_to_date("02/28/2026"));

  typed_invoice("1004");
  // This option turns a date outside the period into a plain refusal. With it off, the same date
  // leads to a question, and "N" leaves the invoice unfiled.
  gbl().option_bits.assign(0x4000000, true);
  file();
  EXPECT_THAT(shown(), ElementsAre("2000000 Document date is outside current period"));
  EXPECT_EQ(invoice("1004"), 0);

  gbl().option_bits.assign(0x4000000, false);
  error::script_answer("Document date is outside current period - file anyway", "N");
  file();
  EXPECT_THAT(shown(), ElementsAre("420 Document date is outside current period - file anyway"));
  EXPECT_EQ(invoice("1004"), 0);

  block()->document.file_mode = 1;  // a save of a new invoice is not tested
  file();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_NE(invoice("1004"), 0);
}

}  // namespace

namespace {

// ---- the print options after filing ----

struct PrintOptions : Filing, report_children {
  PrintOptions() {
    current = this;
    set_report_runner(&PrintOptions::start_child);
  }
  ~PrintOptions() override {
    // The runner is removed first, so that no report can be started through current once it is
    // null.
    set_report_runner(nullptr);
    current = nullptr;
  }

  static int start_child(std::string_view name) { return current->begin_report(name); }

  // Each report as "NAME running HANDOVER: the keys and texts it took".
  texts file_with(std::string_view options, bool receipts = false) {
    settings("", join(all_rights, "PIM = ", options, "\n"));
    if (printers::printer_state* const state = printers::state_of(task)) {
      state->receipt_invoices = receipts ? 1 : 0;
    }
    reset_invoice_screen(task, db);
    shown();
    typed_invoice(join("30", ++filed));
    // Reports on the order are handed this number, while those on the invoice are handed the
    // invoice number.
    put(zr, "SO1001");
    const size_t before = reports.size();
    file();
    return since(before);
  }

  static inline PrintOptions* current = nullptr;
  int filed = 0;
};

TEST_F(PrintOptions, ThePimCharactersChooseTheReportsAndTheKeysTheyAreDrivenWith) {
  const std::string order_keys = "303 303 I 303 ";  // then the form
  // 8 starts IAT115. 9 and A each start IAT155, with form 1 and form 2. IAT115 runs first even
  // when its character comes second. Z and ? start nothing. The row without options still uses up
  // number 305, so the receipt row, where POS_40 replaces IAT115, has 306.
  const struct {
    const char* options;
    bool receipts;
    texts reports;
  } cases[] = {
      {"8", false, {"IAT115 1 301:313 Y 319"}},
      {"89",
       false,
       {"IAT115 1 302:313 Y 319", join("IAT155 1 SO1001:", order_keys, "1 313 Y 319")}},
      {"A8",
       false,
       {"IAT115 1 303:313 Y 319", join("IAT155 1 SO1001:", order_keys, "2 313 Y 319")}},
      {"Z8?", false, {"IAT115 1 304:313 Y 319"}},
      {"", false, {}},
      {"8", true, {"POS_40 0 306:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.options, " ", c.receipts));
    EXPECT_EQ(file_with(c.options, c.receipts), c.reports);
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_NE(invoice(join("30", filed)), 0);
    // While a report runs, its own work space is the current one, so the filing must switch back
    // when the report ends.
    EXPECT_EQ(find_pws(), &task) << "the filing's own work space is current again";
  }
}

TEST_F(PrintOptions, YIsTypedOnlyForAReportThatAsksForIt) {
  asks_confirmation = false;
  EXPECT_THAT(file_with("8"), ElementsAre("IAT115 1 301:313 319"));
}

TEST_F(PrintOptions, ThePrintCommandConfirmsAtOnceAndAReceiptStationPrintsAReceipt) {
  asks_confirmation = false;
  // No filing comes before print() here, so the number that a filing would have left is put in
  // place by hand.
  strcpy(task.handover_text, "1001");
  print();
  if (printers::printer_state* const state = printers::state_of(task)) state->receipt_invoices = 1;
  print();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]->name, "IAT115");
  EXPECT_EQ(reports[0]->running, 1);
  // The standard build waits for the screen and types "Y" only when it asks.
  if (standard_build) {
    EXPECT_THAT(reports[0]->taken, ElementsAre("313", "319"));
  } else {
    EXPECT_THAT(reports[0]->taken, ElementsAre("313", "Y", "319"));
  }
  EXPECT_EQ(reports[1]->name, "POS_40");
  EXPECT_EQ(reports[1]->running, 1);
  EXPECT_THAT(reports[1]->taken, IsEmpty());
}

// A report whose screen never comes up is waited for at most its limit, then named; the next
// report still runs, and the invoice is filed.
TEST_F(PrintOptions, AStandardReportThatNeverStartsIsNamedAndTheNextOneRuns) {
  if (!standard_build) GTEST_SKIP() << "the customer build queues the keys at once";
  never_starts = true;
  settings("", join(all_rights, "PIM = 8\n"));
  reset_invoice_screen(task, db);
  shown();
  typed_invoice("3101");
  file();
  EXPECT_THAT(shown(), ElementsAre("2000000 Report IAT115 did not start"));
  EXPECT_NE(invoice("3101"), 0);
  EXPECT_EQ(find_pws(), &task);
  never_starts = false;
  // This invoice is 301, because 3101 was typed directly and did not raise the count kept by
  // file_with().
  EXPECT_THAT(file_with("89"),
              ElementsAre("IAT115 1 301:313 Y 319",
                          "IAT155 1 SO1001:303 303 I 303 1 313 Y 319"));
}

// The end of the run ends the wait for a report at once.
TEST_F(PrintOptions, TheEndOfTheRunEndsTheWaitForAReport) {
  if (!standard_build) GTEST_SKIP() << "the customer build does not wait";
  never_starts = true;
  gbl().run_state = run_state_shutdown;
  print();
  // Restored before the checks, so that they and the teardown run in the normal state.
  gbl().run_state = run_state_running;
  // The silence is the proof: a wait that had run to its limit would have reported that the report
  // did not start.
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(find_pws(), &task);
}

}  // namespace

namespace {

// ---- two tasks of one station ----

TEST_F(Filing, TwoTasksFilingAtOnceGiveEachInvoiceANumberOfItsOwn) {
  constexpr int each = 15;
  const std::string screen = screen_file("ZB");
  const int64_t lot_before =
      field::fld_num(unique_buf(record::rcred(db, aux("L2401"))).get(), -6, 4);
  // Both threads finish their setup before either files, so that the filings really overlap.
  std::latch start(2);
  int reassigned[2] = {0, 0};
  const auto run = [&](int who) {
    // Each thread has a work space of its own, and it needs a screen, a data record and a work
    // block before it can file. Both use the same dataset and so compete for the same numbers and
    // the same lot.
    PWS& own = *find_pws();
    screen_text::parsed_screen parsed = screen_text::parse(screen, "two.screen");
    // Ownership passes from the parsed screen to the work space, so the thread must free the
    // record itself at the end.
    own.screen_record = parsed.record.release();
    own.data_record = record::rctmp();
    std::snprintf(own.screen_name, sizeof own.screen_name, "ZB");
    own.dataset = task.dataset;
    screen::nullscreenarrays(own.screen_record);
    invoicing::ini();
    work_block& mine = *block_of(own);
    mine.document.terms_block.flags = 0;
    own.flag_word_6.set(0x800000);  // the notices are counted below, not shown
    start.arrive_and_wait();
    for (int k = 0; k < each; ++k) {
      // Both tasks propose the same series, 1004 to 1018, so every number is asked for twice.
      const std::string proposed = std::to_string(1004 + k);
      type_invoice(mine, own.dataset, proposed);
      invoicing::file();
      // Each thread writes only its own element, and the sum is read after both joins, so no lock
      // is needed.
      reassigned[who] += std::string(own.handover_text) != proposed;
    }
    // The invoice screen is ended before the records it works on are freed, and each pointer is
    // nulled as its record goes.
    invoicing::quit();
    basecore::buf_free(std::exchange(own.screen_record, nullptr));
    basecore::buf_free(std::exchange(own.data_record, nullptr));
  };
  std::thread first(run, 0), second(run, 1);
  first.join();
  second.join();
  // Thirty filings must fill 1004 to 1033 without a gap, leaving 1034 as the next number.
  for (int n = 1004; n < 1004 + 2 * each; ++n) {
    EXPECT_NE(invoice(std::to_string(n)), 0) << n;
  }
  EXPECT_EQ(invoice(std::to_string(1004 + 2 * each)), 0);
  // The 30 filings propose only 15 different numbers and each number can be given once, so at
  // least 15 must end with another.
  EXPECT_GE(reassigned[0] + reassigned[1], each) << "one of each pair was given another number";
  EXPECT_EQ(counter(), std::to_string(1004 + 2 * each));
  // Thirty sales of ten units take 30 * 10 * 10000 = 3000000 from the lot. A smaller drop would
  // mean that one task had overwritten the other's update.
  EXPECT_EQ(field::fld_num(unique_buf(record::rcred(db, aux("L2401"))).get(), -6, 4),
            lot_before - 2 * each * 10 * 10'000);
  EXPECT_THAT(shown(), IsEmpty());
}

}  // namespace
