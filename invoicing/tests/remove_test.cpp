// The remove command of a stored invoice: void, un-void and delete.
#include "common/billed_records.h"
#include "common/sales_invoice_record.h"
#include "invoicing/filing.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/transcript.h"
#include "platform/index/index.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace {

using namespace invoicing;
namespace inv = sales_invoice;
namespace tx_field = journal::transaction_field;

struct Remove : invoice_test {
  explicit Remove(std::string_view rights = "RIGHT 4,9 = CF\nRIGHT 4,22 = 1\n") {
    settings("", rights);
    start();
    shown();
    block()->document.terms_block.flags = 0;
  }
  int64_t lot_stock() const {
    return field::fld_num(
        unique_buf(record::rcred(db, best(file_kind::inventory_aux, "L2401"))).get(), -6, 4);
  }
  // Ten CORN-101 of lot L2401 to C100 on account, filed as 1004.
  void file_invoice() {
    const auto put = [&](slot s, std::string_view value, int line = 1) {
      put_slot(*block(), s, value, line);
    };
    const auto link = [&](slot s, int64_t value, int line = 1, int offset = 0) {
      field::fld_put_num(0, prompt(s) + offset, line, value);
    };
    put(zb, "1004");
    put(nm, "C100");
    link(nm, best(file_kind::name, "C100"));
    put(dt, "03/02/2026");
    put(tr, "NET 30");
    put(zw, "245000");
    link(tn, best(file_kind::ledger, "1200"));
    link(in, best(file_kind::inventory, "CORN-101"));
    link(in, best(file_kind::inventory_aux, "L2401"), 1, 2);
    put(qo, "10");
    put(qs, "10");
    put(ds, "Corn");
    put(up, "245000");
    put(am, "245000");
    link(ac, best(file_kind::ledger, "4010"));
    file();
    ASSERT_THAT(shown(), IsEmpty());
    ASSERT_NE(invoice("1004"), 0);
  }
  unique_buf stored(std::string_view number) const {
    return unique_buf(record::rcred(db, invoice(number)));
  }
  uint16_t status(std::string_view number) const {
    return static_cast<uint16_t>(field::fld_num(stored(number).get(), inv::status.field, 2));
  }
  std::vector<int64_t> transactions(std::string_view number) const {
    const unique_buf record = stored(number);
    std::vector<int64_t> links;
    for (int n = 1; n <= field::fld_count_num(record.get(), inv::transaction_link); ++n) {
      links.push_back(field::fld_num(record.get(), inv::transaction_link, n));
    }
    return links;
  }
  uint16_t transaction_state(int64_t link) const {
    const unique_buf record(record::rcred(db, link));
    return record ? static_cast<uint16_t>(field::fld_num(record.get(), tx_field::state, 2))
                  : 0xFFFF;
  }
  void remove(std::string_view number, std::string_view answer) {
    show_invoice(number);
    error::script_answer("Delete or Quit", std::string(answer));
    invoicing::delet();
  }
};

TEST_F(Remove, AVoidGivesTheStockBackAndTurnsTheTransactionRound) {
  file_invoice();
  const int64_t before = lot_stock();
  const int logged = change_log_entries();
  remove("1004", "V");
  EXPECT_THAT(shown(), ElementsAre("400 Void, Delete or Quit"));
  EXPECT_EQ(status("1004") & inv::status_bit::voided, inv::status_bit::voided);
  const std::vector<int64_t> links = transactions("1004");
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(transaction_state(links[0]) & tx_field::voided, tx_field::voided);
  EXPECT_EQ(transaction_state(links[1]) & tx_field::voided, tx_field::voided);
  EXPECT_EQ(lot_stock(), before + 10 * 10'000);
  EXPECT_EQ(change_log_entries(), logged + 2) << "the invoice and its transaction, mode 8";
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(block()->document.loaded_record, nullptr);
  EXPECT_EQ(block()->document.tx_record, nullptr);

  // Un-void: the stock leaves again, and one new transaction replaces both.
  remove("1004", "U");
  EXPECT_THAT(shown(), ElementsAre("400 Un-void, Delete or Quit"));
  EXPECT_EQ(status("1004") & inv::status_bit::voided, 0);
  const std::vector<int64_t> again = transactions("1004");
  ASSERT_EQ(again.size(), 1u) << "only the new transaction";
  EXPECT_EQ(transaction_state(again[0]) & tx_field::voided, 0);
  EXPECT_EQ(transaction_state(links[0]), 0xFFFF) << "the first transaction is gone";
  EXPECT_EQ(transaction_state(links[1]), 0xFFFF) << "and the void's";
  EXPECT_EQ(lot_stock(), before);
  show_invoice("1004");
  EXPECT_EQ(text(am), "245000");
  EXPECT_EQ(text(nm), "C100");
  EXPECT_EQ(text(dt), "03022026");

  // Delete: the records go, the stock comes back once.
  remove("1004", "D");
  EXPECT_THAT(shown(), ElementsAre("400 Void, Delete or Quit"));
  EXPECT_EQ(invoice("1004"), 0);
  EXPECT_EQ(transaction_state(again[0]), 0xFFFF);
  EXPECT_EQ(lot_stock(), before + 10 * 10'000);
}

TEST_F(Remove, DeletingAVoidedInvoiceGivesNothingBackTwice) {
  file_invoice();
  const int64_t before = lot_stock();
  remove("1004", "V");
  const std::vector<int64_t> links = transactions("1004");
  remove("1004", "D");
  EXPECT_THAT(shown(), ElementsAre("400 Void, Delete or Quit", "400 Un-void, Delete or Quit"));
  EXPECT_EQ(invoice("1004"), 0);
  EXPECT_EQ(lot_stock(), before + 10 * 10'000);
  for (const int64_t link : links) EXPECT_EQ(transaction_state(link), 0xFFFF);
}

TEST_F(Remove, QuitAndAPaidInvoiceDeclinedChangeNothing) {
  remove("1001", "Q");
  EXPECT_THAT(shown(), ElementsAre("400 Void, Delete or Quit"));
  EXPECT_EQ(status("1001"), 0);
  // The invoice stays on the screen as it was looked at: not in change, so that leaving it asks
  // nothing.
  EXPECT_EQ(text(zb), "1001");
  EXPECT_EQ(block()->document.change_mode, 0);
  EXPECT_EQ(text(mode_label), "Select:");
  show_invoice("1002");
  error::script_answer("Document is paid", "N");
  invoicing::delet();
  EXPECT_THAT(shown(), ElementsAre("420 Document is paid. You should un-pay it first. Continue"));
  EXPECT_NE(invoice("1002"), 0);
}

TEST_F(Remove, AFailedWriteGivesTheGroupUpAndSaysSo) {
  file_invoice();
  const int64_t before = lot_stock();
  const std::vector<int64_t> links = transactions("1004");
  show_invoice("1004");
  error::script_answer("Void, Delete or Quit", "V");
  {
    const fault_scope no_writes = failing(system_call::write, 28);
    invoicing::delet();
  }
  const texts messages = shown();
  ASSERT_FALSE(messages.empty());
  EXPECT_THAT(messages.back(), AllOf(StartsWith("4 ?Invoice 1004 was not written: "),
                                     EndsWith(". Nothing was changed.")));
  EXPECT_EQ(status("1004"), status("1004") & ~inv::status_bit::voided);
  EXPECT_EQ(transactions("1004"), links);
  EXPECT_EQ(transaction_state(links[0]) & tx_field::voided, 0);
  EXPECT_EQ(lot_stock(), before);
}

// The stored transaction is gone behind the invoice's back: the invoice loads without amounts,
// and its void, which needs the transaction it turns round, is refused with nothing changed.
TEST_F(Remove, AVoidOfAnInvoiceWhoseTransactionDoesNotReadIsRefused) {
  file_invoice();
  const int64_t before = lot_stock();
  const int logged = change_log_entries();
  const std::vector<int64_t> links = transactions("1004");
  ASSERT_TRUE(record::rcdel(db, record::rcredl(db, links[0])));
  remove("1004", "V");
  const texts messages = shown();
  ASSERT_FALSE(messages.empty());
  EXPECT_THAT(messages, Contains("400 Void, Delete or Quit"));
  EXPECT_EQ(messages.back(),
            "4 ?Invoice 1004 was not written: its ledger transaction can't be read. Nothing was "
            "changed.");
  EXPECT_EQ(status("1004") & inv::status_bit::voided, 0);
  EXPECT_EQ(transactions("1004"), links);
  EXPECT_EQ(lot_stock(), before);
  EXPECT_EQ(change_log_entries(), logged);
}

// The invoice's date after the period's end: under the period rule the remove is refused, else
// asked, and a user exempt from the rule is asked too.
TEST_F(Remove, ADateOutsideThePeriodIsRefusedUnderTheRuleElseAsked) {
  file_invoice();  // dated 03/02/2026
  {
    const unique_buf defaults(record::rconel(db, defaults_record));
    field::fld_put(defaults.get(), acctutil::period_end_field, acctutil::period_end_occurrence,
                   "02/28/2026");
    ASSERT_NE(record::rcwrt(db, defaults.get()), 0);
  }
  const int64_t before = lot_stock();
  const struct {
    bool rule, exempt;
    const char* answer;  // to the period's question
    std::vector<std::string> messages;
    bool voided;
  } cases[] = {
      {true,
       false,
       "",
       {"400 Void, Delete or Quit", build_message(0x4, "Date is outside current period")},
       false},
      {false,
       false,
       "N",
       {"400 Void, Delete or Quit", "420 Date is outside current period - void anyway"},
       false},
      {true,
       true,
       "Y",
       {"400 Void, Delete or Quit", "420 Date is outside current period - void anyway"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.rule, c.exempt, c.answer));
    gbl().option_bits.assign(0x4000000, c.rule);
    if (*c.answer) error::script_answer("outside current period", c.answer);
    show_invoice("1004");
    block()->period_exempt = c.exempt ? 1 : 0;
    error::script_answer("Delete or Quit", "V");
    invoicing::delet();
    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ((status("1004") & inv::status_bit::voided) != 0, c.voided);
    EXPECT_EQ(lot_stock(), c.voided ? before + 10 * 10'000 : before);
  }
  gbl().option_bits.assign(0x4000000, false);
}

// A void that the clerk declines at the period's question, or that the period rule refuses: both
// builds put back the change mode of before the question (a stored invoice only looked at: 0, and
// "Select:"), so that no lock is left on an invoice nobody changes.
TEST_F(Remove, ARefusedVoidPutsBackTheMode) {
  file_invoice();
  {
    const unique_buf defaults(record::rconel(db, defaults_record));
    field::fld_put(defaults.get(), acctutil::period_end_field, acctutil::period_end_occurrence,
                   "02/28/2026");
    ASSERT_NE(record::rcwrt(db, defaults.get()), 0);
  }
  for (const bool rule : {false, true}) {
    SCOPED_TRACE(rule);
    gbl().option_bits.assign(0x4000000, rule);
    if (!rule) error::script_answer("outside current period", "N");
    show_invoice("1004");
    ASSERT_EQ(block()->document.change_mode, 0);
    error::script_answer("Delete or Quit", "V");
    invoicing::delet();
    shown();
    EXPECT_EQ(status("1004") & inv::status_bit::voided, 0);
    EXPECT_EQ(block()->document.change_mode, 0);
    EXPECT_EQ(text(mode_label), "Select:");
  }
  gbl().option_bits.assign(0x4000000, false);
}

struct RemoveWithoutDeleteRight : Remove {
  RemoveWithoutDeleteRight() : Remove("RIGHT 4,9 = D\nRIGHT 4,22 = 1\n") {}
};

TEST_F(RemoveWithoutDeleteRight, TheVoidRightReachesTheQuestionButDeletesNothing) {
  remove("1001", "D");
  EXPECT_NE(invoice("1001"), 0);
  EXPECT_THAT(shown(), ElementsAre("400 Void, Delete or Quit"));
}

struct RemoveWithoutRights : Remove {
  RemoveWithoutRights() : Remove("RIGHT 4,9 = 1\nRIGHT 4,22 = 1\n") {}
};

TEST_F(RemoveWithoutRights, NoVoidRightAsksNothing) {
  remove("1001", "V");
  EXPECT_EQ(status("1001"), 0);
  EXPECT_THAT(shown(), IsEmpty()) << "nothing asked";
  error::clear_script();
}

}  // namespace

namespace {

// Another station that holds the invoice (its clerk is voiding it) keeps this one from voiding it
// too: the stock comes back once and the invoice has one void transaction.
TEST_F(Remove, AnInvoiceThatAnotherStationHoldsIsNotRemovedHere) {
  file_invoice();
  const int64_t before = lot_stock();
  const dma address = invoice("1004");
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", address), "1");
  ASSERT_EQ(bob.ask("announce"), "1");
  show_invoice("1004");
  error::script_answer("Delete or Quit", "V");
  invoicing::delet();
  EXPECT_THAT(shown(), ElementsAre("2000000 User BOB has this record locked. Try editing later."));
  EXPECT_THAT(error::untaken_answers(), ElementsAre("Delete or Quit")) << "nothing was asked";
  error::clear_script();
  EXPECT_EQ(status("1004") & inv::status_bit::voided, 0);
  EXPECT_EQ(transactions("1004").size(), 1u);
  EXPECT_EQ(lot_stock(), before);
  EXPECT_EQ(bob.ask("unlock", address), "1");
  // Once it is let go the void runs here, once.
  remove("1004", "V");
  EXPECT_THAT(shown(), ElementsAre("400 Void, Delete or Quit"));
  EXPECT_EQ(transactions("1004").size(), 2u);
  EXPECT_EQ(lot_stock(), before + 10 * 10'000);
}

// Job billing's marks: a time ticket and a purchase invoice whose lines 1004 billed, and the job
// J1001 that lists it; the void takes the invoice off all of them on the standard build.
struct BilledRemove : Remove {
  static constexpr int tt_link = billed_records::timeticket::billed_invoice_links;
  static constexpr int tt_day = billed_records::timeticket::job_billed;
  static constexpr int pi_link = purchasing_records::purchase_invoice::billed_invoice_links;
  static constexpr int pi_day = purchasing_records::purchase_invoice::job_billed;
  static constexpr int job_invoices = billed_records::job::invoice_links;
  static constexpr dma other_invoice = 0x777000;

  dma add_record(std::string_view file, const std::function<void(buf_block*)>& fill) {
    const int number = record::dadfil(db, file);
    EXPECT_NE(number, 0) << file;
    buf_block* const made = record::rcalc(db, number);
    fill(made);
    return record::rcwrtd(db, made);
  }
  // Billed lines: each line's invoice link and day.
  void bill(buf_block* record, int link_field, int day_field, std::vector<dma> invoices) {
    for (size_t n = 0; n < invoices.size(); ++n) {
      const int line = static_cast<int>(n + 1);
      field::fld_put_num(record, link_field, line, invoices[n]);
      field::fld_put(record, day_field, line, invoices[n] ? "03022026" : "");
    }
  }
  void billed_by_1004(std::vector<dma> sources, std::vector<dma> job_list) {
    const dma address = invoice("1004");
    job = best(file_kind::job, "J1001");
    ASSERT_NE(job, 0);
    unique_buf job_record(record::rcredl(db, job));
    field::fld_del_num(job_record.get(), job_invoices, 0);
    for (size_t n = 0; n < job_list.size(); ++n) {
      field::fld_put_num(job_record.get(), job_invoices, static_cast<int>(n + 1),
                         job_list[n] ? job_list[n] : address);
    }
    ASSERT_NE(record::rcwrtd(db, job_record.release()), 0);
    unique_buf stored(record::rcredl(db, address));
    for (size_t n = 0; n < sources.size(); ++n) {
      field::fld_put_num(stored.get(), inv::source_links, static_cast<int>(n + 1), sources[n]);
    }
    ASSERT_NE(record::rcwrtd(db, stored.release()), 0);
    // The job in the transaction's second entry: the first with a job names it.
    unique_buf transaction(record::rcredl(db, transactions("1004")[0]));
    field::fld_put_num(transaction.get(), tx_field::job_links, 2, job);
    ASSERT_NE(record::rcwrtd(db, transaction.release()), 0);
  }
  std::vector<int64_t> links(dma address, int field_number) const {
    const unique_buf record(record::rcred(db, address));
    std::vector<int64_t> values;
    for (int n = 1; n <= field::fld_count_num(record.get(), field_number); ++n) {
      values.push_back(field::fld_num(record.get(), field_number, n));
    }
    return values;
  }
  std::vector<std::string> days(dma address, int field_number, int lines) const {
    const unique_buf record(record::rcred(db, address));
    std::vector<std::string> values;
    for (int n = 1; n <= lines; ++n) values.push_back(field::fld_text(record.get(), field_number, n));
    return values;
  }
  dma job = 0;
};

TEST_F(BilledRemove, AVoidFreesTheBilledLinesAndTakesTheInvoiceOffItsJob) {
  file_invoice();
  const dma address = invoice("1004");
  const dma ticket = add_record("TIMETICKET", [&](buf_block* r) {
    bill(r, tt_link, tt_day, {address, other_invoice, address});
  });
  const dma purchase = add_record("ZK", [&](buf_block* r) {
    field::fld_put(r, 10, 1, "P100");
    bill(r, pi_link, pi_day, {0, address});
  });
  // A record of a third kind is marked as a purchase invoice is.
  const dma third = add_record("CR", [&](buf_block* r) { bill(r, pi_link, pi_day, {address}); });
  billed_by_1004({ticket, 0, purchase, third}, {0, other_invoice, 0});
  ASSERT_EQ(links(job, job_invoices), (std::vector<int64_t>{address, other_invoice, address}));
  remove("1004", "V");
  EXPECT_THAT(shown(), ElementsAre("400 Void, Delete or Quit"));
  EXPECT_EQ(status("1004") & inv::status_bit::voided, inv::status_bit::voided);

  struct expectation {
    const char* name;
    dma record;
    int link_field, day_field;
    std::vector<int64_t> standard_links, customer_links;
    std::vector<std::string> standard_days, customer_days;
  } const cases[] = {
      {"time ticket", ticket, tt_link, tt_day, {0, other_invoice, 0},
       {address, other_invoice, address}, {"", "03022026", ""},
       {"03022026", "03022026", "03022026"}},
      {"purchase invoice", purchase, pi_link, pi_day, {0, 0}, {0, address}, {"", ""},
       {"", "03022026"}},
      {"third kind", third, pi_link, pi_day, {0}, {address}, {""}, {"03022026"}},
  };
  for (const expectation& each : cases) {
    const auto& want_links = standard_build ? each.standard_links : each.customer_links;
    const auto& want_days = standard_build ? each.standard_days : each.customer_days;
    EXPECT_EQ(links(each.record, each.link_field), want_links) << each.name;
    EXPECT_EQ(days(each.record, each.day_field, static_cast<int>(want_days.size())), want_days)
        << each.name;
  }
  const std::vector<int64_t> standard_job{other_invoice}, customer_job{address, other_invoice,
                                                                      address};
  EXPECT_EQ(links(job, job_invoices), standard_build ? standard_job : customer_job)
      << "both of the job's links to 1004 go";

  // The un-void is refused on the standard build: the work could be billed twice.
  remove("1004", "U");
  if (standard_build) {
    EXPECT_THAT(shown(),
                ElementsAre("400 Un-void, Delete or Quit",
                            "2000000 Invoice billed job records: bill the job again instead of "
                            "un-voiding"));
    EXPECT_EQ(status("1004") & inv::status_bit::voided, inv::status_bit::voided);
    EXPECT_EQ(transactions("1004").size(), 2u);
  } else {
    EXPECT_THAT(shown(), ElementsAre("400 Un-void, Delete or Quit"));
    EXPECT_EQ(status("1004") & inv::status_bit::voided, 0);
  }
}

// A billed record that is gone is passed over; one that another station holds gives the void up
// with everything as it was.
TEST_F(BilledRemove, AGoneRecordIsPassedOverALockedOneStopsTheVoid) {
  if (!standard_build) GTEST_SKIP() << "the standard build's reversal";
  file_invoice();
  const dma address = invoice("1004");
  const dma gone = add_record("TIMETICKET", [&](buf_block* r) { bill(r, tt_link, tt_day, {address}); });
  const dma held = add_record("TIMETICKET", [&](buf_block* r) { bill(r, tt_link, tt_day, {address}); });
  billed_by_1004({gone, held}, {0});
  ASSERT_TRUE(record::rcdel(db, record::rcredl(db, gone)));
  const int64_t before = lot_stock();

  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", held), "1");
  remove("1004", "V");
  const texts messages = shown();
  ASSERT_FALSE(messages.empty());
  EXPECT_THAT(messages.back(), AllOf(StartsWith("4 ?Invoice 1004 was not written: "),
                                     EndsWith(". Nothing was changed.")));
  EXPECT_EQ(status("1004") & inv::status_bit::voided, 0);
  EXPECT_EQ(transactions("1004").size(), 1u);
  EXPECT_EQ(lot_stock(), before);
  EXPECT_EQ(links(held, tt_link), std::vector<int64_t>{address});
  EXPECT_EQ(links(job, job_invoices), std::vector<int64_t>{address});

  ASSERT_EQ(bob.ask("unlock", held), "1");
  remove("1004", "V");
  EXPECT_THAT(shown(), ElementsAre("400 Void, Delete or Quit"));
  EXPECT_EQ(links(held, tt_link), std::vector<int64_t>{0});
  EXPECT_EQ(days(held, tt_day, 1), std::vector<std::string>{""});
  EXPECT_TRUE(links(job, job_invoices).empty());
}

// Another station bills the same time ticket while this one voids: it holds the ticket, then
// writes its own change under its lock; the void waits for it and clears its own lines in the
// version the other wrote, so that both changes stand.
TEST_F(BilledRemove, AVoidBesideAnotherStationsWriteOfTheTicketKeepsBothChanges) {
  if (!standard_build) GTEST_SKIP() << "the standard build's reversal";
  file_invoice();
  const dma address = invoice("1004");
  const dma ticket = add_record("TIMETICKET", [&](buf_block* r) {
    bill(r, tt_link, tt_day, {address, other_invoice});
  });
  billed_by_1004({ticket}, {0});
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", ticket), "1");
  bob.start("pause", 2000);
  bob.start("put", ticket, "BILLED-BY-BOB");
  bob.start("unlock", ticket);
  remove("1004", "V");
  EXPECT_EQ(bob.receive(), "1");
  EXPECT_EQ(bob.receive(), "1") << "the other station's write stood";
  EXPECT_EQ(bob.receive(), "1");
  EXPECT_THAT(shown(), ElementsAre("400 Void, Delete or Quit"));
  EXPECT_EQ(status("1004") & inv::status_bit::voided, inv::status_bit::voided);
  const unique_buf stored(record::rcred(db, ticket));
  EXPECT_EQ(field::fld_text(stored.get(), 1, 1), "BILLED-BY-BOB");
  EXPECT_EQ(links(ticket, tt_link), (std::vector<int64_t>{0, other_invoice}));
  EXPECT_EQ(days(ticket, tt_day, 2), (std::vector<std::string>{"", "03022026"}));
}

}  // namespace

namespace {

// Un-voiding reads the voided invoice again under its lock before it posts it anew, in both
// builds: while another station holds it nothing is posted, the stock stays back and the two
// void transactions stay; once it is let go the un-void posts it once, with the transaction freed
// that the screen had read.
TEST_F(Remove, AVoidedInvoiceThatAnotherStationHoldsIsNotUnvoidedHere) {
  file_invoice();
  remove("1004", "V");
  shown();
  const int64_t voided_stock = lot_stock();
  const dma address = invoice("1004");
  other_station bob(join(company, "/COMPANY.DB"));
  ASSERT_EQ(bob.ask("lock", address), "1");
  ASSERT_EQ(bob.ask("announce"), "1");
  show_invoice("1004");
  error::script_answer("Delete or Quit", "U");
  invoicing::delet();
  EXPECT_THAT(shown(), Contains("2000000 User BOB has this record locked. Try editing later."));
  error::clear_script();
  EXPECT_EQ(status("1004") & inv::status_bit::voided, inv::status_bit::voided);
  EXPECT_EQ(transactions("1004").size(), 2u);
  EXPECT_EQ(lot_stock(), voided_stock);
  EXPECT_EQ(bob.ask("unlock", address), "1");

  remove("1004", "U");
  EXPECT_THAT(shown(), ElementsAre("400 Un-void, Delete or Quit"));
  EXPECT_EQ(status("1004") & inv::status_bit::voided, 0);
  EXPECT_EQ(transactions("1004").size(), 1u);
  EXPECT_EQ(lot_stock(), voided_stock - 10 * 10'000);
  EXPECT_EQ(block()->document.tx_record, nullptr);
  EXPECT_FALSE(record::TestLock(db, address, 0)) << "no lock is left behind";
}

}  // namespace
