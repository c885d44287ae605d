// Posting an invoice of the screen to its order, stock and ledger, and taking it back, on a copy of
// the demo company. The screen is filled as the clerk's prompts would leave it.
#include "invoicing/posting.h"
#include <functional>
#include <random>

#include "common/sales_order_record.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/journal/transactions.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "tests/support/processes.h"

namespace {

using namespace invoicing;
namespace inv = sales_invoice;
namespace so = sales_order;

// A test begins with a started screen whose terms flags are cleared, so one that wants other terms
// sets the bits itself. The helpers fill the screen, post it and read back what was stored.
// Amounts are whole cents, stock quantities are in ten-thousandths (10 units are 100,000) and unit
// costs have four decimals (180.0000 is typed as 1800000).
struct Posting : invoice_test {
  Posting() {
    start();
    shown();
    block()->document.terms_block.flags = 0;
  }

  // Searches index 1 of the file for the best match and then checks the key it ended on, so a
  // missing number shows up as a failed expectation and not as some neighbour's address. Only the
  // beginning is compared: a number that is the start of a longer one passes too. The address is
  // returned even when the check fails.
  dma find(file_kind kind, std::string_view number) const {
    index_key key = key_of(number);
    const dma found = record::ixbest(db, gbl().file_tables[db].of(kind).index(1), key);
    EXPECT_EQ(text_in(key).substr(0, number.size()), number);
    return found;
  }
  dma account(std::string_view number) const { return find(file_kind::ledger, number); }
  dma item(std::string_view number) const { return find(file_kind::inventory, number); }
  dma aux(std::string_view number) const { return find(file_kind::inventory_aux, number); }
  dma customer_name(std::string_view number) const { return find(file_kind::name, number); }

  // Reads the record afresh at every call, so a value taken before posting and one taken after can
  // be subtracted to get what the posting did.
  int64_t balance_of(dma address) const {
    const unique_buf record(record::rcred(db, address));
    return field::fld_num(record.get(), journal::posted_field::balance, 8);
  }
  int64_t lot_quantity(std::string_view number) const {
    const unique_buf record(record::rcred(db, aux(number)));
    return field::fld_num(record.get(), -6, 4);
  }
  // Adds up the quantity rows of the item. The first row that is empty, or that starts with the
  // 0xFF separator, ends the sum, so rows behind a gap would not be counted.
  int64_t on_hand(std::string_view number) const {
    const unique_buf record(record::rcred(db, item(number)));
    int64_t sum = 0;
    for (int row = 1;; ++row) {
      const std::string quantity = field::fld_text(record.get(), 8, row);
      if (quantity.empty() || static_cast<uint8_t>(quantity[0]) == 0xFF) return sum;
      sum += std::stoll(quantity);
    }
  }

  void put(slot s, std::string_view text, int line = 1) const { put_slot(*block(), s, text, line); }
  // Writes a number cell where put() writes text. Buffer 0 means the screen itself. The offset
  // reaches the prompts that follow the slot's own: a lot's address goes two prompts after its
  // item's, a centre's one prompt after its account's.
  void put_link(slot s, int64_t link, int line = 1, int offset = 0) const {
    field::fld_put_num(0, prompt(s) + offset, line, link);
  }

  // The header of a charge sale to C100, all of it to the receivable.
  void header(int64_t total, int64_t tax) const {
    // What the total leaves uncovered of the lines and the tax becomes a cash entry: header(0,
    // 650) with a line of 10,000 ends in 10650 of cash. A test that wants no cash entry must
    // therefore pass the exact sum of its lines and the tax.
    put_link(nm, customer_name("C100"));
    put(dt, "03/02/2026");
    put(tr, "NET 30");
    put(ta, std::to_string(tax));
    put_link(tc, account("2200"));
    put(zw, std::to_string(total));
    put_link(tn, account("1200"));
    put_link(tn, account(".10"), 1, 1);
    put_link(cc, account("1010"));
  }
  // Fills one invoice line, ordered and shipped in the same quantity. The posted cost is unit cost
  // times quantity divided by 100: 1,800,000 x 10 / 100 = 180,000 cents. Tests that need an odd
  // line call this first and overwrite single cells afterwards.
  void line(int n, std::string_view number, std::string_view quantity, int64_t amount,
            std::string_view unit_cost, std::string_view lot = "") const {
    put_link(in, item(number), n);
    if (!lot.empty()) put_link(in, aux(lot), n, 2);
    put(qo, quantity, n);
    put(qs, quantity, n);
    put(ds, number, n);
    // The unit price is the same for every line and does not agree with the amount; the expected
    // sale entries follow the amount.
    put(up, "100000", n);
    put(am, std::to_string(amount), n);
    put(uc, unit_cost, n);
    put(kt, "3", n);  // the stock takes the cost given
    put_link(ac, account("4010"), n);
    put_link(ac, account(".10"), n, 1);
    // A line of unit cost 0 takes the item's cost; the test's lines of 0 post no cost at all.
    put_link(hc, unit_cost == "0" ? 10 : account("5010"), n);
    put_link(hi, account("1300"), n);
  }

  // Posts the screen in a group, writing the invoice again as the filing does; its address.
  dma post() {
    // The record is built from the screen before the group opens, and post_invoice adds its links
    // and entry positions to it. It has to be written after that call, or the stored invoice would
    // lack them.
    block()->document.loaded_record = record::rcalc(db, invoice_file(db));
    record::start_delayed_write();
    const bool posted = post_invoice(task, db);
    if (posted) record::rcwrt(db, block()->document.loaded_record);
    // The group is ended first in the condition, so it is closed even when the posting failed;
    // with the operands swapped, a failed posting would leave it open for the next test step.
    EXPECT_TRUE(record::end_delayed_write() && posted);
    return block()->document.loaded_address;
  }
  // The buffer that the last post() left in the block, not a fresh read from the file. The block
  // keeps hold of it, so callers must not free it unless they also replace the pointer.
  buf_block* stored() const { return block()->document.loaded_record; }
  std::string stored_text(int field, int occurrence = 0) const {
    return field::fld_text(stored(), field, occurrence);
  }
  // Follows the invoice's first transaction link. The second link, used by the cash case below,
  // belongs to a separate transaction.
  unique_buf transaction() const {
    return unique_buf(record::rcred(db, field::fld_num(stored(), inv::transaction_link, 1)));
  }
};

// The two lines make 245,000 + 248,000 = 493,000; 6.5% of that is the tax of 32,045, and both
// together are the 525,045 charged. Nothing is left for cash.
TEST_F(Posting, AChargeSaleTakesStockAndPostsOneBalancedTransaction) {
  const int64_t receivable_before = balance_of(account("1200"));
  const int64_t lot_before = lot_quantity("L2401"), soy_before = on_hand("SOY-220");
  header(525'045, 32'045);
  line(1, "CORN-101", "10", 245'000, "1800000", "L2401");
  line(2, "SOY-220", "40", 248'000, "500000");
  const dma address = post();
  ASSERT_NE(address, 0);

  const unique_buf filed = transaction();
  ASSERT_TRUE(filed);
  // Sales, inventory and tax are credits and so negative; cost and receivable are positive, and
  // all eight add up to 0. The literals are broken after a separator that a digit follows, because
  // a hex escape takes in every hex digit after it: \xFF180000 in one piece would not be the byte
  // 0xFF and a number.
  EXPECT_EQ(field::fld_text(filed.get(), 1, 0),
            "-245000\xFF"
            "180000\xFF-180000\xFF-248000\xFF"
            "200000\xFF-200000\xFF-32045\xFF"
            "525045");
  EXPECT_EQ(field::fld_num(filed.get(), 3, 2), account("5010"));
  EXPECT_EQ(field::fld_num(filed.get(), 3, 3), account("1300"));
  EXPECT_EQ(field::fld_num(filed.get(), 4, 1), account(".10"));
  // Number fields and text fields are numbered apart: field 1 read as text gives the amounts
  // above, read as a number it gives the link to the invoice.
  EXPECT_EQ(field::fld_num(filed.get(), 1, 1), address) << "the transaction names its invoice";
  // The invoice remembers, line by line, at which position of the transaction its entries stand.
  // Three entries per line put the sales at 1 and 4, the costs at 2 and 5 and the inventory at 3
  // and 6; tax and receivable follow as 7 and 8. Cash stays empty since there is no such entry.
  EXPECT_EQ(stored_text(inv::posting_line),
            "1\xFF"
            "4");
  EXPECT_EQ(stored_text(inv::cost_line),
            "2\xFF"
            "5");
  EXPECT_EQ(stored_text(inv::inventory_line),
            "3\xFF"
            "6");
  EXPECT_EQ(std::tuple(stored_text(inv::tax_line), stored_text(inv::receivable_line),
                       stored_text(inv::cash_line)),
            std::tuple("7", "8", ""));
  EXPECT_EQ(field::fld_num(stored(), inv::lot_links, 1), aux("L2401"));
  EXPECT_EQ(field::fld_num(stored(), inv::rate_e5.field, 2), 6'500) << "6.5% in millionths / 10";

  EXPECT_EQ(balance_of(account("1200")) - receivable_before, 525'045);
  EXPECT_EQ(lot_before - lot_quantity("L2401"), 10 * 10'000);
  EXPECT_EQ(soy_before - on_hand("SOY-220"), 40 * 10'000);

  // The tools see the same books from outside.
  const std::string database = company + "/COMPANY.DB";
  const program_result books = run_program({"dbtool", "books", database});
  EXPECT_EQ(books.status, 0) << books.output;
  EXPECT_THAT(books.output, HasSubstr("invoices: 5, faults: 0"));
  // The tool has to show the lot's remaining quantity as the raw 32-bit number, still scaled by
  // 10,000.
  EXPECT_THAT(run_program({"dbtool", "show", database, "INVENTORYAUX", "L2401"}).output,
              HasSubstr(join(", ", lot_before - 10 * 10'000, " (32 bits)")));
  const program_result soy = run_program({"dbtool", "show", database, "INVENTORY", "SOY-220"});
  EXPECT_EQ(soy.status, 0);
  const program_result entries = run_program({"dbtool", "books", database, "ZB", "@"});
  EXPECT_NE(entries.status, 0) << "no invoice has that number";
}

// The link kept in the screen's first prompt (the recommendation an invoice comes from) is stored
// with the invoice by both builds, and the screen's cell is emptied.
TEST_F(Posting, BothBuildsStoreTheLinkOfTheFirstPrompt) {
  // 248,000 of goods and 14,120 of tax make the 262,120, so the whole invoice is on account.
  header(262'120, 14'120);
  line(1, "SOY-220", "40", 248'000, "500000");
  const dma recommendation = customer_name("C200");  // any record's address serves
  field::fld_put_num(0, 1, 1, recommendation);
  ASSERT_NE(post(), 0);
  EXPECT_EQ(field::fld_num(stored(), inv::recommendation_link, 1), recommendation);
  EXPECT_EQ(field::fld_num(0, 1, 1), 0);
}

// A line of a description only, with a unit cost: the standard build posts its cost as a line
// of an item's (the cost and the inventory entries after its sale), the customer build only its
// sale. Either transaction balances.
TEST_F(Posting, ACostedLineWithoutAnItemPostsItsCostOnTheStandardBuild) {
  // 248,000 + 10,000 + 16,770 = 274,770, the sum of both lines and the tax.
  header(274'770, 16'770);
  line(1, "SOY-220", "40", 248'000, "500000");
  line(2, "SOY-220", "2", 10'000, "50000");
  put_link(in, 0, 2);
  put(kt, "", 2);
  put(ds, "Delivery to the farm", 2);
  ASSERT_NE(post(), 0);
  const unique_buf filed = transaction();
  ASSERT_TRUE(filed);
  const std::string customer_entries =
      "-248000\xFF"
      "200000\xFF-200000\xFF-10000\xFF-16770\xFF"
      "274770";
  const std::string standard_entries =
      "-248000\xFF"
      "200000\xFF-200000\xFF-10000\xFF"
      "1000\xFF-1000\xFF-16770\xFF"
      "274770";
  // The extra pair 1000 and -1000 cancels itself, so both lists end in the same receivable and sum
  // to 0. Code that looks up entries by position must take them from the stored line numbers,
  // since the tax is entry 5 in one build and 7 in the other.
  EXPECT_EQ(field::fld_text(filed.get(), 1, 0),
            invoicing::standard_build ? standard_entries : customer_entries);
  if (invoicing::standard_build) {
    EXPECT_EQ(field::fld_num(filed.get(), 3, 5), account("5010"));
    EXPECT_EQ(field::fld_num(filed.get(), 3, 6), account("1300"));
    EXPECT_EQ(stored_text(inv::cost_line), "2\xFF" "5");
  } else {
    EXPECT_EQ(stored_text(inv::cost_line), "2");
  }
  const program_result books = run_program({"dbtool", "books", company + "/COMPANY.DB"});
  EXPECT_EQ(books.status, 0) << books.output;
  EXPECT_THAT(books.output, HasSubstr("faults: 0"));
}

// The stored rate is the rate in hundred-thousandths, rounded half up; the status word comes from
// the FL letters, the terms and the paid amount.
TEST_F(Posting, TheRateAndTheStatusWord) {
  // Everything is 0 so that only the rate and the status word matter. 65,005 millionths are
  // 6,500.5 hundred-thousandths, exactly the half that has to go up to 6,501.
  header(0, 0);
  line(1, "SOY-220", "1", 0, "0");
  block()->tax_rate = 65'005;
  put(pd, "0");
  post();
  EXPECT_EQ(field::fld_num(stored(), inv::rate_e5.field, 2), 6'501);
  // A paid amount of 0 against a total of 0 does not set the paid bit 0x2.
  EXPECT_EQ(field::fld_num(stored(), inv::status.field, 2), 0);
}

// The entries of an invoice, in the order they are made, by kind of invoice.
struct ledger_case {
  const char* what;
  // Runs on the test's own fixture before posting, so it may use every helper and set the block's
  // fields directly.
  std::function<void(Posting&)> fill;
  const char* amounts;  // of the transaction, joined by 0xFF
  const char* second;   // of the cash transaction; null for none
  const char* message;  // null for none
};

// GoogleTest finds this function by argument lookup and prints the case by its title; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ledger_case& each, std::ostream* out) { *out << each.what; }

struct LedgerEntries : Posting, testing::WithParamInterface<ledger_case> {};

// No sum is computed here. That a transaction can be read back at all shows that it balanced,
// because the journal refuses one that doesn't; the text comparison then pins the order of the
// entries.
TEST_P(LedgerEntries, AreMadeInTheirOrderAndSumToNothing) {
  const ledger_case& each = GetParam();
  each.fill(*this);
  post();
  const unique_buf filed = transaction();
  ASSERT_TRUE(filed);
  EXPECT_EQ(field::fld_text(filed.get(), 1, 0), each.amounts);
  // A case that expects no cash transaction compares two empty texts, so a second transaction
  // filed by mistake fails the test as well.
  const unique_buf second(record::rcred(db, field::fld_num(stored(), inv::transaction_link, 2)));
  EXPECT_EQ(second ? field::fld_text(second.get(), 1, 0) : "", each.second ? each.second : "");
  const texts messages = shown();
  // Messages are looked at only when the case names one; an unexpected message does not fail the
  // others.
  if (each.message) {
    EXPECT_THAT(messages, Contains(each.message));
  }
}

void charge_header(Posting& test, int64_t total) {
  test.header(total, 0);
  test.put_link(tn, 0, 1, 1);  // the receivable has no centre
}

INSTANTIATE_TEST_SUITE_P(
    , LedgerEntries,
    testing::Values(
        ledger_case{"a cash sale",
                    [](Posting& test) {
                      test.header(0, 650);
                      test.block()->document.terms_block.flags = 0x1;
                      // The cash gets the same centre as the line, so no entries are needed to
                      // move it between centres: one sale, the tax and 10,000 + 650 = 10,650 of
                      // cash.
                      test.put_link(cc, test.account(".10"), 1, 1);
                      test.line(1, "SOY-220", "1", 10'000, "0");
                    },
                    "-10000\xFF-650\xFF"
                    "10650",
                    nullptr, nullptr},
        ledger_case{"a line whose cost account is 10 posts no cost",
                    [](Posting& test) {
                      test.header(10'000, 0);
                      test.line(1, "SOY-220", "1", 10'000, "500000");
                      // line() has put the cost account 5010 because the unit cost is not 0; this
                      // replaces it. The cost of 500,000 x 1 / 100 = 5,000 then appears nowhere.
                      // The 0 among the amounts is the tax entry, which is made even without tax.
                      test.put_link(hc, 10, 1);
                    },
                    "-10000\xFF"
                    "0\xFF"
                    "10000",
                    nullptr, nullptr},
        ledger_case{"a negative cost is posted and told",
                    [](Posting& test) {
                      test.header(10'000, 0);
                      // -100,000 x 1 / 100 = -1,000, so the cost and inventory entries swap their
                      // usual signs.
                      test.line(1, "SOY-220", "1", 10'000, "-100000");
                    },
                    "-10000\xFF-1000\xFF"
                    "1000\xFF"
                    "0\xFF"
                    "10000",
                    nullptr, "30 ?Negative cost encountered (ZB)"},
        ledger_case{"two centres share the receivable",
                    [](Posting& test) {
                      // The receivable is entered once without a centre as 30,000. Then each
                      // centre gets its share, 10,000 and 20,000, and -30,000 takes the sum out of
                      // no centre again, so the split itself adds up to 0.
                      charge_header(test, 30'000);
                      test.line(1, "SOY-220", "1", 10'000, "0");
                      test.line(2, "SOY-220", "1", 20'000, "0");
                      test.put_link(ac, test.account(".20"), 2, 1);
                    },
                    "-10000\xFF-20000\xFF"
                    "0\xFF"
                    "30000\xFF"
                    "10000\xFF"
                    "20000\xFF-30000",
                    nullptr, nullptr},
        // Each centre's share of cash and receivable is taken as a whole: 1 + 1 would be 2.
        ledger_case{"a cent is not split twice",
                    [](Posting& test) {
                      // Two lines of one cent make 2, of which 1 is on account and 1 in cash. Each
                      // centre has half a cent of either; rounded apart these would become 1 and
                      // 1, twice what the centre sold. Taken together the share is 1, and -2
                      // balances both centres.
                      charge_header(test, 1);
                      test.line(1, "SOY-220", "1", 1, "0");
                      test.line(2, "SOY-220", "1", 1, "0");
                      test.put_link(ac, test.account(".20"), 2, 1);
                    },
                    "-1\xFF-1\xFF"
                    "0\xFF"
                    "1\xFF"
                    "1\xFF"
                    "1\xFF"
                    "1\xFF-2",
                    nullptr, nullptr},
        ledger_case{"cash at the sale files a second transaction and takes no stock",
                    [](Posting& test) {
                      // The line has a unit cost that would make 5,000 of cost, yet no cost or
                      // inventory entry appears. The money shows up twice: as the last entry of
                      // the first transaction and as the balanced pair of the second.
                      test.header(0, 0);
                      test.put_link(cc, test.account(".10"), 1, 1);
                      test.block()->document.terms_block.flags = 0x4000;
                      test.block()->posting_account = {test.account("1020"), {}, 0};
                      test.put(ca, "5000");
                      test.line(1, "SOY-220", "1", 5'000, "500000");
                    },
                    "-5000\xFF"
                    "0\xFF"
                    "5000",
                    "5000\xFF-5000", nullptr}),
    [](const auto& info) {
      std::string name = info.param.what;
      // GoogleTest accepts only letters, digits and underscores in the name of a parameter case,
      // so blanks and commas go. Titles must still differ after that. The cast is needed because
      // isalnum is undefined for a negative char.
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return name;
    });

// The most entries an invoice makes: per line a sale, a cost and an inventory entry, and per
// centre a cost, an inventory, a tax, a cash and a receivable entry.
TEST_F(Posting, FiveHundredLinesInFiveHundredCentresFitOneTransaction) {
  // 500 lines of 100 and the tax of 5,000 make 55,000; half of it, 27,500, is on account and the
  // rest is cash. Both parts have to be there, and each line needs a cost and tax, or a centre
  // would get fewer than its five entries.
  header(27'500, 5'000);
  put_link(tn, 0, 1, 1);
  const dma centre = account(".10");
  for (int n = 1; n <= inv::max_lines; ++n) {
    line(n, "SOY-220", "1", 100, "100");
    put_link(ac, centre + 2 * n, n, 1);  // a centre of its own; the split reads no centre record
    put(slot::tx, "Y", n);
  }
  post();
  const unique_buf filed = transaction();
  ASSERT_TRUE(filed);
  // 1,500 entries for the lines, 3 for tax, cash and receivable, 2,500 for the centres and 4 more:
  // 4,007 in one transaction. A change to what is posted per line or per centre changes this
  // count.
  EXPECT_EQ(field::fld_count_num(filed.get(), 3), 500 * 3 + 3 + 500 * 5 + 4);
  shown();
}

// Invoices of every shape: lines in no centre or in one of two, taxed or not, with costs, paid in
// part in cash or on account. Each is filed, which the journal does only when it sums to 0.
TEST_F(Posting, TenThousandRandomInvoicesEachBalance) {
  // The fixed seed repeats the same invoices from run to run, so a failure can be reproduced. The
  // distribution is left to the standard library, so another library may draw other invoices from
  // the same seed.
  std::mt19937 random(48);
  const auto pick = [&](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  const std::array<dma, 3> centres{0, account(".10"), account(".20")};
  int filed = 0;
  for (int n = 0; n < 10'000; ++n) {
    // Without clearing the screen, an invoice of two lines after one of six would still carry the
    // four old lines, and the total reckoned here would be wrong.
    record::rcclr(0);
    const int lines = static_cast<int>(pick(1, 6));
    int64_t total = 0;
    for (int line = 1; line <= lines; ++line) {
      // Some amounts are negative, so a line can be a return and a whole invoice can come out
      // below 0.
      const int64_t amount = pick(-5'000, 500'000);
      put(am, std::to_string(amount), line);
      put(ds, "X", line);
      put(qs, std::to_string(pick(1, 40)), line);
      put(uc, std::to_string(pick(0, 3'000'000)), line);
      put(slot::tx, pick(0, 1) ? "Y" : "N", line);
      put_link(ac, account("4010"), line);
      put_link(ac, centres[pick(0, 2)], line, 1);
      put_link(hc, account("5010"), line);
      put_link(hi, account("1300"), line);
      total += amount;
    }
    const int64_t tax = pick(0, 1) ? pick(0, 40'000) : 0;
    total += tax;
    put(ta, std::to_string(tax));
    put_link(tc, account("2200"));
    put_link(nm, customer_name("C100"));
    put_link(cc, account("1010"));
    put_link(tn, account("1200"));
    // About a third of the invoices have nothing on account, a third everything and a third a
    // random part. The upper bound is held at 0 or more because the distribution needs its low
    // bound not to exceed its high one, and the total may be negative.
    put(zw, std::to_string(pick(0, 2) == 0 ? 0
                           : pick(0, 1)    ? total
                                           : pick(0, std::max<int64_t>(total, 0))));
    block()->document.terms_block.flags = pick(0, 1) ? 0x1 : 0;
    // The test owns this record and only lends it to the block. The pointer must be taken back
    // before the end of the round, when the buffer is freed, or the block would keep a dangling
    // one.
    const unique_buf invoice(record::rcalc(db, invoice_file(db)));
    block()->document.loaded_record = invoice.get();
    filed += build_invoice_transaction(task, db, 0) ? 1 : 0;
    block()->document.loaded_record = nullptr;
  }
  EXPECT_EQ(filed, 10'000);
  // Any other message, such as one about an entry or an account, fails the test. An empty list
  // passes.
  EXPECT_THAT(shown(), Each(StartsWith("800006 Expand database")));
}

// One delivery of corn against an order with one or more corn lines. The expected status also
// decides whether the item must still list the order, and the notice is the message about
// backordered items.
struct order_case {
  const char* what;
  std::vector<std::string> remainders;  // of the order's lines before
  const char* delivered;
  std::vector<std::string> left;
  uint16_t status_after;
  bool notice;
};

void PrintTo(const order_case& each, std::ostream* out) { *out << each.what; }

// Used by the parameter cases and by plain tests alike. The plain ones must not call GetParam,
// which has a value only inside a TEST_P.
struct OrderPosting : Posting, testing::WithParamInterface<order_case> {
  // Stores an open order with one corn line for each remainder, nothing of it delivered yet. By
  // default it has no cycle and so does not recur. Every order gets the same number, so tests tell
  // them apart by the address returned.
  dma order_of(const std::vector<std::string>& remainders, std::string_view cycle = "",
               std::string_view cycles = "-1") const {
    const dma corn = item("CORN-101");
    const unique_buf order(record::rcalc(db, record::dadfil(db, "ZR")));
    field::fld_put(order.get(), so::number, 1, "SO9001");
    field::fld_put_num(order.get(), so::name_link, 1, customer_name("C100"));
    for (size_t m = 0; m < remainders.size(); ++m) {
      const int n = static_cast<int>(m + 1);
      field::fld_put_num(order.get(), so::item_links, n, corn);
      field::fld_put(order.get(), so::description, n, "CORN");
      field::fld_put(order.get(), so::qty_ordered, n, remainders[m]);
      field::fld_put(order.get(), so::qty_remaining, n, remainders[m]);
    }
    field::fld_put(order.get(), so::cycle_code, 1, cycle);
    field::fld_put(order.get(), so::cycles_left, 1, cycles);
    const dma address = record::rcwrt(db, order.get());
    const unique_buf item_record(record::rcredl(db, corn));
    // The item can list the order only after the order was written, since its address comes from
    // that write. The link is inserted at the front, so that orders listed earlier stay.
    field::fld_ins_num(item_record.get(), so::item_order_links, 1, address);
    record::rcwrt(db, item_record.get());
    return address;
  }
  std::vector<std::string> remainders(dma order) const {
    const unique_buf record(record::rcred(db, order));
    std::vector<std::string> left;
    // An empty text ends the list, while a line that is fully delivered reads "0" and is still
    // counted.
    for (int m = 1; !field::fld_text(record.get(), so::qty_remaining, m).empty(); ++m) {
      left.push_back(field::fld_text(record.get(), so::qty_remaining, m));
    }
    return left;
  }
  uint16_t status_of(dma order) const {
    const unique_buf record(record::rcred(db, order));
    return static_cast<uint16_t>(field::fld_num(record.get(), so::status, 2));
  }
  // Tells whether the corn item lists the order among those that claim its stock. Closing an order
  // takes it off this list and reopening it puts it back.
  bool committed(dma order) const {
    const unique_buf record(record::rcred(db, item("CORN-101")));
    const int count = field::fld_count_num(record.get(), so::item_order_links);
    for (int k = 1; k <= count; ++k) {
      if (field::fld_num(record.get(), so::item_order_links, k) == order) return true;
    }
    return false;
  }
};

TEST_P(OrderPosting, TheDeliveryComesOffTheOrdersLines) {
  const order_case& each = GetParam();
  const dma order = order_of(each.remainders);
  // Amounts and costs are 0, because only the quantities matter to the order.
  header(0, 0);
  line(1, "CORN-101", each.delivered, 0, "0");
  put(ds, "CORN 101", 1);
  put_link(zr, order);
  post();
  EXPECT_EQ(remainders(order), each.left);
  EXPECT_EQ(status_of(order), each.status_after);
  EXPECT_EQ(committed(order), (each.status_after & so::status_bit::closed) == 0);
  EXPECT_EQ(field::fld_num(stored(), inv::order_link, 1), order);
  const texts messages = shown();
  // The notice is counted, not just searched for: an order with goods left must be told once, and
  // one that is closed not at all.
  EXPECT_EQ(std::ranges::count(messages, "800 Sales Order contains backordered items"),
            each.notice ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    , OrderPosting,
    testing::Values(
        order_case{"ten of two lines of six", {"6", "6"}, "10", {"0", "2"}, 0, true},
        order_case{"twelve of them", {"6", "6"}, "12", {"0", "0"}, so::status_bit::closed, false},
        order_case{"fourteen, the excess dropped",
                   {"6", "6"},
                   "14",
                   {"0", "0"},
                   so::status_bit::closed,
                   false},
        order_case{"a line already delivered is passed", {"0", "6"}, "4", {"0", "2"}, 0, true}),
    [](const auto& info) {
      std::string name = info.param.what;
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return name;
    });

// The reversal's order line: the customer build takes an order line without lot for a line of a
// lot, and a description that begins with the order's; the standard build matches every link
// exactly (0 only with 0) and the whole description.
TEST_F(OrderPosting, TheStandardReversalMatchesOrderLinesStrictly) {
  // The last two members are the remainders expected after the reversal: "6" where the order line
  // was found and got its delivery back, "0" where it wasn't. The customer build finds it in all
  // four cases.
  const struct {
    const char* name;
    bool order_lot;                  // the order line names the invoice line's lot
    const char* description;         // of a line without item, on the invoice
    std::vector<std::string> customer, standard;
  } cases[] = {
      {"an order line without lot", false, nullptr, {"6"}, {"0"}},
      {"an order line of the lot", true, nullptr, {"6"}, {"6"}},
      {"a longer description", false, "CORN and more", {"6"}, {"0"}},
      {"the same description", false, "CORN", {"6"}, {"6"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const dma order = order_of({"6"});
    if (c.order_lot) {
      const unique_buf record(record::rcredl(db, order));
      field::fld_put_num(record.get(), so::lot_links, 1, aux("L2401"));
      ASSERT_NE(record::rcwrt(db, record.get()), 0);
    }
    header(245'000, 0);
    line(1, "CORN-101", "6", 245'000, "1800000", "L2401");
    put_link(zr, order);
    post();
    // Posting must have taken the whole line on either build; otherwise a "6" after the reversal
    // would prove nothing.
    ASSERT_THAT(remainders(order), ElementsAre("0"));
    // The reversal works on the block's record, so the posted buffer is freed and replaced by the
    // invoice as stored. The address is saved first because the reread needs it.
    const dma address = block()->document.loaded_address;
    basecore::buf_free(block()->document.loaded_record);
    block()->document.loaded_record = record::rcredl(db, address);
    if (c.description) {
      // The stored line as one without item, with its text.
      field::fld_put_num(block()->document.loaded_record, inv::item_links, 1, 0);
      // The change is made in memory only and is not written back; the reversal sees it because it
      // goes by the loaded record.
      field::fld_put(block()->document.loaded_record, inv::description, 1, c.description);
    }
    record::start_delayed_write();
    // Mode 'E' takes the transaction away instead of filing a reversed one, so there is no new
    // address to return and the pointer may be null.
    EXPECT_TRUE(unpost_invoice(task, db, 'E', nullptr));
    EXPECT_TRUE(record::end_delayed_write());
    EXPECT_EQ(remainders(order), standard_build ? c.standard : c.customer);
    shown();
  }
}

// A cycle uses up one of the counted cycles, 3 to 2, instead of the remaining quantity. The order
// is therefore never closed by this delivery and the item goes on listing it.
TEST_F(OrderPosting, ARecurringOrderKeepsItsRemaindersAndCountsItsCycles) {
  const dma order = order_of({"6"}, "M", "3");
  header(0, 0);
  line(1, "CORN-101", "6", 0, "0");
  put_link(zr, order);
  post();
  EXPECT_THAT(remainders(order), ElementsAre("6"));
  const unique_buf record(record::rcred(db, order));
  EXPECT_EQ(field::fld_text(record.get(), so::cycles_left, 1), "2");
  EXPECT_TRUE(committed(order));
}

// The order lines name the lot the invoice delivers from, so that the standard build's reversal,
// which matches every link, finds them too.
TEST_F(OrderPosting, PostingAndReversalLeaveTheBooksAsTheyWere) {
  const dma order = order_of({"6", "6"});
  {
    // The inner block frees this copy of the order before posting, so no outdated buffer is around
    // when the remainders change.
    const unique_buf record(record::rcredl(db, order));
    for (int m = 1; m <= 2; ++m) field::fld_put_num(record.get(), so::lot_links, m, aux("L2401"));
    ASSERT_NE(record::rcwrt(db, record.get()), 0);
  }
  const int64_t receivable_before = balance_of(account("1200"));
  const int64_t lot_before = lot_quantity("L2401");
  header(245'000, 0);
  // 12 empties both lines of 6 and closes the order, which lets the reversal be checked for
  // reopening it as well as for returning the quantities.
  line(1, "CORN-101", "12", 245'000, "1800000", "L2401");
  put_link(zr, order);
  post();
  ASSERT_EQ(status_of(order), so::status_bit::closed);

  const dma address = block()->document.loaded_address;
  basecore::buf_free(block()->document.loaded_record);
  block()->document.loaded_record = record::rcredl(db, address);
  record::start_delayed_write();
  EXPECT_TRUE(unpost_invoice(task, db, 'E', nullptr));
  EXPECT_TRUE(record::end_delayed_write());
  EXPECT_EQ(balance_of(account("1200")), receivable_before);
  EXPECT_EQ(lot_quantity("L2401"), lot_before);
  EXPECT_THAT(remainders(order), ElementsAre("6", "6"));
  EXPECT_EQ(status_of(order), 0);
  // Closing took the order off the item's list, so the reversal has to enter it there again.
  EXPECT_TRUE(committed(order));
  EXPECT_EQ(record::rcred(db, field::fld_num(stored(), inv::transaction_link, 1)), nullptr);
  shown();
}

// A transaction that can't be filed gives the whole posting up: the order, the stock and the
// invoice stay as they were.
TEST_F(OrderPosting, AnEntryWithoutAReadableAccountUndoesThePosting) {
  const dma order = order_of({"6", "6"});
  const int64_t lot_before = lot_quantity("L2401");
  header(245'000, 0);
  line(1, "CORN-101", "12", 245'000, "1800000", "L2401");
  // No account record can be read at this address, which makes the journal refuse the transaction.
  put_link(tn, 999'999'000);
  put_link(zr, order);
  // post() can't be used here because it expects success; its steps are repeated with the opposite
  // expectations.
  block()->document.loaded_record = record::rcalc(db, invoice_file(db));
  record::start_delayed_write();
  EXPECT_FALSE(post_invoice(task, db));
  // Ending the group fails too, and that is what discards the changes made to order and stock
  // before the journal refused.
  EXPECT_FALSE(record::end_delayed_write());
  EXPECT_THAT(shown(), Contains(HasSubstr("Account 999999000 of entry")));
  EXPECT_THAT(remainders(order), ElementsAre("6", "6"));
  EXPECT_EQ(status_of(order), 0);
  EXPECT_EQ(lot_quantity("L2401"), lot_before);
  // The failed posting may have left an address in the block, but no invoice can be read there.
  EXPECT_EQ(record::rcred(db, block()->document.loaded_address), nullptr);
}

TEST_F(OrderPosting, AQuoteOfTheCustomerIsClosedAndListsTheInvoice) {
  // Run once for a plain quote, which must be closed and linked to its invoice, and once for a
  // quote marked to stay open, which must keep its status and get no link.
  for (const uint16_t stays_open : {uint16_t{0}, so::status_bit::stays_open}) {
    SCOPED_TRACE(stays_open);
    const dma quote = order_of({"6"});
    {
      const unique_buf record(record::rcredl(db, quote));
      field::fld_put_num(record.get(), so::status, 2, so::status_bit::quote | stays_open);
      record::rcwrt(db, record.get());
    }
    // The second round would otherwise start with the first round's cells on the screen.
    record::rcclr(0);
    header(0, 0);
    line(1, "CORN-101", "6", 0, "0");
    put_link(zr, quote);
    const dma invoice = post();
    const unique_buf record(record::rcred(db, quote));
    EXPECT_EQ(field::fld_num(record.get(), so::status, 2),
              so::status_bit::quote | (stays_open ? stays_open : so::status_bit::closed));
    EXPECT_EQ(field::fld_num(record.get(), so::related_links, 1), stays_open ? 0 : invoice);
    EXPECT_THAT(remainders(quote), ElementsAre("6")) << "a quote delivers nothing";
  }
}

// A credit memo for an invoice raises that invoice's paid amount by the memo's total; paying it
// exactly marks it paid. Reversing the memo takes both back.
TEST_F(Posting, ACreditMemoPaysTheInvoiceItCredits) {
  header(10'000, 0);
  line(1, "SOY-220", "1", 10'000, "0");
  const dma credited = post();
  // Reads the credited invoice from the file at each call: its paid amount, status word and first
  // credit link. The block holds the memo by then, so its record can't be used for this.
  const auto credited_state = [&] {
    const unique_buf record(record::rcred(db, credited));
    return std::tuple(field::fld_num(record.get(), inv::paid_amount.field, 8),
                      field::fld_num(record.get(), inv::status.field, 2),
                      field::fld_num(record.get(), inv::credit_links, 1));
  };
  ASSERT_EQ(credited_state(), std::tuple(0, 0, 0));

  record::rcclr(0);
  header(10'000, 0);
  line(1, "SOY-220", "1", 10'000, "0");
  put_link(to, credited);
  put(fl, "5");  // status letter 0x20: a credit memo
  block()->credit_memo_mark = 1;
  block()->document.terms_block.flags = 0x200;
  const dma memo = post();
  // The clerk's 1 is stored as -1, so the memo returns goods where an invoice ships them.
  EXPECT_EQ(field::fld_text(stored(), inv::qty_shipped, 1), "-1");
  // 0x20 marks the credit memo and 0x2 says paid, together 0x22.
  EXPECT_EQ(field::fld_num(stored(), inv::status.field, 2), 0x22);
  // The memo's 10,000 equals the invoice's 10,000, so the paid bit is set as well as the amount.
  EXPECT_EQ(credited_state(), std::tuple(10'000, 0x2, memo));

  basecore::buf_free(block()->document.loaded_record);
  block()->document.loaded_record = record::rcredl(db, memo);
  record::start_delayed_write();
  EXPECT_TRUE(unpost_invoice(task, db, 'E', nullptr));
  EXPECT_TRUE(record::end_delayed_write());
  EXPECT_EQ(credited_state(), std::tuple(0, 0, 0));
}

TEST_F(Posting, APointOfSaleWithNothingOnAccountIsStoredAsCash) {
  struct terms_case {
    const char* typed;
    const char* stored;
  };
  // Terms that mean credit and empty terms become CASH, while COD is kept as typed.
  for (const terms_case each :
       {terms_case{"net 10", "CASH"}, terms_case{"", "CASH"}, terms_case{"COD", "COD"}}) {
    record::rcclr(0);
    header(0, 0);
    put(tr, each.typed);
    put_link(cc, account(".10"), 1, 1);
    block()->pos_mode = 1;
    line(1, "SOY-220", "1", 100, "0");
    post();
    EXPECT_EQ(field::fld_text(stored(), inv::terms, 1), each.stored) << each.typed;
  }
}

// A void keeps the invoice, files a turned-round transaction and puts the stock back; 'F' leaves
// the lines that are unchanged on the screen in stock and marks them for the new posting.
TEST_F(Posting, ReversalModes) {
  // The stock tells the three steps apart: 4 out after the first posting, still 4 after the 'F'
  // reversal, 8 after posting again, and 4 once the second invoice is voided.
  const int64_t soy_before = on_hand("SOY-220");
  header(10'000, 0);
  line(1, "SOY-220", "4", 10'000, "500000");
  const dma invoice = post();
  const int64_t tx = field::fld_num(stored(), inv::transaction_link, 1);
  ASSERT_EQ(on_hand("SOY-220"), soy_before - 4 * 10'000);

  basecore::buf_free(block()->document.loaded_record);
  block()->document.loaded_record = record::rcredl(db, invoice);
  record::start_delayed_write();
  EXPECT_TRUE(unpost_invoice(task, db, 'F', nullptr));
  EXPECT_TRUE(record::end_delayed_write());
  EXPECT_EQ(on_hand("SOY-220"), soy_before - 4 * 10'000) << "the unchanged line stays out";
  EXPECT_EQ(block()->line_bitmap[0], 0x2) << "line 1 is marked";
  EXPECT_EQ(record::rcred(db, tx), nullptr);

  block()->line_bitmap = {};
  basecore::buf_free(block()->document.tx_record);
  block()->document.tx_record = nullptr;
  const dma again = post();
  EXPECT_EQ(on_hand("SOY-220"), soy_before - 8 * 10'000) << "the new posting takes stock again";
  basecore::buf_free(block()->document.loaded_record);
  block()->document.loaded_record = record::rcredl(db, again);
  int64_t void_address = 0;
  record::start_delayed_write();
  // Mode 'V' hands back the address of the transaction it files, so here the last argument must
  // point to a variable.
  EXPECT_TRUE(unpost_invoice(task, db, 'V', &void_address));
  EXPECT_TRUE(record::end_delayed_write());
  EXPECT_EQ(on_hand("SOY-220"), soy_before - 4 * 10'000);
  const unique_buf voided(record::rcred(db, void_address));
  ASSERT_TRUE(voided);
  EXPECT_EQ(field::fld_num(voided.get(), journal::transaction_field::state, 2), 1);
  // The posting was -10000, 20000, -20000, 0, 10000, with a cost of 500,000 x 4 / 100 = 20,000.
  // The void has the same entries in the same order with every sign turned.
  EXPECT_EQ(field::fld_text(voided.get(), 1, 0),
            "10000\xFF-20000\xFF"
            "20000\xFF"
            "0\xFF-10000");
  // The pointer is cleared as the buffer is freed, so nothing that runs later can free or read it
  // again.
  basecore::buf_free(std::exchange(block()->document.tx_record, nullptr));
}

}  // namespace
