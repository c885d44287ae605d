// The page keys and page buttons of the job screen, and showing the stored job again.
#include <gtest/gtest.h>

#include <cstdio>

#include "jobs/job/billing.h"
#include "jobs/job/tests/job_fixture.h"
#include "screen/prompt/page_switch.h"

using namespace jobs;

namespace {

struct job_paging : job_test {
  void SetUp() override {
    start();
    ASSERT_NE(block_of(task), nullptr);
    shown();
  }

  // Puts the screen on page `from`, feeds `pg_updn()` the key or button as an exit code plus its
  // argument, and returns the page it ends on. The argument is rewritten on every press, so the
  // page named by an earlier button cannot steer a later key. The handler must also reset the exit
  // code to 0.
  int press(int from, uint16_t exit_code, const char* argument = "") {
    screen::screen_page(from);
    task.exit_code = exit_code;
    std::snprintf(task.entry_arg, sizeof task.entry_arg, "%s", argument);
    pg_updn();
    EXPECT_EQ(task.exit_code, 0);
    // Page 0 asks for the current page without moving to another.
    return screen::screen_page(0);
  }
};

constexpr uint16_t next_page = 23, previous_page = 24, button = 1;

// Pages 1 to 4 wrap round, so next from 4 gives 1 and previous from 1 gives 4; pages 6 to 8 stop
// at their ends. A button argument that is no number, such as "x", counts as 0 and leads to page
// 1, while "5" names a page without prompts and leaves the screen on 2.
TEST_F(job_paging, TheKeysRingTheMainPagesAndStepTheDetailPagesByOne) {
  struct step {
    int from;
    uint16_t exit_code;
    const char* argument;
    int to;
  };
  const step steps[] = {
      {1, next_page, "", 2},     {2, next_page, "", 3},     {3, next_page, "", 4},
      {4, next_page, "", 1},     {1, previous_page, "", 4}, {3, previous_page, "", 2},
      {6, next_page, "", 7},     {7, next_page, "", 8},     {8, previous_page, "", 7},
      {7, previous_page, "", 6},
      // Pages 5 and 9 hold no prompt: they are not shown, and the key does nothing.
      {6, previous_page, "", 6}, {8, next_page, "", 8},
      // A page button names its page; none or 0 is the header.
      {2, button, "3", 3},       {6, button, "2", 2},       {3, button, "", 1},
      {3, button, "0", 1},       {2, button, "x", 1},       {2, button, "5", 2},
  };
  for (const step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.from << " exit " << s.exit_code << " \"" << s.argument
                                    << '"');
    EXPECT_EQ(press(s.from, s.exit_code, s.argument), s.to);
  }
}

TEST_F(job_paging, ReachingTheBillingPageRefreshesIt) {
  show(job("J1001"));
  // Page 4 is reached from both sides: backwards from 1 by wrapping, and forwards from 3.
  for (const auto& [from, exit_code] : {std::pair{1, previous_page}, std::pair{3, next_page}}) {
    SCOPED_TRACE(from);
    // Emptied on each pass, so that a circle found afterwards comes from this arrival and not from
    // the previous one.
    put(bir, "");
    EXPECT_EQ(press(from, exit_code), 4);
    EXPECT_EQ(text(bir), circle_on) << "the billing page was filled";
    EXPECT_EQ(shown(), texts{"44 Job J1001 has open POs"});
  }
  put(bir, "");
  EXPECT_EQ(press(4, next_page), 1);
  EXPECT_EQ(text(bir), "") << "leaving it fills nothing";
}

TEST_F(job_paging, RedisplayShowsTheStoredJobAgainExceptOnTheDetailPages) {
  show(job("J1001"));
  for (const int page : {6, 7, 8}) {
    SCOPED_TRACE(page);
    screen::screen_page(page);
    // The typed title and the unsaved mark would both be lost if the stored job were shown again,
    // so their survival proves that nothing was reloaded.
    put(ti, "typed over");
    block().unsaved = 1;
    redisplayjob();
    EXPECT_EQ(text(ti), "typed over");
    EXPECT_EQ(block().unsaved, 1u);
  }
  // The typed title and the unsaved mark from the last pass are still pending here; on a main page
  // the redisplay replaces them with the stored values.
  screen::screen_page(2);
  redisplayjob();
  EXPECT_EQ(text(ti), "Spring Spraying");
  EXPECT_EQ(block().unsaved, 0u);
  EXPECT_EQ(block().editing, 0u);
  EXPECT_NE(block().loaded_record, nullptr);
}

}  // namespace
