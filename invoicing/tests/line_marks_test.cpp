// The link-mark column: single actions on a line's marks, and hiding the detail under order
// summaries and showing it again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "invoicing/build_options.h"
#include "invoicing/line_set.h"
#include "invoicing/line_tools.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/line_marks.h"

namespace {

using namespace invoicing;

// The count question of each build's hiding.
std::string count_question(std::string_view nth) {
  // Serves both as the question to answer in the script and as the text expected in `shown()`, so
  // the two cannot drift apart between the builds.
  return join("How many items does the ", nth, " group represent",
              standard_build ? " (0 to stop)" : "", ": ");
}

// Values as the fields keep them: the price has four implied decimals, so "25000" is 2.50.
struct plain_line {
  std::string description, shipped, price;
};

// Fills lines, acts on the mark column through `LineCode()` and compares marks, texts and links.
// Summaries are allowed by a setting that outlives a test, so it is switched on in `SetUp` and off
// again in `TearDown`.
struct LineMarks : invoice_test {
  void SetUp() override {
    start();
    set_order_summary(true);
    shown();
  }
  void TearDown() override {
    set_order_summary(false);
    // Answers a failed test left untaken would otherwise be given to the next test's questions.
    error::clear_script();
  }

  // Fills consecutive lines from `from`, with ordered equal to shipped. No amount is put, so a
  // summary has to get its sum from quantity and price.
  void put_lines(int from, const std::vector<plain_line>& lines) {
    int line = from;
    for (const plain_line& each : lines) {
      put_slot(*block(), ds, each.description, line);
      put_slot(*block(), qo, each.shipped, line);
      put_slot(*block(), qs, each.shipped, line);
      put_slot(*block(), up, each.price, line);
      ++line;
    }
  }
  std::string marks(int line) const { return text(plus_minus, line); }
  // `prev_prompt` must equal the mark prompt, since `LineCode()` ignores an action that comes from
  // another one. Click 1 steps the marks of a single line; click 3 hides the detail, or shows it
  // when it is hidden.
  void act(int line, uint16_t click = 1) {
    task.cur_prompt = task.prev_prompt = prompt(plus_minus);
    task.cur_line = static_cast<uint16_t>(line);
    task.click_kind = click;
    LineCode();
  }
  // Every value of every line prompt, line by line.
  std::vector<std::string> line_values() const {
    std::vector<std::string> values;
    const std::vector<uint16_t> prompts = line_prompts(task, *block());
    for (const uint16_t each : prompts) {
      values.push_back(join(each, " texts ", field::fld_count(0, each), " numbers ",
                            field::fld_count_num(0, each)));
      for (int line = 1; line <= 10; ++line)
        values.push_back(join(each, ":", line, " ", field::fld_text(0, each, line), " ",
                              field::fld_num(0, each, line)));
    }
    return values;
  }
  dma item(std::string_view number) const {
    index_key key = key_of(number);
    return record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  }
};

TEST_F(LineMarks, ASingleActionCyclesTheMarksOfALine) {
  struct mark_case {
    const char* what;
    std::vector<std::string> before;  // marks of lines 1 to 3
    int line, actions;
    std::vector<std::string> after;
  };
  const mark_case cases[] = {
      {"a plain line: +", {"S", "", ""}, 2, 1, {"S", "+", ""}},
      {"a plain line: + then -", {"S", "", ""}, 2, 2, {"S", "-", ""}},
      {"a plain line: + then - then none", {"S", "", ""}, 2, 3, {"S", "", ""}},
      {"line 1 takes - at once", {"", "", ""}, 1, 1, {"-", "", ""}},
      {"a line under - takes - at once", {"-", "", ""}, 2, 1, {"-", "-", ""}},
      {"the line below loses its +", {"", "+", "+H"}, 2, 1, {"", "-", "H"}},
  };
  for (const mark_case& c : cases) {
    for (int line = 1; line <= 3; ++line) put_slot(*block(), plus_minus, c.before[line - 1], line);
    for (int k = 0; k < c.actions; ++k) act(c.line);
    EXPECT_EQ((std::vector<std::string>{marks(1), marks(2), marks(3)}), c.after) << c.what;
    EXPECT_TRUE(has_flag(task, goto_prompt)) << c.what;
    // Cleared so that the next case has to set the flag itself.
    clear_flag(task, goto_prompt);
  }
}

TEST_F(LineMarks, AnActionElsewhereOrFromAnotherPromptDoesNothing) {
  act(2);
  // A second accepted action would turn the + into -, so the + that stays shows that the call was
  // ignored.
  task.prev_prompt = prompt(ds);
  LineCode();
  EXPECT_EQ(marks(2), "+");
}

TEST_F(LineMarks, HidingTwoGroupsAndShowingThemAgainGivesBackEveryLine) {
  put_lines(1, {{"Seed corn", "6", "25000"}, {"Beans", "4", "10000"}});
  put_lines(4, {{"Spray", "2", "40000"}, {"Oil", "1", "5000"}});
  put_slot(*block(), ac, "4010", 1);
  // A link that differs from anything the text would find, to prove that the number is carried
  // over to the summary lines along with the text.
  field::fld_put_num(0, prompt(ac), 1, 777);
  put_slot(*block(), tx, "Y", 1);
  const std::vector<std::string> before = line_values();

  error::script_answer("Hide invoice detail", "Y");
  error::script_answer(count_question("1st"), "2");
  error::script_answer(count_question("2nd"), "1");
  act(1, 3);
  EXPECT_THAT(shown(), ElementsAre("100420 Hide invoice detail", "100a00 " + count_question("1st"),
                                   "100a00 " + count_question("2nd")));
  // An answer still waiting would mean that a question was never asked.
  EXPECT_THAT(error::untaken_answers(), IsEmpty());

  const std::vector<std::string> expected_marks{"H-", "H-", "S", "R-", "H-", "H-", "S", "R-", ""};
  for (int line = 1; line <= 9; ++line) EXPECT_EQ(marks(line), expected_marks[line - 1]) << line;
  // The Part's example: shares 3 and 2, 2.5 x 3 + 1 x 2 = 9.5 a unit, 19.00 for the two.
  EXPECT_EQ(text(ds, 3), "3 ea Seed corn, 2 ea Beans");
  EXPECT_EQ(text(qo, 3), "2");
  EXPECT_EQ(text(qs, 4), "2");
  EXPECT_EQ(text(up, 3), "95000");
  EXPECT_EQ(text(am, 3), "1900");
  // The reversal keeps the quantity of 2 and negates price and amount, so the summary and its
  // reversal add up to nothing and the totals stay those of the hidden lines.
  EXPECT_EQ(text(up, 4), "-95000");
  EXPECT_EQ(text(am, 4), "-1900");
  EXPECT_EQ(text(ac, 3), "4010");
  EXPECT_EQ(link(ac, 4), 777);
  EXPECT_EQ(text(tx, 4), "Y");
  EXPECT_EQ(text(ds, 7), "2 ea Spray, 1 ea Oil");
  // Represents one item, so the shares are the whole quantities: 2 x 4.00 + 1 x 0.50 = 8.50.
  EXPECT_EQ(text(up, 7), "85000");
  EXPECT_EQ(text(am, 7), "850");
  EXPECT_EQ(text(ds, 4), "");

  error::script_answer("Show invoice detail", "Y");
  act(1, 3);
  EXPECT_THAT(shown(), ElementsAre("100420 Show invoice detail"));
  EXPECT_THAT(error::untaken_answers(), IsEmpty());
  const std::vector<std::string> after = line_values();
  // Stops at the shorter list, so that a difference in length is reported below and not read past
  // the end.
  for (size_t k = 0; k < before.size() && k < after.size(); ++k) EXPECT_EQ(after[k], before[k]);
  EXPECT_EQ(after.size(), before.size());
}

// The item's number stands in the summary in place of the typed description. The share is 10 / 4 =
// 2.5, the unit price 2.5 x 24.50 = 61.25, and four of them make 245.00.
TEST_F(LineMarks, AnItemLineTakesItsUnitOrEaAndItsNumber) {
  put_lines(1, {{"Hybrid corn", "10", "245000"}});
  put_slot_link(*block(), in, item("CORN-101"), 1);
  error::script_answer("Hide invoice detail", "Y");
  error::script_answer("How many items does the 1st group", "4");
  act(1, 3);
  shown();
  EXPECT_EQ(text(ds, 2), "2.5 ea CORN-101");
  EXPECT_EQ(text(up, 2), "612500");
  EXPECT_EQ(text(am, 2), "24500");
}

TEST_F(LineMarks, NoSummaryWithoutTheSettingACountOfNoneOrAnAnswerOfNo) {
  struct refusal_case {
    const char* what;
    bool allowed;
    const char* hide_answer;
    const char* count;
    std::vector<std::string> messages;
  };
  const std::string hide = "100420 Hide invoice detail";
  const std::string count = "100a00 " + count_question("1st");
  // A null answer means that the question must not come up, so nothing is scripted for it. Zero,
  // negative and empty counts end without a message; "2x" is told as no number. In all cases the
  // lines must stay exactly as typed.
  const refusal_case cases[] = {
      {"not allowed", false, nullptr, nullptr, {}},
      {"answer no", true, "N", nullptr, {hide}},
      {"count 0", true, "Y", "0", {hide, count}},
      {"count negative", true, "Y", "-2", {hide, count}},
      {"count empty", true, "Y", "", {hide, count}},
      {"count no number", true, "Y", "2x", {hide, count, "4 The number of items is not a number"}},
  };
  for (const refusal_case& c : cases) {
    // Record 0 is the screen itself, so this empties the lines and marks of the case before.
    record::rcclr(0);
    put_lines(1, {{"Seed corn", "6", "25000"}, {"Beans", "4", "10000"}});
    const std::vector<std::string> before = line_values();
    set_order_summary(c.allowed);
    if (c.hide_answer) error::script_answer("Hide invoice detail", c.hide_answer);
    if (c.count) error::script_answer("How many items", c.count);
    act(1, 3);
    EXPECT_EQ(line_values(), before) << c.what;
    EXPECT_EQ(shown(), c.messages) << c.what;
    EXPECT_THAT(error::untaken_answers(), IsEmpty()) << c.what;
    error::clear_script();
  }
}

TEST_F(LineMarks, AFullInvoiceOpensNoSummaryLine) {
  put_lines(1, {{"Seed corn", "6", "25000"}});
  // A text on the last line leaves nowhere to push the lines down to. The refusal must come before
  // any mark or summary is written, which the unchanged snapshot proves.
  put_slot(*block(), ds, "last", last_line(*block()));
  const std::vector<std::string> before = line_values();
  error::script_answer("Hide invoice detail", "Y");
  error::script_answer("How many items", "2");
  act(1, 3);
  EXPECT_THAT(shown(), Contains("800 Invoice can't have more than 500 lines"));
  EXPECT_EQ(line_values(), before);
}

// The form that sums the lines' amounts, as the standard build hides.
struct LineAmountHiding : LineMarks {
  // Calls `sales::hide_detail` directly, with its own question callback, so the form that sums
  // line amounts is tested in both builds. The counts are handed out in order; once they run out
  // an empty answer follows, which ends the hiding.
  sales::hide_end hide(const std::vector<std::string>& counts, bool use_description = false) {
    size_t next = 0;
    sales::hide_calls calls{[&](const std::string& question) {
                              asked.push_back(question);
                              return next < counts.size() ? counts[next++] : std::string();
                            },
                            [] {}};
    calls.line_amounts = true;
    calls.use_description = use_description;
    const std::vector<uint16_t> prompts = line_prompts(task, *block());
    return sales::hide_detail(mark_columns_of(task, *block(), prompts), calls);
  }
  // Questions in the order they came; they pile up over several calls until a test clears them.
  std::vector<std::string> asked;
};

// Turns the sign in the text, so an expected value that is already negative becomes positive:
// "-2000" gives "2000".
std::string negated(std::string_view value) {
  return value.starts_with('-') ? std::string(value.substr(1)) : join("-", value);
}

TEST_F(LineAmountHiding, SumsTheLineAmountsAndCutsTheUnitPrice) {
  struct sum_case {
    const char* what;
    std::vector<plain_line> lines;
    const char* count;
    const char *unit_price, *amount;
  };
  // The amount is the exact sum and the unit price is cut from it: 4 x 5.00 = 20.00 over 3 gives
  // 6.6666, while the amount stays 20.00 and not 19.9998. A line is rounded to cents first: 0.5 x
  // 0.0333 = 0.01665 becomes 0.02. Negative prices are cut towards zero, so -20.00 over 3 is
  // -6.6666.
  const sum_case cases[] = {
      {"the example", {{"Seed corn", "6", "25000"}, {"Beans", "4", "10000"}}, "2", "95000", "1900"},
      {"a sum of 2000 over 3", {{"Seed corn", "4", "50000"}}, "3", "66666", "2000"},
      {"a line's fraction of a cent rounds", {{"Oil", "0.5", "333"}}, "1", "200", "2"},
      {"a negative sum", {{"Credit", "1", "-200000"}}, "3", "-66666", "-2000"},
  };
  for (const sum_case& c : cases) {
    record::rcclr(0);
    put_lines(1, c.lines);
    EXPECT_EQ(hide({c.count}), sales::hide_end::done) << c.what;
    // The summary stands right under the group and its reversal on the line after that.
    const int summary = static_cast<int>(c.lines.size()) + 1;
    EXPECT_EQ(text(up, summary), c.unit_price) << c.what;
    EXPECT_EQ(text(am, summary), c.amount) << c.what;
    EXPECT_EQ(text(up, summary + 1), negated(c.unit_price)) << c.what;
    EXPECT_EQ(text(am, summary + 1), negated(c.amount)) << c.what;
  }
}

TEST_F(LineAmountHiding, ACountOfNothingStopsAndKeepsTheGroupsHiddenBefore) {
  for (const char* stop : {"0", "", "-1"}) {
    SCOPED_TRACE(stop);
    record::rcclr(0);
    put_lines(1, {{"Seed corn", "6", "25000"}});
    put_lines(3, {{"Spray", "2", "40000"}});
    asked.clear();
    EXPECT_EQ(hide({"1", stop}), sales::hide_end::done);
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "How many items does the 1st group represent (0 to stop): ",
                         "How many items does the 2nd group represent (0 to stop): "}));
    EXPECT_EQ(marks(1), "H-");
    EXPECT_EQ(marks(2), "S");
    EXPECT_EQ(text(ds, 4), "Spray");
    EXPECT_EQ(marks(4), "");
  }
}

TEST_F(LineAmountHiding, PassesOverHeadingLinesAndNamesItemsByDescriptionWhenAsked) {
  put_lines(1, {{"Spring order", "", ""}, {"Hybrid corn", "2", "5000"}});
  put_slot(*block(), qs, ".000", 1);  // no quantity once its zeros are gone
  put_slot_link(*block(), in, item("CORN-101"), 2);
  EXPECT_EQ(hide({"1"}, true), sales::hide_end::done);
  EXPECT_EQ(marks(1), "");
  EXPECT_EQ(marks(2), "H-");
  // The heading adds nothing: 2 x 0.50 is the whole sum of 1.00.
  EXPECT_EQ(text(am, 3), "100");
  EXPECT_THAT(text(ds, 3), testing::StartsWith("2 ea "));
  EXPECT_THAT(text(ds, 3), testing::Not(testing::HasSubstr("CORN-101")));
}

TEST(SummaryShares, AreExactFromTheDecimalText) {
  struct share_case {
    const char* shipped;
    int64_t count;
    std::optional<int64_t> share;
  };
  // Count and share carry four implied decimals: 6 over 20000 (2) is 30000 (3). Working from the
  // text keeps 0.3 over 3 at exactly 1000, and 2 over 3 rounds to 6667. An empty quantity shares
  // as 0; a count of zero or less, or a text that is no number, gives no share.
  const share_case cases[] = {
      {"6", 20000, 30000},    {"4", 20000, 20000},         {"0.3", 30000, 1000},
      {"1", 30000, 3333},     {"2", 30000, 6667},          {"", 20000, 0},
      {"6", 0, std::nullopt}, {"6", -10000, std::nullopt}, {"6x", 10000, std::nullopt},
  };
  for (const share_case& c : cases)
    EXPECT_EQ(sales::summary_share(c.shipped, c.count), c.share) << c.shipped << " / " << c.count;
  EXPECT_EQ(sales::ordinal(1), "1st");
  EXPECT_EQ(sales::ordinal(3), "3rd");
  EXPECT_EQ(sales::ordinal(4), "4th");
  // Twelve takes "th" although it ends in 2.
  EXPECT_EQ(sales::ordinal(12), "12th");
}

}  // namespace
