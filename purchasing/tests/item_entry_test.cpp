// The item of a purchase line: a fresh choice fills the line from the item, a lot's centre and a
// job screen's job go into its account, and the cursor goes on where something is left to type.
#include <gtest/gtest.h>

#include <tuple>

#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "get/aux_records.h"
#include "get/inventory_fields.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "purchasing/serial_entry.h"
#include "purchasing/tests/lines_fixture.h"
#include "record/dictionary.h"
#include "record/records.h"

using namespace purchasing;

namespace {

namespace recs = purchasing_records;

struct Item : lines_test {
  // The runner set by a test may refer to that test's local variables, so it must be removed
  // before the next test, even after a failed check.
  void TearDown() override {
    set_serial_runner(nullptr);
    lines_test::TearDown();
  }
  // Types the item and runs the inventory handler, ended by key 13. This is the typed path, which
  // leaves a line that already has a price alone.
  void item(std::string_view typed, int line = 1, uint16_t exit_code = 0) {
    enter(in, typed, inventory, line, 13, exit_code);
  }
  // The item as a fresh choice of the look-up's list, which fills the line.
  void choose(std::string_view number, int line = 1) {
    // take_item is called directly and not through enter(), so the prompt, the line, the exit code
    // and the typed text are set here first.
    task.cur_prompt = prompt(in);
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = 0;
    text::copy_text(task.input_text, sizeof task.input_text, number);
    put(in, number, line);
    take_item(task, block(), {static_cast<int64_t>(item_address(number)), 0, 0, 0, 0x2000});
  }
  dma item_address(std::string_view number) const { return find("INVENTORY", number); }
  void change_item(std::string_view number, const std::function<void(buf_block*)>& edit) {
    change(item_address(number), edit);
  }
};

TEST_F(Item, ATypedItemFillsAnUnpricedLine) {
  put(qr, "100");
  item("SOY-220");
  EXPECT_EQ(link(in), item_address("SOY-220"));
  EXPECT_EQ(text(ds), "Soybean Seed 220");
  // A price has four decimals and an amount two, so 44.0000 and 100 x 44.00 = 4,400.00 show the
  // same digits.
  EXPECT_EQ(text(up), "440000");  // its cost, 44.0000
  EXPECT_EQ(text(am), "440000");  // x 100
  EXPECT_EQ(text(zw), "440000");
  EXPECT_EQ(text(ac), "1300");
  EXPECT_EQ(link(ac), find("GL", "1300"));
  EXPECT_EQ(link(pcs), find("GL", "5010"));
  EXPECT_EQ(link(psa), find("GL", "4010"));
  // Priced, described and with an account: on to the next line.
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  EXPECT_EQ(task.cur_line, 2);
  EXPECT_EQ(block().inventory_error_prompt, 0);
}

TEST_F(Item, ALotGivesItsNumberToTheDescriptionAndItsCentreToTheAccount) {
  const dma lot = get::find_aux(db, "L2401", item_address("CORN-101"), get::aux_kind::lot);
  ASSERT_NE(lot, 0);
  // The lot gets a centre of its own, .10, which the item's account must take as its first level.
  change(lot, [&](buf_block* r) { field::fld_put_num(r, 3, 1, find("GL", ".10")); });
  // The default account supplies the next level, so the line's account is joined from three
  // sources: 1300 from the item, .10 from the lot and .20 from here.
  block().inventory_account.value.levels[1] = find("GL", ".20");  // levels 3 to 6 come from it
  put(qr, "2");
  // Item and lot are typed as one text with a dot between them. They end in two links, the item at
  // IN itself and the lot two prompts further.
  item("CORN-101.L2401");
  EXPECT_EQ(link_at(block(), in, 1), item_address("CORN-101"));
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 1), lot);
  EXPECT_EQ(text(ds), "Hybrid Seed Corn 101, L2401");
  const account_value account = purchasing::account_links(block(), ac, 1);
  EXPECT_EQ(account.main, find("GL", "1300"));
  EXPECT_EQ(account.levels[0], find("GL", ".10"));
  EXPECT_EQ(account.levels[1], find("GL", ".20"));
}

TEST_F(Item, AFreshChoiceFillsAPricedLineAgain) {
  put(qr, "2");
  put(up, "10000");
  put(ds, "typed");
  item("SOY-220");
  EXPECT_EQ(text(up), "10000");  // typed, and no fresh choice: the line stays
  EXPECT_EQ(text(ds), "typed");
  choose("SOY-220");
  EXPECT_EQ(text(up), "440000");
  EXPECT_EQ(text(ds), "Soybean Seed 220");
  // 2 x 44.0000 is 88.00: the fresh choice also computes the amount again.
  EXPECT_EQ(text(am), "8800");
}

TEST_F(Item, TheCostFactorScalesTheUnitPrice) {
  change_item("SOY-220", [](buf_block* r) {
    field::fld_put_num(r, recs::inventory::cost_factor.field, recs::inventory::cost_factor.width,
                       5000);
  });
  put(qr, "1");
  item("SOY-220");
  EXPECT_EQ(text(up), "220000");
}

TEST_F(Item, AnItemNotFoundHoldsTheCursorAndMarksTheLine) {
  item("NO-SUCH-ITEM", 3);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  // The block keeps both the prompt and the line, as the same prompt exists on every line.
  EXPECT_EQ(block().inventory_error_prompt, prompt(in));
  EXPECT_EQ(block().inventory_error_line, 3);
  EXPECT_EQ(text(ds, 3), "");
  shown();
}

TEST_F(Item, WhereTheCursorGoes) {
  struct row {
    const char* name;
    uint16_t item_flags;
    uint16_t price_flags;
    bool no_cost;
    bool no_accounts;
    slot where;
    int line;
  };
  const row rows[] = {
      {"priced", 0, 0, false, false, qo, 2},
      {"the price kept", 0x2000, 0, false, false, up, 1},
      {"described always", 0, 0x8, false, false, ds, 1},
      {"no price", 0, 0, true, false, up, 1},
      {"no account", 0, 0, false, true, ac, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The screen texts of the round before are cleared, or its price and description would count
    // for this one.
    record::rcclr(0);
    change_item("SOY-220", [&](buf_block* item) {
      field::fld_put_num(item, recs::inventory::flags.field, recs::inventory::flags.width,
                         r.item_flags);
      field::fld_put_num(item, recs::inventory::price_flags.field,
                         recs::inventory::price_flags.width, r.price_flags);
      field::fld_put_num(item, recs::inventory::cost.field, recs::inventory::cost.width,
                         r.no_cost ? 0 : 440000);
      // The removed accounts are not put back by a later round, so this row has to stay the last
      // in the table.
      if (r.no_accounts) field::fld_del_num(item, recs::inventory::accounts, 0);
    });
    // The default inventory account is emptied as well, because it could fill the account that the
    // item lacks.
    if (r.no_accounts) block().inventory_account = {};
    put(qr, "1");
    choose("SOY-220");
    EXPECT_EQ(task.cur_prompt, prompt(r.where));
    EXPECT_EQ(task.cur_line, r.line);
    shown();
  }
}

TEST_F(Item, LeavingDownwardsKeepsTheCursorWhereTheLoopTakesIt) {
  put(qr, "1");
  task.cur_prompt = prompt(in);
  // Exit code 2 leaves the prompt downwards. The line is still filled, but the handler must not
  // move the cursor, as the screen loop does that.
  item("SOY-220", 1, 2);
  EXPECT_EQ(task.cur_prompt, prompt(in));
  EXPECT_EQ(text(ds), "Soybean Seed 220");
}

TEST_F(Item, AnItemThatNeedsNumbersOpensTheSerialEntry) {
  int runs = 0;
  // The runner stands in for the entry screen and answers with empty texts, so no number is ever
  // entered.
  set_serial_runner([&](PWS&) {
    ++runs;
    return serial_answer{"", "", serial_field::serial};
  });
  change_item("SOY-220", [](buf_block* item) {
    field::fld_put_num(item, recs::inventory::flags.field, recs::inventory::flags.width,
                       get::item_flag::aux_required);
  });
  put(qr, "1");
  choose("SOY-220");
  EXPECT_EQ(runs, 0);  // only where the installation enters numbers
  // The options are shared by all tests, so the bit is switched off again straight after the
  // choice and before the checks.
  gbl().install_options.assign(0x40000, true);
  // The first choice has filled the line. It is cleared so that the second one starts from the
  // same state.
  record::rcclr(0);
  put(qr, "1");
  choose("SOY-220");
  gbl().install_options.assign(0x40000, false);
  EXPECT_EQ(runs, 1);
  // The item needs a number for the one unit received and none was given, so the shortage is told
  // with a count of 0.
  EXPECT_EQ(shown(), std::vector<std::string>{"44 You entered only 0 Serial/Lot/Loc Numbers"});
}

}  // namespace
