// Serial, lot and location numbers of a received line: the list and its ranges, the lines they
// make, and the sub-screen "zk serial" that takes them.
#include <gtest/gtest.h>

#include <tuple>

#include "common/lib_slots.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "get/aux_records.h"
#include "get/inventory_fields.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "purchasing/serial_entry.h"
#include "purchasing/serial_numbers.h"
#include "purchasing/tests/lines_fixture.h"
#include "record/records.h"

using namespace purchasing;

namespace {

namespace recs = purchasing_records;

// Puts a comma before each number except the first, so {"A1", "A2"} becomes "A1,A2" and an empty
// list the empty text. The length of the result is also what the limit tests measure.
std::string joined(const std::vector<std::string>& numbers) {
  std::string text;
  for (const std::string& each : numbers) text += (text.empty() ? "" : ",") + each;
  return text;
}

using SerialNumbers = lines_test;

TEST_F(SerialNumbers, ListsAndRanges) {
  const std::tuple<const char*, const char*, std::vector<std::string>> cases[] = {
      {"SN1, SN2 ,SN3", "SN1,SN2,SN3", {}},
      {"SN1\xFFSN2\xFF"
       "SN3",
       "SN1,SN2,SN3",
       {}},  // one a line
      {"100 TO 103", "100,101,102,103", {}},
      {"a98 to a100", "", {"44 Range error"}},  // "a98" sorts after "a100"
      {"a098 to a100", "a098,a099,a100", {}},
      {"SN099 TO SN101, X7", "SN099,SN100,SN101,X7", {}},
      {"105 TO 100", "", {"44 Range error"}},
      {"105 TO 100, 7", "7", {"44 Range error"}},
      {"ABC TO ABD", "", {"44 Range error"}},  // no digit to count with
      {",, ,", "", {}},
      {"", "", {}},
  };
  // Ends are compared as text, so "a98" lies after "a100" but "a098" before it, and the padding is
  // kept: SN099 is followed by SN100. A bad range costs only itself: "105 TO 100, 7" reports the
  // error and still gives 7.
  for (const auto& [typed, numbers, messages] : cases) {
    SCOPED_TRACE(typed);
    // Must come before shown(), since the expansion is what produces the messages.
    EXPECT_EQ(joined(expand_serial_numbers(typed)), numbers);
    EXPECT_EQ(shown(), messages);
  }
}

TEST_F(SerialNumbers, ARangeOfAMillionStopsWhereTheListIsFull) {
  const std::vector<std::string> numbers = expand_serial_numbers("1000000 TO 1999999");
  // 250 numbers take 250 * 7 digits and 249 commas, 1999 characters. One more would need 2007, so
  // the list ends at 1000249 and not at 1999999.
  EXPECT_EQ(numbers.size(), 250u);  // seven digits and a comma each: 1,999 characters
  EXPECT_EQ(numbers.back(), "1000249");
  EXPECT_LE(joined(numbers).size(), serial_list_limit);
  // A range that never meets its last number ends the same way.
  const std::string endless = joined(expand_serial_numbers("A5 TO B3"));
  EXPECT_LE(endless.size(), serial_list_limit);
  // The lower bound shows that the list ended for want of room for another number and did not
  // break off early.
  EXPECT_GT(endless.size(), serial_list_limit - 6);
}

// A line of SPRAY-300 received 3 at 3,150.0000, and the sub-screen's answer.
struct Serial : lines_test {
  void SetUp() override {
    lines_test::SetUp();
    spray = find("INVENTORY", "SPRAY-300");
    put(qr, "3");
    put(qo, "3");
    put(in, "SPRAY-300");
    // A text and its link are stored separately. The link is what identifies the item, so both
    // have to be put as an entry at the keyboard would leave them.
    put_link(block(), in, spray);
    put(ds, "Pull Sprayer 300 Gallon");
    put(up, "31500000");
    put(ac, "1300");
    // The account comes with its centre .20 and the job J1001, so that the tests can see whether a
    // line made from this one inherits all three.
    put_account_links(block(), ac,
                      account_value{find("GL", "1300"), {find("GL", ".20")}, find("JOB", "J1001")},
                      1);
    put_link(block(), pcs, find("GL", "5010"));
    task.cur_prompt = prompt(in);
    task.cur_line = 1;
    // Four numbers for three received: unless a test gives another answer, there is one number too
    // many.
    answer_with("SN88415 TO SN88418", serial_field::serial);
  }
  void TearDown() override {
    // The runner holds a pointer to this fixture, so it must not stay set once the fixture is
    // gone.
    set_serial_runner(nullptr);
    lines_test::TearDown();
  }
  void answer_with(std::string numbers, int chosen, std::string price = "31500000") {
    // Stands in for the sub-screen: it returns the given answer at once, counts its runs and notes
    // which line the caller's block named. The answer is captured by value and outlives the call
    // of answer_with.
    set_serial_runner([=, this](PWS& caller) {
      ++runs;
      seen_line = block_of(caller)->serial_line;
      return serial_answer{price, numbers, chosen};
    });
  }
  dma spray = 0;
  int runs = 0;
  int seen_line = 0;
};

TEST_F(Serial, ARangeMakesOneLinePerNumberUpToTheQuantity) {
  zk_serial();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen_line, 1);
  ASSERT_EQ(lines_on_screen(block()), 3);
  for (int line = 1; line <= 3; ++line) {
    SCOPED_TRACE(line);
    const std::string number = "SN8841" + std::to_string(4 + line);
    EXPECT_EQ(text(in, line), "SPRAY-300." + number);
    EXPECT_EQ(link(in, line), spray);
    EXPECT_EQ(text(ds, line), "Pull Sprayer 300 Gallon, S/N: " + number);
    EXPECT_EQ(text(qo, line), "1");
    EXPECT_EQ(text(qr, line), "1");
    EXPECT_EQ(text(up, line), "31500000");
    // Each line now stands for one unit, so its amount is the price itself with two decimals
    // instead of four: 3,150.0000 becomes 315000. Three of them make the 945000 in ZW.
    EXPECT_EQ(text(am, line), "315000");
    EXPECT_EQ(text(ac, line), "1300");
    EXPECT_EQ(purchasing::account_links(block(), ac, line).levels[0], find("GL", ".20"));
    EXPECT_EQ(link(pcs, line), find("GL", "5010"));
    // The job goes with the line too: its purchase is charged to the job whatever its serial.
    EXPECT_EQ(purchasing::account_links(block(), ac, line).job, find("JOB", "J1001"));
  }
  EXPECT_EQ(text(zw), "945000");
  // The cursor ends on the last line made, so entry goes on below the new lines.
  EXPECT_EQ(task.cur_line, 3);
  EXPECT_FALSE(has_flag(task, goto_prompt));
  EXPECT_TRUE(shown().empty());  // the fourth number is not taken, without a word
}

TEST_F(Serial, EdgeCases) {
  struct row {
    const char* name;
    const char* received;
    const char* numbers;
    int chosen;
    int lines;
    std::vector<std::string> messages;
  };
  // Only serial numbers are counted against the quantity received; lots and locations get the
  // advice to check quantities instead. The texts around \xFF are split because a hexadecimal
  // escape would take the A of "A2" as another digit.
  const row rows[] = {
      {"nothing received", "", "100 TO 103", serial_field::serial, 1, {}},
      {"a list of occurrences",
       "2",
       "A1\xFF"
       "A2",
       serial_field::serial,
       2,
       {}},
      {"fewer than received",
       "3",
       "A1, A2",
       serial_field::serial,
       2,
       {"44 You entered only 2 Serial/Lot/Loc Numbers"}},
      {"one fewer",
       "2",
       "A1",
       serial_field::serial,
       1,
       {"44 You entered only 1 Serial/Lot/Loc Number"}},
      {"a range backwards",
       "3",
       "105 TO 100",
       serial_field::serial,
       1,
       {"44 Range error", "44 You entered only 0 Serial/Lot/Loc Numbers"}},
      {"lots",
       "2",
       "L9, L10",
       serial_field::lot,
       2,
       {"0 Carefully check invoice quantities before you continue."}},
      {"locations",
       "2",
       "BIN-1",
       serial_field::location,
       1,
       {"0 Carefully check invoice quantities before you continue."}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Empties the screen first, or the lines made by the row before would be counted in this one.
    record::rcclr(0);
    put(qr, r.received);
    put(in, "SPRAY-300");
    put_link(block(), in, spray);
    put(ds, "Sprayer");
    task.cur_line = 1;
    answer_with(r.numbers, r.chosen);
    zk_serial();
    EXPECT_EQ(lines_on_screen(block()), r.lines);
    EXPECT_EQ(shown(), r.messages);
  }
  // The kind decides the tag and the link.
  EXPECT_EQ(text(ds, 1), "Sprayer, Loc: BIN-1");
  // Two were received, but one location makes one line with a quantity of 1. This is why the
  // message asks for the quantities to be checked.
  EXPECT_EQ(text(qr, 1), "1");
}

TEST_F(Serial, NumbersOnFileOrOnTheInvoiceAreNotTakenTwice) {
  // SN88412 is on file with a quantity of 1; SN88415 is on another line already.
  put(in, "SPRAY-300.SN88415", 4);
  put(qr, "1", 4);
  answer_with("SN88412, SN88415, SN88416", serial_field::serial);
  put(qr, "2");
  zk_serial();
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"2000000 Serial Number SN88412 already has a quantity",
                                      "44 You entered only 1 Serial/Lot/Loc Number"}));
  EXPECT_EQ(text(in, 1), "SPRAY-300.SN88416");
  EXPECT_EQ(lines_on_screen(block()), 4);
}

TEST_F(Serial, ANumberOnFileWithoutQuantityIsLinked) {
  const dma on_file = get::find_aux(db, "SN88412", spray, get::aux_kind::serial);
  ASSERT_NE(on_file, 0);
  // With the quantity at 0 the number is free to be received again; with the stored 1 it would be
  // refused as in the test above.
  change(on_file, [](buf_block* r) {
    field::fld_put_num(r, recs::inventory_aux::quantity.field, recs::inventory_aux::quantity.width,
                       0);
  });
  put(qr, "1");
  answer_with("sn88412", serial_field::serial);
  zk_serial();
  // The link to the number's own record goes to the prompt after IN. The number was typed in small
  // letters and is still found.
  EXPECT_EQ(field::fld_num(0, prompt(in) + 1, 1), on_file);
  EXPECT_TRUE(shown().empty());
}

TEST_F(Serial, NothingWithoutTheRightAnItemOrOnSomeExits) {
  settings("", "RIGHT 2,20 = CF\n");
  // Each call here lacks just one condition: first the right 8,11, then a plain exit code, last
  // the item's link. The count of runs stays 0 throughout.
  zk_serial();
  EXPECT_EQ(runs, 0);
  settings("", "RIGHT 2,20 = CF\nRIGHT 8,11 = 1\n");
  for (const uint16_t exit_code : {6, 11, 12}) {
    task.exit_code = exit_code;
    zk_serial();
  }
  // Back to 0, so that the last call can be stopped only by the cleared link.
  task.exit_code = 0;
  put_link(block(), in, 0);
  zk_serial();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(text(ds), "Pull Sprayer 300 Gallon");
}

TEST_F(Serial, TheFiveHundredthLineEndsTheNumbers) {
  for (int line = 2; line <= 499; ++line) put(ds, "other", line);
  put(qr, "3");
  zk_serial();
  EXPECT_EQ(lines_on_screen(block()), 500);
  EXPECT_EQ(shown(), (std::vector<std::string>{"800 Invoice can't have more than 500 lines",
                                               "44 You entered only 2 Serial/Lot/Loc Numbers"}));
  EXPECT_EQ(text(in, 2), "SPRAY-300.SN88416");
  EXPECT_EQ(text(ds, 500), "other");  // the line that moved down to 500 stays
}

// The sub-screen's own handlers, run by a task on "ZK SERIAL" under the purchase invoice.
struct SerialScreen : lines_test {
  void SetUp() override {
    lines_test::SetUp();
    caller = block();
    caller.serial_line = 2;
    caller_record = record::rctmp();
    field::fld_put(caller_record, prompt(up), 2, "31500000");
    parent.data_record = caller_record;
    parent.lib_slots[lib_slot::purchase_invoices] = &caller;
    const std::string text =
        read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/ZK SERIAL.screen"));
    // Takes the task's invoice block out of its slot, so that the sub-screen starts without one
    // and the caller's is reached only through the parent. TearDown puts it back.
    own = std::exchange(task.lib_slots[lib_slot::purchase_invoices], nullptr);
    use_screen_text(text);
    std::snprintf(task.screen_name, sizeof task.screen_name, "ZK SERIAL");
    record::rcclr(task.data_record);
    build();
    task.pws_parent = &parent;
  }
  void TearDown() override {
    // The parent is unhooked first, since the record it points to is freed below and the parent
    // itself ends with the fixture.
    task.pws_parent = nullptr;
    if (void* made = std::exchange(task.lib_slots[lib_slot::purchase_invoices], own)) {
      (void)made;  // the sub-screen's own block lives on the private heap with the task
    }
    basecore::buf_free(caller_record);
    lines_test::TearDown();
  }
  std::string field_text(int field, int line = 1) const { return field::fld_text(0, field, line); }
  PWS parent{};
  work_block caller{};
  buf_block* caller_record = nullptr;
  void* own = nullptr;
};

TEST_F(SerialScreen, TheStartChoosesSerialAndTakesTheLinesPrice) {
  serial_ini();
  EXPECT_EQ(field_text(serial_field::serial), radio_chosen);
  EXPECT_EQ(field_text(serial_field::price), "31500000");
  // A button already chosen stays chosen.
  field::fld_put(0, serial_field::serial, 1, std::string(radio_clear));
  field::fld_put(0, serial_field::lot, 1, "{{b=RADIO_BLACK}}");
  // Lot is chosen now, so a second start must not set Serial again: the default applies only while
  // no button is chosen.
  serial_ini();
  EXPECT_EQ(field_text(serial_field::serial), radio_clear);
}

TEST_F(SerialScreen, AScannedNumberLosesTheMarker) {
  task.cur_prompt = serial_field::numbers;
  task.cur_line = 2;
  text::copy_text(task.input_text, sizeof task.input_text, "^SN1001");
  serial_bar_code();
  EXPECT_EQ(field_text(serial_field::numbers, 2), "SN1001");
  // Without the leading ^ the number must stay as typed; only the marker is cut off, never the
  // first character of a plain number.
  text::copy_text(task.input_text, sizeof task.input_text, "SN1002");
  field::fld_put(0, serial_field::numbers, 2, "SN1002");
  serial_bar_code();
  EXPECT_EQ(field_text(serial_field::numbers, 2), "SN1002");
}

TEST_F(SerialScreen, TheButtonsChooseOneKind) {
  serial_ini();
  // A click is told by prev_prompt, which names the button. Only when it is 0 does cur_prompt
  // decide, as the next step shows.
  task.prev_prompt = serial_field::location;
  se_lt_lc();
  EXPECT_EQ(field_text(serial_field::serial), radio_clear);
  EXPECT_EQ(field_text(serial_field::lot), radio_clear);
  EXPECT_EQ(field_text(serial_field::location), radio_chosen);
  EXPECT_EQ(chosen_button(0), serial_field::location);
  // Enter on a button, once its click is over: the button left is the one chosen.
  task.prev_prompt = 0;
  task.cur_prompt = serial_field::lot;
  se_lt_lc();
  EXPECT_EQ(field_text(serial_field::location), radio_clear);
  EXPECT_EQ(field_text(serial_field::lot), radio_chosen);
  EXPECT_EQ(chosen_button(0), serial_field::lot);
  // Enter on the numbers chooses nothing.
  task.cur_prompt = serial_field::numbers;
  se_lt_lc();
  // 0 means that no button is chosen: the Lot set just before is cleared too, and filing in that
  // state is refused.
  EXPECT_EQ(chosen_button(0), 0);
}

TEST_F(SerialScreen, FilingNeedsAButtonAndQuittingDropsTheNumbers) {
  for (const int field : {serial_field::serial, serial_field::lot, serial_field::location})
    field::fld_put(0, field, 1, std::string(radio_clear));
  zk_serial_file();
  EXPECT_EQ(shown(), std::vector<std::string>{"44 You must set Serial, Lot or Location."});
  EXPECT_FALSE(has_flag(task, close_screen));
  field::fld_put(0, serial_field::lot, 1, std::string(radio_chosen));
  zk_serial_file();
  EXPECT_TRUE(has_flag(task, close_screen));

  // Cleared so that the check below sees the flag set by quitting and not the one left by filing.
  clear_flag(task, close_screen);
  field::fld_put(0, serial_field::numbers, 1, "SN1");
  field::fld_put(0, serial_field::numbers, 2, "SN2");
  zk_serial_quit();
  EXPECT_EQ(field::fld_text(0, serial_field::numbers, 0), "");
  EXPECT_TRUE(has_flag(task, close_screen));
}

}  // namespace
