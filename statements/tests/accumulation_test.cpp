// What the accumulation admits: signs, sources, journal entry kinds, centres, the entry-link scan,
// the routes of balance columns, cash basis, schedules, the conversion and the limits.
#include "platform/batchwork/batchwork.h"
#include "platform/keyentry/keyentry.h"
#include "record/dictionary.h"
#include "statements/tests/chart.h"
#include "statements/tests/grid_fixture.h"

namespace {

using statements::balance_route;

// Checks the amounts that reach the grid, from posted transactions to cells. The tests post
// entries to the small chart that the fixture adds, set up column dates with period or balance,
// and then run a form given as a map from field number to texts; cell looks a line up by account,
// cell_at by its index. Amounts are cents, written as 100'00, with sales negative. The fixture is
// made anew for each test, but a second run within a test meets the same records and block.
constexpr uint32_t cash = 0x400, receivable = 0x200;

class Accumulation : public grid_test {
 protected:
  Accumulation() {
    add_chart({{".10", "Seed Department", centre_flag},
               {".20", "Chemical Department", centre_flag},
               {".5", "Field Service", centre_flag, 0, ".20"},
               {"1010", "Checking Account", cash},
               {"1200", "Accounts Receivable", receivable},
               {"4000", "Revenue", header_account},
               {"4010", "Sales", income, 0, "", "4000"},
               {"4900", "Sales Discounts", income, 0, "", "4000"},
               {"5010", "Cost of Goods Sold", expense},
               {"6010", "Supplies", expense}});
  }
  void mark_not_counted(dma transaction) {
    const unique_buf held(record::rcredl(db, transaction));
    field::fld_put_num(held.get(), -6, 2, 0x1);
    // A failed ASSERT ends only this helper; the test that called it goes on.
    ASSERT_NE(record::rcwrt(db, held.get()), 0);
  }
  // The January column of a form, run now.
  void run_january(const std::map<int, texts>& fields) {
    const unique_buf form = make_form(fields);
    run(form.get());
  }
};

TEST_F(Accumulation, SignsSourcesAndJournalKindsChooseTheAmountsOfEachLine) {
  post("01/10/2026", {{"4010", -100'00, ""}, {"1010", 100'00, ""}});
  post("01/11/2026", {{"4010", 30'00, ""}, {"1010", -30'00, ""}}, 4);
  post("01/12/2026", {{"5010", 7'00, ""}, {"1010", -7'00, ""}}, 6, gj_record::inventory_count);
  post("01/13/2026", {{"6010", 5'00, ""}, {"1010", -5'00, ""}}, 6, gj_record::marked);
  mark_not_counted(post("01/14/2026", {{"6010", 1000'00, ""}, {"1010", -1000'00, ""}}));
  post("02/01/2026", {{"6010", 1'00, ""}, {"1010", -1'00, ""}});  // after the column
  period(1, "01/01/2026", "01/31/2026");
  const std::map<int, texts> form{{19, {"4010", "4010", "4010", "1010", "5010", "6010", "5010"}},
                                  {24, {"U", "V", "UV"}},
                                  {48, {"", "", "", "6", "7", "", "4"}},
                                  {38, {"January"}}};
  run_january(form);
  EXPECT_TRUE(block.sign_filters_used && block.source_options_used);
  const int64_t expected[] = {30'00, -100'00, -70'00, 88'00, 7'00, 5'00, 0};
  for (uint32_t line = 0; line < std::size(expected); ++line) {
    EXPECT_EQ(cell_at(0, line), expected[line]) << "line " << line + 1;
  }
  // Prompt 37 'Y' leaves the marked journal entries out.
  field::fld_put(data_record.get(), 37, 1, "Y");
  run_january(form);
  EXPECT_EQ(cell_at(0, 5), 0);
  // Only the -5'00 of the marked entry goes: 88'00 + 5'00 = 93'00.
  EXPECT_EQ(cell_at(0, 3), 93'00);
}

TEST_F(Accumulation, ColumnSourcesAreLiftedByALineAndAColumnOfSourceZeroIsDropped) {
  post("01/10/2026", {{"4010", -100'00, ""}, {"1010", 100'00, ""}});
  post("01/11/2026", {{"4010", -30'00, ""}, {"1200", 30'00, ""}}, 4);
  for (int h = 1; h <= 4; ++h) period(h, "01/01/2026", "01/31/2026");
  run_january({{19, {"4010", "4010"}},
               {48, {"", "0"}},
               {38, {"All", "Invoices", "Dropped", "Journal"}},
               {47, {"", "4", "0", "6"}}});
  ASSERT_EQ(block.data_column_count, 3);
  // The third heading has source "0" and makes no column, so it maps to 0, and the fourth heading
  // becomes column 3, cell index 2.
  EXPECT_THAT(std::vector<int>(block.column_of_heading + 1, block.column_of_heading + 5),
              ElementsAre(1, 2, 0, 3));
  EXPECT_EQ(cell_at(0, 0), -130'00);
  EXPECT_EQ(cell_at(1, 0), -30'00);
  EXPECT_EQ(cell_at(1, 1), -130'00) << "field 48 \"0\" lifts the column's sources";
  EXPECT_EQ(cell_at(2, 0), -100'00);
}

TEST_F(Accumulation, AColumnFlaggedYStartsAtZeroAndTakesOnlyAmountsWithoutMinus) {
  post("01/10/2026", {{"4010", -100'00, ""}, {"1010", 100'00, ""}});
  post("01/11/2026", {{"4010", 30'00, ""}, {"1010", -30'00, ""}});
  balance(1, "12/31/2026");
  balance(2, "12/31/2026");
  run_january({{19, {"4010*"}}, {38, {"Debits", "Balance"}}, {17, {"Y"}}});
  EXPECT_EQ(block.columns[0].sign_default, 1);
  // A stored balance is a net amount, -70'00 here, and cannot give the 30'00 alone, so the column
  // is built up from day zero.
  EXPECT_EQ(block.columns[0].route, balance_route::day_zero);
  EXPECT_EQ(cell(0, "4010"), 30'00);
  EXPECT_EQ(cell(1, "4010"), -70'00);
}

TEST_F(Accumulation, RunAndColumnCentresFollowTheirParentChains) {
  post("01/10/2026", {{"4010", -50'00, ".10"},
                      {"4010", -20'00, ".20"},
                      {"4010", -3'00, ".5"},
                      {"1010", 73'00, ""}});
  period(1, "01/01/2026", "01/31/2026");
  period(2, "01/01/2026", "01/31/2026");
  const unique_buf form =
      make_form({{19, {"4010", "1010"}}, {38, {"Run centres", "Seed only"}}, {49, {"", ".10"}}});
  run(form.get());
  EXPECT_EQ(cell(0, "4010"), -73'00);
  EXPECT_EQ(cell(1, "4010"), -50'00);
  EXPECT_EQ(cell(1, "1010"), 0) << "an entry without centres is in no centre list";
  // With the run limited to .20, the -20'00 of that centre and the -3'00 of its child .5 remain;
  // the only entry of 1010 has no centre.
  field::fld_put(form.get(), 57, 0, ".20");
  run(form.get());
  EXPECT_EQ(cell(0, "4010"), -23'00) << ".5 is below .20";
  EXPECT_EQ(cell(0, "1010"), 0);
}

TEST_F(Accumulation, TheEntryLinkScanTakesOnlyTransactionsOfListedAccounts) {
  post("01/10/2026", {{"4010", -10'00, ""}, {"1200", 10'00, ""}});
  post("01/11/2026", {{"4010", -5'00, ""}, {"1010", 5'00, ""}});
  period(1, "01/01/2026", "01/31/2026");
  balance(2, "12/31/2026");
  // Flag 'X' stands on the line of 1200 alone, so just the first transaction is taken. 4010 shows
  // -10'00 although its second entry of -5'00 falls in the same dates.
  run_january({{3, {"O"}}, {19, {"1200", "4010"}}, {24, {"X"}}, {38, {"January", "Balance"}}});
  EXPECT_EQ(cell(0, "4010"), -10'00);
  EXPECT_EQ(cell(1, "4010"), -10'00) << "the stored balances hold both; the column is built";
  EXPECT_EQ(block.columns[1].route, balance_route::day_zero);
}

TEST_F(Accumulation, TwoBalanceColumnsOfAnOldYearCopyTheFirstOrBothStartAtDayZero) {
  for (int month = 1; month <= 12; ++month) {
    post(join(month, "/15/2020"), {{"4010", -month * 100, ".10"}, {"1010", month * 100, ""}});
  }
  post("06/15/2026", {{"4010", -1'00, ""}, {"1010", 1'00, ""}});
  balance(1, "01/31/2020");
  balance(2, "02/29/2020");
  const unique_buf form = make_form({{19, {"4010", "1010"}}, {38, {"January", "February"}}});
  run(form.get());
  EXPECT_EQ(block.columns[0].route, balance_route::from_nothing);
  EXPECT_EQ(block.columns[1].route, balance_route::copy);
  EXPECT_EQ(cell(0, "4010"), -1'00);
  // January posts -1'00 and February -2'00, so the balance at the end of February is -3'00 by
  // either route.
  EXPECT_EQ(cell(1, "4010"), -3'00);
  field::fld_put(form.get(), 57, 0, ".10");
  run(form.get());
  EXPECT_EQ(block.columns[0].route, balance_route::day_zero);
  EXPECT_EQ(block.columns[1].route, balance_route::day_zero);
  // Every 4010 entry of 2020 is in .10, so the centre changes the route but not the amount.
  EXPECT_EQ(cell(1, "4010"), -3'00);
}

TEST_F(Accumulation, SingleAccountLinesBackOutFromTheirOwnStoredBalance) {
  post("01/10/2026", {{"4010", -10'00, ""}, {"1010", 10'00, ""}});
  post("03/10/2026", {{"4010", -4'00, ""}, {"1010", 4'00, ""}});
  balance(1, "02/28/2026");
  block.forced_route = balance_route::back_out;
  run_january({{19, {"4010", "1010"}}, {38, {"February"}}});
  EXPECT_EQ(block.line_table[0].flags_byte & 0x1, 0x1);
  // The stored balance is -14'00; taking off the -4'00 of March leaves -10'00. Starting from
  // nothing would give +4'00.
  EXPECT_EQ(cell(0, "4010"), -10'00) << "not minus the later transactions alone";
}

TEST_F(Accumulation, GroupLinesAndBreakdownTotalsAddTheirMembers) {
  post("01/10/2026",
       {{"4010", -50'00, ".10"}, {"4010", -20'00, ".20"}, {"4900", 5'00, ""}, {"1010", 65'00, ""}});
  period(1, "01/01/2026", "01/31/2026");
  // Keys read form line, account and, in a breakdown, "@" and centre, such as "1:4010@.10". The
  // last row is left out, as build_lines puts the terminator there.
  const auto cells_by_line = [&] {
    std::map<std::string, int64_t> by_line;
    for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
      const statements::line_entry& line = block.line_table[i];
      std::string name = join(line.form_line, ":", number_of(line.account));
      if (line.centre) name += "@" + number_of(line.centre);
      by_line[name] = cell_at(0, i);
    }
    return by_line;
  };
  run_january({{3, {"L"}}, {19, {"4*"}}, {38, {"January"}}});
  std::map<std::string, int64_t> by_line = cells_by_line();
  // -70'00 + 5'00. A missing key reads as 0, so each of these non-zero amounts also proves that
  // its line exists.
  EXPECT_EQ(by_line["1:4000"], -65'00) << "the group line of the summary account";
  EXPECT_EQ(by_line["1:4010"], -70'00);
  EXPECT_EQ(by_line["1:4900"], 5'00);
  run_january({{19, {"4010", "1010"}}, {24, {"2"}}, {50, {".10,.20"}}, {38, {"January"}}});
  by_line = cells_by_line();
  EXPECT_EQ(by_line["1:4010@.10"], -50'00);
  EXPECT_EQ(by_line["1:4010@.20"], -20'00);
  EXPECT_EQ(by_line["1:4010@TOTAL"], -70'00);
  EXPECT_EQ(by_line["2:1010"], 65'00);
}

TEST_F(Accumulation, CellsBecomeCurrencyUnits) {
  post("01/10/2026", {{"4010", 123456, ""}, {"5010", -5, ""}, {"1010", -123451, ""}});
  period(1, "01/01/2026", "01/31/2026");
  run_january({{19, {"4010", "5010", "6010"}}, {38, {"January"}}});
  // The comparison is exact, so each value must be the very double of its literal. -5 checks an
  // amount under one unit with its sign, 6010 a line without entries.
  EXPECT_EQ(block.amount_values[0], 1234.56);
  EXPECT_EQ(block.amount_values[1], -0.05);
  EXPECT_EQ(block.amount_values[2], 0.0);
}

TEST_F(Accumulation, HeadingOnlyHeadingsAreCopiedIntoTheirGroupsAndMakeNoColumn) {
  period(2, "01/01/2026", "01/31/2026");
  run_january({{19, {"4010", "1010"}},
               {38, {"Title", "January", "Both"}},
               {14, {"note 1", "", "note 3"}},
               {17, {"0", "", "03"}}});
  EXPECT_EQ(block.data_column_count, 1);
  EXPECT_EQ(block.column_of_heading[2], 1);
  EXPECT_EQ(block.heading_kind[1], 1u);
  EXPECT_EQ(block.heading_kind[3], 1u);
  // The literals are split because a hex escape runs on over hex digits: in "\xFFBoth" the B would
  // belong to the escape.
  EXPECT_EQ(field::fld_text(block.form, 4, 0),
            "Title\xFF"
            "Both");
  EXPECT_EQ(field::fld_text(block.form, 5, 0),
            "note 1\xFF"
            "note 3");
  EXPECT_EQ(field::fld_text(block.form, 6, 0), "");
  // Flag "03" puts "Both" in field 62 as well as in field 4, while "Title" with "0" is only in 4.
  EXPECT_EQ(field::fld_text(block.form, 62, 0), "Both");
}

// The formula letters end at 'Y': a 26th heading, even one that only prints, makes no statement.
TEST_F(Accumulation, AFormOfMoreThanTwentyFiveHeadingsMakesNoStatement) {
  texts names, flags(26, "");
  for (int h = 1; h <= 26; ++h) names.push_back(join("H", h));
  flags[0] = "0";
  run_january({{19, {"4010", "1010"}}, {38, names}, {17, flags}});
  EXPECT_EQ(block.amount_grid, nullptr);
  EXPECT_THAT(shown(),
              ElementsAre("100c10 A statement form has at most 25 headings and 30 data columns."));
  names.pop_back();
  flags.pop_back();
  run_january({{19, {"4010", "1010"}}, {38, names}, {17, flags}});
  // H1 has flag "0" and makes no column, so 25 headings leave 24.
  EXPECT_EQ(block.data_column_count, 24);
  EXPECT_NE(block.amount_grid, nullptr);
}

TEST_F(Accumulation, AnAmountThatIsNoWholeNumberIsNamedAndTheRestCounted) {
  const dma bad = post("01/10/2026", {{"4010", -10'00, ""}, {"1010", 10'00, ""}});
  post("01/11/2026", {{"4010", -5'00, ""}, {"1010", 5'00, ""}});
  {
    const unique_buf held(record::rcredl(db, bad));
    // The field holds the amount as whole cents, so a text with a decimal point cannot be read.
    field::fld_put(held.get(), 1, 1, "-10.00");
    ASSERT_NE(record::rcwrt(db, held.get()), 0);
  }
  period(1, "01/01/2026", "01/31/2026");
  run_january({{19, {"4010", "1010"}}, {38, {"January"}}});
  EXPECT_EQ(cell(0, "4010"), -5'00);
  EXPECT_EQ(block.entries_unread, 1u);
  EXPECT_EQ(std::string(block.first_unread),
            join("the amount \"-10.00\" of entry 1 of transaction ", bad));
}

TEST_F(Accumulation, AnInterruptIsKeptAndTheNextColumnsAreStillMade) {
  for (int i = 0; i < 300; ++i) post("01/10/2026", {{"4010", -1'00, ""}, {"1010", 1'00, ""}});
  period(1, "01/01/2026", "01/31/2026");
  period(2, "01/01/2026", "01/31/2026");
  // The observer acts once: at the status "100" it holds Escape down, so the walk over 300
  // transactions meets the key partway.
  bool pressed = false;
  batchwork::observe_status([&](std::string_view shown) {
    if (pressed || shown != "100") return;  // the first hundred transactions read
    keyentry::set_key_down(keyentry::key::escape, true);
    pressed = true;
  });
  run_january({{19, {"4010", "1010"}}, {38, {"First", "Second"}}});
  // Both are undone before the test ends: the observer refers to the local variable pressed, and a
  // key left down could interrupt later tests in this process.
  batchwork::observe_status(nullptr);
  keyentry::set_key_down(keyentry::key::escape, false);
  EXPECT_EQ(block.interrupted, 1);
  // Amounts are negative, so greater than -300'00 means that fewer than all 300 were added.
  EXPECT_GT(cell(0, "4010"), -300'00);
}

}  // namespace
