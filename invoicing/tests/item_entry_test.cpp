// Quantity and item entry over several lines: kits and their parts, line splits, gift
// certificates, category spreads, scans and the serial, lot and location step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <thread>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "get/inventory_fields.h"
#include "invoicing/build_options.h"
#include "invoicing/line_flags.h"
#include "invoicing/line_steps.h"
#include "invoicing/lines.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/kit_lines.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace {

using namespace invoicing;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Drives the item and quantity handlers as a clerk would and checks the lines they leave on the
// screen. A test puts lines on the screen without running a handler, then calls `leave`, which
// runs `quantity()`, or `type_item`, which runs `inventory()`, and compares prompts, links, cursor
// and messages. Setup builds the items, kit and lots; teardown resets the global options and the
// pick callback and rejects messages that no test read. Stored quantities and unit prices are in
// ten-thousandths, so one piece is 10'000, while line amounts are in hundredths.
constexpr int64_t unit = 10'000;

// What `add_item` writes into a new inventory record. Kits here carry 0x800 in `flags`, and the
// gift certificate carries 0x80 in `price_flags`.
struct item_spec {
  std::string number, description, category;
  std::string price;  // ten-thousandths; empty: no price row
  uint16_t flags = 0;
  uint32_t price_flags = 0;
  std::vector<int64_t> stock;  // rows, ten-thousandths
};

// Shared items and helpers for the tests. The members hold record addresses that are valid after
// `SetUp`.
struct ItemEntry : invoice_test {
  void SetUp() override {
    // Replaces the fixture's default rights for ANN; tests that call `settings` again must repeat
    // the rights they rely on.
    settings("", "RIGHT 4,9 = 1\nRIGHT 4,22 = 1\nRIGHT 8,11 = 1\n");  // 8,11: lots by number
    start();
    put_slot(*block(), dt, "03/15/2026");
    task.cur_line = 1;
    // The look-up result and the options are global, so they are put into a known state before
    // each test.
    gbl().lookup_result.store(0);
    gbl().install_options.assign(kit_option, true);
    // The part is stored first because the kit's component list needs its address.
    part = add_item({"PART-A", "Part of a kit", "PARTS", "100000", 0, 0, {50 * unit}});
    kit = add_item({"KIT1", "Spray kit", "KITS", "", 0x800, 0, {}});
    // Two components: two pieces of PART-A ("20000"), then a line of text with no item behind it.
    kit_parts(kit, {{part, "20000", ""}, {0, "", "Apply at dawn"}});
    empty_kit = add_item({"KIT0", "Kit without parts", "KITS", "", 0x800, 0, {}});
    gift = add_item({"GIFT", "Gift certificate", "GIFTS", "", 0, 0x80, {}});
    // The certificate's balance, $25, is the quantity of an auxiliary record that belongs to the
    // gift item.
    gift_lot = add_aux("GC1", gift, 25 * unit);
    // The demo's seed corn, whose lot L2401 holds 120, made to need its lot.
    index_key key = key_of("CORN-101");
    lotted = record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
    unique_buf corn(record::rcredl(db, lotted));
    lot = field::fld_num(corn.get(), get::item_field::lot_link, 1);
    // This sets the whole two-byte flag word, replacing any flags that the demo item had.
    field::fld_put_num(corn.get(), -2, 2, get::item_flag::aux_required);
    EXPECT_NE(record::rcwrtd(db, corn.release()), 0);
    // Takes the messages of the setup away, so a test sees just its own.
    shown();
  }

  void TearDown() override {
    // The look-up's item boxes are the look-up's; any other message must have been looked at.
    EXPECT_THAT(shown(), Each(StartsWith("80002c02 ")));
    // The callbacks capture the test and its locals by reference, so none may stay installed after
    // the test ends.
    set_serial_pick(nullptr);
    gbl().install_options.assign(kit_option, false);
    gbl().install_options2.assign(split_option, false);
  }

  // Stores one inventory item and returns its address. `rcwrt` leaves the buffer here, and
  // `unique_buf` frees it.
  dma add_item(const item_spec& spec) {
    unique_buf record(record::rcalc(db, file(file_kind::inventory)));
    field::fld_put(record.get(), 1, 1, spec.number);
    field::fld_put(record.get(), 2, 1, spec.description);
    field::fld_put(record.get(), 26, 1, spec.category);
    // Price and code "A" go together: without a price neither is written, and the item has no
    // price row.
    if (!spec.price.empty()) {
      field::fld_put(record.get(), 9, 1, spec.price);
      field::fld_put(record.get(), 11, 1, "A");
    }
    int row = 0;
    // Stock rows count from 1, hence the increment before use.
    for (const int64_t each : spec.stock)
      field::fld_put(record.get(), 8, ++row, std::to_string(each));
    field::fld_put_num(record.get(), -2, 2, spec.flags);
    field::fld_put_num(record.get(), -50, 4, spec.price_flags);
    const dma written = record::rcwrt(db, record.get());
    EXPECT_NE(written, 0) << spec.number;
    return written;
  }

  // Rewrites an item's component list. Component k is spread over line k of three fields: item
  // link, quantity and text.
  void kit_parts(dma item, const std::vector<sales::kit_part>& parts) {
    unique_buf record(record::rcredl(db, item));
    int k = 0;
    for (const sales::kit_part& each : parts) {
      ++k;
      field::fld_put_num(record.get(), sales::kit_field::components, k, each.item);
      field::fld_put(record.get(), sales::kit_field::component_qty, k, each.quantity_text);
      field::fld_put(record.get(), sales::kit_field::component_text, k, each.text);
    }
    // `release()` hands the buffer to `rcwrtd`, so it must not be used after this call.
    ASSERT_NE(record::rcwrtd(db, record.release()), 0);
  }

  // Stores a lot, or a gift certificate, for an item. Its quantity is a four-byte header value and
  // not a stock row.
  dma add_aux(std::string_view number, dma item, int64_t quantity) {
    unique_buf record(record::rcalc(db, file(file_kind::inventory_aux)));
    field::fld_put(record.get(), 1, 1, number);
    field::fld_put(record.get(), 2, 1, join("Lot: ", number));
    // Field 2 has a text side and a numeric side: the description above and the item link here do
    // not overwrite each other.
    field::fld_put_num(record.get(), 2, 1, item);
    field::fld_put_num(record.get(), -2, 2, 0x4);
    field::fld_put_num(record.get(), -6, 4, quantity);
    return record::rcwrt(db, record.get());
  }

  void set_aux_quantity(dma aux, int64_t quantity) {
    unique_buf record(record::rcredl(db, aux));
    field::fld_put_num(record.get(), -6, 4, quantity);
    ASSERT_NE(record::rcwrtd(db, record.release()), 0);
  }

  int file(file_kind kind) const { return gbl().file_tables[db].of(kind).file_number; }

  // Stands for the clerk leaving a prompt. The handler takes the prompt, line and exit code from
  // the task, so all three must be set before the call.
  void leave(slot s, int line = 1, uint16_t exit_code = 1) {
    task.cur_prompt = prompt(s);
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = exit_code;
    quantity();
  }

  // Stands for typing at the item prompt. The text goes both into the task's input buffer and into
  // the prompt itself.
  void type_item(std::string_view typed, int line = 1) {
    task.cur_prompt = prompt(in);
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = 1;
    // A `string_view` need not end in a zero byte, so its length is passed as the precision.
    std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(typed.size()),
                  typed.data());
    put_slot(*block(), in, typed, line);
    set_flag(task, data_changed);  // as the runtime marks a typed prompt
    inventory();
  }

  // Fills a line directly, with shipped equal to ordered. Description, amount and kit code are
  // left alone, so whatever appears there later comes from a handler.
  void put_line(int line, dma item, std::string_view number, std::string_view ordered,
                std::string_view price) {
    put_slot_link(*block(), in, item, line);
    put_slot(*block(), in, number, line);
    put_slot(*block(), qo, ordered, line);
    put_slot(*block(), qs, ordered, line);
    put_slot(*block(), up, price, line);
  }

  dma part = 0, kit = 0, empty_kit = 0, gift = 0, gift_lot = 0, lotted = 0, lot = 0;
};

// Lowering the ordered quantity.

TEST_F(ItemEntry, ALoweredQuantityLeavesTheRestOnACopyBelow) {
  // The split happens only with this option, which teardown switches off again.
  gbl().install_options2.assign(split_option, true);
  put_line(1, part, "PART-A", "6", "100000");
  // Shipped still holds the old 10 while ordered is already 6: the state of the line just after
  // the clerk has typed the lower quantity.
  put_slot(*block(), qs, "10");
  put_slot(*block(), ds, "Part of a kit");
  put_line(2, lotted, "CORN-101", "1", "2450000");
  // The earlier quantity reaches the handler through `old_input`; 10 - 6 leaves 4 for the new
  // line.
  std::snprintf(task.old_input, sizeof task.old_input, "10");
  leave(qo);
  EXPECT_EQ(text(qo, 1), "6");
  EXPECT_EQ(text(qs, 1), "6");
  // 6 pieces at 10.0000 make 60.00, held as "6000".
  EXPECT_EQ(text(am, 1), "6000");
  EXPECT_EQ(text(qo, 2), "4");
  EXPECT_EQ(text(qs, 2), "4");
  EXPECT_EQ(text(ds, 2), "Part of a kit");
  EXPECT_EQ(link(in, 2), part);
  EXPECT_EQ(text(am, 2), "4000");  // recalculated, not copied
  // The line that followed moved down, whole.
  EXPECT_EQ(link(in, 3), lotted);
  EXPECT_EQ(text(qo, 3), "1");
  // The new line does not take the cursor with it.
  EXPECT_EQ(task.cur_line, 1);
}

TEST_F(ItemEntry, ASplitThatWouldPassTheLastLineIsRefused) {
  gbl().install_options2.assign(split_option, true);
  put_line(1, part, "PART-A", "6", "100000");
  put_slot(*block(), qs, "10");
  put_slot(*block(), ds, "Last line", 500);
  std::snprintf(task.old_input, sizeof task.old_input, "10");
  leave(qo);
  EXPECT_THAT(shown(), Contains("800 Invoice can't have more than 500 lines"));
  // The refusal also takes back the typed 6, so the 4 pieces that found no line are not dropped.
  EXPECT_EQ(text(qo, 1), "10");  // nothing lost: the quantity is as it was
  EXPECT_EQ(text(ds, 500), "Last line");
  EXPECT_EQ(text(qo, 2), "");
}

// The same entry as in the split test, with the option off: shipped follows ordered, and no second
// line appears.
TEST_F(ItemEntry, WithoutTheOptionALoweredQuantityOnlyChangesTheLine) {
  put_line(1, part, "PART-A", "6", "100000");
  put_slot(*block(), qs, "10");
  std::snprintf(task.old_input, sizeof task.old_input, "10");
  leave(qo);
  EXPECT_EQ(text(qs, 1), "6");
  EXPECT_EQ(text(qo, 2), "");
}

// Kit codes of the lines.

TEST_F(ItemEntry, APartBelowItsKitIsFilledAgainAndAnOrphanBecomesAKit) {
  // Code "1" marks a kit and "2" a part beneath it. Neither line has a description yet.
  put_line(1, kit, "KIT1", "1", "");
  put_slot(*block(), kt, "1", 1);
  put_line(2, part, "PART-A", "2", "");
  put_slot(*block(), kt, "2", 2);
  leave(qo, 2);
  // `put_line` wrote no description, so this text shows that leaving the quantity filled the line
  // from its item.
  EXPECT_EQ(text(ds, 2), "Part of a kit");
  EXPECT_EQ(text(kt, 2), "2");

  put_slot(*block(), kt, "", 1);
  put_slot(*block(), kt, "2", 1);
  put_slot(*block(), ds, "", 1);
  leave(qo, 1);
  EXPECT_EQ(text(kt, 1), "1");
}

// Gift certificates.

TEST_F(ItemEntry, ARedemptionIsHeldToTheCertificatesBalance) {
  struct row {
    slot prompt;
    int64_t balance;
    std::string typed, left, message;
  };
  // Redemptions are negative. A price of -30.0000 against a balance of 25 is cut to -25.0000; at
  // AM the same case reads -3000 and -2500, in hundredths. A balance of 125'000 is shown as $12.5,
  // without the trailing zero.
  const row rows[] = {
      {up, 25 * unit, "-300000", "-250000",
       build_message(4, "Gift Certificate has only $25 remaining")},
      {am, 25 * unit, "-3000", "-2500",
       build_message(4, "Gift Certificate has only $25 remaining")},
      {up, 125'000, "-300000", "-125000",
       build_message(4, "Gift Certificate has only $12.5 remaining")},
      {up, 25 * unit, "-200000", "-200000", ""},
      {up, 25 * unit, "300000", "300000", ""},  // a certificate sold, not redeemed
  };
  for (const row& each : rows) {
    set_aux_quantity(gift_lot, each.balance);
    // Quantity 3 is entered on purpose: the handler must bring both quantities to 1 for a
    // certificate.
    put_line(1, gift, "GIFT", "3", "");
    // The numeric side of the prompt two after IN holds the line's lot, here the certificate.
    field::fld_put_num(0, prompt(in) + 2, 1, gift_lot);
    put_slot(*block(), each.prompt, each.typed);
    leave(each.prompt);
    EXPECT_EQ(text(each.prompt), each.left) << each.typed;
    EXPECT_EQ(text(qo), "1");
    EXPECT_EQ(text(qs), "1");
    const auto messages = shown();
    if (each.message.empty()) {
      EXPECT_THAT(messages, Not(Contains(HasSubstr("Gift Certificate")))) << each.typed;
    } else {
      EXPECT_THAT(messages, Contains(each.message)) << each.typed;
    }
    // Both are emptied because the next row may enter its value at the other prompt.
    put_slot(*block(), up, "");
    put_slot(*block(), am, "");
  }
}

// Category spreads.

struct CategorySpread : ItemEntry {
  // The skip returns before the base setup, so no items are built in the standard build; teardown
  // still runs.
  void SetUp() override {
    // The standard build keeps a category item's line as entered.
    if (invoicing::standard_build) GTEST_SKIP() << "the customer build's category split";
    ItemEntry::SetUp();
  }
  // Makes an item named like its category, priced 60.0000, and one member per stock, priced
  // 70.0000, so the price on a line tells whose it is. The members' addresses are kept in
  // `members`.
  dma category_item(std::string_view name, const std::vector<int64_t>& stocks) {
    const dma made =
        add_item({std::string(name), "Category", std::string(name), "600000", 0, 0, {}});
    int k = 0;
    for (const int64_t stock : stocks) {
      // Values in braces are evaluated from left to right, so the description sees the number that
      // `++k` has just made: MIX-1 is "Member 1".
      members.push_back(add_item(
          {join(name, "-", ++k), join("Member ", k), std::string(name), "700000", 0, 0, {stock}}));
    }
    return made;
  }
  std::vector<dma> members;
};

// The stocks are 30 and 10, so 8 pieces split into 8 * 30 / 40 = 6 and 8 * 10 / 40 = 2.
TEST_F(CategorySpread, TheQuantityGoesOverTheItemsByTheirStock) {
  const dma mix = category_item("MIX", {30 * unit, 10 * unit});
  put_line(1, mix, "MIX", "8", "600000");
  put_line(2, part, "PART-A", "1", "100000");
  leave(up);
  // The items come in the order of the category's index; each gets its share.
  std::map<dma, std::string> ordered;
  for (const int line : {1, 2}) {
    // Keyed by address, because the test does not rely on which member comes first.
    ordered[link(in, line)] = text(qo, line);
    EXPECT_EQ(text(up, line), "600000") << line;  // the category's price, not the item's
    // Six pieces at 60.0000 give 360.00, so "36000".
    EXPECT_EQ(text(am, line), std::to_string(std::stoi(text(qo, line)) * 6000)) << line;
  }
  EXPECT_EQ(ordered, (std::map<dma, std::string>{{members[0], "6"}, {members[1], "2"}}));
  EXPECT_EQ(link(in, 3), part);  // the line that followed is kept, one line down
  EXPECT_EQ(text(qo, 3), "1");
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_EQ(task.cur_prompt, prompt(in));
  // The category item holds the total.
  const unique_buf stored(record::rcred(db, mix));
  // 30 + 10 = 40 pieces, written to the category item's first stock row.
  EXPECT_EQ(field::fld_text(stored.get(), 8, 1), "400000");
}

// 10 pieces over three equal stocks are 3.33 each: the first two round to 3, and the last gets 10
// - 6 = 4, so the total stays 10.
TEST_F(CategorySpread, EqualStocksGiveTheDifferenceToTheLastShare) {
  const dma trio = category_item("TRIO", {10 * unit, 10 * unit, 10 * unit});
  put_line(1, trio, "TRIO", "10", "600000");
  leave(up);
  // The last share takes what the rounding left over.
  EXPECT_EQ(text(qo, 1), "3");
  EXPECT_EQ(text(qo, 2), "3");
  EXPECT_EQ(text(qo, 3), "4");
  EXPECT_THAT((std::vector<dma>{link(in, 1), link(in, 2), link(in, 3)}),
              ::testing::UnorderedElementsAreArray(members));
}

// With a total stock of zero there are no proportions to divide by; the category line must stay as
// entered.
TEST_F(CategorySpread, NoStockSpreadsNothing) {
  const dma none = category_item("NONE", {0, 0});
  put_line(1, none, "NONE", "5", "600000");
  leave(up);
  EXPECT_EQ(link(in, 1), none);
  EXPECT_EQ(text(qo, 1), "5");
  EXPECT_EQ(text(qo, 2), "");
  const unique_buf stored(record::rcred(db, none));
  EXPECT_EQ(field::fld_text(stored.get(), 8, 1), "0");
}

// Kits.

TEST_F(ItemEntry, AKitGivesItsPartsTheirLinesInPlaceOfTheOldOnes) {
  // The quantity is on the line before the kit is typed, and the parts multiply it: 3 kits of 2
  // pieces make 6.
  put_slot(*block(), qo, "3");
  put_slot(*block(), qs, "3");
  // Parts of a kit entered before, then a line of its own.
  put_line(2, part, "OLD", "1", "");
  put_slot(*block(), kt, "2", 2);
  put_line(3, part, "OLD", "1", "");
  put_slot(*block(), kt, "2", 3);
  put_line(4, lotted, "CORN-101", "7", "2450000");
  type_item("KIT1");
  EXPECT_EQ(link(in, 1), kit);
  EXPECT_EQ(text(kt, 1), "1");
  EXPECT_EQ(link(in, 2), part);
  EXPECT_EQ(text(in, 2), "PART-A");
  EXPECT_EQ(text(qo, 2), "6");
  EXPECT_EQ(text(qs, 2), "6");
  EXPECT_EQ(text(ds, 2), "Part of a kit");
  // The text component has no item, so link and item number of the old part must be gone from this
  // line too.
  EXPECT_EQ(link(in, 3), 0);
  EXPECT_EQ(text(in, 3), "");
  EXPECT_EQ(text(ds, 3), "Apply at dawn");
  // A text line takes the same code as the parts around it and so belongs to the kit's run.
  EXPECT_EQ(text(kt, 2), text(kt, 3));
  // Two old parts made way for two new ones, so this line stays where it was.
  EXPECT_EQ(link(in, 4), lotted);
  EXPECT_EQ(text(qo, 4), "7");
  EXPECT_EQ(text(kt, 4), "");
}

TEST_F(ItemEntry, APartsCodeFollowsTheKitsPrice) {
  struct row {
    std::string kit_price;  // the kit's price row; "-" for none
    std::string code;
  };
  // A kit price of 5.0000 gives its parts "2", a kit without a price row gives "4", and a price
  // row of zero gives "3".
  for (const row& each : {row{"50000", "2"}, row{"-", "4"}, row{"0", "3"}}) {
    // Empties the screen between rounds, so that no kit lines of the last round remain.
    record::rcclr(0);
    shown();
    const dma priced = add_item({join("KIT-", each.code),
                                 "Kit",
                                 "KITS",
                                 each.kit_price == "-" ? "" : each.kit_price,
                                 0x800,
                                 0,
                                 {}});
    kit_parts(priced, {{part, "20000", ""}});
    put_slot(*block(), qo, "1");
    type_item(join("KIT-", each.code));
    EXPECT_EQ(text(kt, 2), each.code) << each.kit_price << " kit UP '" << text(up, 1) << "'";
    EXPECT_EQ(text(qo, 2), "2") << each.kit_price;
    // Under a priced kit the part carries no price, amount, account or tax of its own; the kit's
    // line holds them.
    if (each.code == "2") {
      EXPECT_EQ(text(up, 2), "");
      EXPECT_EQ(text(am, 2), "");
      EXPECT_EQ(text(ac, 2), "");
      EXPECT_EQ(link(ac, 2), 0);
      EXPECT_EQ(text(tx, 2), "");
    }
  }
}

// KIT0 has the kit flag but no components. The clerk is told so, and the line keeps the item
// without any lines added.
TEST_F(ItemEntry, AKitWithoutPartsIsNoKit) {
  put_slot(*block(), qo, "1");
  type_item("KIT0");
  EXPECT_THAT(shown(), Contains("800 Not a kit"));
  EXPECT_EQ(link(in, 1), empty_kit);
  EXPECT_EQ(text(qo, 2), "");
}

TEST_F(ItemEntry, AKitWithABadPartTellsOfItAndKeepsTheLine) {
  const dma bad = add_item({"KIT-BAD", "Kit", "KITS", "", 0x800, 0, {}});
  // "2x" does not parse as a quantity. The line below must not have moved when the kit is turned
  // down.
  kit_parts(bad, {{part, "2x", ""}});
  put_slot(*block(), qo, "1");
  put_line(2, lotted, "CORN-101", "7", "2450000");
  type_item("KIT-BAD");
  EXPECT_THAT(shown(), Contains("4 Kit KIT-BAD component 1: \"2x\" is not a quantity"));
  EXPECT_EQ(link(in, 2), lotted);

  const dma lost = add_item({"KIT-LOST", "Kit", "KITS", "", 0x800, 0, {}});
  // An address far beyond the records just written, so reading the component's item fails.
  kit_parts(lost, {{lost + 1'000'000, "10000", ""}});
  put_slot(*block(), up, "");
  type_item("KIT-LOST");
  EXPECT_THAT(shown(), Contains("4 Kit KIT-LOST component 1: its item cannot be read"));
  EXPECT_EQ(link(in, 2), lotted);
}

TEST_F(ItemEntry, AKitThatWouldPassTheLastLineIsRefused) {
  put_slot(*block(), qo, "1");
  put_slot(*block(), ds, "Last line", 499);
  type_item("KIT1");
  EXPECT_THAT(shown(), Contains("800 Invoice can't have more than 500 lines"));
  EXPECT_EQ(text(ds, 499), "Last line");
  EXPECT_EQ(text(qo, 2), "");
}

// Scans.

TEST_F(ItemEntry, ARepeatedScanCountsOnTheItemsLine) {
  put_line(1, part, "PART-A", "2", "100000");
  block()->scan_pending = 1;
  type_item("PART-A", 2);
  EXPECT_EQ(text(qo, 1), "3");
  EXPECT_EQ(text(qs, 1), "3");
  EXPECT_EQ(text(in, 2), "");
  // The mark holds for one entry and must be set again for the next scan.
  EXPECT_EQ(block()->scan_pending, 0);

  block()->scan_pending = 1;
  type_item("CORN-101.L2401", 3);
  EXPECT_EQ(link(in, 3), lotted);
  EXPECT_EQ(text(qo, 3), "1");
  EXPECT_EQ(text(qs, 3), "1");
}

// The serial, lot and location step.

TEST_F(ItemEntry, AnItemThatNeedsALotAsksForIt) {
  put_slot(*block(), qo, "1");
  type_item("CORN-101");
  EXPECT_THAT(shown(), Contains(build_message(4, "Auxiliary record required")));
  // The block remembers which prompt and line the refusal belongs to.
  EXPECT_EQ(block()->item_error_prompt, prompt(in));
  EXPECT_EQ(block()->item_error_line, 1);

  // Stands for the clerk's choice in the pick window: it stores the lot in the line's lot link.
  set_serial_pick([&](PWS&, int) { field::fld_put_num(0, prompt(in) + 2, 1, lot); });
  // The link from the first try is removed so that the item counts as newly entered.
  put_slot_link(*block(), in, 0);
  type_item("CORN-101");
  EXPECT_THAT(shown(), Not(Contains(HasSubstr("Auxiliary record required"))));
  EXPECT_EQ(link(in, 1), lotted);
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 1), lot);
}

TEST_F(ItemEntry, ALotShortOfTheQuantityIsToldOf) {
  // The lot holds 120, so 150 is too many, while the 100 further down is covered.
  put_slot(*block(), qo, "150");
  put_slot(*block(), qs, "150");
  type_item("CORN-101.L2401");
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 1), lot);
  EXPECT_THAT(shown(), Contains("2000000 Insufficient quantity of Lot/Location"));

  put_slot(*block(), qs, "100");
  put_slot_link(*block(), in, 0);
  type_item("CORN-101.L2401");
  EXPECT_THAT(shown(), Not(Contains(HasSubstr("Insufficient quantity"))));
}

TEST_F(ItemEntry, ALotHeldByAnotherTaskIsPassedOverUntilItIsFree) {
  // The latches fix the order between the threads: the lock is held, then the item is entered,
  // then the lock is freed, then the item is entered again.
  std::latch held(1), checked(1), freed(1);
  std::thread other([&] {
    // Gives the thread a work space of its own, so that its lock counts as another user's.
    find_pws();
    // False means that nobody else held the lot; `keep` leaves it locked by this thread.
    EXPECT_FALSE(record::TestLock(db, lot, record::test_lock::keep));
    held.count_down();
    checked.wait();
    record::rcdunlok(db, lot);
    freed.count_down();
  });
  // Entering the item before the other thread has the lock would make the result depend on timing.
  held.wait();
  put_slot(*block(), qo, "150");
  put_slot(*block(), qs, "150");
  type_item("CORN-101.L2401");
  const auto messages = shown();
  EXPECT_THAT(messages, Contains(AllOf(StartsWith("2000000 User "),
                                       HasSubstr("has this record locked. Try editing later."))));
  // A lot that cannot be locked is not compared with the quantity, so no shortage is reported
  // although 150 exceeds 120.
  EXPECT_THAT(messages, Not(Contains(HasSubstr("Insufficient quantity"))));
  checked.count_down();
  // Waits for the unlock itself; letting the thread go on would not yet mean that the lot is free.
  freed.wait();
  other.join();

  put_slot_link(*block(), in, 0);
  type_item("CORN-101.L2401");
  EXPECT_THAT(shown(), Contains("2000000 Insufficient quantity of Lot/Location"));
  // This time the lock was obtained, and the block counts it so that it can be given back.
  EXPECT_EQ(block()->stock_lock_count, 1);
  // Clearing the invoice gives the lock back: another task may take it.
  reset_invoice_screen(task, db);
  EXPECT_EQ(block()->stock_lock_count, 0);
  // A new thread with its own work space must be able to get the lot; this task could not tell a
  // lock of its own from a free record.
  std::thread after([&] {
    find_pws();
    EXPECT_FALSE(record::TestLock(db, lot, 0));
  });
  after.join();
}

TEST_F(ItemEntry, AStarAtTheItemPromptSearchesAndFillsTheLineAgain) {
  dbselect::take_pick_lists();  // those of the tests before
  // The pick must be scripted before `inventory()` runs, since the search takes its answer from
  // here.
  dbselect::script_pick({dbselect::pick_kind::text, 0, "PART-A"});
  put_slot(*block(), up, "5");  // a kept price: only the refill takes the item's again
  task.cur_prompt = prompt(in);
  task.exit_code = exit_entered;
  // The star is the key that ended the entry and not part of the text, which is just "PART".
  task.last_key = '*';
  std::snprintf(task.input_text, sizeof task.input_text, "PART");
  put_slot(*block(), in, "PART");
  inventory();
  // The handler turns the special exit into the ordinary one.
  EXPECT_EQ(task.exit_code, 1);
  EXPECT_EQ(link(in, 1), part);
  EXPECT_EQ(text(up, 1), "100000");
  // The refill is passed on through the global look-up result, which setup cleared.
  EXPECT_EQ(gbl().lookup_result.bits() & refill_line, refill_line);
  EXPECT_EQ(dbselect::take_pick_lists().size(), 1u);  // the search's list, from "PART*"
}

// The special price hangs on the customer record, and the screen's NM link points to a name record
// that links to that customer; the handler has to follow both steps.
TEST_F(ItemEntry, ASpecialPriceOfTheCustomerIsNoticed) {
  unique_buf customer(record::rcalc(db, file(file_kind::customer)));
  field::fld_put(customer.get(), sales::special_field::kind, 1, "I");
  field::fld_put_num(customer.get(), sales::special_field::item, 1, part);
  field::fld_put(customer.get(), sales::special_field::price, 1, "90000");
  const dma customer_at = record::rcwrt(db, customer.get());
  unique_buf name(record::rcalc(db, file(file_kind::name)));
  field::fld_put(name.get(), 1, 1, "CT1");
  field::fld_put_num(name.get(), 1, 1, customer_at);
  put_slot_link(*block(), nm, record::rcwrt(db, name.get()));
  put_slot(*block(), qo, "1");
  type_item("PART-A");
  // 9.0000 from the customer instead of the item's own 10.0000.
  EXPECT_EQ(text(up, 1), "90000");
  EXPECT_THAT(shown(), Contains("800 Using Special Price for this customer"));
}

// Box lines.

TEST_F(ItemEntry, ABoxTakesTheLineAndWhatItHeldMovesDown) {
  if (invoicing::standard_build) GTEST_SKIP() << "the standard build has no box items";
  const dma small = add_item({"TBOX-S", "12x12x12", "BOX", "25000", 0, 0, {}});
  const dma medium = add_item({"TBOX-M", "18x18x18", "BOX", "40000", 0, 0, {}});
  put_line(1, part, "PART-A", "2", "100000");
  put_slot(*block(), ds, "Part of a kit");
  put_line(2, lotted, "CORN-101", "1", "2450000");
  // `old_input` tells the handler that the line held PART-A before the box was typed over it.
  std::snprintf(task.old_input, sizeof task.old_input, "PART-A");
  type_item("TBOX-S");
  EXPECT_EQ(link(in, 1), small);
  EXPECT_EQ(text(kt, 1), "6");
  EXPECT_EQ(text(qo, 1), "1");
  EXPECT_EQ(text(up, 1), "25000");
  // One box at 2.5000 makes 2.50.
  EXPECT_EQ(text(am, 1), "250");
  EXPECT_EQ(field::fld_text(0, zb_screen::box_price, 1), "25000");
  EXPECT_EQ(text(ds, 1), "{{c=_ired}}----------BOX 1----------{{c=}} 12x12x12");
  // The item the line held is on a line of its own below, and the line after it is kept.
  EXPECT_EQ(link(in, 2), part);
  EXPECT_EQ(text(in, 2), "PART-A");
  EXPECT_EQ(text(qo, 2), "2");
  EXPECT_EQ(text(ds, 2), "Part of a kit");
  EXPECT_EQ(link(in, 3), lotted);
  // All three lines belong to box 1, including the one that only moved down.
  for (const int line : {1, 2, 3}) EXPECT_EQ(field::fld_text(0, zb_screen::box_group, line), "1");
  // The cursor goes past the box's contents to the first empty line.
  EXPECT_EQ(task.cur_line, 4);
  EXPECT_EQ(task.cur_prompt, prompt(in));

  // A second box on the empty line after them is box 2.
  task.old_input[0] = 0;
  type_item("TBOX-M", 4);
  EXPECT_EQ(link(in, 4), medium);
  EXPECT_EQ(text(ds, 4), "{{c=_ired}}----------BOX 2----------{{c=}} 18x18x18");
  EXPECT_EQ(field::fld_text(0, zb_screen::box_group, 4), "2");
  EXPECT_EQ(text(in, 5), "");
  EXPECT_EQ(field::fld_text(0, zb_screen::box_price, 4), "40000");
}

TEST_F(ItemEntry, ABoxThatWouldPushALinePastTheLastIsRefused) {
  if (invoicing::standard_build) GTEST_SKIP() << "the standard build has no box items";
  add_item({"TBOX-S", "12x12x12", "BOX", "25000", 0, 0, {}});
  put_line(1, part, "PART-A", "2", "100000");
  put_slot(*block(), ds, "Last line", 500);
  std::snprintf(task.old_input, sizeof task.old_input, "PART-A");
  type_item("TBOX-S");
  EXPECT_THAT(shown(), Contains("800 Invoice can't have more than 500 lines"));
  EXPECT_EQ(link(in, 1), part);
  // The typed box is taken back and the earlier item number restored.
  EXPECT_EQ(text(in, 1), "PART-A");
  EXPECT_EQ(text(qo, 1), "2");
  EXPECT_EQ(text(kt, 1), "");
  EXPECT_EQ(text(ds, 500), "Last line");
}

TEST_F(ItemEntry, TheSiteLibraryTakesTheWholeEntryAtItsSite) {
  // With this site code the entry is left to the site's library, so the usual filling of the line
  // must not run.
  settings("SITE CODE = QELTOM\n", "RIGHT 4,9 = 1\nRIGHT 4,22 = 1\n");
  put_slot(*block(), qo, "1");
  type_item("PART-A");
  // Without the site's library nothing here changes.
  EXPECT_EQ(link(in, 1), 0);
  EXPECT_EQ(text(ds, 1), "");
}

// The standard build's item entry.

// An invoice without a default price code takes its customer's (the customer of NM's name);
// a name or customer that does not read leaves it empty.
TEST_F(ItemEntry, TheCustomersPriceCodeBecomesTheDefault) {
  unique_buf customer(record::rcalc(db, file(file_kind::customer)));
  // Two characters are stored, but a default price code is one: "BQ" becomes "B".
  field::fld_put(customer.get(), customer::price_code, 1, "BQ");
  const dma customer_at = record::rcwrt(db, customer.get());
  unique_buf name(record::rcalc(db, file(file_kind::name)));
  field::fld_put(name.get(), 1, 1, "CT2");
  field::fld_put_num(name.get(), 1, 1, customer_at);
  const dma name_at = record::rcwrt(db, name.get());
  // `standard` is what the standard build must end with; the customer build must leave `before` as
  // it was.
  const struct {
    const char* what;
    dma name_link;
    const char* before;
    const char* standard;
  } cases[] = {
      {"the customer's first character", name_at, "", "B"},
      {"a code already set stays", name_at, "C", "C"},
      {"a name that does not read", name_at + 1'000'000, "", ""},
      {"a name without customer", part, "", ""},
  };
  for (const auto& c : cases) {
    std::snprintf(block()->default_price_code, sizeof block()->default_price_code, "%s",
                  c.before);
    put_slot_link(*block(), nm, c.name_link);
    put_slot(*block(), qo, "1");
    type_item("PART-A");
    EXPECT_STREQ(block()->default_price_code, standard_build ? c.standard : c.before) << c.what;
    shown();
  }
}

// A part typed on a line of a priced kit's run asks whether to price it: yes takes the code off
// the whole run and prices the line; no only describes it.
TEST_F(ItemEntry, APartOnAPricedKitsLineAsksWhetherToPriceIt) {
  if (!standard_build) GTEST_SKIP() << "the customer build empties the code";
  // Both answers start from the same screen: a kit priced at 50.0000 with three parts below it.
  for (const char* answer : {"Y", "N"}) {
    SCOPED_TRACE(answer);
    record::rcclr(0);
    put_line(1, kit, "KIT1", "1", "500000");
    put_slot(*block(), kt, "1", 1);
    for (int line = 2; line <= 4; ++line) {
      put_line(line, part, "PART-A", "1", "");
      put_slot(*block(), kt, "2", line);
    }
    put_slot(*block(), kt, "", 5);
    put_slot(*block(), qo, "2", 3);
    put_slot(*block(), qs, "2", 3);
    // The answer is laid down before the entry, because the question is asked while `inventory()`
    // runs.
    error::script_answer("The kit (above) has a price. Price the components too", answer);
    type_item("PART-A", 3);
    EXPECT_THAT(shown(), Contains("0 The kit (above) has a price. Price the components too"));
    if (std::string_view(answer) == "Y") {
      for (int line = 2; line <= 4; ++line) EXPECT_EQ(text(kt, line), "") << line;
      EXPECT_EQ(text(kt, 1), "1");
      EXPECT_EQ(text(up, 3), "100000");
      // 2 pieces at 10.0000 make 20.00.
      EXPECT_EQ(text(am, 3), "2000");
    } else {
      for (int line = 2; line <= 4; ++line) EXPECT_EQ(text(kt, line), "2") << line;
      EXPECT_EQ(text(up, 3), "");
      EXPECT_EQ(text(ds, 3), "Part of a kit");
    }
  }
  // A line coded "5" is described without a question.
  record::rcclr(0);
  put_line(1, part, "PART-A", "1", "");
  put_slot(*block(), kt, "5", 1);
  type_item("PART-A");
  EXPECT_EQ(text(ds, 1), "Part of a kit");
  EXPECT_EQ(text(up, 1), "");
  EXPECT_EQ(text(kt, 1), "5");
}

TEST_F(ItemEntry, AComponentsTextFromTheKitIsItsDescription) {
  const dma texted = add_item({"KIT-T", "Kit with texts", "KITS", "", 0x800, 0, {}});
  kit_parts(texted, {{part, "10000", "Dawn application"}, {0, "", "Wash the tank"}});
  put_slot(*block(), qo, "1");
  type_item("KIT-T");
  // The component has both a text and an item. The standard build prefers the text, the customer
  // build the item's own description.
  EXPECT_EQ(text(ds, 2), standard_build ? "Dawn application" : "Part of a kit");
  EXPECT_EQ(text(ds, 3), "Wash the tank");
}

// The serial step names the lot in the description (after the pick window's own names): by its
// description, else its number, unless the setting says no.
TEST_F(ItemEntry, TheSerialStepNamesTheLotInTheDescription) {
  // `add_aux` gives every lot a description, so it is emptied afterwards to get one that can be
  // named by its number alone.
  const dma plain_lot = add_aux("L-NODESC", lotted, 200 * unit);
  {
    unique_buf record(record::rcredl(db, plain_lot));
    field::fld_put(record.get(), 2, 1, "");
    ASSERT_NE(record::rcwrtd(db, record.release()), 0);
  }
  const dma named_lot = add_aux("L-NAMED", lotted, 200 * unit);
  // The expected texts are built from the stored description, so they hold whatever the demo calls
  // the item.
  const unique_buf corn(record::rcred(db, lotted));
  const std::string corn_text = field::fld_text(corn.get(), 2, 1);
  const struct {
    const char* what;
    dma lot;
    const char* setting;
    std::string standard;
  } cases[] = {
      {"a lot with a description", named_lot, "", corn_text + ", Lot: L-NAMED"},
      {"a lot without one", plain_lot, "", corn_text + ", L-NODESC"},
      {"the setting says no", named_lot, "LOT IN DESCRIPTION = N\n", corn_text},
  };
  for (const auto& c : cases) {
    // Rewrites the whole settings file, so the rights of the setup are repeated with each setting.
    settings(c.setting, "RIGHT 4,9 = 1\nRIGHT 4,22 = 1\nRIGHT 8,11 = 1\n");
    record::rcclr(0);
    // Replaced in every round, because the callback refers to that round's `c`.
    set_serial_pick([&](PWS&, int) { field::fld_put_num(0, prompt(in) + 2, 1, c.lot); });
    put_slot(*block(), qo, "1");
    type_item("CORN-101");
    EXPECT_EQ(text(ds, 1), standard_build ? c.standard : corn_text) << c.what;
    shown();
  }
}

// After "Auxiliary record required" the standard build keeps the cursor on the line's item.
TEST_F(ItemEntry, AfterTheSerialRefusalTheCursorStaysOnTheItem) {
  put_slot(*block(), qo, "1");
  // Cleared first, so that finding it set afterwards proves that this entry set it.
  clear_flag(task, goto_prompt);
  // A leftover value that the refusal has to reset to 0.
  block()->kit_price_kind = 1;
  type_item("CORN-101");
  EXPECT_THAT(shown(), Contains(build_message(4, "Auxiliary record required")));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(block()->kit_price_kind, 0);
  EXPECT_EQ(task.cur_prompt, standard_build ? prompt(in) : prompt(qo));
  EXPECT_EQ(task.cur_line, 1);
}

// Where the standard build's cursor goes after a plain line: to what the line still needs, else
// to the next line's quantity, whatever this line's quantity holds.
TEST_F(ItemEntry, TheStandardCursorGoesWhereTheNextEntryIsNeeded) {
  if (!standard_build) GTEST_SKIP() << "the customer build's cursor is tested with its lines";
  // Each of these items lacks just one thing, price or description, so each case has one reason
  // for where the cursor goes.
  add_item({"NOPRICE", "Priceless", "PARTS", "", 0, 0, {10 * unit}});
  add_item({"NODESC", "", "PARTS", "100000", 0, 0, {10 * unit}});
  const struct {
    const char* what;
    const char* item;
    const char* quantity;
    bool account;
    slot cursor;
    int line;
  } cases[] = {
      {"no price: UP", "NOPRICE", "1", true, up, 1},
      {"no description: DS", "NODESC", "1", true, ds, 1},
      {"no account: AC", "PART-A", "1", false, ac, 1},
      {"complete: QO of the next line", "PART-A", "1", true, qo, 2},
      {"complete without quantity: still the next line", "PART-A", "", true, qo, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record::rcclr(0);
    put_slot(*block(), qo, c.quantity);
    // The line's account comes from the defaults when the item and customer have none.
    block()->customer_line_account.value.main = 0;
    // Account 0 means none. With the customer's account cleared as well, the default alone decides
    // whether AC still needs an entry.
    block()->default_line_account.value.main = c.account ? best(file_kind::ledger, "4010") : 0;
    type_item(c.item);
    EXPECT_EQ(task.cur_prompt, prompt(c.cursor));
    EXPECT_EQ(task.cur_line, c.line);
    EXPECT_TRUE(has_flag(task, goto_prompt));
    shown();
  }
  // A wildcard line above takes the cursor to its item.
  record::rcclr(0);
  put_line(1, 0, "SPR*", "1", "");
  put_line(2, part, "PART-A", "1", "");
  put_slot(*block(), kt, "5", 2);
  type_item("PART-A", 2);
  EXPECT_EQ(task.cur_prompt, prompt(in));
  EXPECT_EQ(task.cur_line, 1);
}

// A line of an item without prices: the standard build prices it from its cost and the row's
// factor (7.5000 at 2500: 10.0000); a factor that is no number prices it 0 and names the item.
TEST_F(ItemEntry, ALineOfAnItemWithoutPricesIsPricedFromItsCost) {
  // 7.5000 / (1 - 0.2500) = 10.0000: the factor is a share of the price, where a mark-up on the
  // cost would give 9.3750. "25%" does not parse, so its row counts as 0 and a message says so.
  const struct {
    const char* number;
    const char* factor;
    const char* standard_price;
    std::vector<std::string> standard_messages;
  } cases[] = {
      {"COST-T", "2500", "100000", {}},
      {"COST-X", "25%", "0",
       {build_message(4, "Item COST-X row 1: price factor \"25%\" is not a number; the row is "
                         "priced 0")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const dma costed = add_item({c.number, "Costed", "PARTS", "", 0, 0, {10 * unit}});
    {
      unique_buf record(record::rcredl(db, costed));
      field::fld_put(record.get(), sales::price_field::codes, 1, "A");
      // The item was made without a price, so its row is built here from code, break, factor and
      // cost, with the price left empty.
      field::fld_put(record.get(), sales::price_field::breaks, 1, "0");
      field::fld_put(record.get(), sales::price_field::factor, 1, c.factor);
      field::fld_put_num(record.get(), sales::price_field::cost, sales::price_field::wide,
                         75'000);
      ASSERT_NE(record::rcwrtd(db, record.release()), 0);
    }
    record::rcclr(0);
    put_slot(*block(), qo, "2");
    put_slot(*block(), qs, "2");
    type_item(c.number);
    texts messages = shown();
    // The look-up's own item boxes are dropped, so the rest can be compared exactly.
    std::erase_if(messages, [](const std::string& m) { return m.starts_with("80002c02 "); });
    if (standard_build) {
      EXPECT_EQ(text(up, 1), c.standard_price);
      EXPECT_EQ(messages, c.standard_messages);
    } else {
      // An empty price counts as 0 here, so the customer build may leave the prompt blank.
      EXPECT_EQ(sales::whole_of(text(up, 1)).value_or(0), 0) << "no price without a row's";
    }
  }
}

}  // namespace
