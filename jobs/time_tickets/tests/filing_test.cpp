/*
 * Files time tickets from a filled screen and reads back what was stored: the ticket, its journal
 * entry and transaction, the ledger balances, the job's list of tickets and the number counter.
 * `SetUp` sets the period and chooses E100, `line` types the lines, and `file` runs the filing
 * under test. To refile, a test chooses the employee again, retypes the lines and calls
 * `load_changed` before `file`. The last two tests fail one write after another and compare every
 * record with its earlier bytes. Amounts are in hundredths throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <cstring>
#include <vector>

#include "common/gbl.h"
#include "common/general_journal_record.h"
#include "common/timeticket_records.h"
#include "jobs/time_tickets/filing.h"
#include "jobs/time_tickets/labor_posting.h"
#include "jobs/time_tickets/tests/ticket_fixture.h"
#include "platform/docnumber/docnumber.h"
#include "platform/journal/transactions.h"
#include "platform/string/compare.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/document_number.h"
#include "tests/support/faults.h"

using namespace time_tickets;
namespace tt = timeticket_record;

namespace {

// A link of 0 stands for no account or no job.
constexpr int64_t none = 0;

struct ticket_filing : ticket_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("03/04/2026"));
    settings("WIP LABOR G/L = 1410\nOVERHEAD G/L = 6150\n");
    start();
    ASSERT_NE(block_of(task), nullptr);
    text::copy_text(block().period_start_text, 12, "03022026");
    text::copy_text(block().period_end_text, 12, "03082026");
    // The period has to be on the screen before the employee is chosen, because it decides whether
    // the choice finds a stored ticket.
    put(sd, "03022026");
    put(ed, "03082026");
    choose();
  }
  // Chooses E100. When the employee has a ticket of the period, the choice opens it in change
  // mode; the clerk then types its lines anew, so its lines are erased here.
  void choose() {
    enter(nm, "E100", names);
    shown();  // the name box
    if (block().ticket_record) erase_lines();
  }
  // Empties the line prompts as texts and then sets places 1 to 30 to the number 0, so that
  // neither a text nor a link of the opened ticket stays behind on those lines.
  void erase_lines() const {
    for (const uint16_t p : line_prompts(block())) {
      field::fld_put(0, p, 0, "");
      for (int k = 1; k <= 30; ++k) field::fld_put_num(0, p, k, 0);
    }
  }
  // A line as the line handlers leave it.
  void line(int k, std::string_view date, std::string_view hours, std::string_view rate,
            std::string_view job_cost, dma account, dma on_job) const {
    put(dt, date, k);
    put(un, hours, k);
    put(rt, rate, k);
    put(jcs, job_cost, k);
    // Starting from zeros leaves the other parts of the account unset; only the main account and
    // the job are given.
    account_value value{};
    value.main = account;
    value.job = on_job;
    put_account(block(), k, value, "6100");  // a text whose link is 0 takes the fallback
  }

  // Walks the number index upwards from an all-zero key. `ixstep` moves `key` on to the entry it
  // found and returns 0 past the last one, which ends the count.
  int entries_in_journal() const {
    int count = 0;
    index_key key{};
    const unique_buf index = open_index(db, journal_file(db), gj_record::number_index);
    while (record::ixstep(db, index.get(), key, 1) != 0) ++count;
    return count;
  }
  // The same walk over index 1 of the audit file.
  int change_log_entries() const {
    int count = 0;
    index_key key{};
    while (record::ixstep(db, gbl().file_tables[db].of(file_kind::audit).index(1), key, 1) != 0) {
      ++count;
    }
    return count;
  }
  // The number of the journal entry of the first stored ticket.
  std::string first_entry_number() const {
    // `at` throws when no ticket is stored, which fails the test instead of reading a wrong
    // address. A ticket without a journal entry gives an empty string.
    const unique_buf stored(record::rcred(db, stored_tickets().at(0)));
    const unique_buf entry(record::rcred(db, field::fld_num(stored.get(), tt::gj_link, 0)));
    return entry ? field::fld_text(entry.get(), gj_record::number, 1) : std::string();
  }
  // Looks at the next number without drawing it: repeated calls give the same number until a
  // ticket is filed.
  std::string counter() const {
    return docnumber::next_doc_number(db, gj_record::counter_file, gj_record::counter_code, 0,
                                      gbl().station_text.get());
  }
  // One leg of a posting: a positive amount is a debit, a negative one a credit.
  struct posted {
    int64_t amount;
    dma account;
  };
  // Follows the links from the ticket to its journal entry and from there to the transaction.
  // Where a link reads nothing the result is empty, so a ticket that posted nothing can be told
  // from one that did.
  std::vector<posted> entries_of_ticket(dma ticket) const {
    const unique_buf stored(record::rcred(db, ticket));
    const unique_buf entry(record::rcred(db, field::fld_num(stored.get(), tt::gj_link, 0)));
    if (!entry) return {};
    const unique_buf transaction(
        record::rcred(db, field::fld_num(entry.get(), gj_labor::transaction_link, 1)));
    if (!transaction) return {};
    journal::transaction_entry all[16];
    const size_t count = journal::entries_of(transaction.get(), all, std::size(all));
    std::vector<posted> out;
    // Stops at the end mark or after 16 entries, whichever comes first; the tickets here post at
    // most six.
    for (size_t n = 0; n < count && all[n].account != journal::end_of_entries; ++n) {
      out.push_back({all[n].amount, static_cast<dma>(all[n].account)});
    }
    return out;
  }
  // Loads the stored ticket onto the screen as changed, as the load and the change test leave it.
  void load_changed(dma ticket) {
    if (block().ticket_record && block().ticket_address == ticket && block().ticket_changed) {
      return;  // opened by the choice of its employee
    }
    // The buffer held so far is freed before the stored ticket is read again under a lock. The
    // address and the changed mark go with it: `file` needs both to write over the old ticket.
    basecore::buf_free(std::exchange(block().ticket_record, nullptr));
    block().ticket_record = record::rcredl(db, ticket);
    block().ticket_address = ticket;
    block().ticket_changed = 1;
  }
  // Both lines pay 8.00 hours at 12.50 = 100.00. Their job costs are 120.00 and 80.00, so the
  // overhead is 20.00 one way and then the other and cancels out over the ticket.
  void two_job_lines() {
    const dma labor = ledger("6100"), j1001 = job("J1001");
    line(1, "03032026", "800", "1250", "12000", labor, j1001);
    line(2, "03042026", "800", "1250", "8000", labor, j1001);
  }
};

// EXPECT_EQ on vectors of `posted` needs this; it stands in the type's own namespace, where the
// comparison finds it.
bool operator==(const ticket_filing::posted& a, const ticket_filing::posted& b) {
  return a.amount == b.amount && a.account == b.account;
}

TEST_F(ticket_filing, TwoJobLinesPostThreeEntriesEachAndListTheTicketOnTheJobOnce) {
  two_job_lines();
  file();
  EXPECT_TRUE(shown().empty());
  const std::vector<dma> tickets = stored_tickets();
  ASSERT_EQ(tickets.size(), 1u);
  const dma ticket = tickets[0];
  const dma wip = ledger("1410"), labor = ledger("6100"), overhead = ledger("6150");
  // For each line the job cost is debited to work in process, the pay is credited to labour, and
  // the difference goes to overhead: 12000 - 10000 - 2000 = 0, and 8000 - 10000 + 2000 = 0.
  const std::vector<posted> expected{{12000, wip}, {-10000, labor}, {-2000, overhead},
                                     {8000, wip},  {-10000, labor}, {2000, overhead}};
  EXPECT_EQ(entries_of_ticket(ticket), expected);
  EXPECT_EQ(balance(wip), 20000);
  EXPECT_EQ(balance(overhead), 0);

  const unique_buf stored(record::rcred(db, ticket));
  const unique_buf entry(record::rcred(db, field::fld_num(stored.get(), tt::gj_link, 0)));
  ASSERT_TRUE(entry);
  EXPECT_EQ(field::fld_text(entry.get(), gj_record::number, 1), "3001");
  for (int e = 1; e <= 6; ++e) {
    EXPECT_EQ(field::fld_text(entry.get(), gj_labor::entry_numbers, e), std::to_string(e));
  }
  // The description stands at the first entry of each line, here 1 and 4; the entries after it
  // leave theirs empty.
  EXPECT_EQ(field::fld_text(entry.get(), gj_labor::descriptions, 1), "From timeticket dated:03/03/2026");
  EXPECT_EQ(field::fld_text(entry.get(), gj_labor::descriptions, 2), "");
  EXPECT_EQ(field::fld_text(entry.get(), gj_labor::descriptions, 4), "From timeticket dated:03/04/2026");
  EXPECT_EQ(counter(), "3002");
  // Both lines are on J1001, yet the job lists the ticket once. The ticket itself keeps one job
  // link per line, as checked below.
  EXPECT_EQ(links(job("J1001"), job_labor::labor_links), std::vector<int64_t>{ticket});

  // The stored fields of the ticket.
  EXPECT_EQ(field::fld_num(stored.get(), tt::name_link, 0), found(file_kind::name, "E100"));
  EXPECT_EQ(field::fld_text(stored.get(), tt::line_date, 2), "03042026");
  EXPECT_EQ(field::fld_text(stored.get(), tt::hours, 1), "800");
  EXPECT_EQ(field::fld_text(stored.get(), tt::job_cost, 2), "8000");
  EXPECT_EQ(field::fld_num(stored.get(), tt::account_links, 1), labor);
  EXPECT_EQ(field::fld_num(stored.get(), tt::account_links, 3), labor);
  EXPECT_EQ(links(ticket, tt::job_links), (std::vector<int64_t>{job("J1001"), job("J1001")}));
  EXPECT_EQ(field::fld_num(stored.get(), tt::period_start, tt::header_width),
            text::text_to_date("03/02/2026"));
  EXPECT_EQ(field::fld_num(stored.get(), tt::period_end, tt::header_width),
            text::text_to_date("03/08/2026"));
  // After a filing the screen is back in add mode and the block holds no ticket.
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(block().ticket_record, nullptr);
}

TEST_F(ticket_filing, LinesWithoutJobCostAreSkippedWhereverTheyStand) {
  const dma labor = ledger("6100"), j1001 = job("J1001");
  line(1, "03032026", "800", "1250", "12000", labor, j1001);
  line(2, "03042026", "400", "1250", "", labor, none);
  line(3, "030526", "800", "1250", "8000", labor, j1001);
  file();
  const std::vector<dma> tickets = stored_tickets();
  ASSERT_EQ(tickets.size(), 1u);
  const dma wip = ledger("1410"), overhead = ledger("6150");
  const std::vector<posted> expected{{12000, wip}, {-10000, labor}, {-2000, overhead},
                                     {8000, wip},  {-10000, labor}, {2000, overhead}};
  EXPECT_EQ(entries_of_ticket(tickets[0]), expected);
  const unique_buf stored(record::rcred(db, tickets[0]));
  const unique_buf entry(record::rcred(db, field::fld_num(stored.get(), tt::gj_link, 0)));
  // The six-digit date takes the period's century.
  EXPECT_EQ(field::fld_text(entry.get(), gj_labor::descriptions, 4), "From timeticket dated:03/05/2026");
}

TEST_F(ticket_filing, PayIsInHundredthsWhateverTheRatesScale) {
  // The scale tells how many units make a hundredth of the rate. With 10, "12345" is 12.345, and
  // 8.00 hours give 98.76, posted as 9876; the overhead takes the remaining 2124.
  const struct {
    int64_t scale;
    const char* rate;
    int64_t pay;
  } cases[] = {{1, "1250", 10000}, {10, "12500", 10000}, {100, "125000", 10000}, {10, "12345", 9876}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.rate);
    block().rate_scale = each.scale;
    line(1, "03032026", "800", each.rate, "12000", ledger("6100"), job("J1001"));
    file();
    const std::vector<dma> tickets = stored_tickets();
    ASSERT_FALSE(tickets.empty());
    const std::vector<posted> entries = entries_of_ticket(tickets.back());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].amount, -each.pay);
    EXPECT_EQ(entries[2].amount, -(12000 - each.pay));
    const unique_buf stored(record::rcred(db, tickets.back()));
    const uint16_t flags = static_cast<uint16_t>(field::fld_num(stored.get(), tt::flags, tt::header_width));
    // The scale is kept in the ticket's flags, so that the stored rate can be read later. Scale 1
    // sets no flag, and the whole word is compared, so no other flag may be set.
    EXPECT_EQ(flags, each.scale == 10 ? tt::flag::three_decimals
                     : each.scale == 100 ? tt::flag::four_decimals : 0);
    // The next ticket is of the next period, so that it is a new one.
    put(sd, text::join("0", 3 + static_cast<int>(tickets.size()), "022026"));
    choose();
  }
}

TEST_F(ticket_filing, TheDebitAndTheLineAccountFollowTheSettingsAndTheJob) {
  const dma labor = ledger("6100"), wip = ledger("1410"), process = ledger("1400");
  const dma overhead = ledger("6150");
  const dma j1001 = job("J1001");
  // The debit goes to the job's own work-in-process account if it has one, else to the account of
  // the settings. With `use_wip` off it goes to the line's labour account, even when the job has
  // its own.
  const struct {
    const char* name;
    bool use_wip;
    dma job_wip;       // the job's own work-in-process account, 0 for none
    dma line_account;  // the line's own, 0 to take the employee's default
    std::vector<posted> expected;
  } cases[] = {
      {"settings", true, 0, labor, {{12000, wip}, {-10000, labor}, {-2000, overhead}}},
      {"the job's own first", true, process, labor, {{12000, process}, {-10000, labor}, {-2000, overhead}}},
      {"USEWIP N", false, process, labor, {{12000, labor}, {-10000, labor}, {-2000, overhead}}},
      {"the employee's line account", true, 0, 0, {{12000, wip}, {-10000, labor}, {-2000, overhead}}},
  };
  int period = 0;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    {
      // The job is written anew in each round, so the account of the case before does not linger.
      const unique_buf read(record::rcredl(db, j1001));
      field::fld_put_num(read.get(), job_labor::wip_labor_account, 1, static_cast<int64_t>(each.job_wip));
      ASSERT_NE(record::rcwrt(db, read.get()), 0);
    }
    block().use_wip = each.use_wip;
    // This is the default that a line with account 0 falls back to, used by the last case.
    block().line_account = {};
    block().line_account.main = labor;
    put(sd, text::join("0", 3 + period++, "022026"));
    line(1, "03032026", "800", "1250", "12000", each.line_account, j1001);
    const std::vector<dma> before = stored_tickets();
    file();
    EXPECT_TRUE(shown().empty());
    // The new ticket is the one missing from the earlier list, so the order in which
    // `stored_tickets` returns them does not matter.
    dma newest = 0;
    for (const dma t : stored_tickets()) {
      if (std::ranges::find(before, t) == before.end()) newest = t;
    }
    ASSERT_NE(newest, 0);
    EXPECT_EQ(entries_of_ticket(newest), each.expected);
    put(sd, text::join("0", 3 + period, "022026"));  // the next period: a new ticket
    choose();
  }
}

TEST_F(ticket_filing, AUsedEntryNumberIsAdvancedUntilFree) {
  {
    // Takes 3001, the number the counter would give next. The filing has to step on to 3002 and
    // leave the counter at 3003.
    const unique_buf entry(record::rcalc(db, journal_file(db)));
    field::fld_put(entry.get(), gj_record::number, 0, "3001");
    ASSERT_NE(record::rcwrt(db, entry.get()), 0);
  }
  two_job_lines();
  file();
  EXPECT_EQ(first_entry_number(), "3002");
  EXPECT_EQ(counter(), "3003");
}

// The journal's index 1 holds the number, then the kind word: an entry of any kind has its number.
dma write_entry(int db, std::string_view number, uint16_t kind) {
  const unique_buf entry(record::rcalc(db, journal_file(db)));
  field::fld_put(entry.get(), gj_record::number, 0, number);
  field::fld_put_num(entry.get(), gj_record::kind, gj_record::kind_width, kind);
  return record::rcwrt(db, entry.get());
}

TEST_F(ticket_filing, AnEntryNumberOfAnotherKindIsUsedToo) {
  // The entry in the way is an inventory count, not a labour entry. A search for the number
  // together with the labour kind would miss it and use 3001 twice.
  ASSERT_NE(write_entry(db, "3001", gj_record::inventory_count), 0);
  two_job_lines();
  file();
  EXPECT_EQ(first_entry_number(), "3002");
  EXPECT_EQ(counter(), "3003");
  const unique_buf stored(record::rcred(db, stored_tickets().at(0)));
  const unique_buf entry(record::rcred(db, field::fld_num(stored.get(), tt::gj_link, 0)));
  // Its key: the number over 20 bytes, then the kind word (0 for a labour entry).
  const unique_buf index = open_index(db, journal_file(db), gj_record::number_index);
  ASSERT_EQ(record::index_sig(index.get()), 22);
  const std::optional<std::vector<index_key>> keys = record::keys_of(entry.get(), index.get());
  ASSERT_TRUE(keys && keys->size() == 1);
  // The bytes not given are zero: the padding after the digits up to byte 20, and the kind word of
  // a labour entry.
  std::array<uint8_t, 22> expected{'3', '0', '0', '2'};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), keys->front().begin()));
}

TEST_F(ticket_filing, TwoKindsOfOneNumberAreBothFoundByIt) {
  const dma marked = write_entry(db, "3001", gj_record::marked);
  const dma count = write_entry(db, "3001", gj_record::inventory_count);
  ASSERT_NE(marked, 0);
  ASSERT_NE(count, 0);
  const unique_buf index = open_index(db, journal_file(db), gj_record::number_index);
  // The length of the number's part of the key, without the kind word at its end.
  constexpr size_t number_bytes = 22 - gj_record::number_key_tail;

  index_key key{'3', '0', '0', '1'};
  // Compares only the leading bytes and, when it finds an entry, fills `key` with that entry's
  // full key. Byte 20, the first of the kind word, then tells which one it was.
  EXPECT_EQ(record::ixlead(db, index.get(), key, number_bytes), marked) << "the lower kind first";
  EXPECT_EQ(key[20], gj_record::marked);
  // The search before has overwritten the kind bytes, so the key is set anew. Passing the address
  // of the first entry makes the search go on to the second.
  key = {'3', '0', '0', '1'};
  EXPECT_EQ(record::ixlead(db, index.get(), key, number_bytes, marked), count);
  EXPECT_EQ(key[20], gj_record::inventory_count);
  key = {'3', '0', '0', '2'};
  EXPECT_EQ(record::ixlead(db, index.get(), key, number_bytes), 0);
  EXPECT_EQ(key[0], '3') << "the key stays as it was";

  // The number is used by both; one of them keeps its own number.
  std::string number = "3001";
  EXPECT_EQ(sales::assign_document_number(db, index.get(), number, 0, true,
                                          gj_record::number_key_tail),
            sales::number_result::reassigned);
  EXPECT_EQ(number, "3002");
  number = "3001";
  // The address says whose number it is: `marked` may keep 3001 although the inventory count has
  // it as well. With address 0 above, the number counted as used and became 3002.
  EXPECT_EQ(sales::assign_document_number(db, index.get(), number, marked, true,
                                          gj_record::number_key_tail),
            sales::number_result::kept);
  EXPECT_EQ(number, "3001");
  // Over the whole key "3001" of kind 0 would seem free: the kind must be left out.
  EXPECT_EQ(sales::assign_document_number(db, index.get(), number, 0, true),
            sales::number_result::kept);

  // A ticket filed now draws 3001 from the counter and is given 3002; the counter moves past it.
  two_job_lines();
  file();
  EXPECT_EQ(first_entry_number(), "3002");
  EXPECT_EQ(counter(), "3003");
}

TEST_F(ticket_filing, ALineWithoutAccountTakesTheEmployeesOrTheDefaultsOrNone) {
  // E100 has no labour account of her own in the demo: the defaults' occurrence 21 (6100).
  line(1, "03032026", "400", "1250", "5000", none, none);
  file();
  const unique_buf stored(record::rcred(db, stored_tickets().at(0)));
  EXPECT_EQ(field::fld_num(stored.get(), tt::account_links, 1), ledger("6100"));
}

TEST_F(ticket_filing, ANewTicketWithoutJobsPostsNothing) {
  line(1, "03032026", "400", "1250", "5000", ledger("6100"), none);
  line(2, "03042026", "", "", "", ledger("6100"), none);  // the empty last line
  file();
  const std::vector<dma> tickets = stored_tickets();
  ASSERT_EQ(tickets.size(), 1u);
  const unique_buf stored(record::rcred(db, tickets[0]));
  EXPECT_EQ(field::fld_num(stored.get(), tt::gj_link, 0), 0);
  EXPECT_EQ(entries_in_journal(), 51);  // the demo's own, J1001's allocation 2001 among them
  // No entry was written, so no number was drawn from the counter.
  EXPECT_EQ(counter(), "3001");
  // The empty last line's texts are stored; its account is not.
  EXPECT_EQ(field::fld_text(stored.get(), tt::line_date, 2), "03042026");
  EXPECT_EQ(field::fld_count_num(stored.get(), tt::account_links), 1);
}

TEST_F(ticket_filing, RefilingTakesTheOldPostingBackOnceAndKeepsTheEntryNumber) {
  two_job_lines();
  file();
  const dma ticket = stored_tickets().at(0);
  const dma wip = ledger("1410");
  ASSERT_EQ(balance(wip), 20000);
  const int journal_before = entries_in_journal();
  const int logged_before = change_log_entries();

  choose();
  two_job_lines();
  put(jcs, "6000", 1);
  load_changed(ticket);
  file();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(stored_tickets(), std::vector<dma>{ticket});
  EXPECT_EQ(balance(wip), 14000) << "the old 200.00 reversed once, the new 140.00 posted";
  // Pay is still 100.00 a line, so the overhead is debited with 40.00 and 20.00, together 6000.
  // The credit of the first filing must not remain in it.
  EXPECT_EQ(balance(ledger("6150")), -(6000 - 10000) - (8000 - 10000));
  // The entry is written over rather than added, which is why the journal keeps its size, the
  // number stays 3001 and the counter does not move.
  EXPECT_EQ(entries_in_journal(), journal_before);
  const unique_buf stored(record::rcred(db, ticket));
  const unique_buf entry(record::rcred(db, field::fld_num(stored.get(), tt::gj_link, 0)));
  EXPECT_EQ(field::fld_text(entry.get(), gj_record::number, 1), "3001");
  EXPECT_EQ(counter(), "3002");
  EXPECT_EQ(links(job("J1001"), job_labor::labor_links), std::vector<int64_t>{ticket});
  EXPECT_EQ(change_log_entries(), logged_before + 1);

  // Moved off the job: the job's list loses the ticket.
  choose();
  // A job cost without a job posts nothing. The old posting is taken back, the balance returns to
  // 0 and the journal entry is gone.
  line(1, "03032026", "800", "1250", "12000", ledger("6100"), none);
  load_changed(ticket);
  file();
  EXPECT_TRUE(links(job("J1001"), job_labor::labor_links).empty());
  EXPECT_EQ(balance(wip), 0);
  EXPECT_EQ(entries_in_journal(), journal_before - 1);
}

TEST_F(ticket_filing, AStoredTicketNotChangedIsNotWritten) {
  two_job_lines();
  file();
  const dma ticket = stored_tickets().at(0);
  const std::string before = bytes(ticket);
  choose();
  two_job_lines();
  put(jcs, "1", 1);
  load_changed(ticket);
  // Set after `load_changed`, which marks the ticket as changed. The job cost typed above must
  // then not reach the stored record, though the ticket still leaves the block.
  block().ticket_changed = 0;
  file();
  EXPECT_EQ(bytes(ticket), before);
  EXPECT_EQ(block().ticket_record, nullptr);
}

TEST_F(ticket_filing, TheChecksRefuseWithTheirMessageAtTheirPrompt) {
  const dma labor = ledger("6100");
  line(1, "03032026", "800", "1250", "12000", labor, job("J1001"));
  line(2, "03042026", "800", "1250", "8000", labor, job("J1900"));
  file();
  EXPECT_EQ(shown(), texts{"2000000 Job J1900 is closed or voided. You can't file or change this timeslip"});
  EXPECT_EQ(task.cur_prompt, prompt(gl));
  EXPECT_EQ(task.cur_line, 2);
  EXPECT_TRUE(stored_tickets().empty());

  line(2, "03042026", "800", "1250", "8000", labor, job("J1001"));
  block().account_error = {1, prompt(gl), 2};
  file();
  EXPECT_EQ(shown(), texts{"2000000 Account error"});
  EXPECT_EQ(task.cur_line, 2);
  // Cleared so that the name error is the only one left to report.
  block().account_error = {};
  block().name_error = 1;
  file();
  EXPECT_EQ(shown(), texts{"2000000 Name error"});
  EXPECT_EQ(task.cur_prompt, prompt(nm));
  EXPECT_TRUE(stored_tickets().empty());
}

TEST_F(ticket_filing, ARefileThatLosesABilledLineIsRefused) {
  two_job_lines();
  file();
  const dma ticket = stored_tickets().at(0);
  {
    const unique_buf stored(record::rcredl(db, ticket));
    field::fld_put_num(stored.get(), tt::billed_invoice_links, 2, found(file_kind::sales_invoice, "1001"));
    ASSERT_NE(record::rcwrt(db, stored.get()), 0);
  }
  const std::string before = bytes(ticket);
  choose();
  two_job_lines();
  load_changed(ticket);
  file();
  EXPECT_EQ(shown(), texts{"2000000 Line 2 is billed on invoice 1001: un-bill it first"});
  EXPECT_EQ(bytes(ticket), before);
}

TEST_F(ticket_filing, APaycheckTicketIsRefiledAfterItsNoticeOnceAndTheFinalMarkIsKept) {
  two_job_lines();
  put(fl, "0");  // bit 0: a paycheck was made
  put(fi, "Y");
  file();
  const dma ticket = stored_tickets().at(0);
  {
    const unique_buf stored(record::rcred(db, ticket));
    EXPECT_EQ(field::fld_num(stored.get(), tt::flags, tt::header_width),
              tt::flag::paycheck_made | tt::flag::final_ticket);
  }
  choose();
  two_job_lines();
  // The closed job makes the first attempt fail after the notice has been shown. The ticket stays
  // loaded, so the second attempt can show that the notice does not come again.
  line(1, "03032026", "800", "1250", "12000", ledger("6100"), job("J1900"));  // a closed job
  put(fl, "0");  // bit 0: a paycheck was made
  load_changed(ticket);
  // Counts the notices given for the loaded ticket; 0 makes the next filing show it.
  block().refile_warnings = 0;
  file();
  EXPECT_EQ(shown(), (texts{"44 You MUST refile the paycheck\nafter altering the timeticket",
                            "2000000 Job J1900 is closed or voided. You can't file or change this timeslip"}));
  line(1, "03032026", "800", "1250", "12000", ledger("6100"), job("J1001"));
  file();
  EXPECT_TRUE(shown().empty()) << "the notice is shown once per loaded ticket";
  const unique_buf stored(record::rcred(db, ticket));
  // The ticket opened by its employee shows its final mark, which the refile keeps.
  EXPECT_EQ(field::fld_num(stored.get(), tt::flags, tt::header_width),
            tt::flag::paycheck_made | tt::flag::final_ticket);
}

TEST_F(ticket_filing, WithoutTheAddRightTheTicketStaysOnTheScreen) {
  // The rights change when the ticket is already open, so the refusal comes from the filing
  // itself, and the typed lines are left for the clerk.
  settings("", "RIGHT 16,14 = 1\n");
  two_job_lines();
  file();
  EXPECT_EQ(shown(), texts{"2000000 You may not file this time ticket."});
  EXPECT_EQ(text(jcs, 2), "8000");
  EXPECT_TRUE(stored_tickets().empty());
}

TEST_F(ticket_filing, AFailedWriteAnywhereLeavesEveryRecordTheScreenAndTheBlockAsTheyWere) {
  const dma wip = ledger("1410"), labor = ledger("6100"), overhead = ledger("6150");
  const dma j1001 = job("J1001");
  const std::string job_before = bytes(j1001), wip_before = bytes(wip);
  const std::string labor_before = bytes(labor), overhead_before = bytes(overhead);
  const int journal_before = entries_in_journal();
  int failed_at = 0;
  // Round k lets the k-th write fail. When k exceeds the number of writes a filing makes, nothing
  // fails, the ticket is stored and the loop ends; 200 is a bound in case that does not happen.
  for (int k = 1; k < 200; ++k) {
    SCOPED_TRACE(k);
    two_job_lines();
    const unique_buf screen_before(record::rctmp());
    // Record 0 is the screen, copied here to be compared after the failure.
    record::rccpy(0, screen_before.get());
    int writes = 0;
    {
      // The fault ends with this block, before the checks read the records. `writes` goes up for
      // write calls only, since `&&` stops at other calls.
      const fault_scope fault([&](const system_call& call) {
        return call.what == system_call::write && ++writes == k ? EIO : 0;
      });
      file();
    }
    if (!stored_tickets().empty()) break;
    failed_at = k;
    const texts messages = shown();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().starts_with("2000000 Time ticket not filed: ")) << messages.back();
    EXPECT_TRUE(messages.back().ends_with(". Nothing was changed.")) << messages.back();
    EXPECT_EQ(bytes(j1001), job_before);
    EXPECT_EQ(bytes(wip), wip_before);
    EXPECT_EQ(bytes(labor), labor_before);
    EXPECT_EQ(bytes(overhead), overhead_before);
    EXPECT_EQ(entries_in_journal(), journal_before);
    // A failed filing gives its number back, so every round starts from 3001 again.
    EXPECT_EQ(counter(), "3001");
    EXPECT_EQ(record::rccmp(screen_before.get(), task.data_record), 0) << "the typed ticket stays";
    EXPECT_EQ(block().ticket_record, nullptr);
    EXPECT_EQ(block().ticket_address, 0);
  }
  // Without one failed round the checks in the loop would not have run at all.
  EXPECT_GT(failed_at, 0);
  // After all the failed rounds one number is used and the amounts are posted once.
  EXPECT_EQ(counter(), "3002");
  EXPECT_EQ(balance(wip), 20000);
}

TEST_F(ticket_filing, AFailedRefileKeepsTheStoredTicketItsPostingAndItsPlaceOnTheScreen) {
  two_job_lines();
  file();
  const dma ticket = stored_tickets().at(0), wip = ledger("1410"), j1001 = job("J1001");
  const std::string ticket_before = bytes(ticket), job_before = bytes(j1001);
  const int journal_before = entries_in_journal();
  choose();
  two_job_lines();
  put(jcs, "6000", 1);
  load_changed(ticket);
  int failed_at = 0;
  for (int k = 1; k < 200; ++k) {
    SCOPED_TRACE(k);
    int writes = 0;
    {
      const fault_scope fault([&](const system_call& call) {
        return call.what == system_call::write && ++writes == k ? EIO : 0;
      });
      file();
    }
    // A filing that succeeds clears the loaded ticket, while a failed one keeps it. The stored
    // tickets cannot tell here, as there is one from the start.
    if (block().ticket_record == nullptr) break;  // filed
    failed_at = k;
    const texts messages = shown();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().starts_with("2000000 Time ticket not filed: ")) << messages.back();
    EXPECT_EQ(bytes(ticket), ticket_before);
    EXPECT_EQ(bytes(j1001), job_before);
    EXPECT_EQ(balance(wip), 20000);
    EXPECT_EQ(entries_in_journal(), journal_before);
    EXPECT_EQ(block().ticket_address, ticket);
    // The clerk's new value stays on the screen, while the block's copy of the ticket still has
    // the old 12000. The next attempt needs that copy to take back the right posting.
    EXPECT_EQ(text(jcs, 1), "6000");
    const unique_buf on_screen(record::rctmp());
    record::rccpy(block().ticket_record, on_screen.get());
    EXPECT_EQ(field::fld_text(on_screen.get(), tt::job_cost, 1), "12000") << "as stored";
  }
  EXPECT_GT(failed_at, 0);
  // 6000 + 8000: the old 20000 was reversed once, however many rounds failed before, and no new
  // entry number was drawn.
  EXPECT_EQ(balance(wip), 14000);
  EXPECT_EQ(counter(), "3002");
}

}  // namespace
