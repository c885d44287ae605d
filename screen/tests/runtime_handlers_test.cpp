#include "common/pick_list.h"
#include "platform/basecore/dispatcher.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/keyentry.h"
#include "screen/mouse/tool_tip.h"
#include "screen/paint/display.h"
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

namespace {

using namespace screen;
namespace f = screen_field;

// A DIRECTORY screen whose caller lists directories of a kind; prompt 1 holds the lines' values.
struct ToolTips : screen_test {
  ToolTips() {
    header(0x10).prompts(8);
    put(f::value_x, 1, "80").put(f::value_x, 6, "160");
    build();
    std::snprintf(task.screen_name, sizeof task.screen_name, "DIRECTORY");
    caller->pick_list = &list;
    task.pws_parent = caller.get();
    gbl().char_width = 8;
    task.cur_prompt = 2;
    task.cur_line = 1;
  }
  ~ToolTips() override {
    task.pws_parent = nullptr;
    gbl().char_width = 0;
    keyentry::flush_keys();
  }
  void kind(const char* name) {
    std::snprintf(list.directory_kind, sizeof list.directory_kind, "%s", name);
  }
  struct note {
    std::string text;
    int row, column;
    bool operator==(const note&) const = default;
  };
  std::vector<note> notes() {
    std::vector<note> all;
    for (const error::message& each : error::take_transcript()) {
      all.push_back({each.text, each.row, each.column});
    }
    return all;
  }
  std::vector<std::string> bar_calls() {
    std::vector<std::string> calls;
    for (const display_call& call : take_display_log(task)) {
      if (call.call.starts_with("hi_lo_bar")) {
        EXPECT_EQ(call.flags, 0x1A00u);
        calls.push_back(join(call.call, " ", call.line));
      }
    }
    return calls;
  }

  pick_list_definition list{};
  std::unique_ptr<PWS> caller = std::make_unique<PWS>();
};

TEST_F(ToolTips, ADirectoryLinesTipComesFromTheLibraryAndIsShownUntilAKey) {
  kind("test");
  field::fld_put_num(0, 1, 3, 85);
  task.tooltip_prompt = 1;
  task.tooltip_line = 3;
  for (const int key : {int{'a'}, 303, int{'b'}, 13}) keyentry::press_key(task, static_cast<uint16_t>(key));
  set_flag(task, bar_off_by_prompt);
  tooltip();
  // The library had the value halved, and wrote "Value 42" into field 99 at line 3.
  EXPECT_THAT(notes(), ElementsAre(note{"Value 42", 7, 10}));
  EXPECT_EQ(task.mouse_event, 303);
  EXPECT_EQ(keyentry::poll_key(), 'b') << "the keys after the ending one stay";
  EXPECT_EQ(keyentry::poll_key(), 13);
  EXPECT_EQ(field::fld_text(task.screen_record, 99, 3), "");
  EXPECT_THAT(bar_calls(), ElementsAre("hi_lo_bar off 1", "hi_lo_bar on 3", "hi_lo_bar on 3"));
  EXPECT_EQ(task.cur_prompt, 2);
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_EQ(task.tooltip_prompt, 0);
  EXPECT_EQ(task.tooltip_line, 0);
  EXPECT_FALSE(has_flag(task, bar_off_by_prompt));
}

TEST_F(ToolTips, AKindThatCannotNameAnExportShowsNothing) {
  for (const char* bad : {"te-st", "a/b", "x y"}) {
    kind(bad);
    put(99, 2, "old tip");
    task.tooltip_prompt = 1;
    task.tooltip_line = 2;
    tooltip();
    EXPECT_THAT(notes(), IsEmpty()) << bad;
    EXPECT_EQ(field::fld_text(task.screen_record, 99, 2), "old tip") << bad;
    EXPECT_EQ(task.tooltip_prompt, 0);
  }
}

TEST_F(ToolTips, OtherScreensShowTheirFieldAndPrompts2To5HaveNone) {
  std::snprintf(task.screen_name, sizeof task.screen_name, "ORDERS");
  for (int p = 2; p <= 5; ++p) {
    // Field p + 98 at line 1 is something else of prompt 1: the next prompt, the first line...
    put(p + 98, 1, "7");
    task.tooltip_prompt = static_cast<uint16_t>(p);
    task.tooltip_line = 1;
    tooltip();
    EXPECT_THAT(notes(), IsEmpty()) << p;
    EXPECT_EQ(field::fld_text(task.screen_record, p + 98, 1), "7") << p;
  }
  put(104, 2, "Six's tip");
  task.tooltip_prompt = 6;
  task.tooltip_line = 2;
  tooltip();
  EXPECT_THAT(notes(), ElementsAre(note{"Six's tip", 6, 20}));
  EXPECT_EQ(field::fld_text(task.screen_record, 104, 2), "");
  EXPECT_EQ(task.mouse_event, 0) << "no key was waiting";
}

TEST_F(ToolTips, ALineWithoutATipOnlyMovesTheBar) {
  task.tooltip_prompt = 6;
  task.tooltip_line = 4;
  set_flag(task, bar_off_by_prompt);
  tooltip();
  EXPECT_THAT(notes(), IsEmpty());
  EXPECT_THAT(bar_calls(), ElementsAre("hi_lo_bar off 1", "hi_lo_bar on 4"));
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_EQ(task.bar_line, 4);
  tooltip();  // the bar was moved once: nothing more
  EXPECT_THAT(bar_calls(), IsEmpty());
}

TEST(RuntimeHandlers, AreTheScreensOwnModule) {
  const std::pair<const char*, int16_t> names[] = {
      {"menu", 1}, {"tooltip", 2}, {"stayfield", 3}, {"_did_it_change", 4}, {"popscreen", 5}};
  for (const auto& [name, number] : names) {
    EXPECT_EQ(basecore::handler_number(96, name), number) << name;
  }
}

}  // namespace
