/*
 * Drives `get_key` with scripted input and checks the edited text, caret, key, exit code and task
 * flags it leaves. The fixture installs an input source that hands out the events of `station` one
 * by one, and `edit` loads a text into the task's input block and runs one edit on it. A script
 * that runs dry ends the edit with Esc, so a missing end key shows up as a wrong exit and does not
 * hang the test. The table tests reuse one task for their rows, so whatever a row could pass on is
 * set again before the next.
 */
#include "platform/keyentry/get_key.h"

#include <deque>

#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/keyentry.h"
#include "platform/keyentry/typing_rules.h"
#include "tests/support/fixtures.h"

namespace {

using namespace keyentry;

input_event key(uint16_t code) { return {input_kind::key, code}; }
// Typed bytes go into the text even where the same code sent by `key` would end the edit, as with
// `*`.
input_event typed(std::string text) { return {input_kind::text, 0, 0, std::move(text)}; }
// The code carries the typing column, counted from 1.
input_event caret(uint16_t column) { return {input_kind::caret, column}; }
const input_event clear_text{input_kind::clear};

// The test's station input: what is in `station`, taken from the front.
struct KeyEntry : task_test {
  KeyEntry() {
    // The source captures the fixture itself, so the destructor has to take it out again before
    // the object is gone.
    set_input_source([this](PWS&) -> std::optional<input_event> {
      // The empty answer means that there is no input.
      if (station.empty()) return {};
      input_event next = station.front();
      station.pop_front();
      return next;
    });
  }
  ~KeyEntry() override { set_input_source({}); }

  // `get_key` on the task's input block, which holds `text` with the caret at `column`.
  uint16_t edit(std::string_view text, uint16_t column) {
    text.copy(task.input_text, text.size());
    // `copy` writes no terminator, and a longer text from an earlier row may still be in the
    // buffer.
    task.input_text[text.size()] = '\0';
    task.input_block.text = task.input_text;
    task.input_block.capacity = sizeof task.input_text;
    task.input_block.caret = column;
    return get_key(task.input_block);
  }

  std::deque<input_event> station;
};

// `caret` and `caret_after` are typing columns from 1, where a start of 0 means the end; `exit` is
// also the expected return value.
struct edit_case {
  const char* what;
  std::string text;
  uint16_t caret;
  std::vector<input_event> input;
  std::string edited;
  uint16_t caret_after, key, exit;
  bool changed;
};

TEST_F(KeyEntry, EditsTheTextUntilAKeyEndsIt) {
  // In the first row "b" goes in at column 2 of "ac", which moves the caret to 3, and key 13 ends
  // with exit 1. In the backspace row column 3 of "abc" loses "b", then "a", and the third
  // backspace finds nothing to delete.
  const edit_case cases[] = {
      {"types at the caret", "ac", 2, {typed("b"), key(13)}, "abc", 3, 13, 1, true},
      {"a caret of 0 is the end", "ab", 0, {key('c'), key(9)}, "abc", 4, 9, 4, true},
      {"backspace deletes before the caret, none at the start",
       "abc",
       3,
       {key(8), key(8), key(8), key(300)},
       "c",
       1,
       300,
       2,
       true},
      {"clear empties the text",
       "old",
       4,
       {clear_text, typed("new"), key(27)},
       "new",
       4,
       27,
       6,
       true},
      {"caret moves the typing column",
       "ac",
       3,
       {caret(2), typed("b"), key(13)},
       "abc",
       3,
       13,
       1,
       true},
      {"a caret past the end is the end",
       "ab",
       1,
       {caret(9), key('c'), key(13)},
       "abc",
       4,
       13,
       1,
       true},
      {"a text typed and taken back is unchanged",
       "ab",
       3,
       {typed("x"), key(8), key(13)},
       "ab",
       3,
       13,
       1,
       false},
      {"clearing an empty text changes nothing", "", 1, {clear_text, key(13)}, "", 1, 13, 1, false},
      {"the key * ends the edit, a typed * types",
       "",
       1,
       {typed("*"), key('*')},
       "*",
       2,
       42,
       13,
       true},
      {"codes up to 255 type", "", 1, {key(0xE9), key(13)}, "\xE9", 2, 13, 1, true},
      {"an exit code with its key",
       "a",
       2,
       {{input_kind::exit_code, 39, 500}},
       "a",
       2,
       500,
       39,
       false},
      {"input runs out: Esc", "a", 2, {key('b')}, "ab", 3, 27, 6, true},
  };
  for (const edit_case& each : cases) {
    SCOPED_TRACE(each.what);
    station.assign(each.input.begin(), each.input.end());
    // An earlier row may have set the flag, which would hide a row that should leave it clear.
    clear_flag(task, data_changed);
    // A leftover value, so that the 0 expected below proves that the edit clears it.
    task.mouse_event = 504;
    EXPECT_EQ(edit(each.text, each.caret), each.exit);
    EXPECT_EQ(task.input_text, each.edited);
    EXPECT_EQ(std::tie(task.input_block.caret, task.input_block.key, task.input_block.exit),
              std::tie(each.caret_after, each.key, each.exit));
    // An edit on the task's own input block also copies its results into the task's fields.
    EXPECT_EQ(std::tie(task.typing_column, task.last_key, task.exit_code, task.mouse_event),
              std::tuple(each.caret_after, each.key, each.exit, 0));
    // The flag follows the text as it ended, not the keys pressed: "x" typed and taken back leaves
    // it clear.
    EXPECT_EQ(has_flag(task, data_changed), each.changed);
    // An event left over would mean that the edit ended too early.
    EXPECT_THAT(station, IsEmpty());
  }
}

TEST_F(KeyEntry, EveryKeyThatEndsTheEditHasItsExitCode) {
  // Exit 14 is shared by many codes; the rows for it include 256, the first code past those that
  // type, and 65535, the largest.
  const std::pair<uint16_t, uint16_t> keys[] = {
      {13, 1},   {27, 6},   {9, 4},    {42, 13},  {300, 2},  {301, 17}, {302, 8},  {303, 18},
      {304, 9},  {305, 20}, {306, 19}, {307, 7},  {308, 10}, {309, 3},  {310, 5},  {290, 11},
      {291, 12}, {292, 16}, {293, 21}, {294, 22}, {295, 23}, {296, 24}, {311, 14}, {315, 14},
      {320, 14}, {327, 14}, {1, 14},   {31, 14},  {256, 14}, {297, 14}, {299, 14}, {65535, 14},
  };
  for (const auto& [code, exit] : keys) {
    SCOPED_TRACE(code);
    station = {key(code)};
    EXPECT_EQ(edit("", 1), exit);
    EXPECT_EQ(std::tie(task.last_key, task.exit_code), std::tie(code, exit));
  }
}

TEST_F(KeyEntry, QueuedKeysComeBeforeTheStationsInput) {
  // This input waits while the queue has entries, so it serves the second edit.
  station = {typed("zz"), key(9)};
  ASSERT_TRUE(type_text("a*"));
  ASSERT_TRUE(press_key(13));
  // Ended by the queued 13; the `*` from `type_text` was typed and did not end the edit.
  EXPECT_EQ(edit("", 1), 1);
  EXPECT_STREQ(task.input_text, "a*");
  EXPECT_EQ(edit("", 1), 4);
  EXPECT_STREQ(task.input_text, "zz");
}

TEST_F(KeyEntry, ARequestOfItsOwnLeavesTheWorkSpaceAloneAndAFullTextTypesNoMore) {
  char text[4] = "ab";
  // Four bytes hold three characters and the terminator, so from "ab" at column 3 only "c" still
  // fits, and "d" and "e" are dropped.
  field_request request{text, sizeof text, 3, 0, 0, 0, 0, 0};
  station = {typed("cde"), key(13)};
  // A marker value: it must survive, since a request outside the task's input block reports its
  // key in itself alone.
  task.last_key = 300;
  EXPECT_EQ(get_key(request), 1);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(std::tie(request.caret, request.key), std::tuple(4, 13));
  EXPECT_EQ(task.last_key, 300);
  EXPECT_FALSE(has_flag(task, data_changed));
}

TEST_F(KeyEntry, PaintingTakesNoInput) {
  station = {key(13)};
  task.paint_block.text = task.input_text;
  task.paint_block.capacity = sizeof task.input_text;
  task.paint_block.exit = 0;
  EXPECT_EQ(get_key(task.paint_block), 0);
  // The 13 would have ended an edit with exit 1; it is still waiting, so the paint read nothing.
  EXPECT_THAT(station, SizeIs(1));
}

TEST_F(KeyEntry, WithoutInputTheScreenIsClosedAndItsListsStopped) {
  struct answer {
    bool close, stop;
  };
  std::vector<answer> answers;
  // One edit that finds no input. The flags are noted and cleared, so an answer shows what its own
  // call set.
  const auto run = [&] {
    EXPECT_EQ(edit("", 1), 6);
    EXPECT_EQ(task.last_key, 27);
    answers.push_back({has_flag(task, close_screen), has_flag(task, stop_function_list)});
    clear_flag(task, close_screen);
    clear_flag(task, stop_function_list);
  };
  run();
  // Without this the next empty answer would be the second in a row and would already close the
  // screen.
  station = {key(13)};  // input in between starts the count again
  EXPECT_EQ(edit("", 1), 1);
  run();
  run();
  run();
  run();
  std::vector<std::pair<bool, bool>> seen;
  for (const answer& each : answers) seen.emplace_back(each.close, each.stop);
  // The first entry precedes the input. After it the count runs anew: the first empty answer sets
  // nothing, the second closes the screen, and from the third on the function list is stopped too.
  EXPECT_THAT(seen,
              ElementsAre(std::pair(false, false), std::pair(false, false), std::pair(true, false),
                          std::pair(true, true), std::pair(true, true)));
}

// The typing rules of keyentry/typing_rules.h, one row a case: what typing a text (byte by byte,
// a refused byte dropped) into a value with a mask gives.
TEST_F(KeyEntry, TheMaskDecidesWhatTypingPutsIn) {
  struct typing_case {
    const char* mask;
    uint32_t flags;
    std::string before;
    uint16_t caret;  // 0: at the end
    std::vector<input_event> input;
    std::string after;
    bool right_aligned;
  };
  // Some rows show a rule by what is refused. In "-12.5.0-" the second point and the late minus
  // are dropped, giving "-12.50". A 5 typed before the sign of "-12" is dropped as well. After the
  // closing bracket of "[T-3]" nothing more is taken. The masks "*" and "@YN" refuse typing,
  // backspace and clearing alike, while "**" lets text in.
  const typing_case cases[] = {
      {"X(5)", 0, "", 0, {typed("Seed corn")}, "Seed ", false},
      {"XXX", 0, "ab", 0, {typed("cd")}, "abc", false},
      {"X(30)", 0, "", 0, {typed("Oats, 50 lb #2")}, "Oats, 50 lb #2", false},
      {nullptr, 0, "", 0, {typed("no mask: no bound")}, "no mask: no bound", false},
      {"{{co=1}}X", 0, "", 0, {typed("mark-up has no positions")}, "mark-up has no positions",
       false},
      {"#####", 0, "", 0, {typed("1a2b3")}, "123", true},
      {"#########", 0, "", 0, {typed("-12.5.0-")}, "-12.50", true},
      {"#####", 0, "12", 1, {typed("-")}, "-12", true},
      {"#####", 0, "12", 2, {typed("-")}, "12", true},
      {"#####", 0, "-12", 1, {typed("5-")}, "-12", true},
      {"#####", 0, "", 0, {typed("123456")}, "12345", true},
      {">9(4)", 0, "", 0, {typed("98765")}, "9876", true},
      {"####^##", 0, "", 0, {typed("87.50"), typed("1")}, "87.501", true},
      {"99/99/9999", date_value, "", 0, {typed("03/04/2026x")}, "03/04/2026", false},
      {"99/99/9999", date_value, "", 0, {typed("[t + 14]")}, "[t + 14]", false},
      {"99/99/9999", date_value, "", 0, {typed("[T-3]9")}, "[T-3]", false},
      {"99/99/9999", date_value, "", 0, {typed("[T]")}, "[T]", false},
      {"99/99/9999", date_value, "", 0, {typed("[X")}, "[", false},
      {"99/99/9999", date_value, "", 0, {typed("[T7")}, "[T", false},
      {"99/99/9999", date_value, "", 0, {typed("[T+123456")}, "[T+12345", false},
      {"#####", date_value, "", 0, {typed("1/2")}, "1/2", true},
      {"*", 0, "Y", 0, {typed("N"), key(8), clear_text}, "Y", false},
      {"@YN", 0, "Y", 0, {typed("N"), key(8), clear_text}, "Y", false},
      {"**", 0, "", 0, {typed("ab")}, "ab", false},
  };
  for (const typing_case& each : cases) {
    SCOPED_TRACE(testing::Message() << (each.mask ? each.mask : "(none)") << " " << each.flags
                                    << " \"" << each.before << "\"");
    // Has to outlive the edit, because the input block keeps a bare pointer into it.
    const std::string mask = each.mask ? each.mask : "";
    task.input_block.mask = each.mask ? mask.c_str() : nullptr;
    task.input_block.draw_flags = each.flags;
    station.assign(each.input.begin(), each.input.end());
    // Ends the edit after the row's own events, so the expected exit is 1 in every row.
    station.push_back(key(13));
    EXPECT_EQ(edit(each.before, each.caret), 1);
    EXPECT_EQ(task.input_text, each.after);
    // The same rule that painting asks for its alignment, checked with the row's own mask.
    EXPECT_EQ(typing_rule_for(task.input_block.mask, each.flags).right_aligned,
              each.right_aligned);
  }
  // The last row's mask string is gone by now, so the block must not go on pointing at it.
  task.input_block.mask = nullptr;
  task.input_block.draw_flags = 0;
}

}  // namespace
