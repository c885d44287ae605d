#include "screen/prompt/prompt_loop.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "screen/paint/display.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/list_hooks.h"
#include "screen/prompt/prompt_accessors.h"
#include "screen/tests/screen_fixture.h"
#include "tests/support/test_module.h"

namespace {

using namespace screen;

constexpr uint16_t enter = 13, esc = 27, backspace = 8, delete_line = 290, insert_line = 291, join_line = 292,
                   copy_line = 293, next_page = 295, prev_page = 296, f1 = 311;

struct PromptLoop : screen_test {
  PromptLoop() {
    register_test_module();
    test_module().take_steps();
    keyentry::set_input_source({});
  }
  ~PromptLoop() override { test_module().take_steps(); }

  // The screen from its text; `RECORD` in it stands for the test module's recording handler, and
  // the other capital words for its other handlers. A prompt without a value gets one.
  void screen(std::string text) {
    std::string with_values;
    for (const std::string_view line : text::split(text, '\n')) {
      with_values += line;
      if (line.starts_with("prompt ") && line.find("value") == line.npos) {
        with_values += "  value \"X(10)\"";
      }
      with_values += '\n';
    }
    text = with_values;
    text = text::text_replace(text, "RECORD", join(test_module_number, ":", test_handler::record));
    for (const auto& [word, handler] :
         {std::pair{"STOP", test_handler::stop}, {"CLOSE", test_handler::close},
          {"CHANGE", test_handler::change_data}, {"ASK", test_handler::ask},
          {"PAGES", test_handler::page_mode}, {"MOVE", test_handler::move_to}}) {
      text = text::text_replace(text, word, join(test_module_number, ":", handler));
    }
    use_screen_text(text);
  }
  void keys(std::initializer_list<uint16_t> codes) {
    for (uint16_t code : codes) keyentry::press_key(task, code);
  }
  void run() {
    scrnexec();
    clear_flag(task, close_screen);
    clear_flag(task, stop_lists);
  }
  std::vector<step_seen> steps() { return test_module().take_steps(); }
  std::vector<std::string> display_calls() {
    std::vector<std::string> calls;
    for (const display_call& call : take_display_log(task)) calls.push_back(call.call);
    return calls;
  }
};

// A handler call as the recorder saw it: event, prompt, line, exit code, data changed.
step_seen seen(uint16_t event, uint16_t prompt, uint16_t line, uint16_t exit_code,
               bool changed = false, int16_t function = test_handler::record) {
  return {function, event, prompt, line, exit_code, changed};
}

TEST_F(PromptLoop, StartsAtTheHeadersPromptAndEndsOnEscape) {
  screen(R"(screen "TEST" 1 flags 0x10 start 3
list start RECORD
list end RECORD
prompt "A"
prompt "B"
prompt "C"
  list arrive RECORD
  list e1+e6 RECORD
)");
  keys({enter});
  run();
  EXPECT_THAT(steps(), ElementsAre(seen(0, 0, 1, 0),    // start, before any prompt
                                   seen(1, 3, 1, 1),    // arrival at prompt 3, from the header
                                   seen(1, 3, 1, 1),    // Enter
                                   seen(6, 1, 1, 6)));  // the end entries, after Esc at prompt 1
}

TEST_F(PromptLoop, WithoutAStartPromptTheFirstMoveGoesOnFromPromptOne) {
  screen(R"(screen "TEST" 1 flags 0x10
prompt "A"
  list arrive RECORD
prompt "B"
  list arrive RECORD
)");
  run();
  EXPECT_THAT(steps(), ElementsAre(seen(1, 2, 1, 1)));
}

TEST_F(PromptLoop, AStartEntryThatStopsEndsBeforeAnyPaint) {
  screen("screen \"TEST\" 1 flags 0x10\nlist start STOP\nlist end RECORD\nprompt \"A\"\n");
  run();
  EXPECT_THAT(display_calls(), IsEmpty());
  EXPECT_THAT(steps(), SizeIs(1));  // the stop handler; the end entries do not run after a stop
}

// A change typed at a protected prompt stands only with the override password; this station has
// none set, so the loop puts the value the step began with back.
TEST_F(PromptLoop, ARefusedChangeGetsTheValueTheStepBeganWithBack) {
  for (const auto& [attributes, kept] : {std::pair{"attr 0x1000000000", "old"}, {"", "new"}}) {
    SCOPED_TRACE(attributes);
    screen(join("screen \"TEST\" 1 flags 0x10 start 1\nprompt \"A\"  ", attributes,
                "\n  list e1 RECORD\nprompt \"B\"\n"));
    field::fld_put(0, 1, 1, "old");
    keys({backspace, backspace, backspace});
    keyentry::type_text(task, "new");
    keys({enter});
    run();
    EXPECT_EQ(value(1, 1), kept);
    EXPECT_THAT(steps(), SizeIs(std::string_view(kept) == "old" ? 0 : 1))
        << "the list does not run for a refused change";
  }
}

TEST_F(PromptLoop, EscapeKeepsAScreenThatAllowsIt) {
  screen(R"(screen "TEST" 1 flags 0x11
list end RECORD
prompt "A"
  list e6 RECORD
)");
  keys({esc, esc});
  run();
  // Both keys and the first Esc of the empty queue reach the list; the second ends the screen.
  EXPECT_THAT(steps(), ElementsAre(seen(6, 1, 1, 6), seen(6, 1, 1, 6), seen(6, 1, 1, 6),
                                   seen(6, 1, 1, 6)));  // the last is the end entry
}

TEST_F(PromptLoop, LineKeysActOnEveryColumnOfAList) {
  screen(R"(screen "TEST" 1 flags 0x10
prompt "A"  rows 3  group A
prompt "B"  rows 3  group A
prompt "C"  rows 3  group A
)");
  build();
  for (int n = 1; n <= 3; ++n) {
    for (int line = 1; line <= 3; ++line) field::fld_put(0, n, line, join(n, ".", line));
  }
  // At line 1 of column A: delete line 1, copy the new line 1, insert before it.
  keys({delete_line, copy_line, insert_line});
  run();
  EXPECT_EQ(field::fld_text(0, 1, 0), "\xFF" "1.2\xFF" "1.2\xFF" "1.3");
  EXPECT_EQ(field::fld_text(0, 2, 0), "\xFF" "2.2\xFF" "2.2\xFF" "2.3");
  EXPECT_EQ(field::fld_text(0, 3, 0), "\xFF" "3.2\xFF" "3.2\xFF" "3.3");
}

TEST_F(PromptLoop, LineKeysSplitAndJoinAPromptWithoutList) {
  screen("screen \"TEST\" 1 flags 0x10 start 1\nprompt \"A\"  attr multi-line  rows 3\n");
  build();
  field::fld_put(0, 1, 0, "abcdef\xFFghi");
  keys({join_line});
  run();
  EXPECT_EQ(field::fld_text(0, 1, 0), "abcdefghi");

  // The caret before the fourth character, then InsertLine.
  std::vector<keyentry::input_event> script = {
      {keyentry::input_kind::caret, 4}, {keyentry::input_kind::key, insert_line}};
  keyentry::set_input_source([&](PWS&) -> std::optional<keyentry::input_event> {
    if (script.empty()) return std::nullopt;
    const keyentry::input_event next = script.front();
    script.erase(script.begin());
    return next;
  });
  run();
  keyentry::set_input_source({});
  EXPECT_EQ(field::fld_text(0, 1, 0), "abc\xFF" "defghi");
}

TEST_F(PromptLoop, PagesTurnAndWrapInPageMode) {
  // The handler puts the screen in page mode on the events that no entry names, 23 and 24 among
  // them, so that the loop turns the page.
  screen(R"(screen "TEST" 1 flags 0x10
prompt "A"  page "1"
  list or-unchanged PAGES
prompt "B"  page "2"
  list or-unchanged PAGES
)");
  keys({next_page, next_page, prev_page});
  run();
  std::vector<std::pair<int, int>> turns;  // (prompt, exit code) of each page key
  for (const step_seen& step : steps()) {
    if (step.exit_code == 23 || step.exit_code == 24) turns.emplace_back(step.prompt, step.exit_code);
  }
  // Page 1 to 2, 2 round to 1, and back from 1 to the last page, 2.
  EXPECT_THAT(turns, ElementsAre(std::pair{1, 23}, std::pair{2, 23}, std::pair{1, 24}));
  EXPECT_EQ(task.cur_page, 2);
}

TEST_F(PromptLoop, InPageModeChangedDataTurnsArrowsIntoMoves) {
  screen(R"(screen "TEST" 1 flags 0x10 start 1
prompt "A"  value "X" 10 10 100 20
  list e1+e2+e3+e4+e5+or-changed+or-unchanged RECORD
)");
  // The user types and presses an arrow while something has put the screen in page mode.
  struct arrow {
    uint16_t code;
    bool typed, page_mode;
    uint16_t event;
  };
  const arrow cases[] = {
      {301, true, true, 3},    // Up: exit 17, back
      {303, true, true, 2},    // Down: exit 18, down
      {306, true, true, 4},    // Right: exit 19, next
      {305, true, true, 5},    // Left: exit 20, previous column
      {303, false, true, 18},  // no change: the arrow's own event
      {303, true, false, 18},  // not in page mode
  };
  for (const arrow& c : cases) {
    SCOPED_TRACE(c.code);
    std::vector<keyentry::input_event> script;
    if (c.typed) script.push_back({keyentry::input_kind::text, 0, 0, "x"});
    script.push_back({keyentry::input_kind::key, c.code});
    keyentry::set_input_source([&](PWS& pws) -> std::optional<keyentry::input_event> {
      if (script.empty()) return std::nullopt;
      if (c.page_mode) set_flag(pws, page_mode);
      const keyentry::input_event next = script.front();
      script.erase(script.begin());
      return next;
    });
    field::fld_put(0, 1, 0, "");
    run();
    keyentry::set_input_source({});
    const std::vector<step_seen> calls = steps();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().event, c.event);
    clear_flag(task, page_mode);
  }
}

TEST_F(PromptLoop, OneStepAtATime) {
  screen("screen \"TEST\" 1 flags 0x10\nlist end RECORD\nprompt \"A\"\n  list e1 RECORD\n");
  task.single_step = 2;
  keys({enter, enter});
  run();
  EXPECT_THAT(steps(), ElementsAre(seen(1, 1, 1, 1)));  // one step, and no end entries
  EXPECT_EQ(task.single_step, 1);
  run();
  // single_step 1: one step where the cursor is, from its arrival on; no start-up, no end entries
  EXPECT_THAT(steps(), ElementsAre(seen(1, 1, 1, 1)));
  task.single_step = 0;
}

TEST_F(PromptLoop, AGlobalListThatKeepsChangingTheDataIsStopped) {
  screen("screen \"TEST\" 1 flags 0x10\nprompt \"A\"\n  list e1 CHANGE\n");
  auto& global = gbl().global_list;
  const std::string module = std::to_string(test_module_number);
  const std::string function = std::to_string(test_handler::change_data);
  std::snprintf(global.modules, sizeof global.modules, "%s", module.c_str());
  std::snprintf(global.functions, sizeof global.functions, "%s", function.c_str());
  run();  // one Esc
  global = {};
  EXPECT_THAT(shown(), ElementsAre("4 Screen TEST, prompt 1: its lists kept changing the data"));
  EXPECT_THAT(steps(), SizeIs(testing::Gt(100u)));
}

TEST_F(PromptLoop, RunningOutOnAScreenWhoseEscapeAsksAQuestion) {
  screen(R"(screen "TEST" 1 flags 0x11
list end RECORD
prompt "A"
  list e6 ASK "Abandon your changes"
)");
  run();
  // The first Esc of the empty script asks, and no answer is "no"; the second closes the screen.
  EXPECT_THAT(shown(), ElementsAre("400 Abandon your changes"));
  EXPECT_THAT(steps(), ElementsAre(seen(6, 1, 1, 6, false, test_handler::ask), seen(6, 1, 1, 6)));
}

}  // namespace

namespace {

TEST_F(PromptLoop, IdleHooksStopTryingListsWithNothingToRun) {
  screen(R"(screen "TEST" 1 flags 0x10
list key357 RECORD
prompt "A"
  list e1 RECORD
)");
  build();
  loadscrfuncs(task.screen_record);
  task.cur_prompt = 1;
  loadpmtfuncs(task.screen_record);
  task.idle_prompt = task.idle_screen = 1;
  gbl().idle_global = 1;
  task.exit_code = 7;
  task.list_event = 8;
  std::snprintf(task.input_text, sizeof task.input_text, "typed");
  // The screen's idle entry runs; the prompt's list and the empty global list have none.
  EXPECT_EQ(idlefunc(), 1);
  EXPECT_THAT(steps(), ElementsAre(seen(25, 1, 0, 25)));
  EXPECT_EQ(task.idle_prompt, 0);
  EXPECT_EQ(task.idle_screen, 1);
  EXPECT_EQ(gbl().idle_global, 0);
  EXPECT_EQ(task.exit_code, 7);
  EXPECT_EQ(task.list_event, 8);
  EXPECT_STREQ(task.input_text, "typed");
  EXPECT_EQ(idlefunc(), 1);
  EXPECT_THAT(steps(), SizeIs(1));

  // No key-380 entries anywhere: 0 once, and nothing is run the next time.
  task.key_prompt = task.key_screen = 1;
  gbl().key_global = 1;
  EXPECT_EQ(keypress_when(), 0);
  EXPECT_EQ(keypress_when(), 0);
  EXPECT_THAT(steps(), IsEmpty());
}

}  // namespace

namespace {

TEST_F(PromptLoop, APromptsListRunsFromOutsideItsStep) {
  screen(R"(screen "TEST" 1 flags 0x10
prompt "A"
prompt "B"  attr no-stop
  list arrive RECORD
  list e1 RECORD
prompt "C"
  list e1 MOVE arg 2
prompt "D"  attr scroll
  list e1 RECORD
)");
  build();
  loadscrfuncs(task.screen_record);
  task.cur_prompt = 1;
  task.cur_line = 1;
  task.exit_code = 1;
  EXPECT_EQ(pmt_exec(2, 3, 0), 1);  // bit 14: not stopped at
  EXPECT_THAT(steps(), ElementsAre(seen(1, 2, 3, 1), seen(1, 2, 3, 1)));
  EXPECT_EQ(task.cur_prompt, 1);  // nobody moved it
  EXPECT_EQ(task.exit_code, 0);
  EXPECT_EQ(task.flag_word_1.bits() & 0x100000, 0x100000u);

  task.exit_code = 1;
  clear_flag(task, goto_prompt);
  EXPECT_EQ(pmt_exec(3, 1, 0), 0);
  EXPECT_EQ(task.cur_prompt, 2);  // the handler moved it there with goto_prompt
  EXPECT_TRUE(has_flag(task, goto_prompt));
  steps();

  EXPECT_EQ(pmt_exec(4, 1, 0), 0);         // a scroll bar: nothing runs
  EXPECT_EQ(pmt_exec(1, 1, 0x40), 0);      // the mask names a bit the prompt lacks
  EXPECT_THAT(steps(), IsEmpty());
}

}  // namespace

namespace {

TEST_F(PromptLoop, AClickOnAPlainPromptRepaintsIt) {
  screen(R"(screen "TEST" 1 flags 0x10
prompt "A"
prompt "B"  attr no-stop
  list e1 RECORD
prompt "C"  attr no-stop
  list e1 MOVE arg 1
prompt "D"  attr no-stop  group D
prompt "E"  attr no-stop  group D
)");
  build();
  loadscrfuncs(task.screen_record);
  const auto paints = [&] {
    std::vector<std::pair<uint32_t, uint16_t>> calls;
    for (const display_call& call : take_display_log(task)) {
      if (call.call == "display_prompt") calls.emplace_back(call.flags, call.prompt);
    }
    return calls;
  };
  using paint = std::pair<uint32_t, uint16_t>;
  task.cur_prompt = 1;
  task.exit_code = 1;
  EXPECT_EQ(pmt_exec(2, 1, 0x4000), 1);
  EXPECT_THAT(paints(), ElementsAre(paint{3, 2}));  // shown as no longer current
  EXPECT_EQ(task.cur_prompt, 1);
  EXPECT_EQ(task.exit_code, 1) << "kept with mask bit 0x4000";

  // A handler that moves the cursor: the prompt it chose is painted.
  clear_flag(task, goto_prompt);
  EXPECT_EQ(pmt_exec(3, 1, 0x4000), 1);
  EXPECT_THAT(paints(), ElementsAre(paint{3, 3}, paint{11, 1}));
  EXPECT_EQ(task.cur_prompt, 1);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_NE(task.flag_word_3.bits() & 0x40000, 0u);

  // A member of a linked group, a popup and a run without the mask are not repainted.
  EXPECT_EQ(pmt_exec(5, 1, 0x4000), 1);
  task.popup_mode = 1;
  EXPECT_EQ(pmt_exec(2, 1, 0x4000), 1);
  task.popup_mode = 0;
  EXPECT_EQ(pmt_exec(2, 1, 0), 1);
  EXPECT_THAT(paints(), IsEmpty());
  steps();
}

TEST_F(PromptLoop, TheScreensListForAnEvent) {
  screen(R"(screen "TEST" 1 flags 0x10
prompt "A"
)");
  build();
  loadscrfuncs(task.screen_record);
  EXPECT_EQ(scr_exec(55), 1) << "no screen list";
  screen(R"(screen "TEST" 1 flags 0x10
list e3 RECORD
prompt "A"
)");
  build();
  loadscrfuncs(task.screen_record);
  task.exit_code = 9;
  task.list_event = 1;  // the event of the step; the lists follow the new exit code
  EXPECT_EQ(scr_exec(3), 1);
  EXPECT_THAT(steps(), ElementsAre(seen(3, 0, 0, 3)));
  EXPECT_EQ(task.exit_code, 9);
}

}  // namespace

namespace {

TEST_F(PromptLoop, TheChangeCheckRunsTheScreensListAsIfTheDataHadChanged) {
  screen(R"(screen "TEST" 1 flags 0x10
list e1+if-changed RECORD
list e1+if-unchanged STOP
prompt "A"
)");
  build();
  loadscrfuncs(task.screen_record);
  task.exit_code = 1;
  task.list_event = 1;
  clear_flag(task, data_changed);
  EXPECT_EQ(_did_it_change(), 1);
  EXPECT_TRUE(has_flag(task, data_changed));
  EXPECT_THAT(steps(), ElementsAre(seen(1, 0, 0, 1, true)));
}

}  // namespace
