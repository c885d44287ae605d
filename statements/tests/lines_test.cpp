/*
 * Checks how the rows of a form become the lines of a statement, by running forms over a small
 * chart of accounts and comparing the block's line table as text. make_form turns a map of field
 * numbers and their rows into a form record, the run works on its own copy of it, and lines()
 * reads the table left in the block. A form that is refused leaves a message and no table. The
 * company tests add two more databases, and the last test fills a bare block directly to reach the
 * table's limit.
 */
#include "platform/basecore/wait.h"
#include "platform/batchwork/batchwork.h"
#include "platform/field/field.h"
#include "record/records.h"
#include "statements/tests/chart.h"
#include "tests/support/test_clock.h"

namespace {

class Lines : public statement_test {
 protected:
  Lines() { add_chart(small_chart()); }
  // The form is a temporary that is gone once the run returns; the lines are then read from the
  // block, which keeps its own copy of the form.
  texts lines_of(const std::map<int, texts>& fields) {
    run(make_form(fields).get());
    return lines();
  }
};

// Lines are "form line/level/flags byte/company/account[@centre][/g group line]".
TEST_F(Lines, FormLinesMakeTheirStatementLines) {
  // In "1/2/72/1/4010" the 72 is 0x8, from detail "3", plus the balance mark 0x40. A subtotal has
  // company 0 and "-" for its account, and sits one level above the accounts it follows. In the
  // range up to 4999, 49991 is taken because its first four characters equal the bound.
  const std::tuple<const char*, std::map<int, texts>, texts> cases[] = {
      {"empty flags on single account lines give flags 1 (0x40 marks a balance)",
       {{19, {"4010", "5010"}}},
       {"1/0/65/1/4010", "2/0/1/1/5010", "end"}},
      {"empty flags on a pattern line give flags 4, a subtotal, and one level deeper",
       {{19, {"5*", "6010"}}},
       {"1/2/4/1/5010", "1/1/4/0/-", "2/0/1/1/6010", "end"}},
      {"a range takes keys over the length of its upper bound, hidden accounts left out",
       {{19, {"4000 TO 4999"}}, {24, {"3"}}},
       {"1/2/8/1/4000", "1/2/72/1/4010", "1/2/8/1/4900", "1/2/8/1/49991", "1/1/8/0/-", "end"}},
      {"'Y' admits hidden accounts; exclusions leave keys out",
       {{19, {"4000 TO 4999<4900,49991>"}}, {24, {"3Y"}}},
       {"1/2/8/1/4000", "1/2/72/1/4010", "1/2/8/1/4800", "1/1/8/0/-", "end"}},
      {"an exclusion range leaves out the keys it spans",
       {{19, {"4* <4800 TO 4999>", "1010"}}},
       {"1/2/4/1/4000", "1/2/68/1/4010", "1/1/4/0/-", "2/0/65/1/1010", "end"}},
      {"text lines: a caption, a formula with a caption, a comment",
       {{19, {"", "", "", "1010"}}, {20, {"Revenue", "Total"}}, {25, {"", "$1", "!note"}}},
       {"1/0/1/0/-", "2/0/1/0/-", "4/0/65/1/1010", "end"}},
      {"a formula without a caption makes no line; a blank or a '<' selector one",
       {{19, {"", "<4010>", "1010", "2010"}}, {25, {"$1", "", "", ""}}},
       {"2/0/1/0/-", "3/0/65/1/1010", "4/0/1/1/2010", "end"}},
      {"a range bound before the first key starts at the first account",
       {{19, {"1000 TO 1999", "2*"}}, {24, {"3", ""}}},
       {"1/2/72/1/1010", "1/2/8/1/1200", "1/1/8/0/-", "2/2/4/1/2010", "2/1/4/0/-", "end"}},
      {"a mistyped account selects nothing, not the next account",
       {{19, {"4011", "4010", "5010"}}},
       {"2/0/65/1/4010", "3/0/1/1/5010", "end"}},
      {"type filters select by account flags, with '<' for flags left out",
       {{34, {"4", "5<4"}}},
       {"1/2/68/1/4010", "1/2/4/1/4900", "1/2/4/1/49991", "1/1/4/0/-", "2/2/4/1/5010",
        "2/2/4/1/6010", "2/1/4/0/-", "end"}},
      {"field 21 sets the levels of its line and the lines after it",
       {{19, {"1010", "2*"}}, {21, {"3"}}},
       {"1/2/65/1/1010", "2/4/4/1/2010", "2/3/4/0/-", "end"}},
      {"no line is more than one deeper than the next",
       {{19, {"1010", "2*", "3000"}}, {21, {"3", "", "1"}}},
       {"1/2/65/1/1010", "2/2/4/1/2010", "2/1/4/0/-", "3/0/1/1/3000", "end"}},
  };
  for (const auto& [what, form, expected] : cases) EXPECT_EQ(lines_of(form), expected) << what;
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(Lines, AFormWithoutLinesOrWithOneLineMakesNoStatement) {
  // The second form does find its account, but a single line is refused just like none. That is
  // why the other tests' forms select at least two lines.
  const std::tuple<std::map<int, texts>, const char*> cases[] = {
      {{{3, {"I"}}}, "100c10 This form defines no G/L accounts."},
      {{{19, {"4010"}}}, "100c10 No G/L Accounts Selected."},
      {{{19, {"9*"}}}, "100c10 No G/L Accounts Selected."},
  };
  for (const auto& [form, message] : cases) {
    run(make_form(form).get());
    EXPECT_THAT(shown(), ElementsAre(message));
    EXPECT_NE(block.line_cursor, -1);
  }
}

TEST_F(Lines, NoFormShowsItInTheStatusLineForAPause) {
  const test_clock clock;
  run(nullptr);
  EXPECT_EQ(batchwork::last_status(), "Form record not found.");
  // The upper limit would also catch a second pause of the same length.
  EXPECT_GE(clock.elapsed_ms, 200u);
  EXPECT_LT(clock.elapsed_ms, 300u);
  EXPECT_EQ(block.last_line, statements::no_entry);
}

TEST_F(Lines, TheEngineWritesOnlyIntoItsCopyOfTheForm) {
  const unique_buf form = make_form({{19, {"5*", "6010"}}});
  const std::string before = field::fld_text(form.get(), 24, 0);
  run(form.get());
  EXPECT_EQ(field::fld_text(form.get(), 24, 0), before);
  // The row's empty detail was filled in as "2", the level that gives the pattern's lines their
  // flags 4.
  EXPECT_EQ(field::fld_text(block.form, 24, 1), "2");
}

TEST_F(Lines, XAccountsAreAllListed) {
  std::vector<chart_account> many;
  for (int i = 0; i < 130; ++i) many.push_back({join(7000 + i), "Listed"});
  add_chart(many);
  run(make_form({{19, {"7*", "1010"}}, {24, {"X"}}}).get());
  ASSERT_EQ(block.listed_count, 130u);
  EXPECT_EQ(block.listed_accounts[0].address, address_of("7000"));
  // The list runs over two arrays: 7129 is entry 129 counted from 0, which is 100 entries in the
  // first array and then index 29 in the second.
  EXPECT_EQ(block.more_listed[29].address, address_of("7129"));
  EXPECT_EQ(block.more_listed[29].company, 1);
}

// The number after /g is the 0-based index of the group line in the whole table, so g2 is the
// third line, 8100, and its own g3 is 8000 below it. Any line put in or taken out above a group
// line would shift these numbers.
TEST_F(Lines, GroupLinesTotalTheirMembersWithSummariesOfSummaries) {
  add_chart({{"8000", "Other Income", header_account},
             {"8100", "Interest", header_account, 0, "", "8000"},
             {"8110", "Bank Interest", income, 0, "", "8100"},
             {"8120", "Loan Interest", income, 0, "", "8100"},
             {"8200", "Rent", income, 0, "", "8000"}});
  // 'L' is the group-lines option.
  run(make_form({{3, {"L"}}, {19, {"81?0", "8110,8120", "8200"}}, {24, {"3", "", ""}}}).get());
  // 8100's own line gives way to the group line below its members.
  EXPECT_EQ(lines(),
            (texts{"1/4/8/1/8110/g2", "1/4/8/1/8120/g2", "1/3/12/1/8100/g3", "1/2/12/1/8000",
                   "1/1/8/0/-", "2/0/1/1/8110", "2/0/1/1/8120", "3/0/1/1/8200", "end"}));
  // A group line made further down is found by the members above it.
  run(make_form({{3, {"L"}}, {19, {"81?0", "8110,8120", "8200"}}, {24, {"3", "", "3"}}}).get());
  // 8200 now has detail "3", so the line for 8000 is made below it, at index 7, and 8100 points
  // there across form lines. That puts 8100 at level 2, so 8120 can be at most 3 and 8110 at most
  // 4.
  EXPECT_EQ(lines(),
            (texts{"1/4/8/1/8110/g2", "1/3/8/1/8120/g2", "1/2/12/1/8100/g7", "1/1/8/0/-",
                   "2/0/1/1/8110", "2/0/1/1/8120", "3/2/8/1/8200/g7", "3/1/12/1/8000", "end"}));
}

TEST_F(Lines, ACentreBreakdownPutsALinePerCentreAboveItsTotal) {
  add_chart({{".25", "Spray Crew", centre_flag}});
  run(make_form({{19, {"4010", "5010"}}, {50, {".1*, .2*<.25>"}}}).get());
  // The account's own line stays at its level as the total, and the centre lines go in above it,
  // one level deeper and with the same flags.
  EXPECT_EQ(lines(), (texts{"1/1/65/1/4010@.10", "1/1/65/1/4010@.20", "1/0/65/1/4010@TOTAL",
                            "2/0/1/1/5010", "end"}));
  // The count matches .10, .20, .25 and .5, though only two of them get a line here.
  EXPECT_EQ(block.centre_count, 4);
  // A range of centres, and one left out of it.
  run(make_form({{19, {"5010", "4010"}}, {50, {"", ".20 TO .5<.25>"}}}).get());
  // Field 50 works row by row: its first row is empty, so 5010 is not broken down.
  EXPECT_EQ(lines(), (texts{"1/0/1/1/5010", "2/1/65/1/4010@.20", "2/1/65/1/4010@.5",
                            "2/0/65/1/4010@TOTAL", "end"}));
}

class LinesOfCompanies : public two_company_test {
 protected:
  LinesOfCompanies() {
    add_chart(small_chart());
    add_chart({{"1010", "Branch Checking"},
               {"4010", "Branch Sales", income},
               {"5010", "Branch Costs", expense}},
              branch);
    const std::string third_path = path_of("THIRD.DB");
    record::create_database(third_path);
    third = dbselect::open_database(third_path);
    define_ledger(third);
    add_chart({{"4010", "Third Sales", income}, {"5010", "Third Costs", expense}}, third);
    dbselect::select_database(db);
    // The position in this list, counted from 1, is the company number that the lines show.
    use_company_list({{"(THIS COMPANY)", ""}, {"BRANCH", "BRANCH.DB"}, {"THIRD", "THIRD.DB"}});
  }
  // The text lines() gives for an account outside the first company; `at` is the database's
  // number, not its place in the company list.
  std::string in(int at, const char* number) const { return join(number, "#", at); }

  int third = 0;
};

TEST_F(LinesOfCompanies, ALineCompanyListTakesRangesOfItsCompaniesAndPatternsOfAll) {
  // Kept for both runs: option L is added to this same record, which the first run has left as it
  // was.
  const unique_buf form = make_form({{19, {"4000 TO 4999", "5*"}}, {56, {"2,3", "2, 3"}}});
  run(form.get());
  EXPECT_EQ(lines(),
            (texts{join("1/0/1/2/", in(branch, "4010")), join("1/0/1/3/", in(third, "4010")),
                   "2/2/4/1/5010", join("2/2/4/2/", in(branch, "5010")),
                   join("2/2/4/3/", in(third, "5010")), "end"}));
  // With group lines a pattern too takes only the line's companies.
  field::fld_put(form.get(), 3, 1, "L");
  run(form.get());
  EXPECT_EQ(
      lines(),
      (texts{join("1/0/1/2/", in(branch, "4010")), join("1/0/1/3/", in(third, "4010")),
             join("2/2/4/2/", in(branch, "5010")), join("2/2/4/3/", in(third, "5010")), "end"}));
}

TEST_F(LinesOfCompanies, ALineOfACompanyBeyondTheListIsBrokenDownInTheFirst) {
  run(make_form({{19, {"4010", "5010"}}, {56, {"1", "1"}}}).get());
  ASSERT_EQ(lines(), (texts{"1/0/65/1/4010", "2/0/1/1/5010", "end"}));
  // Goes into the block's copy of the form, since the breakdown is called directly on lines
  // already made. Company 4 is past the list's three, so the message appears, yet the call
  // succeeds and the line becomes a .10 line of company 1 with its total below.
  field::fld_put(block.form, 50, 1, ".10");
  block.line_table[0].company = 4;
  EXPECT_TRUE(statements::make_centre_breakdowns(block));
  EXPECT_THAT(shown(), ElementsAre("420 Invalid database in STATEX1.DLL"));
  EXPECT_EQ(block.line_table[0].centre, address_of(".10"));
  EXPECT_EQ(block.line_table[0].company, 1);
  EXPECT_EQ(block.line_table[1].centre, statements::total_centre);
}

TEST_F(Lines, PastTheSixteenBitLineIndexesNoStatementIsMade) {
  std::vector<chart_account> many;
  for (int i = 0; i < 290; ++i) many.push_back({join(70000 + i), "Many"});
  add_chart(many);
  // 301 lines a form line (300 accounts and the subtotal): 217 form lines make 65,317 lines and
  // the terminator, 218 would make 65,618.
  run(make_form({{19, texts(217, "*")}}).get());
  EXPECT_EQ(statements::line_count(block), 217u * 301 + 1);
  run(make_form({{19, texts(218, "*")}}).get());
  EXPECT_THAT(shown(), ElementsAre("100c10 The statement has too many lines."));
  EXPECT_EQ(block.last_line, statements::no_entry);
  // A refused run leaves no half-made table behind.
  EXPECT_EQ(block.line_table, nullptr);
}

TEST(LineTable, HoldsAtMostOneLineShortOfTheIndexesAndTheTerminator) {
  statements::statement_block block{};
  block.last_line = statements::no_entry;
  statements::line_entry line{};
  line.account = 1;
  uint32_t added = 0;
  while (statements::add_line(block, line)) ++added;
  EXPECT_EQ(added, statements::max_lines - 1);
  // One slot is left, and it is kept for the terminator, so even a single inserted line is
  // refused; only add_line with its last argument true may use it.
  EXPECT_FALSE(statements::insert_lines(block, 0, 1));
  EXPECT_TRUE(statements::add_line(block, statements::line_entry{}, true));
  EXPECT_FALSE(statements::add_line(block, statements::line_entry{}, true));
  // The terminator's index equals the number of lines before it: 65,533 lines and the terminator
  // make max_lines, 65,534.
  EXPECT_EQ(block.last_line, 65'533);
  statements::release_run(block);
}

}  // namespace
