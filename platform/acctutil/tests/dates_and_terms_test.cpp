/*
 * Checks which typed dates count as dates, that the default date belongs to a thread, and how
 * terms of payment are parsed and turned into due dates. Most tests walk a table of cases and name
 * the failing one in the message. The terms tests fill a zeroed `terms_block` through
 * `parse_terms` and then look at its fields or pass it on to `terms_due_date`.
 */
#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/string/text.h"

namespace {

using acctutil::terms_block;
namespace terms_flag = acctutil::terms_flag;

// Blanks around a date are accepted. February 29 passes for 2024, a leap year, and fails for 2026.
// Six digits without slashes, a year or month of three digits, and two or four parts all fail.
TEST(DocumentDates, OnlyTheThreeFormsOfARealDayAreDates) {
  const std::tuple<const char*, int> cases[] = {
      {"12292026", 1},  {"1/5/26", 1},     {"01/05/2026", 1}, {" 2/28/2026 ", 1},
      {"2/29/2024", 1}, {"2/29/2026", 0},  {"13/45/2026", 0}, {"00/10/2026", 0},
      {"122926", 0},    {"1-5-2026", 0},   {"1/5/202", 0},    {"1/5", 0},
      {"", 0},          {"ab/cd/efgh", 0}, {"1/5/2026/1", 0}, {"123/5/2026", 0}};
  for (const auto& [typed, accepted] : cases) {
    EXPECT_EQ(acctutil::check_date(typed), accepted) << typed;
  }
}

// Runs in threads of its own, because a date set earlier on the test's main thread would spoil the
// first check. The second thread shows that the first one's date stayed there.
TEST(DocumentDates, TheDefaultDateIsTheThreadsAndABadOneChangesNothing) {
  std::thread([] {
    EXPECT_EQ(acctutil::default_date(), acctutil::today());
    EXPECT_EQ(acctutil::set_default_date("3/15/2026"), 1);
    EXPECT_EQ(acctutil::default_date(), text::text_to_date("03152026"));
    EXPECT_EQ(acctutil::set_default_date("13/45/2026"), 0);
    EXPECT_EQ(acctutil::default_date(), text::text_to_date("03152026"));
  }).join();
  std::thread([] { EXPECT_EQ(acctutil::default_date(), acctutil::today()); }).join();
}

// The flags decide the kinds and the text follows: with only the credit memo flag, "NET 30,DBMEMO"
// loses DBMEMO and gains CRMEMO at the end, while a CRMEMO already there keeps its place.
TEST(TermsFromFlags, TheTextFollowsTheKindsOfTheBlock) {
  const struct {
    const char* text;
    uint32_t flags;
    const char* made;
  } cases[] = {
      {"NET 30", terms_flag::credit_memo, "NET 30,CRMEMO"},
      {"NET 30,DBMEMO", terms_flag::credit_memo, "NET 30,CRMEMO"},
      {"CRMEMO,NET 30", terms_flag::credit_memo, "CRMEMO,NET 30"},
      {"CASH", terms_flag::cash | terms_flag::credit_memo, "CASH,CRMEMO"},
      {"", terms_flag::credit_memo, "CRMEMO"},
      {"2% 10,NET 30", 0, "2% 10,NET 30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    terms_block block{};
    // Must be set before the call, since this mode reads the kinds from the block.
    block.flags = c.flags;
    EXPECT_TRUE(acctutil::parse_terms(acctutil::terms_mode::from_flags, c.text, block));
    EXPECT_STREQ(block.text, c.made);
    EXPECT_EQ(block.flags, c.flags);
  }
  // The numbers still come from the text in this mode: "2% 10" is a discount of 200 hundredths of
  // a percent within 10 days.
  terms_block block{};
  block.flags = terms_flag::credit_memo;
  acctutil::parse_terms(acctutil::terms_mode::from_flags, "2% 10,NET 30", block);
  EXPECT_EQ(block.discount, 200);
  EXPECT_EQ(block.discount_days, 10);
  EXPECT_EQ(block.net_days, 30);
}

// From February 10, 2026, 18 of the 30 days reach the end of the month and the other 12 lead to
// March 12. Ten days from December 25 cross into the next year.
TEST(TermsDueDate, TheNetDaysAfterTheDate) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"NET 30", "02/10/2026", "03122026"},
      {"2% 10 NET 30", "02102026", "03122026"},  // the net days after the discount's, one part
      {"2% 10,NET 30", "2/10/26", "03122026"},
      {"NET 10", "12/25/2026", "01042027"},
      {"CASH", "02/10/2026", "02102026"},
      {"CC", "02/10/2026", "02102026"},
      {"2% 10", "02/10/2026", "02102026"},  // no net days: due on the date
      {"", "02/10/2026", "02102026"},
      {"NET 30", "13/45/2026", ""},  // no date, no due date
  };
  for (const auto& [terms, date, due] : cases) {
    SCOPED_TRACE(std::string(terms) + " " + date);
    terms_block block{};
    acctutil::parse_terms(acctutil::terms_mode::from_text, terms, block);
    EXPECT_EQ(acctutil::terms_due_date(block, date), due);
  }
  // Discount and net days may share one part without a comma. "NET XX" has no number where one
  // belongs, so the parse reports false.
  terms_block block{};
  EXPECT_TRUE(acctutil::parse_terms(acctutil::terms_mode::from_text, "2% 10 NET 30", block));
  EXPECT_EQ(block.discount, 200);
  EXPECT_EQ(block.discount_days, 10);
  EXPECT_EQ(block.net_days, 30);
  EXPECT_FALSE(acctutil::parse_terms(acctutil::terms_mode::from_text, "2% 10 NET XX", block));
}

}  // namespace
