// Cash basis, prorated schedules, company lists and the roll-up by 'W'.
#include "record/dictionary.h"
#include "statements/tests/chart.h"
#include "statements/tests/grid_fixture.h"

namespace {

using statements::balance_route;

// Runs statement forms over small ledgers built in each test and compares cells in hundredths, so
// 600'00 is 600.00. The fixture constructors set up the chart and files first; a test then posts
// or adds schedules, sets the headings and runs the form, and the results stay in the shared
// `block`. Invoices and receipts are tied to each other through document records, schedules
// through fields of account 4010. The last test skips the form run and hands a block built by hand
// straight to the roll-up.
constexpr uint32_t cash = 0x400, receivable = 0x200;

class CashBasis : public grid_test {
 protected:
  CashBasis() {
    add_chart({{"1010", "Checking Account", cash},
               {"1200", "Accounts Receivable", receivable},
               {"2200", "Sales Tax Payable", 0},
               {"4010", "Sales", income},
               {"5010", "Cost of Goods Sold", expense}});
    documents = dbselect::define_file(db, "DOCUMENT", 41, texts{"Number;0;1,8,20,U"});
  }
  // An invoice of `amount` on `date`: its document, and its transaction in its number field 1.
  dma invoice(std::string_view date, int64_t amount) {
    const dma document = add(documents, {"INVOICE"});
    const dma transaction =
        post(date, {{"1200", amount, ""}, {"4010", -amount, ""}}, 4, 0, document);
    // The document comes first because the posting needs its address, and the transaction's
    // address is known only afterwards, so the link back takes this second read and write.
    const unique_buf held(record::rcredl(db, document));
    field::fld_put_num(held.get(), 1, 1, transaction);
    EXPECT_NE(record::rcwrt(db, held.get()), 0);
    return document;
  }
  // A receipt of the invoices' amounts: entry 1 the cash, then one receivable entry per invoice,
  // which the receipt's text 5 lists with the invoice in its number field 2.
  void receipt(std::string_view date, const std::vector<std::pair<dma, int64_t>>& paid) {
    const dma document = add(documents, {"RECEIPT"});
    // The cash amount starts at 0 and grows in the loop, so it equals the sum of the receivable
    // entries and the receipt balances for any number of invoices.
    std::vector<std::tuple<std::string, int64_t, std::string>> entries{{"1010", 0, ""}};
    const unique_buf held(record::rcredl(db, document));
    for (size_t k = 0; k < paid.size(); ++k) {
      std::get<1>(entries[0]) += paid[k].second;
      entries.emplace_back("1200", -paid[k].second, "");
      // Entries count from 1 and the cash is entry 1, so invoice k settles entry k + 2: the first
      // invoice gets "2", the second "3".
      field::fld_put(held.get(), 5, static_cast<int>(k + 1), join(k + 2));
      field::fld_put_num(held.get(), 2, static_cast<int>(k + 1), paid[k].first);
    }
    EXPECT_NE(record::rcwrt(db, held.get()), 0);
    const dma transaction = post(date, entries, 2, 0, document);
    // Read afresh, so that the transaction link is added to a record that already holds the fields
    // 2 and 5 written above.
    const unique_buf again(record::rcredl(db, document));
    field::fld_put_num(again.get(), 1, 1, transaction);
    EXPECT_NE(record::rcwrt(db, again.get()), 0);
  }
  void run_months() {
    // Headings count from 1 and cells from 0: January is cell(0, ...), February cell(1, ...) and
    // the balance cell(2, ...).
    period(1, "01/01/2026", "01/31/2026");
    period(2, "02/01/2026", "02/28/2026");
    balance(3, "12/31/2026");
    const unique_buf form = make_form(
        {{3, {"%"}}, {19, {"1010", "1200", "4010"}}, {38, {"January", "February", "Balance"}}});
    run(form.get());
  }
  int documents = 0;
};

TEST_F(CashBasis, AnInvoiceCountsWhenItIsPaidAndOnlyAsFarAsItIsPaid) {
  const dma sold = invoice("01/10/2026", 1000'00);
  receipt("02/05/2026", {{sold, 600'00}});
  run_months();
  // January stays at 0 although the invoice is dated in it, because the receipt of February 5
  // decides the month.
  EXPECT_EQ(cell(0, "4010"), 0);
  EXPECT_EQ(cell(0, "1010"), 0);
  // 600 of the 1000 is paid, so 600/1000 of the sale of -1000 counts: -600.
  EXPECT_EQ(cell(1, "4010"), -600'00);
  EXPECT_EQ(cell(1, "1010"), 600'00);
  EXPECT_EQ(cell(1, "1200"), 0) << "receivables never count";
  EXPECT_EQ(block.columns[2].route, balance_route::day_zero);
  EXPECT_EQ(cell(2, "4010"), -600'00);
}

TEST_F(CashBasis, OneReceiptSettlesTwoInvoices) {
  const dma first = invoice("01/10/2026", 500'00);
  const dma second = invoice("01/20/2026", 300'00);
  receipt("02/05/2026", {{first, 500'00}, {second, 200'00}});
  run_months();
  // The first invoice is paid in full and the second with 200 of its 300: -500 - 200 = -700. The
  // unpaid 100 appears in no column.
  EXPECT_EQ(cell(1, "4010"), -700'00);
  EXPECT_EQ(cell(1, "1010"), 700'00);
}

class Schedules : public grid_test {
 protected:
  Schedules() {
    add_chart({{"1010", "Checking Account", cash}, {"4010", "Sales", income}});
    schedules = dbselect::define_file(db, "SCHEDULE", 21, texts{"Name;0;1,8,20,U"});
  }
  // A schedule of periods (start, end, first amount, second amount) given to 4010 from `start`
  // to `end`.
  void schedule(const std::string& name, std::string_view start, std::string_view end,
                const std::vector<std::array<std::string, 4>>& periods) {
    const dma record = add(schedules, {name});
    {
      // The inner scope releases the schedule's buffer before the account record is read and
      // changed.
      const unique_buf held(record::rcredl(db, record));
      for (size_t k = 0; k < periods.size(); ++k) {
        for (int f = 0; f < 4; ++f) {
          // The four texts of period k go to fields 2 to 5, all at position k + 1; that shared
          // position is what makes them one period.
          field::fld_put(held.get(), 2 + f, static_cast<int>(k + 1), periods[k][f]);
        }
      }
      // A failed ASSERT leaves only this helper, not the calling test, which then goes on without
      // the account's entry.
      ASSERT_NE(record::rcwrt(db, held.get()), 0);
    }
    const unique_buf account(record::rcredl(db, address_of("4010")));
    // Appends after the entries already there, so a second schedule for 4010 joins the first
    // instead of replacing it. Fields 3, 4 and 5 must use the same n to form one entry.
    const int n = field::fld_count(account.get(), 3) + 1;
    field::fld_put(account.get(), 3, n, start);
    field::fld_put(account.get(), 4, n, end);
    field::fld_put_num(account.get(), 5, n, record);
    ASSERT_NE(record::rcwrt(db, account.get()), 0);
  }
  int64_t run_scheduled(uint32_t kind, std::string_view from, std::string_view to,
                        std::string_view name = "") {
    // A balance column starts at day 0, and `from` is then not parsed, which is why a caller may
    // pass an empty one.
    heading(1, kind, kind & balance_kind ? 0 : day(from), day(to));
    const unique_buf form = make_form(
        {{19, {"4010", "1010"}}, {38, {"Budget"}}, {17, {"5"}}, {67, {std::string(name)}}});
    run(form.get());
    return cell(0, "4010");
  }
  int schedules = 0;
};

TEST_F(Schedules, APeriodIsProratedByTheDaysOfTheRangeItCovers) {
  // What a period contributes is its second amount less its first: -1000 - 0 for the first period,
  // 107 - 100 = 7 for the last. Both ends count as days, so the middle period has 0 days; it must
  // add nothing and must not become a divisor.
  schedule("BUDGET", "01012026", "12312026",
           {{"01012026", "01102026", "0", "-1000"},    // 10 days, 5 in the range: half
            {"01112026", "01102026", "0", "-9999"},    // ends the day before it starts
            {"01062026", "01082026", "100", "107"}});  // 3 days, 0 in the range
  EXPECT_EQ(run_scheduled(period_kind, "01/01/2026", "01/05/2026"), -500'00);
  // 3 of 10 days: 3000 parts of 10000, as `int64_div` rounds.
  EXPECT_EQ(run_scheduled(period_kind, "01/01/2026", "01/03/2026"), -300'00);
  // One day of the first period is a tenth of it; 1 of 3 days of the last is 3333 parts, and 7
  // times that is 2.3331, rounded to 2.
  EXPECT_EQ(run_scheduled(period_kind, "01/06/2026", "01/06/2026"), -100'00 + 2'00);
  EXPECT_EQ(block.entries_unread, 0u);
}

TEST_F(Schedules, TheFormsScheduleNameChoosesTheSchedules) {
  schedule("BUDGET", "01012026", "12312026", {{"01012026", "01102026", "0", "-1000"}});
  schedule("FORECAST", "01012026", "12312026", {{"01012026", "01102026", "0", "-10"}});
  // The range covers all 10 days, so both schedules count in full: -1000 - 10. A name limits the
  // sum to its own schedule, and one that matches none gives 0, not the total.
  EXPECT_EQ(run_scheduled(period_kind, "01/01/2026", "01/10/2026"), -1010'00);
  EXPECT_EQ(run_scheduled(period_kind, "01/01/2026", "01/10/2026", "BUDGET"), -1000'00);
  EXPECT_EQ(run_scheduled(period_kind, "01/01/2026", "01/10/2026", "OTHER"), 0);
}

TEST_F(Schedules, ABalanceColumnAddsTheTransactionsFromDayZeroToTheEntrysStart) {
  schedule("BUDGET", "01012026", "12312026", {{"01012026", "01102026", "0", "-1000"}});
  post("06/30/2025", {{"4010", -7'00, ""}, {"1010", 7'00, ""}});
  post("01/05/2026", {{"4010", -1'00, ""}, {"1010", 1'00, ""}});  // after the entry's start
  // The schedule gives -1000 and the posting of 2025 gives -7. The -1 of January 5 falls after the
  // entry's start on January 1, where the schedule takes over, so it is left out.
  EXPECT_EQ(run_scheduled(balance_kind, "", "12/31/2026"), -1007'00);
}

class ThreeCompanies : public two_company_test {
 protected:
  ThreeCompanies() {
    const std::string third_path = path_of("THIRD.DB");
    // The database has to exist before it can be opened, and its ledger be defined before the loop
    // adds accounts to it.
    record::create_database(third_path);
    third = dbselect::open_database(third_path);
    define_ledger(third);
    for (const int each : {db, branch, third}) {
      ledger_model::define_files(each);
      add_chart({{"1010", "Checking", cash}, {"4010", "Sales", income}}, each);
    }
    dbselect::select_database(db);
  }
  void post_in(int into, std::string_view date, int64_t amount) {
    // Both addresses are looked up in the database posted to, since an address from another
    // company's file would not name the same account. The last entry ends the array, which is
    // passed without a length.
    const journal::transaction_entry entries[] = {{-amount, address_of("4010", into), {}, 0},
                                                  {amount, address_of("1010", into), {}, 0},
                                                  {0, journal::end_of_entries, {}, 0}};
    ASSERT_NE(journal::post_transaction(
                  into, gbl().file_tables[into].of(file_kind::transaction).file_number,
                  {0, 0, 0x8, text::text_to_date(date), 6, entries, nullptr}),
              0);
  }
  int third = 0;
};

TEST_F(ThreeCompanies, BalanceColumnsOfThreeCompaniesAreSumsFromTheirStartBeginningAtZero) {
  post_in(db, "01/10/2026", 1'00);
  post_in(branch, "01/10/2026", 20'00);
  post_in(third, "01/10/2026", 300'00);
  post_in(third, "03/10/2026", 4000'00);
  // The order of this list gives the company numbers used below: 1 for this company, 2 for the
  // branch, 3 for the third.
  use_company_list(
      {{"(THIS COMPANY)", ""}, {"BRANCH", path_of("BRANCH.DB")}, {"THIRD", path_of("THIRD.DB")}});
  for (int h = 1; h <= 3; ++h) {
    block.heading_kind[h] = balance_kind;
    block.heading_end[h] = text::text_to_date(h == 1 ? "01/31/2026" : "12/31/2026");
  }
  // Field 55 limits the third column to company 2, so the other companies must show 0 there.
  const unique_buf form = make_form(
      {{19, {"4010", "1010"}}, {38, {"January", "Year", "Branch only"}}, {55, {"", "", "2"}}});
  run(form.get());
  ASSERT_EQ(block.data_column_count, 3);
  std::map<std::pair<int, std::string>, std::array<int64_t, 3>> cells;
  // Stops one short of the column length to leave out the terminator. Line i of the table and cell
  // i of each column belong together.
  for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
    const statements::line_entry& line = block.line_table[i];
    if (line.account == 0) continue;
    for (int d = 0; d < 3; ++d) {
      cells[{line.company, number_of(line.account).substr(0, 4)}][d] =
          statements::column_cells(block, d)[i];
    }
  }
  EXPECT_EQ(block.columns[0].route, balance_route::day_zero);
  EXPECT_THAT((cells[{1, "4010"}]), ElementsAre(-1'00, -1'00, 0));
  EXPECT_THAT((cells[{2, "4010"}]), ElementsAre(-20'00, -20'00, -20'00));
  // January holds only the -300; the year adds the -4000 of March, making -4300.
  EXPECT_THAT((cells[{3, "4010"}]), ElementsAre(-300'00, -4300'00, 0));
  EXPECT_THAT((cells[{3, "1010"}]), ElementsAre(300'00, 4300'00, 0));
}

// 'W' with flags of bit 0x10: the first line of a centre receives the values of the deeper lines
// of that centre after it, which are emptied; a line of the same centre at its level keeps its own.
TEST(RollUp, TheFirstLineOfACentreTakesTheDeeperLinesOfThatCentre) {
  statements::statement_block block{};
  const unique_buf form(record::rctmp());
  field::fld_put(form.get(), 24, 1, "4W");
  block.form = form.get();
  statements::line_entry lines[] = {
      {1, 0, 1, 0, 1, 0, 0, 0, 1},    // no centre
      {1, 0, 1, 0, 2, 0, 0, 100, 1},  // the centre's first line
      {1, 0, 1, 0, 3, 0, 0, 100, 1},  // deeper
      {1, 0, 1, 0, 2, 0, 0, 100, 1},  // same level
      {1, 0, 1, 0, 4, 0, 0, 100, 1},  // deeper
      {1, 0, 1, 0, 3, 0, 0, 200, 1},  // another centre
      {},                             // the terminator
  };
  block.line_table = lines;
  block.last_line = std::size(lines) - 1;
  // The length counts the terminator, so the second column starts at values + 7.
  block.column_length = std::size(lines);
  block.data_column_count = 2;
  block.columns[1].flags = 0x400000;  // not rolled up
  double values[2 * std::size(lines)] = {1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0};
  block.amount_values = values;
  statements::roll_up_centres(block);
  EXPECT_THAT(std::vector<double>(values, values + 7), ElementsAre(1, 10, 0, 4, 0, 6, 0));
  EXPECT_THAT(std::vector<double>(values + 7, values + 14), ElementsAre(1, 2, 3, 4, 5, 6, 0));
  // The block was declared first and is destroyed last, so without this it would still point to
  // the freed form and arrays.
  block.form = nullptr;
  block.line_table = nullptr;
  block.amount_values = nullptr;
}

}  // namespace
