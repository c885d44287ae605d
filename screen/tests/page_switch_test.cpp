#include "platform/gfx/gfx.h"
#include "platform/os/thread.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/task/work_space.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;
namespace f = screen_field;

TEST(PageLists, NameWholeNumbers) {
  const std::tuple<const char*, int, bool> cases[] = {
      {"1,3", 1, true}, {"1,3", 3, true},   {"1,3", 2, false}, {"10,12", 1, false},
      {"10,12", 12, true}, {" 2 , 4", 4, true}, {"", 0, false},   {"x,2", 0, false}};
  for (const auto& [list, page, listed] : cases) {
    EXPECT_EQ(page_listed_in(list, page), listed) << list << " " << page;
  }
}

// Prompts 1 to 3 on page 1, 4 to 6 on page 2, 7 on every page and 8 on pages 1 and 3.
struct Pages : screen_test {
  Pages() {
    header(0x10).prompts(8);
    for (int n = 1; n <= 6; ++n) put(f::page_number, n, n <= 3 ? "1" : "2");
    put(f::page_number, 8, "1,3");
    build();
    scrndspl(display_flag::whole);
    take_display_log(task);
  }
};

TEST_F(Pages, TheFullPaintDecidesWhichPromptsAreShown) {
  EXPECT_EQ(task.cur_page, 1);
  EXPECT_EQ(task.max_page, 2);
  std::vector<int> states;
  for (int n = 1; n <= 8; ++n) states.push_back(item(n).page_state);
  EXPECT_THAT(states, ElementsAre(255, 255, 255, 1, 1, 1, 0, 255));
  EXPECT_TRUE(has_flag(task, screen_shown));
  EXPECT_NE(task.host_window, window_handle::none);
}

TEST_F(Pages, ASwitchRemembersThePlaceOnThePageLeft) {
  task.cur_prompt = 2;
  task.cur_line = 3;
  swap_page_3(2);
  EXPECT_EQ(task.cur_page, 2);
  EXPECT_EQ(task.cur_prompt, 4);  // the first prompt that can take the cursor
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(item(1).page_state, page_state_hidden);
  EXPECT_EQ(item(5).page_state, page_state_shown);
  EXPECT_EQ(screen_page(0), 2);

  task.cur_prompt = 5;
  clear_flag(task, goto_prompt);
  swap_page_3(1);
  EXPECT_EQ(task.cur_prompt, 2);
  EXPECT_EQ(task.cur_line, 3);
  EXPECT_EQ(task.page_prompts[1], 5);
}

TEST_F(Pages, APageWhereNothingTakesTheCursor) {
  for (int n = 1; n <= 8; ++n) put(f::attribute_word, n, "2");  // all display only
  build();
  clear_flag(task, goto_prompt);
  swap_page_3(2);
  EXPECT_EQ(task.cur_prompt, 0);
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_EQ(task.exit_code, 1);
}

}  // namespace

namespace {

// A list whose columns lie on two pages: 2 and 3 on page 1, 4 and 5 on page 2.
struct PagedList : screen_test {
  PagedList() {
    header(0x10).prompts(6);
    const char* pages[] = {"1", "1", "1", "2", "2", "1"};
    const char* x[] = {"10", "100", "300", "120", "320", "10"};
    for (int n = 1; n <= 6; ++n) {
      put(f::page_number, n, pages[n - 1]).put(f::value_x, n, x[n - 1]).put(f::value_y, n, "50");
    }
    for (int n = 2; n <= 6; ++n) put(f::link_leader, n, "2");
    build();
    scrndspl(display_flag::whole);
    take_display_log(task);
  }
};

TEST_F(PagedList, TheNearestColumnOfTheListOnTheNewPage) {
  task.cur_prompt = 3;  // x 300
  swap_page_3(2);
  EXPECT_EQ(task.cur_prompt, 5);  // x 320, nearer than 120
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(PagedList, AHandlersChoiceOnThePageIsKeptAndPagesAreCapped) {
  task.cur_prompt = 1;
  set_flag(task, goto_prompt);
  swap_page_3(9);  // above the last page: page 2
  EXPECT_EQ(task.cur_page, 2);
  EXPECT_EQ(task.cur_prompt, 4);  // prompt 1 is no list column on page 2
  task.cur_prompt = 1;
  set_flag(task, goto_prompt);
  swap_page_3(1);
  EXPECT_EQ(task.cur_prompt, 1);  // the handler's prompt is on page 1: it stays
  task.cur_prompt = 6;  // a column of the list: the list's nearest column on the page wins
  set_flag(task, goto_prompt);
  swap_page_3(1);
  EXPECT_EQ(task.cur_prompt, 3);
}

}  // namespace

namespace {

using namespace screen;

TEST_F(Pages, TheSwitchLetsGoOfWhatBelongsToThePageLeft) {
  const gdi_handle region = gfx::CreateRectRgn(0, 0, 10, 10);
  task.clip_region = region;
  buf_block* const picture_area = basecore::buf_alloc(16);
  picture_area->flags |= buf_tags::gdi_object;
  task.hot_picture_rect = picture_area;
  task.hot_picture_prompt = 3;
  // The caller holds the device contexts: the switch goes on with them and leaves them held.
  ASSERT_EQ(lock_DC(&task), dc_lock_result::taken);
  swap_page_3(2);
  EXPECT_EQ(task.dc_lock_owner, os::thread_id());
  unlock_DC(&task);
  EXPECT_EQ(task.clip_region, gdi_handle{});
  EXPECT_FALSE(gfx::DeleteObject(region)) << "the region was deleted";
  EXPECT_EQ(task.hot_picture_rect, nullptr);
  EXPECT_FALSE(basecore::buf_valid(picture_area));
  std::vector<std::pair<std::string, uint32_t>> calls;
  for (const display_call& call : take_display_log(task)) calls.emplace_back(call.call, call.flags);
  EXPECT_THAT(calls, Contains(std::pair<std::string, uint32_t>{"scr_disply", 3}));
}

TEST_F(Pages, NoSwitchWhileTheScreenEnds) {
  set_flag(task, screen_ending);
  swap_page_3(2);
  clear_flag(task, screen_ending);
  EXPECT_EQ(task.cur_page, 1);
  EXPECT_THAT(take_display_log(task), IsEmpty());
}

}  // namespace

namespace {

using namespace screen;

TEST_F(PagedList, TheBarOfThePageLeftIsNeverPaintedOverTheNewPage) {
  // The cursor works at line 2 of the list's page-1 columns: the bar is lit and the list is hot.
  // Once the page is left, neither may be put out by painting their rows (over the new page).
  task.cur_prompt = 3;
  task.cur_line = 2;
  hi_lo_bar(1, 0);
  task.link_group = 2;
  ASSERT_EQ(task.bar_state, 1);
  swap_page_3(2);
  EXPECT_EQ(task.bar_state, 0);
  EXPECT_EQ(task.bar_group, 0);
  EXPECT_EQ(task.link_group, 0);
}

}  // namespace
