#include "screen/prompt/menu_choice.h"
#include "screen/prompt/prompt_accessors.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;
namespace f = screen_field;

using PromptAccessors = screen_test;

TEST_F(PromptAccessors, AnswerForTheGroupOrForNoItem) {
  header(0x10).prompts(30);
  for (int n : {2, 3, 4}) put(f::link_leader, n, "2");
  put(f::top_line, 2, "7");
  build();
  EXPECT_EQ(get_topline(3), 7);  // a member answers its leader's
  EXPECT_EQ(get_topline(5), 1);  // 0 reads as 1
  EXPECT_EQ(get_topline(900), 1);
  put_topline(4, 9);
  EXPECT_EQ(item(2).top_line, 9);
  put_topline(0, 5);
  task.cur_level = 3;
  build();
  EXPECT_EQ(get_pmt_level(0), 3);
  EXPECT_EQ(get_pmt_level(900), 1);
  set_prompt_page(6, 2);
  EXPECT_EQ(item(6).page_number, 2);
  set_prompt_page(900, 2);  // nothing to change
  EXPECT_EQ(_did_it_change(), 1);
}

TEST_F(PromptAccessors, StayfieldKeepsTheCursorInsideTheList) {
  header(0x10).prompts(30);
  build();
  for (int p = 5; p <= 24; ++p) field::fld_put(0, p, 0, "a\xFF" "b\xFF" "c");
  struct case_ {
    uint16_t exit_code, line;
    uint16_t expected_line;
    bool moved;
  };
  const case_ cases[] = {{2, 4, 3, true}, {4, 6, 3, true}, {2, 2, 2, false},
                         {3, 1, 1, true},  {3, 2, 2, false}, {1, 9, 9, false}};
  for (const case_& c : cases) {
    task.exit_code = c.exit_code;
    task.cur_line = c.line;
    clear_flag(task, goto_prompt);
    stayfield();
    EXPECT_EQ(task.cur_line, c.expected_line) << c.exit_code << " " << c.line;
    EXPECT_EQ(has_flag(task, goto_prompt), c.moved) << c.exit_code << " " << c.line;
  }
  field::fld_put(0, 9, 0, "1\xFF" "2\xFF" "3\xFF" "4\xFF" "5");
  task.exit_code = 2;
  task.cur_line = 4;
  stayfield();
  EXPECT_EQ(task.cur_line, 4);  // one of them has more lines
}

TEST_F(PromptAccessors, AMenuLetterJumpsToTheNextChoice) {
  header(0x10);
  const char* labels[] = {"Sales",  "Purchases", "* Statements", "Hidden S", "Display S",
                          "{s}Jobs", "Quotes"};
  for (int n = 1; n <= 7; ++n) put(f::label_text, n, labels[n - 1]);
  put(f::attribute_word, 4, std::to_string(attribute::hidden));
  put(f::attribute_word, 5, std::to_string(attribute::display_only));
  build();
  const auto typed = [&](uint16_t at, const char* text) {
    task.cur_prompt = at;
    task.cur_line = 2;
    std::snprintf(task.input_text, sizeof task.input_text, "%s", text);
    clear_flag(task, goto_prompt);
    menu();
    EXPECT_TRUE(has_flag(task, goto_prompt));
    return task.cur_prompt;
  };
  EXPECT_EQ(typed(1, "s"), 3);  // past the leading mark
  EXPECT_EQ(typed(3, "S"), 6);  // the hidden and the display-only ones passed over; braces
  EXPECT_EQ(typed(6, "s"), 1);  // round to the first
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_EQ(typed(2, "x"), 2);  // no choice: the cursor stays
  EXPECT_EQ(task.cur_line, 2);
}

}  // namespace
