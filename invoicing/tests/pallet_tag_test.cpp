// The pallet-tag column: tags completed from the line above, checked against a line's item and
// lot, or filling lines from the pallet's lots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "common/gbl.h"
#include "get/inventory_fields.h"
#include "invoicing/line_set.h"
#include "invoicing/line_tools.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/field/field.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/records.h"

namespace {

using namespace invoicing;

// Tag quantities are stored with four decimals, so a tag for 30 is written as 300000.
constexpr int64_t unit = 10'000;

// Gives each test a dated invoice, the corn item and its first two lots. A test fills a line,
// calls type() to run PalletTag as if a tag had been entered, then reads the line back and checks
// the messages that shown() hands over.
struct PalletTags : invoice_test {
  void SetUp() override {
    start();
    put_slot(*block(), dt, "03/15/2026");
    corn = item("CORN-101");
    const unique_buf record(record::rcred(db, corn));
    // The lots are found through the item's own links, occurrences 1 and 2, so start() must have
    // run and the item must be found first.
    l2401 = field::fld_num(record.get(), get::item_field::lot_link, 1);
    l2402 = field::fld_num(record.get(), get::item_field::lot_link, 2);
    shown();
  }
  dma item(std::string_view number) const {
    index_key key = key_of(number);
    return record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  }
  // Puts the tag both in the input text and in the column, then runs PalletTag. The default key 13
  // is Enter; '+' and '-' ask for a tag based on the line above. The exit code is cleared first,
  // so a value seen afterwards was set by this call.
  void type(int line, std::string_view tag, uint16_t key = 13) {
    task.cur_prompt = prompt(col0);
    task.cur_line = static_cast<uint16_t>(line);
    task.last_key = key;
    task.exit_code = 0;
    // A string_view need not end in a null, so the length is passed as the precision.
    std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(tag.size()),
                  tag.data());
    put_slot(*block(), col0, tag, line);
    PalletTag();
  }
  // A tag on the item and on the lot, at a further occurrence of each.
  void tag(dma record, int tag_field, int occurrence, std::string_view name, int64_t quantity) {
    // The quantity sits in the field after the tag, at the same occurrence: 37 and 38 on an item,
    // 10 and 11 on a lot. Using occurrence 2 leaves a first tag in place.
    unique_buf buffer(record::rcredl(db, record));
    field::fld_put(buffer.get(), tag_field, occurrence, name);
    field::fld_put(buffer.get(), tag_field + 1, occurrence, std::to_string(quantity));
    // release() gives the buffer up to the write, so unique_buf does not free it as well. A failed
    // ASSERT here returns from this helper only, and the calling test goes on.
    ASSERT_NE(record::rcwrtd(db, buffer.release()), 0);
  }
  // Collects item text, ordered, shipped, description, item link and lot link, in that order, so
  // one comparison covers them and a failure prints them together. The lot link is two prompts
  // after the item's.
  std::vector<std::string> line(int n) const {
    return {text(in, n),
            text(qo, n),
            text(qs, n),
            text(ds, n),
            std::to_string(link(in, n)),
            std::to_string(field::fld_num(0, prompt(in) + 2, n))};
  }

  dma corn = 0, l2401 = 0, l2402 = 0;
};

TEST_F(PalletTags, ATagIsCompletedFromTheLineAbove) {
  struct completion_case {
    const char* what;
    const char* typed;
    uint16_t key;
    const char* tag;
    uint16_t exit;
  };
  // Typed digits replace the end of the tag above: 51 over 100245 keeps 1002 and gives 100251. No
  // pallet carries the completed tags, so the "Pallet is empty" message shows that the lookup runs
  // on the completed tag.
  const completion_case cases[] = {
      {"+ after 100245", "", '+', "100246", 1},
      {"- after 100245", "", '-', "100246", 1},
      {"51 typed", "51", 13, "100251", 0},
  };
  for (const completion_case& c : cases) {
    put_slot(*block(), col0, "100245", 2);
    type(3, c.typed, c.key);
    EXPECT_EQ(text(col0, 3), c.tag) << c.what;
    EXPECT_EQ(task.exit_code, c.exit) << c.what;
    EXPECT_THAT(shown(), ElementsAre("2000000 Pallet is empty")) << c.what;
  }
  // Nothing typed and no + or -, and line 1: nothing happens.
  type(3, "", 13);
  type(1, "", '+');
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(col0, 1), "");
}

TEST_F(PalletTags, AnEmptyLineTakesThePalletsLotsSplittingTheQuantity) {
  put_slot(*block(), qs, "100", 1);
  type(1, "P0003");
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(line(1), (std::vector<std::string>{"CORN-101.L2401", "60", "60", "Hybrid Seed Corn 101",
                                               std::to_string(corn), std::to_string(l2401)}));
  EXPECT_EQ(line(2), (std::vector<std::string>{"CORN-101.L2402", "40", "40", "Hybrid Seed Corn 101",
                                               std::to_string(corn), std::to_string(l2402)}));
  EXPECT_EQ(text(up, 2), text(up, 1));
  EXPECT_EQ(text(in, 3), "");
  // The cursor is sent back to the tag column instead of moving on.
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(task.cur_prompt, prompt(col0));
}

TEST_F(PalletTags, RefusalsEachWithTheirMessageLeaveTheLines) {
  // P0005 covers 30 of the item but 40 of the lot, which makes the lot exceed the pallet. P0006 is
  // put on an item and on no lot.
  tag(corn, 37, 2, "P0005", 30 * unit);
  tag(l2402, 10, 2, "P0005", 40 * unit);  // more than the pallet holds
  tag(item("SOY-220"), 37, 2, "P0006", 0);
  struct refusal_case {
    const char* what;
    const char* tag;
    dma item, lot;
    std::string message;
  };
  // Zero links stand for a line without an item, which would be filled from the pallet; nonzero
  // links are checked against it. SOY-220's item record number serves as a lot that P0003 cannot
  // contain.
  const refusal_case cases[] = {
      {"no such tag", "P0099", 0, 0, "2000000 Pallet is empty"},
      {"lots short of the pallet", "P0004", 0, 0,
       build_message(4, "This pallet tag's lot quantities\rdon't equal its item quantity")},
      {"another item", "P0003", item("SOY-220"), 0,
       build_message(4, "Pallet doesn't contain this item")},
      {"a tag that no item carries", "P0001", corn, l2402, "2000000 Pallet is empty"},
      {"a lot not on the pallet", "P0003", corn, item("SOY-220"),
       build_message(4, "Pallet doesn't contain this lot")},
      {"a lot above the pallet", "P0005", corn, l2402,
       build_message(4, "Pallet tag has invalid lot quantity")},
      {"a pallet without lots", "P0006", 0, 0, build_message(4, "Pallet tag has no lot")},
  };
  for (const refusal_case& c : cases) {
    record::rcclr(0);
    put_slot(*block(), qs, "50", 1);
    // Both links are written for every case, zeros included, because the same line is used again
    // and would otherwise keep the previous case's links.
    put_slot_link(*block(), in, c.item, 1);
    field::fld_put_num(0, prompt(in) + 2, 1, c.lot);
    // Taken after the setup, so any difference found below comes from PalletTag.
    const std::vector<std::string> before = line(1);
    type(1, c.tag);
    EXPECT_THAT(shown(), ElementsAre(c.message)) << c.what;
    EXPECT_EQ(line(1), before) << c.what;
    EXPECT_EQ(text(in, 2), "") << c.what;
  }
}

TEST_F(PalletTags, ALineWithItsLotTakesWhatTheLotHoldsAndTheRestGoesBelow) {
  tag(corn, 37, 2, "P0005", 30 * unit);
  tag(l2402, 10, 2, "P0005", 30 * unit);  // the lot holds the whole pallet
  put_slot(*block(), in, "CORN-101.L2402", 1);
  put_slot_link(*block(), in, corn, 1);
  field::fld_put_num(0, prompt(in) + 2, 1, l2402);
  put_slot(*block(), ds, "Corn from the pallet", 1);
  put_slot(*block(), up, "2450000", 1);
  put_slot(*block(), qo, "50", 1);
  put_slot(*block(), qs, "50", 1);
  put_slot(*block(), in, "SOY-220", 2);  // the line below is in use: a line is opened
  put_slot_link(*block(), in, item("SOY-220"), 2);
  type(1, "P0005");
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(qs, 1), "30");
  EXPECT_EQ(text(qo, 2), "20");
  EXPECT_EQ(text(qs, 2), "20");
  EXPECT_EQ(text(in, 2), "CORN-101.L2402");
  EXPECT_EQ(text(ds, 2), "Corn from the pallet");
  // The new line has no tag, as P0005 has nothing left to give; the 20 must come from elsewhere.
  EXPECT_EQ(text(col0, 2), "");
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 2), l2402);
  EXPECT_EQ(text(in, 3), "SOY-220");
  // The price has four decimals and the amount two: 30 times 2450000, divided by 100, is 735000,
  // and 20 gives 490000.
  EXPECT_EQ(text(am, 1), "735000");
  EXPECT_EQ(text(am, 2), "490000");
}

TEST_F(PalletTags, ALotThatAnotherStationHoldsIsPassedOverWithTheHoldersMessage) {
  // Two latches fix the order: held opens once the lot is locked, and done keeps the thread from
  // unlocking until PalletTag has run.
  std::latch held(1), done(1);
  std::thread other([&] {
    find_pws();
    // False means the lot was free and is now locked; keep holds it until rcdunlok. EXPECT lets
    // the thread go on after a failure, so held is still counted down and the test does not hang.
    EXPECT_FALSE(record::TestLock(db, l2401, record::test_lock::keep));
    held.count_down();
    done.wait();
    record::rcdunlok(db, l2401);
  });
  held.wait();
  put_slot(*block(), qs, "40", 1);
  type(1, "P0003");
  // Must come before join(), since the thread waits on this latch before it can end.
  done.count_down();
  other.join();
  const texts messages = shown();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_THAT(messages[0], AllOf(StartsWith("2000000 User "), HasSubstr("has this record locked")));
  EXPECT_EQ(line(1), (std::vector<std::string>{"CORN-101.L2402", "40", "40", "Hybrid Seed Corn 101",
                                               std::to_string(corn), std::to_string(l2402)}));
  EXPECT_EQ(text(in, 2), "");
}

}  // namespace

namespace {

TEST_F(PalletTags, AFullInvoiceKeepsTheFirstLotsLine) {
  put_slot(*block(), qs, "100", 1);
  put_slot(*block(), ds, "in use", 2);
  put_slot(*block(), ds, "last", last_line(*block()));
  type(1, "P0003");
  EXPECT_THAT(shown(), ElementsAre("800 Invoice can't have more than 500 lines"));
  EXPECT_EQ(text(in, 1), "CORN-101.L2401");
  EXPECT_EQ(text(qs, 1), "60");
  EXPECT_EQ(text(ds, 2), "in use");
}

}  // namespace
