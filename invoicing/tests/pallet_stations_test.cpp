// Two stations fill lines from one pallet: a lot that the other station holds is passed over with
// its holder's message, and the filed invoice takes from each lot exactly what its lines ship.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "invoicing/filing.h"
#include "invoicing/line_steps.h"
#include "invoicing/line_tools.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "record/indexes.h"
#include "record/records.h"
#include "tests/support/processes.h"

namespace {

using namespace invoicing;

// Quantities are compared as whole numbers with four decimals, so 40 shipped is 400,000.
constexpr int64_t unit = 10'000;

// Starts each test with the terms flags cleared and no messages waiting. shown() hands over what
// has been displayed so far, so calling it here keeps start-up messages out of the later checks.
struct PalletStations : invoice_test {
  PalletStations() {
    settings("", "RIGHT 4,9 = 43\nRIGHT 4,22 = 1\n");
    start();
    block()->document.terms_block.flags = 0;
    shown();
  }
  dma best(file_kind kind, std::string_view number) const {
    index_key key = key_of(number);
    return record::ixbest(db, gbl().file_tables[db].of(kind).index(1), key);
  }
  // Reads the record again on each call, so values taken before and after filing can be compared;
  // unique_buf frees the buffer.
  int64_t on_hand(dma lot) const {
    return field::fld_num(unique_buf(record::rcred(db, lot)).get(), -6, 4);
  }
  // A charge sale to C100 with the line accounts that filing asks for.
  void header() const {
    // Accounts go into the prompts as record numbers, not text; each ".10" goes in the prompt
    // right after its main account.
    const auto account = [&](std::string_view n) { return best(file_kind::ledger, n); };
    put_slot(*block(), nm, "C100");
    put_slot_link(*block(), nm, best(file_kind::name, "C100"));
    put_slot(*block(), dt, "03/02/2026");
    put_slot(*block(), tr, "NET 30");
    field::fld_put_num(0, prompt(tc), 1, account("2200"));
    field::fld_put_num(0, prompt(tn), 1, account("1200"));
    field::fld_put_num(0, prompt(tn) + 1, 1, account(".10"));
    field::fld_put_num(0, prompt(cc), 1, account("1010"));
    put_slot(*block(), ds, "Hybrid Seed Corn 101", 1);
    put_slot(*block(), up, "100000", 1);
    put_slot(*block(), uc, "500000", 1);
    put_slot(*block(), kt, "3", 1);
    field::fld_put_num(0, prompt(ac), 1, account("4010"));
    field::fld_put_num(0, prompt(ac) + 1, 1, account(".10"));
    field::fld_put_num(0, prompt(hc), 1, account("5010"));
    field::fld_put_num(0, prompt(hi), 1, account("1300"));
  }
};

TEST_F(PalletStations, ALotHeldElsewhereIsPassedOverAndTheOtherDropsByWhatWasFiled) {
  // Starting quantities are read before anything is locked or filed, so the checks below rest on
  // differences and not on fixed stock figures.
  const dma l2401 = best(file_kind::inventory_aux, "L2401");
  const dma l2402 = best(file_kind::inventory_aux, "L2402");
  const int64_t first_before = on_hand(l2401), second_before = on_hand(l2402);
  other_station bob(join(company, "/COMPANY.DB"));
  // The lock must be held before PalletTag runs; without it L2401 could be used and the rest would
  // prove nothing.
  ASSERT_EQ(bob.ask("lock ", l2401), "1");

  header();
  put_slot(*block(), qs, "40", 1);
  // Sets the state a typed tag leaves behind: current prompt and line, the input text, and the
  // same tag in the column.
  task.cur_prompt = prompt(col0);
  task.cur_line = 1;
  std::snprintf(task.input_text, sizeof task.input_text, "P0003");
  put_slot(*block(), col0, "P0003", 1);
  PalletTag();
  const texts messages = shown();
  ASSERT_EQ(messages.size(), 1u) << join(messages.size());
  EXPECT_THAT(messages[0], AllOf(StartsWith("2000000 User "), HasSubstr("has this record locked")));
  EXPECT_EQ(text(in, 1), "CORN-101.L2402");
  EXPECT_EQ(text(qs, 1), "40");

  // Filing goes through while the other station still holds L2401, since no line ships from that
  // lot.
  file();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(on_hand(l2402), second_before - 40 * unit);
  EXPECT_EQ(bob.ask("unlock ", l2401), "1");
  EXPECT_EQ(on_hand(l2401), first_before);

  // The lots' pick opened afterwards lists what is left.
  gbl().install_options.assign(kit_option, true);
  // The line now names the item without a lot, so that zb_serial has lots to offer.
  put_slot(*block(), in, "CORN-101", 1);
  put_slot_link(*block(), in, best(file_kind::inventory, "CORN-101"), 1);
  put_slot(*block(), qo, "5", 1);
  task.cur_line = 1;
  // Discards lists recorded earlier, so the count of one below covers zb_serial alone; the
  // scripted answer must also be in place before that call.
  dbselect::take_pick_lists();
  dbselect::script_pick({dbselect::pick_kind::none});
  zb_serial();
  // The option lives in global state, so it is put back before the checks, where a failed ASSERT
  // would leave the test early.
  gbl().install_options.assign(kit_option, false);
  shown();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].rows.size(), 2u);
  EXPECT_EQ(lists[0].rows[1].texts[1], "L2402");
  // Dividing by 100 turns four decimals into two: the 400,000 shipped counts as 4,000 here, which
  // is 40 with two decimals.
  EXPECT_EQ(lists[0].rows[1].texts[2], text::text_unscale((second_before - 40 * unit) / 100, 2));
}

}  // namespace
