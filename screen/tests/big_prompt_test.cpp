#include "common/task_flags.h"
#include "platform/keyentry/keyentry.h"
#include "screen/paint/display.h"
#include "screen/tests/screen_fixture.h"
#include "tests/support/test_module.h"

namespace {

using namespace screen;

// B is enlarged over C (same page), D (page 2) and E (hidden); A and F lie outside it.
constexpr char six_prompts[] = R"S(screen "TEST" 1 flags 0x10
prompt "A"  label "A" 10 10 50 20   value "X(10)" 10 70 100 20
prompt "B"  label "B" 40 10 50 20   value "X(10)" 40 70 100 20
prompt "C"  label "C" 70 10 50 20   value "X(10)" 70 70 100 20
prompt "D"  label "D" 100 10 50 20  value "X(10)" 100 70 100 20  page "2"
prompt "E"  label "E" 100 200 50 20 value "X(10)" 100 260 100 20
prompt "F"  label "F" 300 10 50 20  value "X(10)" 300 70 100 20
)S";

struct BigPrompt : screen_test {
  BigPrompt() {
    register_test_module();
    test_module().take_steps();
    use_screen_text(six_prompts);
    build();
    task.cur_page = 1;
    task.cur_prompt = task.cur_line = 2;
    window(800, 600);
    scrndspl(display_flag::whole);
    take_display_log(task);
  }
  ~BigPrompt() override {
    test_module().take_steps();
    keyentry::flush_keys();
  }

  // B's value area enlarged to 400 x 100 pixels.
  void enlarge() {
    designed = item(2).value_area;
    item(2).value_area.width = 400;
    item(2).value_area.height = 100;
    item(5).page_state = page_state_hidden;
    task.big_prompt = 2;
  }
  // The prompts repainted, with their display flags in hex: "prompt:flags ...". `prompt` paints
  // a prompt with flags 4 as the current one (0x8 besides labels and values, 0x3).
  std::string repainted() {
    std::string calls;
    for (const display_call& call : take_display_log(task)) {
      char flags[12];
      std::snprintf(flags, sizeof flags, "%X", call.flags);
      calls += join(calls.empty() ? "" : " ", call.prompt, ":", flags);
    }
    return calls;
  }

  display_area designed{};
};

TEST_F(BigPrompt, RepaintsOnlyThePromptsOfThePageUnderItsFormerRectangle) {
  enlarge();
  shrink_big_prompt();
  EXPECT_EQ(repainted(), "2:B 3:3");  // the current one as current, C as any other
  EXPECT_EQ(task.big_prompt, 0);
  EXPECT_EQ(task.cur_prompt, 2);
  EXPECT_FALSE(has_flag(task, shrinking_big_prompt));
  EXPECT_EQ(item(2).value_area.x, designed.x);
  EXPECT_EQ(item(2).value_area.y, designed.y);
  EXPECT_EQ(item(2).value_area.width, designed.width);
  EXPECT_EQ(item(2).value_area.height, designed.height);
  EXPECT_EQ(item(5).page_state, page_state_hidden);
}

TEST_F(BigPrompt, AClickOnAnotherLineRepaintsTheCurrentPromptAsAnyOther) {
  enlarge();
  task.clicked_line = 3;
  shrink_big_prompt();
  EXPECT_EQ(repainted(), "2:3 3:3");
}

TEST_F(BigPrompt, NothingHappensWithoutABigPromptOrWhileItIsKept) {
  shrink_big_prompt();
  EXPECT_EQ(repainted(), "");
  enlarge();
  set_flag(task, big_prompt_kept);
  shrink_big_prompt();
  EXPECT_EQ(repainted(), "");
  EXPECT_EQ(task.big_prompt, 2);
  EXPECT_EQ(item(2).value_area.width, 400);
  clear_flag(task, big_prompt_kept);
}

}  // namespace
