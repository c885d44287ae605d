/*
 * Drives the calls with which a screen's code finds, changes, hides and repaints its prompts. Most
 * tests load a screen from text, show it in a window, make one call, and then compare the log of
 * display calls with the state left behind. That state has two copies, the text in the screen
 * record and the bits in the built items, and the tests check which of them a call changes.
 * Reading the display log empties it, so each comparison covers only the calls since the last one.
 * The later tests cover key input, the device context lock between threads, and closing the
 * screen.
 */
#include "screen/prompt/prompt_api.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/keyentry.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_loop.h"
#include "screen/tests/screen_fixture.h"
#include "tests/support/test_module.h"

namespace {

using namespace screen;

constexpr uint16_t enter = 13;

// Capitals without a prefix, as the expected call strings have them. Eight digits and the
// terminator fit well within the 12 bytes.
std::string hex(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

// Five prompts; B and C form a list. Every prompt has a value area.
constexpr char five_prompts[] = R"S(screen "TEST" 1 flags 0x10
prompt "A"     label "A" 10 10 50 20   value "X(10)" 10 70 100 20
prompt "B"     label "B" 40 10 50 20   value "X(10)" 40 70 100 20  rows 3  group B
prompt "C"     label "C" 40 180 50 20  value "X(10)" 60 180 100 20 rows 3  group B
prompt "D"     label "D" 100 10 50 20  value "X(10)" 100 70 100 20
prompt "E"     label "E" 130 10 50 20  value "X(10)" 130 70 100 20
)S";

struct PromptApi : screen_test {
  PromptApi() {
    register_test_module();
    // Discards steps recorded earlier, because the tests of handlers compare the complete list of
    // steps.
    test_module().take_steps();
  }
  ~PromptApi() override {
    test_module().take_steps();
    // Keys that a test queued but nobody read would otherwise be input for the next one.
    keyentry::flush_keys();
  }

  // The screen from its text, its items built, on its first page.
  void load(std::string_view text = five_prompts) {
    use_screen_text(text);
    build();
    task.cur_page = 1;
    task.cur_prompt = task.cur_line = 1;
  }
  // A window, and the first paint of the screen.
  void shown() {
    window(800, 600);
    scrndspl(display_flag::whole);
    // The first paint logs calls as well; dropping them leaves a test only its own.
    take_display_log(task);
  }
  // Reads the record's text, not the item's bits. The text is empty until a call writes it and is
  // decimal afterwards.
  std::string attribute_text(int n) const {
    return field::fld_text(record(), screen_field::attribute_word, n);
  }
  // The display calls as "call flags @prompt,line", joined by "; ".
  std::string display_calls() {
    std::string calls;
    for (const display_call& call : take_display_log(task)) {
      calls += join(calls.empty() ? "" : "; ", call.call, " ", hex(call.flags), " @", call.prompt,
                    ",", call.line);
    }
    return calls;
  }
};

TEST_F(PromptApi, LabelsAreFoundByTheirWholeCodeInCapitals) {
  load(R"(screen "TEST" 1 flags 0x10
prompt "NAME"
prompt "NA"
prompt "ABCDEFGHI"
)");
  struct case_ {
    const char* code;
    bool quiet;
    uint16_t number;
    texts messages;
  };
  const case_ cases[] = {
      {"NA", false, 2, {}},  // not the "NAME" before it
      {"na", false, 2, {}},  // in capitals
      {"NAME", false, 1, {}},
      {"abcdefghijkl", false, 3, {}},  // the first nine characters
      {"ZZ", false, 0, {"30 ?Screen label ZZ not found"}},
      {"ZZ", true, 1, {}},  // what start-up code maps optional prompts with
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.code);
    assign_flag(task, quiet_labels, c.quiet);
    EXPECT_EQ(pmtlbl(c.code), c.number);
    // The leading colons matter: inside the fixture a plain `shown` is the member that opens a
    // window, while this one returns the messages shown.
    EXPECT_EQ(::shown(), c.messages);
  }
  clear_flag(task, quiet_labels);

  // Without a screen record the answer is 0 and no message appears. The record is only set aside
  // and goes back below, since the fixture still works with it.
  buf_block* const kept = std::exchange(task.screen_record, nullptr);
  EXPECT_EQ(pmtlbl("NA"), 0);
  EXPECT_THAT(::shown(), IsEmpty());
  task.screen_record = kept;
}

TEST_F(PromptApi, LabelsOfTheCallingScreen) {
  load(R"(screen "TEST" 1 flags 0x10
prompt "NA"
)");
  EXPECT_EQ(pmtlbl_ext(0, "NA"), 1);
  EXPECT_EQ(pmtlbl_ext(-1, "NA"), 1) << "no calling screen";
  EXPECT_EQ(pmtlbl_ext(5, "ZZ"), 1) << "at once, without a message";

  auto caller = std::make_unique<PWS>();
  caller->screen_record = record::rctmp();
  // The byte FF separates the values, so "NA" is the third label here but the first on the current
  // screen; the answer 3 proves which one was searched. A label starting with a hex digit, such as
  // "B", would be swallowed by the \xFF escape in front of it.
  field::fld_put(caller->screen_record, screen_field::label_code, 0, "XX\xFFYY\xFFNA");
  task.pws_parent = caller.get();
  EXPECT_EQ(pmtlbl_ext(-1, "NA"), 3);
  EXPECT_EQ(pmtlbl_ext(-1, "ZZ"), 0);
  // The task must let go of the caller before it is destroyed at the end of the test. Its record
  // is a separate block and is freed by hand.
  task.pws_parent = nullptr;
  basecore::buf_free(caller->screen_record);
  EXPECT_THAT(::shown(), ElementsAre("30 ?Screen label ZZ not found"));
}

// Which row of `prompt` acts, on a shown screen, from prompt 1.
TEST_F(PromptApi, TheFirstRowThatTheFlagsNameActs) {
  struct case_ {
    uint32_t flags;
    uint16_t n;
    bool hidden_before;
    std::string calls;
    uint8_t page_state;  // of n afterwards; a prompt of every page stays undecided
    bool hidden;         // bit 17 of n's item
    const char* attribute_text;
    uint64_t attribute_word;
  };
  const std::string whole = "scrndspl 7 @1,1; scr_disply 7 @1,1";
  const std::string erased = "scrndspl 3 @1,1; scr_disply 3 @1,1";
  // Attribute texts are decimal: 65538 is 0x10002 and 268435456 is 0x10000000. With 0x40 alone the
  // display-only bit is set; with 0x80 added the same bit ends up clear. Prompt 3 belongs to the
  // list that starts at prompt 2, so its row logs both prompts.
  const case_ cases[] = {
      {0x201, 4, false, whole, 0, false, "", 0},  // the whole screen, with the defaults
      {0x240, 4, false, erased, 1, true, "", 0},  // hidden; no attribute change
      {0x1000040, 4, true, "display_prompt 103 @4,1", 255, false, "", 0},  // shown
      {0x40, 4, false, "", 255, false, "2", 0x2},  // the item built again: shown
      {0xC0, 4, false, "", 255, false, "0", 0},    // the clearing follows the setting
      {0x440, 4, false, "", 255, false, "65538", 0x10002},
      {0x100000, 4, false, "", 255, false, "268435456", 0x10000000},
      {0x24, 3, false, "display_prompt B @2,0; display_prompt B @3,1; hi_lo_bar on 0 @3,1", 0,
       false, "", 0},  // the rest of the list first
      {0x400004, 4, false, "display_prompt 404B @4,1", 0, false, "", 0},
      {0x10000, 4, false, "display_prompt 1 @4,1", 0, false, "", 0},
      {0x8000, 4, false, "", 0, false, "", 0},  // redisplay: nothing is marked
      {0x201, 99, false, "", 0, false, "", 0},  // above `prompt_count`
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(hex(c.flags));
    // Each row needs a fresh record and fresh items, because the call before it may have changed
    // both.
    load();
    shown();
    if (c.hidden_before) {
      // Only the item is hidden, not the record, which is why the row that shows the prompt again
      // still expects an empty attribute text.
      item(c.n).attribute_word |= attribute::hidden;
      item(c.n).page_state = page_state_hidden;
    }
    EXPECT_EQ(prompt(c.flags, c.n), prompt_result);
    EXPECT_EQ(display_calls(), c.calls);
    // Prompt 99 has no item to look at; for it the empty call log is the whole check.
    if (c.n > task.prompt_count) continue;
    EXPECT_EQ(item(c.n).page_state, c.page_state);
    EXPECT_EQ((item(c.n).attribute_word & attribute::hidden) != 0, c.hidden);
    EXPECT_EQ(attribute_text(c.n), c.attribute_text);
    // The hidden bit has a column of its own, so it is masked out here.
    EXPECT_EQ(item(c.n).attribute_word & ~attribute::hidden, c.attribute_word);
    // The calls are logged at prompt n, so `prompt` moves there for the paint and must come back
    // to where it was.
    EXPECT_EQ(task.cur_prompt, 1);
    EXPECT_FALSE(has_flag(task, in_prompt_call));
  }
}

TEST_F(PromptApi, ALineOfTheHighlightBarsListTakesTheBarOffAroundIt) {
  load();
  shown();
  task.cur_prompt = 2;
  // The bar stands in the list of prompts 2 and 3, so painting a value of prompt 3 touches it. The
  // paint then has flags 9 instead of 1, and the bar is taken off afterwards.
  task.bar_group = 2;
  task.bar_line = 2;
  prompt(prompt_flag::with_values_only | prompt_flag::bar_line, 3);
  EXPECT_EQ(display_calls(), "display_prompt 9 @3,1; hi_lo_bar off 0 @3,1");
  EXPECT_EQ(task.bar_group, 2);
  EXPECT_EQ(task.cur_prompt, 2);
  EXPECT_FALSE(has_flag(task, bar_off_by_prompt));

  // Without the bar's list the prompt is painted plainly and the bar stays.
  task.bar_group = 4;
  prompt(prompt_flag::with_values_only | prompt_flag::bar_line, 3);
  EXPECT_EQ(display_calls(), "display_prompt 1 @3,1");
}

// Start-up code runs before the screen has its window: the change is kept for the first paint.
TEST_F(PromptApi, WithoutADeviceContextTheWholeScreenIsPaintedAndThePromptStillChanges) {
  struct case_ {
    uint32_t flags;
    bool hidden_before;
    bool hidden;
    uint8_t page_state;
    const char* attribute_text;
  };
  const case_ cases[] = {
      {prompt_flag::hide, false, true, page_state_hidden, ""},
      {prompt_flag::show, true, false, page_state_shown, ""},
      {prompt_flag::set_display_only, false, false, page_state_undecided, "2"},
      {prompt_flag::current, false, false, page_state_undecided, ""},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(hex(c.flags));
    load();
    if (c.hidden_before) {
      item(4).attribute_word |= attribute::hidden;
      item(4).page_state = page_state_hidden;
    }
    // The table only makes sense without a window, so this stops the test if `load` or an earlier
    // row left a device context.
    ASSERT_EQ(task.draw_dc, dc_handle::none);
    prompt(c.flags, 4);
    // A call that hides repaints with flags 7, the others with 3.
    const uint32_t m = c.flags == prompt_flag::hide ? 7 : 3;
    EXPECT_EQ(display_calls(), join("scrndspl ", m, " @1,1; scr_disply ", m, " @1,1"));
    EXPECT_EQ((item(4).attribute_word & attribute::hidden) != 0, c.hidden);
    if (c.flags == prompt_flag::set_display_only) {
      EXPECT_EQ(item(4).attribute_word, attribute::display_only);
    }
    EXPECT_EQ(attribute_text(4), c.attribute_text);
    if (!c.hidden) {
      EXPECT_NE(item(4).page_state, page_state_hidden);
    }
    // Closes the screen so that the next row can start without a device context again.
    host::host_send_command(window_handle::none, &task, host::WM_COMMAND, host::close_window,
                            nullptr);
  }
}

TEST_F(PromptApi, HeldPaintingPaintsNothingUntilLetGo) {
  load();
  shown();
  stop_painting();
  EXPECT_TRUE(has_flag(task, painting_held));
  prompt(prompt_flag::whole, 0);
  prompt(prompt_flag::current, 4);
  vanish(4, 1);
  EXPECT_EQ(display_calls(), "");
  // Holding back the painting does not hold back the change itself.
  EXPECT_EQ(item(4).page_state, page_state_hidden) << "the state changes all the same";
  start_painting();
  EXPECT_FALSE(has_flag(task, painting_held));
  EXPECT_FALSE(has_flag(task, painting_stopped));
  prompt(prompt_flag::current, 4);
  // Only the new call is in the log: what was asked for during the hold is not saved up and
  // painted later.
  EXPECT_EQ(display_calls(), "display_prompt B @4,1");
}

TEST_F(PromptApi, VanishHidesOnceAndShowsEveryTime) {
  load();
  shown();
  vanish(4, 1);
  const std::vector<display_call> hidden = take_display_log(task);
  // Stops here if a call is missing, since the lines below index the vector.
  ASSERT_THAT(hidden, SizeIs(2));
  EXPECT_EQ(hidden[0].call, "scrndspl");
  // The label covers x 10 to 60 and the value x 70 to 170, both from y 100 to 120; the erased area
  // encloses the two.
  EXPECT_EQ(hidden[0].area, (rectangle{10, 100, 170, 120})) << "over both areas of D";
  EXPECT_EQ(field::fld_text(record(), screen_field::page_state, 4), "1");
  // 131072 is 0x20000, bit 17, the same bit that hides the item.
  EXPECT_EQ(attribute_text(4), "131072");
  EXPECT_EQ(item(4).page_state, page_state_hidden);
  EXPECT_EQ(task.paint_rect, rectangle{});

  vanish(4, 1);
  EXPECT_EQ(display_calls(), "") << "a hidden prompt is not painted again";

  // The second round starts with the prompt already shown and still paints, unlike hiding, which
  // does nothing the second time.
  for (int round = 0; round < 2; ++round) {
    vanish(4, -1);
    EXPECT_EQ(display_calls(), "display_prompt 103 @4,1");
    EXPECT_EQ(field::fld_text(record(), screen_field::page_state, 4), "0");
    EXPECT_EQ(attribute_text(4), "0");
    EXPECT_EQ(item(4).page_state, page_state_shown);
    EXPECT_EQ(item(4).attribute_word & attribute::hidden, 0u);
  }
}

TEST_F(PromptApi, ErasingOneAreaLeavesThePromptShown) {
  struct case_ {
    task_flag area_flag;
    rectangle area;
  };
  const case_ cases[] = {{erase_label_only, {10, 100, 60, 120}},
                         {erase_value_only, {70, 100, 170, 120}}};
  for (const case_& c : cases) {
    load();
    shown();
    // The flag narrows the erase to the label or the value. The prompt then still counts as shown,
    // so neither its hidden bit nor its page state may change.
    set_flag(task, c.area_flag);
    VanishPrompt(4);
    clear_flag(task, c.area_flag);
    const std::vector<display_call> calls = take_display_log(task);
    ASSERT_THAT(calls, SizeIs(2));
    EXPECT_EQ(calls[0].area, c.area);
    EXPECT_EQ(item(4).attribute_word & attribute::hidden, 0u);
    EXPECT_NE(item(4).page_state, page_state_hidden);
  }
}

TEST_F(PromptApi, PromptsTheScreenDoesNotHaveAreLeftAlone) {
  load();
  shown();
  // Numbers run from 1 to 5 on this screen, so these lie just below the range and far above it.
  for (const uint16_t n : {uint16_t{0}, uint16_t{99}}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(action(n), 0u);
    vanish(n, 1);
    VanishPrompt(n);
    hilite(n, 1);
    lolite(n, 1);
    // For a prompt that does not exist, `get_inpt` returns the input text as it already was,
    // without waiting for a key.
    const std::string before = task.input_text;
    EXPECT_STREQ(get_inpt(n), before.c_str());
    EXPECT_EQ(display_calls(), "");
  }
  item(4).attribute_word = 0x1234;
  EXPECT_EQ(action(4), 0x1234u);
}

TEST_F(PromptApi, RequiredPromptsLeftEmptyArePaintedOnTheirPages) {
  load(R"(screen "TEST" 1 flags 0x10
prompt "A"   label "A"  page "1"
prompt "B"   label "B"  page "1"  attr required
prompt "C"   label "C"  page "2"  attr required
prompt "D"   label "D"  page "1"  attr required
)");
  shown();
  // Fills the value of D, the fourth prompt. That leaves B on page 1 and C on page 2 as the empty
  // required prompts, which is why D is missing from the marks below.
  field::fld_put(0, 4, 1, "filled");
  task.cur_prompt = 1;
  set_flag(task, flush_keys_on_move);
  EXPECT_EQ(ck_required(), 2);
  // Each empty required prompt painted after its page was shown, then the first again.
  texts marked;
  for (const display_call& call : take_display_log(task)) {
    if (call.call == "scr_disply") marked.push_back("page");
    // 11 is 0xB, the flags of a full paint of one prompt. Other paints, such as those made while a
    // page is shown, are passed over.
    if (call.call == "display_prompt" && call.flags == 11) marked.push_back(join(call.prompt));
  }
  EXPECT_THAT(marked, ElementsAre("page", "2", "page", "3", "page", "2"));
  EXPECT_EQ(task.cur_prompt, 2);
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_EQ(task.cur_page, 1) << "back on the first one's page";
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_FALSE(has_flag(task, flush_keys_on_move));
  EXPECT_THAT(
      error::take_transcript(),
      ElementsAre(testing::Field(&error::message::text, "Highlighted field(s) require data")));

  // B and C are still empty, but with this at zero the prompts are not checked at all.
  task.has_required = 0;
  EXPECT_EQ(ck_required(), 0);
  EXPECT_EQ(display_calls(), "");
}

TEST_F(PromptApi, ThePageOfAPrompt) {
  load(R"(screen "TEST" 1 flags 0x10
prompt "A"  label "A"
prompt "B"  label "B"  page "3"
prompt "C"  label "C"  page "1,3"
prompt "D"  label "D"  page "2"
)");
  shown();
  EXPECT_EQ(ck_whichpage(0), 0);
  EXPECT_EQ(ck_whichpage(1), 0) << "every page";
  EXPECT_EQ(ck_whichpage(2), 3);
  EXPECT_EQ(ck_whichpage(99), 0);
  // C is on pages 1 and 3, so its answer depends on the page shown: 3 while page 3 is up, and 1
  // from page 2.
  screen_page(3);
  EXPECT_EQ(ck_whichpage(3), 3);
  screen_page(2);
  EXPECT_EQ(ck_whichpage(3), 1) << "not on the page shown: its first page";
}

TEST_F(PromptApi, BackToWhereTheStepBegan) {
  load();
  struct case_ {
    uint16_t entered;  // at line 2; the cursor is at prompt 4, line 3, and came from prompt 5
    uint16_t prompt, line;
    bool goto_set, click_bit;
    uint16_t prev;
  };
  const case_ cases[] = {
      {0, 4, 3, true, false, 5},   // nothing entered: nothing changes
      {4, 1, 3, false, false, 0},  // right after a move back to the same prompt: to prompt 1
      {2, 2, 2, true, true, 5},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.entered);
    task.entered_prompt = c.entered;
    task.entered_line = 2;
    task.cur_prompt = 4;
    task.cur_line = 3;
    task.prev_prompt = 5;
    // Clears what the previous row left behind, and comes before the one flag that this row sets
    // itself.
    task.flag_word_0.store(0);
    // Set beforehand except in the last row, so there the flag must come from `to_last_prompt`,
    // while in the second row the call must clear it.
    assign_flag(task, goto_prompt, c.entered != 2);
    to_last_prompt();
    EXPECT_EQ(task.cur_prompt, c.prompt);
    EXPECT_EQ(task.cur_line, c.line);
    EXPECT_EQ(has_flag(task, goto_prompt), c.goto_set);
    EXPECT_EQ(has_flag(task, keep_line_of_click), c.click_bit);
    EXPECT_EQ(task.prev_prompt, c.prev);
  }
}

TEST_F(PromptApi, TheColumnOfTheCurrentValue) {
  load();
  task.cur_prompt = 3;
  task.cur_line = 0;
  EXPECT_EQ(get_rowcol(), 180);
  EXPECT_EQ(task.cur_line, 1);
  task.cur_line = 2;
  task.cur_prompt = 0;
  EXPECT_EQ(get_rowcol(), 0);
  EXPECT_EQ(task.cur_line, 2);
}

TEST_F(PromptApi, OneStepAtAPromptGivesWhatWasTyped) {
  // The extra line follows prompt E in the text, so the list belongs to E.
  load(join(five_prompts, "  list e1 ", test_module_number, ":", test_handler::record, "\n"));
  shown();
  task.cur_prompt = 1;
  const int16_t uses = task.use_count;
  // The keys are queued first, because `get_inpt` reads them inside the call and this thread could
  // not type while it runs.
  keyentry::type_text(task, "Bolt");
  keyentry::press_key(task, enter);
  EXPECT_STREQ(get_inpt(5), "Bolt");
  EXPECT_EQ(value(5, 1), "Bolt");
  // The step raises nothing for good: the use count and the single-step state are as they were
  // before the call.
  EXPECT_EQ(task.use_count, uses);
  EXPECT_EQ(task.single_step, 0);
  EXPECT_FALSE(has_flag(task, one_prompt_step));
  // E's list ran once, for the Enter; no start or end entries.
  EXPECT_THAT(test_module().take_steps(),
              ElementsAre(step_seen{test_handler::record, 1, 5, 1, 1, true}));
}

TEST_F(PromptApi, StopFuncsEndsTheListAfterTheCurrentHandler) {
  // Two handlers on the same event; the first asks to stop, so the second must leave no step.
  load(join(five_prompts, "  list e1 ", test_module_number, ":", test_handler::stop_after,
            "\n  list e1 ", test_module_number, ":", test_handler::record, "\n"));
  shown();
  keyentry::press_key(task, enter);
  get_inpt(5);
  EXPECT_THAT(test_module().take_steps(),
              ElementsAre(step_seen{test_handler::stop_after, 1, 5, 1, 1, false}));
  EXPECT_FALSE(has_flag(task, stop_lists)) << "the screen goes on";
}

TEST_F(PromptApi, ForcedRepaints) {
  load();
  shown();
  set_flag(task, close_screen);
  EXPECT_EQ(force_paint_invalid(), 1u);
  EXPECT_EQ(display_calls(), "");
  clear_flag(task, close_screen);

  // The record changed under the items: they are built again first.
  field::fld_put(record(), screen_field::attribute_word, 4, "2");
  set_flag(task, rebuild_items);
  task.paint_word = 1;
  EXPECT_EQ(force_paint_invalid(), 0u);
  EXPECT_EQ(item(4).attribute_word, attribute::display_only);
  EXPECT_FALSE(has_flag(task, rebuild_items));
  EXPECT_EQ(task.paint_word, 0);
  EXPECT_EQ(display_calls(), "scrndspl 3 @1,1; scr_disply 3 @1,1");

  // The same change without the flag: the screen is repainted, yet the item keeps the value from
  // the last build.
  field::fld_put(record(), screen_field::attribute_word, 4, "0");
  EXPECT_EQ(force_paint_invalid(), 0u);
  EXPECT_EQ(item(4).attribute_word, attribute::display_only) << "not built again";
  EXPECT_EQ(display_calls(), "scrndspl 3 @1,1; scr_disply 3 @1,1");

  set_flag(task, end_screen_now);
  // The answer here is the whole flag word, not the 1 given for a closing screen.
  EXPECT_EQ(force_paint_invalid(), task.flag_word_2.bits());
  clear_flag(task, end_screen_now);
  EXPECT_EQ(display_calls(), "");
}

TEST_F(PromptApi, HiliteLetsGoOfTheLockOnlyWhenItTookIt) {
  load();
  shown();
  task.cur_prompt = 1;
  // A line that differs from the one highlighted shows what becomes of the bar: `hilite` resets it
  // to 0, while `lolite` below leaves the 3 alone.
  task.bar_line = 3;
  hilite(2, 2);
  EXPECT_EQ(display_calls(), "display_prompt 404A @2,2");
  EXPECT_EQ(task.bar_line, 0);
  EXPECT_EQ(task.cur_prompt, 1);
  EXPECT_EQ(task.dc_lock_owner, 0u) << "a caller without the lock leaves it free";

  ASSERT_EQ(lock_DC(&task), dc_lock_result::taken);
  task.bar_line = 3;
  lolite(2, 2);
  EXPECT_EQ(display_calls(), "display_prompt 484A @2,2");
  EXPECT_EQ(task.bar_line, 3);
  EXPECT_EQ(task.dc_lock_owner, os::thread_id()) << "its holder keeps it";
  // The lock is held by thread, so only another task can show that `lolite` did not release it.
  as_other_task([&] { EXPECT_EQ(lock_DC(&task), dc_lock_result::busy); });
  unlock_DC(&task);
}

// A child's thread changes a prompt of its parent, made current for the call, while the parent's
// own thread waits.
TEST_F(PromptApi, AnotherThreadChangesAPromptOfAWorkSpaceItMadeCurrent) {
  load();
  shown();
  std::atomic<bool> free_after{false};
  std::thread child([&] {
    // `prompt` takes no work space as an argument, so the thread has to make the parent's current
    // before it calls.
    screen::PutPWS(&task);
    prompt(prompt_flag::set_display_only, 4);
    free_after = task.dc_lock_owner == 0u;  // let go again at the end
  });
  // Joining first ensures that the child has finished with the item and the record before they are
  // read here.
  child.join();
  EXPECT_TRUE(free_after);
  EXPECT_EQ(item(4).attribute_word, attribute::display_only);
  EXPECT_EQ(attribute_text(4), "2");
  EXPECT_EQ(task.cur_prompt, 1);

  // While the parent's thread paints, the child waits for it.
  ASSERT_EQ(lock_DC(&task), dc_lock_result::taken);
  std::atomic<bool> done{false};
  std::thread waiting([&] {
    screen::PutPWS(&task);
    prompt(prompt_flag::clear_display_only, 4);
    done = true;
  });
  // Gives the child time to reach the lock that this thread holds. The unchanged item then shows
  // that it waits before it changes anything.
  basecore::wait_ms(20);
  EXPECT_FALSE(done);
  EXPECT_EQ(item(4).attribute_word, attribute::display_only);
  // Must come before the join: the child needs the lock to finish, so joining first would wait
  // forever.
  unlock_DC(&task);
  waiting.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(item(4).attribute_word, 0u);

  // Once the run is ending nobody waits for the lock.
  ASSERT_EQ(lock_DC(&task), dc_lock_result::taken);
  // The lock stays taken while the child is joined, so the test gets past the join only if
  // `prompt` stops waiting in this state. The state is global and is set back right after.
  gbl().run_state = run_state_shutdown;
  std::thread([&] {
    screen::PutPWS(&task);
    prompt(prompt_flag::set_passed_over, 4);
  }).join();
  gbl().run_state = run_state_running;
  EXPECT_EQ(item(4).attribute_word, attribute::passed_over);
  EXPECT_EQ(task.dc_lock_owner, os::thread_id()) << "the holder keeps it";
  unlock_DC(&task);
}

TEST_F(PromptApi, PopscreenClosesTheScreen) {
  task.popup_mode = 1;
  EXPECT_EQ(popscreen(), 0) << "no button is held";
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(task.popup_mode, 0);
  // Cleared so that the second call has to set the flag itself.
  clear_flag(task, close_screen);
  // The answer is the left button's key state, as the mouse handling reads it.
  set_mouse_hooks({.left_button_down = [] { return true; }});
  EXPECT_EQ(popscreen(), 0x8000) << "the button held";
  // Takes the hook out again, so later tests do not see a button held down.
  set_mouse_hooks({});
  EXPECT_TRUE(has_flag(task, close_screen));
  clear_flag(task, close_screen);
  blankscreen();
  EXPECT_TRUE(has_flag(task, blank_screen));
}

}  // namespace
