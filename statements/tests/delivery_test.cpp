// The delivery of a built statement: which lines come out, with which flags, and the release.
#include <cstring>

#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/statex2/statex2.h"
#include "record/records.h"
#include "statements/tests/chart.h"
#include "statements/tests/grid_fixture.h"

namespace {

struct delivered {
  uint16_t form_line, level, print, style, rule;
  std::string number;  // of the record handed out; "-" for none
  double amount;       // of the first data column
};

class Delivery : public grid_test {
 protected:
  Delivery() {
    add_chart(small_chart());
    post("02/10/2025", {{"1010", 2500'00, ""}, {"4010", -900'00, ""}, {"5010", -1600'00, ""}});
    post("03/10/2025", {{"6010", 75'00, ""}, {"1200", -75'00, ""}});
  }

  // Builds the form with a period column A over 2025 and hands out every line.
  std::vector<delivered> deliver(std::map<int, texts> fields) {
    fields[38] = {"A"};
    period(1, "01/01/2025", "12/31/2025");
    run(make_form(fields).get());
    std::vector<delivered> out;
    double amounts[statements::max_data_columns] = {};
    buf_block* record = nullptr;
    uint16_t level = 0, form_line = 0, print = 0, style = 0, rule = 0;
    uint32_t flags = 0;
    char title[statements::title_size], short_title[statements::short_title_size];
    int64_t group = 0;
    while (statements::get_famt(static_cast<int16_t>(db), amounts, &record, &level, &form_line,
                                &flags, &print, &style, &rule, title, short_title, &group) == 1) {
      out.push_back({form_line, level, print, style, rule,
                     record ? field::fld_text(record, 1, 1) : "-", amounts[0]});
      EXPECT_LT(out.size(), 1000u);
      if (out.size() >= 1000) break;
    }
    EXPECT_EQ(record, nullptr);
    return out;
  }
  static texts numbers(const std::vector<delivered>& lines) {
    texts shown;
    for (const delivered& each : lines) shown.push_back(join(each.form_line, ":", each.number));
    return shown;
  }
};

TEST_F(Delivery, TwelveLinesComeOutTwelveTimesThenZeroAndOneRelease) {
  const uint32_t ended = statex2::statements_ended();
  const auto lines = deliver(
      {{19,
        {"1010", "1200", "2010", "3000", "4000", "4010", "4900", "49991", "5010", "6010", "", ""}},
       {20, {"", "", "", "", "", "", "", "", "", "", "Note", "Total"}}});
  EXPECT_EQ(numbers(lines), (texts{"1:1010", "2:1200", "3:2010", "4:3000", "5:4000", "6:4010",
                                   "7:4900", "8:49991", "9:5010", "10:6010", "11:-", "12:-"}));
  EXPECT_EQ(statex2::statements_ended(), ended + 1);
  EXPECT_EQ(block.line_table, nullptr);
  EXPECT_EQ(block.amount_values, nullptr);
  // Later calls answer 0 and release nothing again.
  buf_block* record = nullptr;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(statements::get_famt(static_cast<int16_t>(db), nullptr, &record, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
  }
  EXPECT_EQ(statex2::statements_ended(), ended + 1);
  EXPECT_DOUBLE_EQ(lines[0].amount, 2500);
  EXPECT_DOUBLE_EQ(lines[5].amount, -900);
  EXPECT_DOUBLE_EQ(lines[1].amount, -75);
}

TEST_F(Delivery, AFormLineWithoutLinesComesOutOnceOnlyAsACaptionOrBlank) {
  // Form line 2 selects nothing.
  const std::pair<std::string, texts> table[] = {
      {"", {"1:4010", "3:5010"}},
      {"0", {"1:4010", "2:-", "3:5010"}},  // 0x1
      {"1", {"1:4010", "2:-", "3:5010"}},  // 0x2
      {"3", {"1:4010", "3:5010"}},
  };
  for (const auto& [flags, expected] : table) {
    EXPECT_EQ(numbers(deliver({{19, {"4010", "4011", "5010"}}, {24, {"", flags, ""}}})), expected)
        << flags;
  }
}

TEST_F(Delivery, ZeroLinesAreLeftOutButAGroupEndWithRulesAfterAnEarlierLine) {
  // 4900 has no balance: with option 'I' (0x40000) it does not come out; with rule flags ('7'
  // 0x80 and '9' 0x200... ) its form line ends on a line without record.
  const auto plain = deliver({{3, {"I"}}, {19, {"4010,4900", "5010"}}});
  EXPECT_EQ(numbers(plain), (texts{"1:4010", "2:5010"}));
  const auto ruled = deliver({{3, {"I"}}, {19, {"4010,4900", "5010"}}, {24, {"7"}}});
  ASSERT_EQ(numbers(ruled), (texts{"1:4010", "1:-", "2:5010"}));
  EXPECT_EQ(ruled[1].rule, 0x1);
  EXPECT_EQ(ruled[1].print & 0x200, 0x200);
  // A zero line first: no line of the form line came out before it, so no rule line either.
  const auto first = deliver({{3, {"I"}}, {19, {"4900,49991", "5010"}}, {24, {"7"}}});
  EXPECT_EQ(numbers(first), (texts{"2:5010"}));
  // Without 'I' every line comes out.
  EXPECT_EQ(numbers(deliver({{19, {"4010,4900", "5010"}}})), (texts{"1:4010", "1:4900", "2:5010"}));
}

TEST_F(Delivery, StyleAndRuleFlagsComeFromTheFormLine) {
  // Style 0x1..0x8 from line flags 0x40 '6', 0x200 '9', 0x1000 'C', 0x4000 'E'; rules 0x1..0x8
  // from 0x80 '7', 0x400 'A', 0x2000 'D', 0x8000 'F'.
  const std::tuple<std::string, uint16_t, uint16_t> table[] = {
      {"6", 0x1, 0}, {"9", 0x2, 0}, {"C", 0x4, 0}, {"E", 0x8, 0},          {"7", 0, 0x1},
      {"A", 0, 0x2}, {"D", 0, 0x4}, {"F", 0, 0x8}, {"69CE7ADF", 0xF, 0xF},
  };
  for (const auto& [flags, style, rule] : table) {
    const auto lines = deliver({{19, {"4010", "5010"}}, {24, {flags, ""}}});
    ASSERT_EQ(lines.size(), 2u) << flags;
    EXPECT_EQ(lines[0].style, style) << flags;
    EXPECT_EQ(lines[0].rule, rule) << flags;
    EXPECT_EQ(lines[0].print & 0x10, 0x10) << flags;  // a new form line
    EXPECT_EQ(lines[1].style, 0) << flags;
    EXPECT_EQ(lines[1].rule, 0) << flags;
  }
  // A caption on a form line of one line: print flags 0x1 (alone), 0x2 (first) and 0x4 (its end).
  const auto captioned = deliver({{19, {"4010", "5010"}}, {20, {"Sales"}}});
  EXPECT_EQ(captioned[0].print & 0x7, 0x7);
  EXPECT_EQ(captioned[1].print & 0x7, 0);
  // Line kinds: 0x1 gives print flag 0x100, 0x2 0x200.
  const auto kinds = deliver({{19, {"", "", "4010"}}, {20, {"Head", "x"}}, {24, {"0", "1"}}});
  ASSERT_EQ(kinds.size(), 3u);
  EXPECT_EQ(kinds[0].print & 0x300, 0x100);
  EXPECT_EQ(kinds[1].print & 0x300, 0x200);
}

TEST_F(Delivery, LevelMarksComeOnTheFirstLineOfALevelAfterAShallowerOne) {
  // Form levels 1, 3, -, 1, 3: levels 0, 2, 1 (raised to one deeper than the next), 0, 2.
  const auto lines =
      deliver({{19, {"1010", "1200", "2010", "3000", "4010"}}, {21, {"1", "3", "", "1", "3"}}});
  ASSERT_EQ(lines.size(), 5u);
  const uint16_t levels[] = {0, 2, 1, 0, 2};
  const bool marked[] = {true, true, true, false, true};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[i].level, levels[i]) << i;
    EXPECT_EQ((lines[i].print & 0x400) != 0, marked[i]) << i;
    EXPECT_EQ((lines[i].print & 0x40) != 0, i == 1 || i == 4) << i;  // it goes deeper
    EXPECT_EQ((lines[i].print & 0x80) != 0, i == 2 || i == 3) << i;  // it comes up
  }
  // Past level 19 no mark.
  const auto deep = deliver({{19, {"1010", "1200"}}, {21, {"1", "22"}}});
  ASSERT_EQ(deep.size(), 2u);
  EXPECT_GT(deep[1].level, 19);
  EXPECT_EQ(deep[1].print & 0x400, 0);
  // Line flags 0x40000 ('I') clear the mark.
  const auto unmarked = deliver({{19, {"1010", "1200"}}, {24, {"I", ""}}});
  ASSERT_EQ(unmarked.size(), 2u);
  EXPECT_EQ(unmarked[0].print & 0x400, 0);
  EXPECT_EQ(unmarked[1].print & 0x400, 0x400);
}

TEST_F(Delivery, HeaderAndUnitsOfTheCurrentLine) {
  const unique_buf form = make_form({{19, {"4010", "5010"}}, {38, {"A"}}});
  field::fld_put(form.get(), 57, 0, ".10");
  field::fld_put(data_record.get(), 3, 1, "Demo Seed Company");
  field::fld_put(data_record.get(), 4, 1, "DEMO");
  run(form.get());
  buf_block* record = nullptr;
  double amounts[statements::max_data_columns];
  char title[statements::title_size] = {}, short_title[statements::short_title_size] = {};
  ASSERT_EQ(statements::get_famt(static_cast<int16_t>(db), amounts, &record, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, title, short_title, nullptr),
            1);
  char number[statements::header_number_size] = {};
  char description[statements::header_description_size] = {};
  buf_block* header = nullptr;
  char* const answered = statements::get_header_gl(static_cast<int16_t>(db), 1, &header, number,
                                                   description, title, short_title);
  EXPECT_EQ(answered, short_title);
  EXPECT_STREQ(number, "4010");
  EXPECT_STREQ(description, "Sales");
  EXPECT_STREQ(title, "Demo Seed Company");
  EXPECT_STREQ(short_title, "DEMO");
  // Which 2: the line's centre; this line has none, and the texts stay.
  statements::get_header_gl(static_cast<int16_t>(db), 2, &header, number, description, title,
                            short_title);
  EXPECT_STREQ(number, "4010");
  if (header) basecore::buf_free(header);
  // The centre's two units; a third is 0 with an empty label, and so is one out of range.
  char label[statements::unit_label_size] = "x";
  EXPECT_EQ(statements::get_units(1, label), 1200'0000);
  EXPECT_STREQ(label, "Acres");
  EXPECT_EQ(statements::get_units(2, label), 3'0000);
  EXPECT_STREQ(label, "Trucks");
  for (const int16_t n : {3, 0, 21, -1}) {
    std::strcpy(label, "x");
    EXPECT_EQ(statements::get_units(n, label), 0) << n;
    EXPECT_STREQ(label, "") << n;
  }
  while (statements::get_famt(static_cast<int16_t>(db), amounts, &record, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, title, short_title, nullptr)) {
  }
}

TEST_F(Delivery, ANewRunReleasesAStatementLeftUnreleased) {
  const uint32_t ended = statex2::statements_ended();
  const unique_buf form = make_form({{19, {"4010", "5010"}}, {38, {"A"}}});
  run(form.get());
  run(form.get());
  EXPECT_EQ(statex2::statements_ended(), ended + 1);
  buf_block* record = nullptr;
  int handed = 0;
  while (statements::get_famt(static_cast<int16_t>(db), nullptr, &record, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) {
    ++handed;
  }
  EXPECT_EQ(handed, 2);
  EXPECT_EQ(statex2::statements_ended(), ended + 2);
}

}  // namespace

namespace {

class DeliveryOfCompanies : public two_company_test {
 protected:
  DeliveryOfCompanies() {
    add_chart(small_chart());
    add_chart(small_chart(), branch);
    use_company_list({{"(THIS COMPANY)", ""}, {"BRANCH", "BRANCH.DB"}});
    for (const auto& [c, title, short_title] :
         {std::tuple{1, "Home Farm Supply", "HOME"}, std::tuple{2, "Branch Store", "BRANCH"}}) {
      field::fld_put(block.company_list, 3, c, title);
      field::fld_put(block.company_list, 4, c, short_title);
    }
  }
};

TEST_F(DeliveryOfCompanies, TitlesFollowTheCompanyOfEachLine) {
  run(make_form({{19, {"", "4010"}}, {20, {"Revenue"}}, {56, {"", "2,1"}}, {38, {"A"}}}).get());
  buf_block* record = nullptr;
  double amounts[statements::max_data_columns];
  std::vector<std::pair<std::string, std::string>> titles;
  char title[statements::title_size] = "none", short_title[statements::short_title_size] = "none";
  while (statements::get_famt(static_cast<int16_t>(db), amounts, &record, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, title, short_title, nullptr)) {
    titles.emplace_back(title, short_title);
    char number[statements::header_number_size] = {};
    char description[statements::header_description_size] = {};
    char header_title[statements::title_size] = {};
    char header_short[statements::short_title_size] = {};
    buf_block* header = nullptr;
    statements::get_header_gl(static_cast<int16_t>(db), 1, &header, number, description,
                              header_title, header_short);
    if (header) basecore::buf_free(header);
    EXPECT_STREQ(header_title, title);
    EXPECT_STREQ(header_short, short_title);
  }
  // The caption is of no company: combined; then the branch's line and the home company's.
  EXPECT_EQ(titles, (std::vector<std::pair<std::string, std::string>>{
                        {"Combined", "COMBINED"},
                        {"Branch Store", "BRANCH"},
                        {"Home Farm Supply", "HOME"}}));
}

}  // namespace
