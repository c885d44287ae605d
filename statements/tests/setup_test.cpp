/*
 * Checks what a run of the engine leaves in the statement block: the selected centres, their unit
 * totals and the sorted account table. Each test writes a chart into the database, makes a form,
 * runs it and reads the block afterwards. The first fixture works with one company. The second
 * adds a branch database and a company list, whose order decides the company numbers in the table.
 */
#include "platform/batchwork/batchwork.h"
#include "record/records.h"
#include "statements/tests/chart.h"

namespace {

class SetUp : public statement_test {
 protected:
  SetUp() { add_chart(small_chart()); }

  // A run with one line of every account, over centres `centres`; `options` of field 3.
  void run_with(std::string_view centres, std::string_view options = "") {
    const unique_buf form = make_form({{3, {std::string(options)}}, {19, {"*"}}});
    // Put separately because make_form numbers its occurrences from 1, while this field is written
    // with occurrence 0.
    field::fld_put(form.get(), 57, 0, centres);
    run(form.get());
  }

  // Each centre reads as number#company, in the order the block holds them, so the tests check the
  // order as well as the choice.
  texts centres() const {
    texts listed;
    for (int i = 0; i < block.selected_count; ++i) {
      listed.push_back(join(number_of(block.selected_centres[i].address), "#",
                            block.selected_centres[i].company));
    }
    return listed;
  }
  texts units() const {
    texts listed;
    // Unit slots count from 1. A slot is listed when it has a total or a label, so a label left
    // behind without a total would show up as a difference.
    for (int u = 1; u <= statements::unit_slots; ++u) {
      if (block.unit_total[u] || block.unit_label[u][0]) {
        listed.push_back(join(u, " ", block.unit_label[u], " ", block.unit_total[u]));
      }
    }
    return listed;
  }
};

// The blanks around (ALL) do not matter, and no selection at all means the same as all: no centre
// is listed, and no units are added up.
TEST_F(SetUp, AllCentresOrNoneRestrictNothing) {
  for (const char* selection : {"(ALL)", "", "  (ALL) "}) {
    run_with(selection);
    EXPECT_EQ(block.selected_count, 0) << selection;
    EXPECT_THAT(units(), IsEmpty()) << selection;
  }
}

// Totals are sums over the selected centres: 12000000 acres of .10 and 8000000 of .20 make
// 20000000. Naming .20 before .10 changes neither the list nor the totals. Choosing .20 also
// brings .5, but choosing .5 does not bring .20.
TEST_F(SetUp, SelectedCentresAddTheirUnitsAndBringTheCentresBelowThem) {
  const std::tuple<const char*, const char*, texts, texts> cases[] = {
      {".10", "", {".10#1"}, {"1 Acres 12000000", "2 Trucks 30000"}},
      {".20", "", {".20#1", ".5#1"}, {"1 Acres 8000000"}},  // .5 adds no units
      {".10,.20", "", {".10#1", ".20#1", ".5#1"}, {"1 Acres 20000000", "2 Trucks 30000"}},
      {".20,.10", "", {".10#1", ".20#1", ".5#1"}, {"1 Acres 20000000", "2 Trucks 30000"}},
      {".1 TO .9<.15>", "", {".10#1", ".20#1", ".5#1"}, {"1 Acres 20000000", "2 Trucks 30000"}},
      {".5", "", {".5#1"}, {}},
      // Keys by description: a centre's description is its key.
      {"CHEM*", "&", {".20#1", ".5#1"}, {"1 Acres 8000000"}},
      {"S*", "&", {".10#1"}, {"1 Acres 12000000", "2 Trucks 30000"}},
      {"SALES", "&", {}, {}},  // an account's description selects no centre
  };
  for (const auto& [selection, options, selected, totals] : cases) {
    run_with(selection, options);
    EXPECT_EQ(centres(), selected) << selection;
    EXPECT_EQ(units(), totals) << selection;
  }
}

// Totals carry four decimals: 1 from .30 and 0.5 from .40 make 15000, and 2 with 2 makes 40000. Of
// the 25 units of .30 only 20 are kept, and its labels U1 and U2 stay although .40 calls them
// Other and Names.
TEST_F(SetUp, ACentreAddsItsFirstTwentyUnitsAndASecondOneKeepsTheFirstLabels) {
  std::vector<std::string> values, labels;
  for (int u = 1; u <= 25; ++u) {
    values.push_back(join(u));
    labels.push_back(join("U", u));
  }
  add_chart({{".30", "Many Units", centre_flag, 0, "", "", values, labels},
             {".40", "Same Units", centre_flag, 0, "", "", {"0.5", "2"}, {"Other", "Names"}}});
  run_with(".30,.40");
  const texts totals = units();
  ASSERT_THAT(totals, SizeIs(20));
  EXPECT_EQ(totals[0], "1 U1 15000");
  EXPECT_EQ(totals[1], "2 U2 40000");
  EXPECT_EQ(totals[19], "20 U20 200000");
  // The test sets no detail level, which reads as 0.
  EXPECT_EQ(statements::detail_level(), 0);
}

TEST_F(SetUp, TheAccountTableHoldsEveryAccountInKeyOrder) {
  run_with("");
  // The order is that of text, so 49991 stands between 4900 and 5010. The chart's centres, such as
  // .10, are not in this table.
  EXPECT_EQ(account_keys(), (texts{"1010#1", "1200#1", "2010#1", "3000#1", "4000#1", "4010#1",
                                   "4800#1", "4900#1", "49991#1", "5010#1", "6010#1"}));
  const statements::account_entry& sales = block.account_table[5];
  EXPECT_EQ(sales.address, address_of("4010"));
  EXPECT_EQ(sales.group_link, address_of("4000"));
  EXPECT_EQ(sales.flags, income);
  EXPECT_EQ(sales.balance, 900'00);
  // The status last shown names the last account of the table.
  EXPECT_EQ(batchwork::last_status(), "6010");
  // With & the keys come from the descriptions, in capitals and without blanks, and the table is
  // sorted by those instead of the numbers.
  run_with("", "&");
  EXPECT_EQ(account_keys(),
            (texts{"ACCOUNTSPAYABLE#1", "ACCOUNTSRECEIVABLE#1", "CHECKINGACCOUNT#1",
                   "COSTOFGOODSSOLD#1", "ODDINCOME#1", "OLDCROPSALES#1", "OWNER'SEQUITY#1",
                   "REVENUE#1", "SALES#1", "SALESDISCOUNTS#1", "SUPPLIES#1"}));
}

TEST_F(SetUp, TheAccountTableGrowsPastItsFirstHundredAndOneFiftyEntries) {
  std::vector<chart_account> many;
  for (int i = 0; i < 160; ++i) many.push_back({join(7000 + i), join("Account ", i)});
  add_chart(many);
  run_with("");
  // The 11 accounts of the small chart and the 160 new ones make 171. All 11 sort before 7000, so
  // the new ones fill indexes 11 to 170.
  ASSERT_EQ(statements::account_count(block), 171u);
  EXPECT_EQ(block.account_capacity, 200u);
  EXPECT_EQ(block.account_table[11].key, std::string("7000"));
  EXPECT_EQ(block.account_table[170].key, std::string("7159"));
  EXPECT_EQ(block.account_table[170].address, address_of("7159"));
}

}  // namespace

namespace {

// The branch repeats three numbers of this company, so equal keys meet in one table.
class Companies : public two_company_test {
 protected:
  Companies() {
    add_chart(small_chart());
    add_chart({{"1010", "Branch Checking"},
               {"4010", "Branch Sales", income},
               {"5010", "Branch Costs", expense}},
              branch);
  }
};

// The number after # is the company's place in the list, counted from 1, and it settles the order
// among equal keys. After the list is turned round, 1010#1 is therefore the branch's account, as
// its address shows.
TEST_F(Companies, TwoCompaniesGiveOneTableSortedByKeyThisCompanyFirst) {
  use_company_list({{"(THIS COMPANY)", ""}, {"BRANCH", "BRANCH.DB"}});
  run(make_form({{19, {"*"}}}).get());
  EXPECT_EQ(account_keys(),
            (texts{"1010#1", "1010#2", "1200#1", "2010#1", "3000#1", "4000#1", "4010#1", "4010#2",
                   "4800#1", "4900#1", "49991#1", "5010#1", "5010#2", "6010#1"}));
  EXPECT_EQ(block.account_table[1].address, address_of("1010", branch));
  EXPECT_EQ(task.dataset, db);  // the run never changes the task's database
  // In the other order the branch's accounts come first among equal keys.
  use_company_list({{"BRANCH", "BRANCH.DB"}, {"(THIS COMPANY)", ""}});
  run(make_form({{19, {"*"}}}).get());
  EXPECT_EQ(account_keys()[0], "1010#1");
  EXPECT_EQ(block.account_table[0].address, address_of("1010", branch));
  EXPECT_EQ(account_keys()[1], "1010#2");
}

// A name beginning with ! is passed over but keeps its place, so this company is number 2 although
// it is the only one read. The database that cannot be opened adds a message and no entries, and
// the run goes on with the 11 accounts it has.
TEST_F(Companies, ASkippedCompanyAndOneThatCannotBeOpenedGiveNothing) {
  use_company_list({{"!BRANCH", "BRANCH.DB"}, {"(THIS COMPANY)", ""}, {"GONE", "NOWHERE.DB"}});
  run(make_form({{19, {"*"}}}).get());
  ASSERT_EQ(statements::account_count(block), 11u);
  EXPECT_EQ(block.account_table[0].company, 2);
  EXPECT_THAT(shown(), ElementsAre("4 The database of company GONE (NOWHERE.DB) cannot be opened: "
                                   "no such file"));
}

}  // namespace
