// The order lines' mark columns: "+-" single clicks and the order summaries hidden and shown
// again, and "#0" pallet tags completed from the line above and checked against the pallet.
#include "common/gbl.h"
#include "orders/lines.h"
#include "orders/tests/order_fixture.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace {

using namespace orders;

// Fixture that drives the two entry points directly: act() and type_tag() fill in the task fields
// that the runtime would have set, then call LineCode() or PalletTag(). The settings have to be in
// place before start(), and the order's date is written once the order is open.
struct OrderMarks : order_test {
  OrderMarks() {
    settings("", "RIGHT 4,27 = 1F\nRIGHT 8,11 = 1\n");
    start();
    put_slot(wb(), dt, "03/15/2026");
  }
  // The previous prompt is set equal to the current one, so the click lands on a mark column the
  // cursor is already in. In these tests a click kind of 1 steps the mark and 3 hides or shows the
  // detail.
  void act(int line, uint16_t click) {
    task.cur_prompt = task.prev_prompt = prompt(plus_minus);
    task.cur_line = static_cast<uint16_t>(line);
    task.click_kind = click;
    orders::LineCode();
  }
  std::string marks(int line) const { return text(plus_minus, line); }
  // Every prompt of the first lines, text and link.
  std::vector<std::string> line_values(int lines) const {
    std::vector<std::string> values;
    for (const uint16_t p : line_prompts(task, wb())) {
      for (int line = 1; line <= lines; ++line) {
        // The prompt number and line lead each string, so a failed comparison names the cell that
        // differs.
        values.push_back(join(p, ".", line, " ", field::fld_text(0, p, line), " ",
                              field::fld_num(0, p, line)));
      }
    }
    return values;
  }
  // The tag goes into both the typed text and the line's slot, and the exit code is cleared first
  // so that whatever a test reads afterwards was set by PalletTag(). Key 13 is Enter.
  void type_tag(int line, std::string_view tag, uint16_t key = 13) {
    task.cur_prompt = prompt(col0);
    task.cur_line = static_cast<uint16_t>(line);
    task.last_key = key;
    task.exit_code = 0;
    // A string_view need not end in a zero byte, hence the explicit length.
    std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(tag.size()),
                  tag.data());
    put_slot(wb(), col0, tag, line);
    orders::PalletTag();
  }
};

TEST_F(OrderMarks, SingleClicksCycleALinesMarks) {
  const struct {
    const char *above, *before, *below, *after, *below_after;
  } cases[] = {
      {"", "", "", "+", ""},
      {"", "+", "", "-", ""},
      {"", "-", "", "", ""},
      {"-", "", "", "-", ""},     // a new "+" under a "-" is a "-" at once
      {"", "+", "+", "-", ""},    // the line below loses its "+"
  };
  // All three lines are written anew for each case, so no mark is carried over from the case
  // before.
  for (const auto& each : cases) {
    put_slot(wb(), plus_minus, each.above, 1);
    put_slot(wb(), plus_minus, each.before, 2);
    put_slot(wb(), plus_minus, each.below, 3);
    act(2, 1);
    EXPECT_EQ(marks(2), each.after) << "'" << each.before << "' under '" << each.above << "'";
    EXPECT_EQ(marks(3), each.below_after) << "'" << each.before << "'";
    EXPECT_EQ(task.cur_prompt, prompt(plus_minus));
  }
  put_slot(wb(), plus_minus, "", 1);
  act(1, 1);
  EXPECT_EQ(marks(1), "-");  // line 1 has no line above to link to
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(OrderMarks, HidingTheDetailAndShowingItAgainGivesBackTheSameBytes) {
  wb().allow_order_summary = 1;
  const struct {
    const char *ds, *nd, *up;
  } lines[] = {{"Seed corn", "6", "250000"}, {"Beans", "4", "100000"}};
  int at = 0;
  for (const auto& each : lines) {
    ++at;
    put_slot(wb(), ds, each.ds, at);
    put_slot(wb(), qo, each.nd, at);
    put_slot(wb(), nd, each.nd, at);
    put_slot(wb(), up, each.up, at);
    put_slot(wb(), tx, "Y", at);
  }
  put_slot_link(wb(), ac, 777, 1);
  put_slot(wb(), col0, "P0003", 2);
  const std::vector<std::string> before = line_values(4);

  // The questions come up while the click is being handled, so their answers have to be queued
  // before it.
  error::script_answer("Hide order detail", "Y");
  error::script_answer("How many items does the 1st group", "2");
  act(1, 3);
  EXPECT_THAT(shown(), Contains("100420 Hide order detail"));
  const char* expected_marks[] = {"H-", "H-", "S", "R-", ""};
  for (int line = 1; line <= 5; ++line) EXPECT_EQ(marks(line), expected_marks[line - 1]) << line;
  // 6 and 4 over 2: shares of 3 and 2, 3 x 25.00 + 2 x 10.00 = 95.00 a unit, 190.00 for the two.
  EXPECT_EQ(text(ds, 3), "3 ea Seed corn, 2 ea Beans");
  EXPECT_EQ(text(qo, 3), "2");
  EXPECT_EQ(text(up, 3), "950000");
  EXPECT_EQ(text(xp, 3), "19000");
  EXPECT_EQ(text(up, 4), "-950000");
  EXPECT_EQ(text(xp, 4), "-19000");
  // 6 x 25.00 + 4 x 10.00 = 190.00 of detail, plus 190.00 and minus 190.00, leaves the order's
  // total as it was.
  EXPECT_EQ(text(su), "19000");  // the detail, its summary and the offsetting line
  error::script_answer("Show order detail", "Y");
  act(1, 3);
  EXPECT_THAT(shown(), Contains("100420 Show order detail"));
  EXPECT_EQ(line_values(4), before);
  // An answer left in the queue would mean that a question was never asked.
  EXPECT_THAT(error::untaken_answers(), IsEmpty());
}

// No answer is scripted here: with the setting off the click must neither ask anything nor leave a
// mark.
TEST_F(OrderMarks, NoSummaryWithoutTheSetting) {
  wb().allow_order_summary = 0;
  put_slot(wb(), ds, "Seed corn", 1);
  act(1, 3);
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(marks(1), "");
}

TEST_F(OrderMarks, ATagIsCompletedFromTheLineAbove) {
  const struct {
    const char* what;
    const char* typed;
    uint16_t key;
    const char* tag;
    uint16_t exit;
    const char* item;  // the line's, which the pallet holds
  } cases[] = {
      {"+ after P0003", "", '+', "P0004", 1, "HERB-25"},
      {"- after P0003", "", '-', "P0004", 1, "HERB-25"},
      {"a short tag overwrites the end", "3", 13, "P0003", 0, "CORN-101"},
  };
  for (const auto& each : cases) {
    put_slot(wb(), col0, "P0003", 1);
    put_slot_link(wb(), in, item_address(each.item), 2);
    type_tag(2, each.typed, each.key);
    EXPECT_EQ(text(col0, 2), each.tag) << each.what;
    EXPECT_EQ(task.exit_code, each.exit) << each.what;
    EXPECT_THAT(shown(), IsEmpty()) << each.what;  // a match is taken without a word
  }
}

TEST_F(OrderMarks, ThePalletsRefusalsEmptyTheTag) {
  const dma corn = item_address("CORN-101"), soy = item_address("SOY-220"), herb = item_address("HERB-25");
  const dma l2401 = aux("L2401"), shed = aux("SHED-A");
  ASSERT_NE(l2401 * shed, 0);
  const struct {
    const char* what;
    const char* tag;
    dma item, lot;
    const char* message;  // none: taken
  } cases[] = {
      {"no such pallet", "P9999", corn, 0, "44 Pallet is empty"},
      {"another item", "P0003", soy, 0, "44 Pallet doesn't contain this item"},
      {"a lot not on the pallet", "P0004", herb, shed, "44 Pallet doesn't contain this lot"},
      {"the item and its lot", "P0003", corn, l2401, nullptr},
      {"the item without a lot", "P0003", corn, 0, nullptr},
  };
  for (const auto& each : cases) {
    put_slot_link(wb(), in, each.item, 1);
    // The lot is the second link of the item prompt; 0 means that the line names no lot.
    put_slot_link(wb(), in, each.lot, 1, 2);
    // A refusal sets this flag, so it is cleared before each case to keep one refusal from passing
    // for the next.
    clear_flag(task, goto_prompt);
    type_tag(1, each.tag);
    // A refusal gives exactly one message, empties the tag and holds the cursor on the column; a
    // tag that is taken stays as typed.
    if (each.message) {
      EXPECT_THAT(shown(), ElementsAre(each.message)) << each.what;
      EXPECT_EQ(text(col0, 1), "") << each.what;
      EXPECT_TRUE(has_flag(task, goto_prompt)) << each.what;
      EXPECT_EQ(task.cur_prompt, prompt(col0)) << each.what;
    } else {
      EXPECT_THAT(shown(), IsEmpty()) << each.what;
      EXPECT_EQ(text(col0, 1), each.tag) << each.what;
    }
  }
}

}  // namespace
