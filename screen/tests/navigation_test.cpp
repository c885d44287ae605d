#include "screen/prompt/navigation.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;
namespace f = screen_field;

// Prompts 1 to 8 in two columns of rows 40 pixels apart: odd ones at x 100, even ones at x 400.
// Prompts 2, 3 and 4 are the columns of a list of 3 rows (leader 2); prompt 6 is multi-line.
struct Navigation : screen_test {
  Navigation() {
    header(0x10).prompts(8);
    for (int n = 1; n <= 8; ++n) {
      const int row = (n - 1) / 2;
      put(f::value_y, n, std::to_string(20 + 40 * row))
          .put(f::value_x, n, n % 2 ? "100" : "400")
          .put(f::value_width, n, "200")
          .put(f::value_width + 1, n, "30");
    }
    for (int n : {2, 3, 4}) put(f::link_leader, n, "2").put(f::rows, n, "3");
    put(f::value_x, 3, "500").put(f::value_x, 4, "600");
    put(f::rows, 6, "4").put(f::value_width + 1, 6, "120").put(f::max_lines, 6, "6");
    attribute(6, attribute::multi_line);
  }

  void attribute(int n, uint64_t word) { put(f::attribute_word, n, std::to_string(word)); }
  void fill(int n, std::initializer_list<const char*> lines) {
    int line = 1;
    for (const char* text : lines) field::fld_put(0, n, line++, text);
  }

  struct outcome {
    int prompt, line;
    bool moved = false, closed = false;
    bool operator==(const outcome&) const = default;
  };
  outcome move(int prompt, int line, int exit_code) {
    task.cur_prompt = prompt;
    task.cur_line = line;
    task.exit_code = exit_code;
    choose_next_prompt(task);
    const outcome result{task.cur_prompt, task.cur_line, has_flag(task, moved_flag),
                         has_flag(task, close_screen)};
    clear_flag(task, moved_flag);
    clear_flag(task, close_screen);
    return result;
  }
};

std::ostream& operator<<(std::ostream& out, const Navigation::outcome& o) {
  return out << "prompt " << o.prompt << " line " << o.line << (o.moved ? " moved" : "")
             << (o.closed ? " closed" : "");
}

TEST_F(Navigation, MovesByExitCode) {
  fill(2, {"a", "b"});
  fill(4, {"", "", "c"});
  fill(6, {"one", "two"});
  build();
  struct case_ {
    int prompt, line, exit_code;
    outcome expected;
  };
  const case_ cases[] = {
      {1, 1, 1, {2, 1}},   // next
      {1, 1, 13, {2, 1}},  // the Star key's code moves on too
      {2, 1, 1, {3, 1}},   // next column of the list, same line
      {4, 1, 1, {2, 2}},   // last column, a column is filled at the line: next line of the list
      {4, 3, 1, {2, 4}},   // line 3 has text in column 4
      {4, 4, 1, {5, 1}},   // nothing at line 4: the prompt after the list
      {3, 2, 4, {4, 2}},   // Tab inside the list keeps the line
      {4, 2, 4, {5, 1}},   // Tab out of it
      {3, 2, 3, {2, 2}},   // back inside the list
      {5, 1, 3, {2, 1}},   // back into the list: its first column
      {2, 2, 5, {4, 1}},   // previous column at the first column: last column, a line up
      {3, 2, 5, {2, 2}},
      {6, 1, 1, {6, 2}},   // a multi-line prompt goes down its filled lines
      {6, 2, 1, {6, 3}},
      {6, 3, 1, {7, 1}},   // an empty line: the next prompt
      {6, 1, 2, {6, 2}},   // down
      {6, 3, 2, {7, 1}},   // down from an empty line
      {6, 1, 10, {6, 3}},  // end: after the last filled line
      {6, 3, 7, {6, 1}},   // home
      {6, 2, 6, {6, 2}},   // stay
      {6, 2, 11, {6, 2}},  // line actions leave the cursor to the loop
      {8, 1, 1, {1, 1}},   // past the last prompt: the first
      {1, 1, 3, {8, 1}},   // before the first: the last
      {6, 2, 17, {6, 1}},  // up inside the rows shown
      {2, 2, 9, {2, 3}},   // page down: the last filled line of the list within its rows
      {2, 3, 8, {2, 1}},   // page up
  };
  for (const case_& c : cases) {
    EXPECT_EQ(move(c.prompt, c.line, c.exit_code), c.expected)
        << "from " << c.prompt << "," << c.line << " exit " << c.exit_code;
  }
}

TEST_F(Navigation, ArrowsFollowTheGeometry) {
  build();
  struct case_ {
    int prompt, exit_code;
    int expected;
  };
  const case_ cases[] = {
      {1, 18, 5},  // down: the same column two rows down is nearer than the list's column
      {3, 17, 2},  // up: the list's first column is nearer than prompt 1
      {5, 19, 6},  // right: the prompt on the same row
      {8, 20, 7},  // left
      {7, 18, 7},  // nothing below: the cursor stays
  };
  for (const case_& c : cases) {
    EXPECT_EQ(move(c.prompt, 1, c.exit_code).prompt, c.expected)
        << "from " << c.prompt << " exit " << c.exit_code;
  }
}

TEST_F(Navigation, PromptsThatTheCursorDoesNotStopAt) {
  attribute(2, attribute::display_only);
  attribute(3, attribute::hidden);
  attribute(4, attribute::no_stop);
  attribute(5, attribute::passed_over);
  put(f::page_state, 7, "1");
  build();
  EXPECT_EQ(move(1, 1, 1), (outcome{6, 1}));
  EXPECT_EQ(move(6, 1, 1), (outcome{8, 1}));
  EXPECT_EQ(move(6, 1, 3), (outcome{1, 1}));
}

TEST_F(Navigation, AHandlerOrAClickPlacesTheCursor) {
  attribute(5, attribute::passed_over);
  attribute(7, attribute::display_only);
  build();
  set_flag(task, goto_prompt);
  EXPECT_EQ(move(7, 1, 1), (outcome{7, 1, true}));  // forced: even a display-only prompt
  EXPECT_FALSE(has_flag(task, goto_prompt));

  task.prev_prompt = 5;  // a click on a prompt that ordinary moves pass over
  task.prev_line = 1;
  EXPECT_EQ(move(1, 1, 0), (outcome{5, 1, true}));
  EXPECT_EQ(task.prev_prompt, 0);
  EXPECT_EQ(task.former_prompt, 1);
}

TEST_F(Navigation, AScreenWithNowhereToStopCloses) {
  for (int n = 1; n <= 8; ++n) attribute(n, attribute::display_only);
  build();
  EXPECT_EQ(move(3, 1, 1), (outcome{3, 1, false, true}));
}

TEST_F(Navigation, GroupsNeedTheirSecondMember) {
  build();
  EXPECT_THAT(group_of(task, 3), ElementsAre(2, 3, 4));
  EXPECT_THAT(group_of(task, 1), IsEmpty());
  put(f::link_leader, 3, "0").put(f::link_leader, 4, "0");
  build();
  EXPECT_THAT(group_of(task, 2), IsEmpty());  // a leader alone is no group
}

}  // namespace
