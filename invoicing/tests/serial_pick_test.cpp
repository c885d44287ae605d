// The pick of serial numbers, lots and locations for a line, with the notice counting down, and the
// handlers of the serial sub-screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "get/inventory_fields.h"
#include "invoicing/build_options.h"
#include "invoicing/line_flags.h"
#include "invoicing/line_set.h"
#include "invoicing/line_steps.h"
#include "invoicing/line_tools.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "printers/printer_state.h"
#include "record/indexes.h"
#include "record/records.h"

namespace {

// A lot line's description: the standard build adds no kind label and no number.
std::string lot_text(std::string_view lot) {
  // For L2401 the standard build gives "Goods, Lot: L2401", the other "Goods, Lot: L2401,
  // Lot:L2401". "Goods" is the description that line_of puts on the line.
  return invoicing::standard_build ? join("Goods, Lot: ", lot)
                                   : join("Goods, Lot: ", lot, ", Lot:", lot);
}

using namespace invoicing;
using dbselect::pick_kind;

struct SerialPick : invoice_test {
  void SetUp() override {
    start();
    put_slot(*block(), dt, "03/15/2026");
    gbl().install_options.assign(kit_option, true);
    dbselect::clear_picks();
    // Drops lists and messages left from the start, so that a test counts only its own.
    dbselect::take_pick_lists();
    shown();
  }
  void TearDown() override {
    gbl().install_options.assign(kit_option, false);
    // One test sets this bit. Clearing it here also covers a test that an ASSERT ends early.
    gbl().install_options2.assign(0x2000, false);
    dbselect::clear_picks();
  }
  dma item(std::string_view number) const {
    index_key key = key_of(number);
    return record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  }
  // Reads a link from a row of the item's record, so the tests compare with the stored lots
  // instead of fixed addresses.
  dma aux(dma of_item, int field, int row) const {
    const unique_buf record(record::rcred(db, of_item));
    return field::fld_num(record.get(), field, row);
  }
  void line_of(std::string_view number, std::string_view quantity, std::string_view price) {
    put_slot(*block(), in, number, 1);
    put_slot_link(*block(), in, item(number), 1);
    put_slot(*block(), qo, quantity, 1);
    put_slot(*block(), qs, quantity, 1);
    put_slot(*block(), ds, "Goods", 1);
    put_slot(*block(), up, price, 1);
    put_slot(*block(), ac, "4010", 1);
    // The account's link is simply the number 4010 here, not a looked-up address. The tests only
    // check that it is carried to the next line.
    field::fld_put_num(0, prompt(ac), 1, 4010);
    task.cur_line = 1;
  }
  void marks(const std::vector<dbselect::scripted_pick>& steps) {
    for (const dbselect::scripted_pick& each : steps) dbselect::script_pick(each);
  }
  std::vector<std::string> line(int n) const {
    return {text(qo, n), text(qs, n), text(in, n), text(ds, n), text(up, n), text(ac, n)};
  }
  // The notices' second lines, as the box showed them.
  std::vector<std::string> countdown(const texts& messages) const {
    std::vector<std::string> lines;
    for (const std::string& each : messages) {
      // A notice's second line follows a carriage return. Messages without one are passed over.
      const size_t cut = each.find('\r');
      if (cut != std::string::npos) lines.push_back(each.substr(cut + 1));
    }
    return lines;
  }
};

TEST_F(SerialPick, TwoLotsMarkedFillTheLineAndOneBelow) {
  line_of("CORN-101", "5", "2450000");
  marks({{pick_kind::mark, 1, "", "3"}, {pick_kind::mark, 2, "", "4"}, {pick_kind::done}});
  zb_serial();
  EXPECT_EQ(countdown(shown()), (std::vector<std::string>{"Select 5 Items ", "Select 2 More Items ",
                                                          "Select 0 More Items "}));
  const dma corn = item("CORN-101");
  EXPECT_EQ(line(1), (std::vector<std::string>{"3", "3", "CORN-101.L2401", lot_text("L2401"),
                                               "2450000", "4010"}));
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 1), aux(corn, get::item_field::lot_link, 1));
  EXPECT_EQ(line(2), (std::vector<std::string>{"2", "2", "CORN-101.L2402", lot_text("L2402"),
                                               "2450000", "4010"}));
  EXPECT_EQ(link(in, 2), corn);
  EXPECT_EQ(link(ac, 2), 4010);
  EXPECT_EQ(field::fld_num(0, prompt(in) + 2, 2), aux(corn, get::item_field::lot_link, 2));
  // 2 x 2450000 is 4900000, and the amount carries two decimal places fewer than the price: 49000.
  EXPECT_EQ(text(am, 2), "49000");
  EXPECT_EQ(task.cur_line, 2);
  EXPECT_EQ(task.auto_mode, 0);
  EXPECT_EQ(task.overlay_block, nullptr);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles,
            (std::vector<std::string>{"", "Serial/Lot #", "Available", "Produced", ""}));
  EXPECT_EQ(lists[0].rows[0].texts[1], "L2401");
  EXPECT_EQ(lists[0].rows[1].texts[4], "4");
}

TEST_F(SerialPick, SerialsGiveALineOfOneEach) {
  line_of("SPRAY-300", "3", "42000000");
  // Marks without a quantity: each serial number counts as one, so three of them use up the 3
  // ordered.
  marks({{pick_kind::mark, 1}, {pick_kind::mark, 2}, {pick_kind::mark, 3}, {pick_kind::done}});
  zb_serial();
  shown();
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(text(qs, n), "1") << n;
    // The standard build names no kind and no number.
    if (invoicing::standard_build) {
      EXPECT_THAT(text(ds, n), Not(HasSubstr("SN:"))) << n;
    } else {
      EXPECT_THAT(text(ds, n), EndsWith(join(", SN:SN8841", n + 1))) << n;
    }
  }
  EXPECT_EQ(text(in, 4), "");
}

TEST_F(SerialPick, AMarkedQuantityKeepsItsDecimalsWithoutTrailingZeros) {
  for (const auto& [marked, filled] :
       {std::pair{"2.5", "2.5"}, std::pair{"2.0", "2"}, std::pair{"2.25", "2.25"}}) {
    // Empties the screen's record, so that no round sees the line filled by the one before.
    record::rcclr(0);
    line_of("CORN-101", "5", "2450000");
    marks({{pick_kind::mark, 1, "", marked}, {pick_kind::done}});
    zb_serial();
    shown();
    EXPECT_EQ(text(qs, 1), filled) << marked;
    EXPECT_EQ(text(in, 2), "") << marked;
  }
}

TEST_F(SerialPick, NothingChangesWithoutItemEntriesOrAChoice) {
  struct none_case {
    const char* what;
    const char* number;
    std::vector<dbselect::scripted_pick> steps;
    std::vector<std::string> messages;
  };
  // The mark of 500 is refused with a message and leaves the list open, so that case needs a
  // closing step of its own.
  const none_case cases[] = {
      {"no item", "", {}, {"800 You must specify an item first"}},
      {"no entries", "SOY-220", {}, {build_message(4, "No serial/lot/location numbers found")}},
      {"closed without a choice", "CORN-101", {{pick_kind::none}}, {}},
      {"a mark above the row",
       "CORN-101",
       {{pick_kind::mark, 1, "", "500"}, {pick_kind::none}},
       {"4 The quantity marked is more than the row holds"}},
  };
  for (const none_case& c : cases) {
    record::rcclr(0);
    if (*c.number) {
      line_of(c.number, "5", "100");
    } else {
      put_slot(*block(), qo, "5", 1);
    }
    // Taken after the line is typed, so the comparison below shows what zb_serial alone did.
    const std::vector<std::string> before = line(1);
    marks(c.steps);
    zb_serial();
    texts messages = shown();
    // The countdown notices are dropped, because the cases list only the other messages.
    std::erase_if(messages, [](const std::string& m) { return m.find("\rSelect") != m.npos; });
    EXPECT_EQ(messages, c.messages) << c.what;
    EXPECT_EQ(line(1), before) << c.what;
    EXPECT_EQ(text(in, 2), "") << c.what;
    EXPECT_EQ(task.auto_mode, 0) << c.what;
  }
}

TEST_F(SerialPick, WithoutTheFeatureNothingIsListed) {
  gbl().install_options.assign(kit_option, false);
  line_of("CORN-101", "5", "100");
  zb_serial();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
}

TEST_F(SerialPick, TheSubScreenStripsAScansLeadInAndQuitEmptiesTheEntry) {
  printers::printer_state* const state = printers::state_of(task);
  ASSERT_NE(state, nullptr);
  state->scan_lead_char[0] = '%';
  task.cur_prompt = serial_entry_prompt;
  task.cur_line = 1;
  // The doubled percent sign is printf's escape: the input is "%SN88413" with a single lead-in
  // character.
  std::snprintf(task.input_text, sizeof task.input_text, "%%SN88413");
  serial_bar_code();
  EXPECT_EQ(field::fld_text(0, serial_entry_prompt, 1), "SN88413");
  std::snprintf(task.input_text, sizeof task.input_text, "SN88414");
  serial_bar_code();  // no lead-in: left as typed
  // Still the earlier scan's number: without the lead-in the handler doesn't write the entry.
  EXPECT_EQ(field::fld_text(0, serial_entry_prompt, 1), "SN88413");
  state->scan_lead_char[0] = 0;

  serial_file();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(field::fld_text(0, serial_entry_prompt, 1), "SN88413");
  // Cleared so that the next check proves serial_quit sets the flag itself. Both handlers close
  // the screen, but only quitting empties the entry.
  clear_flag(task, close_screen);
  serial_quit();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(field::fld_text(0, serial_entry_prompt, 1), "");
  clear_flag(task, close_screen);
}

}  // namespace

namespace {

// With the customer's own entries only, an entry whose further link (byte 34 of the index by item)
// is not the invoice customer's is not listed: the demo's lots carry none.
TEST_F(SerialPick, TheCustomersOwnEntriesAloneAreListed) {
  gbl().install_options2.assign(0x2000, true);
  line_of("CORN-101", "5", "100");
  // A customer link that none of the lots carries. The item does have lots, as the tests above
  // show, so the message comes from the filter and not from an empty item.
  field::fld_put_num(0, prompt(nm), 1, 4321);
  const std::vector<std::string> before = line(1);
  zb_serial();
  texts messages = shown();
  std::erase_if(messages, [](const std::string& m) { return m.find("\rSelect") != m.npos; });
  EXPECT_THAT(messages, ElementsAre(build_message(4, "No serial/lot/location numbers found")));
  EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
  EXPECT_EQ(line(1), before);
}

TEST_F(SerialPick, TheSubScreenShowsTheCallingLinesPrice) {
  put_slot(*block(), up, "2450000", 2);
  task.cur_line = 2;
  PWS* const caller = &task;
  // The sub-screen runs as a task of its own, with its own record, and reaches the calling line
  // through pws_parent.
  as_other_task([&] {
    PWS& sub = *find_pws();
    sub.pws_parent = caller;
    sub.data_record = record::rctmp();
    serial_ini();
    EXPECT_EQ(field::fld_text(0, serial_price_prompt, 1), "2450000");
    // The pointer is nulled as the buffer is freed, so the task isn't left with a freed record.
    basecore::buf_free(std::exchange(sub.data_record, nullptr));
  });
  EXPECT_EQ(block()->serial_line, 2);
}

}  // namespace

namespace {

TEST_F(SerialPick, AForeignCurrencyLineGivesItsTwinsToTheLinesBelow) {
  line_of("CORN-101", "5", "2450000");
  // The foreign currency twin of the price sits one prompt after it and has a different value, so
  // a copy of the wrong field would show.
  field::fld_put(0, prompt(up) + 1, 1, "1225000");
  set_flag(task, multi_currency);
  marks({{pick_kind::mark, 1, "", "3"}, {pick_kind::mark, 2, "", "4"}, {pick_kind::done}});
  zb_serial();
  clear_flag(task, multi_currency);
  shown();
  EXPECT_EQ(text(up, 2), text(up, 1));
  EXPECT_EQ(field::fld_text(0, prompt(up) + 1, 2), field::fld_text(0, prompt(up) + 1, 1));
  EXPECT_EQ(text(qs, 2), "2");
}

TEST_F(SerialPick, AFullInvoiceKeepsWhatWasFilled) {
  line_of("CORN-101", "5", "2450000");
  // Text on the last line makes the invoice full, so there is no room to insert a line for the
  // second lot.
  put_slot(*block(), ds, "last", last_line(*block()));
  marks({{pick_kind::mark, 1, "", "3"}, {pick_kind::mark, 2, "", "4"}, {pick_kind::done}});
  zb_serial();
  EXPECT_THAT(shown(), Contains("800 Invoice can't have more than 500 lines"));
  EXPECT_EQ(text(qs, 1), "3");
  EXPECT_EQ(text(in, 1), "CORN-101.L2401");
  EXPECT_EQ(text(ds, last_line(*block())), "last");
}

}  // namespace
