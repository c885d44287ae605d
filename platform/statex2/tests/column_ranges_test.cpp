/*
 * Checks how a heading text and the run's two dates become a column range, and what is said about
 * a heading that cannot be read. Dates are written as texts and turned into day numbers by
 * `text_to_date`. The resulting range is flattened by `shown` into one string, so that a single
 * comparison covers its kind and both ends.
 */
#include "platform/statex2/printing/column_ranges.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/string/text.h"

namespace {

using statex2::column_range;

std::string shown(const column_range& range) {
  return text::join(range.kind, " ", statex2::date_text(range.start), " ",
                    statex2::date_text(range.end));
}

// A "P" range carries kind 4 and two dates, while a "B" range carries kind 2 and a start of 0,
// which prints as "day 0". A blank heading is accepted and gives kind 0 without dates.
TEST(ColumnRanges, EachWordCountsFromTheRunsDates) {
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"P RUN", "03/01/2026", "03/31/2026", "4 03/01/2026 03/31/2026"},
      {"p ytd", "03/01/2026", "03/31/2026", "4 01/01/2026 03/31/2026"},
      {"P PRIOR", "02/01/2024", "02/29/2024", "4 02/01/2023 02/28/2023"},
      {"P PRIORYTD", "03/01/2026", "03/31/2026", "4 01/01/2025 03/31/2025"},
      {"P PRIORYEAR", "03/01/2026", "03/31/2026", "4 01/01/2025 12/31/2025"},
      {"B RUN", "03/01/2026", "03/31/2026", "2 day 0 03/31/2026"},
      {"B PRIOR", "12/01/2025", "12/31/2025", "2 day 0 12/31/2024"},
      {"  ", "03/01/2026", "03/31/2026", "0 day 0 day 0"},
  };
  for (const auto& [text, from, to, expected] : cases) {
    column_range range;
    std::string fault;
    ASSERT_TRUE(statex2::range_of_heading(text, text::text_to_date(from), text::text_to_date(to),
                                          range, fault))
        << text << ": " << fault;
    EXPECT_EQ(shown(range), expected) << text;
  }
}

// The days 1 and 2 only fill the arguments; the expected messages depend on the heading alone.
TEST(ColumnRanges, ATextOfNoKindOrNoRangeIsNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"YEAR", "the column range \"YEAR\" is neither P nor B"},
      {"P LAST", "the column range \"P LAST\" names none of RUN, YTD, PRIOR, PRIORYTD, PRIORYEAR"},
      {"B", "the column range \"B\" names none of RUN, YTD, PRIOR, PRIORYTD, PRIORYEAR"},
  };
  for (const auto& [text, said] : cases) {
    column_range range;
    std::string fault;
    EXPECT_FALSE(statex2::range_of_heading(text, 1, 2, range, fault)) << text;
    EXPECT_EQ(fault, said);
  }
}

// 2028 is a leap year and 2027 is not, so the first case has no same day to go back to.
TEST(ColumnRanges, TheTwentyNinthOfFebruaryAYearBackIsTheTwentyEighth) {
  EXPECT_EQ(statex2::date_text(statex2::year_back(text::text_to_date("02/29/2028"))), "02/28/2027");
  EXPECT_EQ(statex2::date_text(statex2::year_back(text::text_to_date("03/01/2028"))), "03/01/2027");
  EXPECT_EQ(statex2::date_text(statex2::start_of_month(text::text_to_date("03/17/2026"))),
            "03/01/2026");
}

}  // namespace
