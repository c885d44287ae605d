// The estimate lines: extensions, the totals by kind of item, and the item prompt of a line.
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "record/records.h"
#include "sales/price_fields.h"

using namespace jobs;

namespace {

// Tests for the estimate lines run against a started job screen. A pick scripted by one test would
// answer the next test's item list, so the scripted picks are cleared both before and after a
// test, and recorded lists are drained before it.
struct job_estimate : job_test {
  void SetUp() override {
    start();
    ASSERT_NE(block_of(task), nullptr);
    shown();
    dbselect::clear_picks();
    dbselect::take_pick_lists();
  }
  void TearDown() override { dbselect::clear_picks(); }

  struct line {
    std::string quantity;
    std::string item;  // an item number, "#" + an address, or empty
    std::string price;
  };
  void lines(const std::vector<line>& all) {
    int n = 0;
    for (const line& each : all) {
      ++n;
      put(qo, each.quantity, n);
      put(up, each.price, n);
      if (each.item.starts_with('#')) {
        put_link(in, std::stoll(each.item.substr(1)), n);
      } else if (!each.item.empty()) {
        put(in, each.item, n);
        put_link(in, find("INVENTORY", each.item), n);
      }
    }
  }
  struct totals {
    std::string xp, par, lab, oth, est;
    bool operator==(const totals&) const = default;
  };
  totals shown_totals() const {
    return {text(xp, 0), text(par), text(lab), text(oth), text(est)};
  }

  // Changes a stored item's flag words.
  dma item_with(std::string_view number, uint16_t flags, uint32_t price_flags = 0) {
    // The change goes to the stored record, not to the screen, so it outlasts the call and a later
    // case sees it until the item is written again. Both flag words are replaced whole: leaving
    // out price_flags sets them to 0.
    const dma item = find("INVENTORY", number);
    const unique_buf held(record::rcredl(db, item));
    field::fld_put_num(held.get(), get::item_field::flags, sales::price_field::narrow, flags);
    field::fld_put_num(held.get(), sales::price_field::price_flags, sales::price_field::word,
                       price_flags);
    record::rcwrt(db, held.get());
    return item;
  }
};

// GoogleTest finds this by its name and argument types and uses it to print a totals value when an
// expectation fails.
void PrintTo(const job_estimate::totals& t, std::ostream* out) {
  *out << "XP \"" << t.xp << "\" PAR " << t.par << " LAB " << t.lab << " OTH " << t.oth << " EST "
       << t.est;
}

TEST_F(job_estimate, LinesAreExtendedAndTotalledByKind) {
  const std::string other_item = std::to_string(item_with("FERT-1020", 0x10));
  const std::string not_an_item = std::to_string(find("NAME", "C100"));
  struct estimate_case {
    const char* name;
    std::vector<line> lines;
    totals want;
  };
  const estimate_case cases[] = {
      {"labour, parts and a line without item",
       {{"8", "LABOR1", "4500"}, {"10", "HERB-25", "8900"}, {"", "", "5000"}},
       {"36000\xFF" "89000\xFF" "5000", "89000", "36000", "5000", "130000"}},
      {"an empty quantity counts as 1; decimals are kept",
       {{"", "HERB-25", "8900"}, {"2.5", "HERB-25", "1001"}},
       {"8900\xFF" "2503", "11403", "0", "0", "11403"}},
      {"the first empty price ends the walk",
       {{"1", "HERB-25", "100"}, {"2", "LABOR1", ""}, {"3", "LABOR1", "700"}},
       {"100", "100", "0", "0", "100"}},
      {"bit 0x10 alone is other; an unreadable item is other",
       {{"1", "#" + other_item, "300"}, {"1", "#" + not_an_item, "40"}},
       {"300\xFF" "40", "0", "0", "340", "340"}},
      {"no lines", {}, {"", "0", "0", "0", "0"}},
      {"a price that reads no number is left out",
       {{"8", "LABOR1", "4500"}, {"1", "", "12,50"}, {"1", "", "5000"}},
       {"36000\xFF\xFF" "5000", "0", "36000", "5000", "41000"}},
  };
  for (const estimate_case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const slot s : {qo, in, up, xp, par, lab, oth, est}) put(s, "", 0);
    field::fld_del_num(0, prompt(in), 0);
    lines(c.lines);
    recompute_estimate(task, block());
    EXPECT_EQ(shown_totals(), c.want);
    EXPECT_THAT(shown(), IsEmpty()) << "the display tells nothing";
  }
}

TEST_F(job_estimate, ThePriceLeftOutIsToldOnceAsTheClerkLeavesIt) {
  lines({{"8", "LABOR1", "4500"}, {"1", "", "5000"}});
  // The handler names the line being left, while the display path in the test above stays silent
  // about the same kind of text.
  enter(up, "12,50", amount, 2);
  EXPECT_EQ(shown(), texts{"44 Estimate line 2: the unit price \"12,50\" is not a number; the "
                           "line is left out"});
  EXPECT_EQ(shown_totals(), (totals{"36000", "0", "36000", "0", "36000"}));
  enter(qo, "2x", amount, 1);
  EXPECT_EQ(shown(), texts{"44 Estimate line 1: the quantity \"2x\" is not a number; the line "
                           "is left out"});
  // A good price at the line tells nothing.
  enter(up, "1250", amount, 2);
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(text(est), "1250");
  // Enter on a price goes on to the next line's quantity.
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  EXPECT_EQ(task.cur_line, 3);
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(job_estimate, TheJobShownHasItsEstimateRecomputed) {
  // Emptied first, so that the "0" below can only come from showing the job.
  put(est, "");
  show(job("J1001"));
  EXPECT_EQ(text(est), "0") << "written also when 0";
}

struct item_step {
  const char* name;
  uint16_t flags;
  uint32_t price_flags;
  std::string price, description;
  uint64_t status_on_entry;
  slot cursor;
  std::string description_after;
};

TEST_F(job_estimate, TheItemPromptChoosesWhereTheCursorGoes) {
  const item_step steps[] = {
      // A line without a price: the item's description comes in, and the cursor goes to UP.
      {"no price", 0, 0, "", "", 0, up, "Broadleaf Herbicide"},
      {"a price of 0", 0, 0, "0", "Mine", 0, up, "Mine"},
      {"price typed (0x1000)", 0x1000, 0, "8900", "Mine", 0, up, "Mine"},
      {"no description", 0, 0, "8900", "", 0, ds, ""},
      {"describe (price flag 0x8)", 0, 0x8, "8900", "Mine", 0, ds, "Mine"},
      {"everything there: the cursor stays", 0, 0, "8900", "Mine", 0, in, "Mine"},
      // A look-up that was chosen anew takes the item's description over the one typed.
      {"chosen anew", 0, 0, "8900", "Mine", 1, in, "Broadleaf Herbicide"},
  };
  const dma herbicide = find("INVENTORY", "HERB-25");
  for (const item_step& s : steps) {
    SCOPED_TRACE(s.name);
    // The item is written anew for each step, since the flags of the step before are still stored
    // in it.
    item_with("HERB-25", s.flags, s.price_flags);
    put(up, s.price, 1);
    put(ds, s.description, 1);
    // With the extensions emptied and no quantity on the line, a recomputation has to write 1 x
    // the price: "8900" for 8900, "0" for a price of 0, and nothing for an empty price.
    put(xp, "", 0);
    task.cur_prompt = prompt(in);
    task.cur_line = 1;
    task.last_key = 13;
    task.exit_code = 13;
    clear_flag(task, goto_prompt);
    text::copy_text(task.input_text, sizeof task.input_text, "HERB-25");
    put(in, "HERB-25", 1);
    // A value of 1 marks the look-up as a fresh choice. It decides whether a description already
    // typed is replaced: "Mine" survives with 0 and gives way to "Broadleaf Herbicide" with 1.
    gbl().lookup_result.store(s.status_on_entry);
    inventory();
    shown();  // the item's box
    EXPECT_EQ(link(in, 1), herbicide);
    EXPECT_EQ(task.cur_prompt, prompt(s.cursor));
    EXPECT_TRUE(has_flag(task, goto_prompt));
    EXPECT_EQ(text(ds, 1), s.description_after);
    EXPECT_EQ(text(xp, 0), s.price.empty() ? "" : std::to_string(std::stoll(s.price)))
        << "recomputed";
  }
}

TEST_F(job_estimate, AStarOpensTheItemListAndNothingFoundKeepsTheCursor) {
  // The pick has to be scripted before the handler runs, because the item list takes its answer
  // from the script while it is open.
  dbselect::script_pick({dbselect::pick_kind::text, 0, "HERB-25"});
  enter(in, "HERB", inventory, 1, '*');
  EXPECT_EQ(gbl().lookup_result.bits(), 1u) << "the chosen item is noted";
  shown();  // the item's box
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(link(in, 1), find("INVENTORY", "HERB-25"));
  EXPECT_EQ(text(ds, 1), "Broadleaf Herbicide");
  EXPECT_EQ(task.cur_prompt, prompt(up));

  // The text "kept" is a marker: a recomputation would overwrite it with an extension or a blank.
  put(xp, "kept", 1);
  put(ds, "", 2);
  dbselect::script_pick({dbselect::pick_kind::none});
  enter(in, "NOSUCHITEM", inventory, 2);
  dbselect::take_pick_lists();
  shown();
  EXPECT_EQ(link(in, 2), 0);
  EXPECT_EQ(task.cur_prompt, prompt(in)) << "the cursor stays in the item";
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(text(xp, 1), "kept") << "nothing is recomputed";
  EXPECT_EQ(text(ds, 2), "");
}

TEST_F(job_estimate, AnEmptyItemIsATextLine) {
  // A line with a price but no item still needs words to say what it charges for, so the cursor
  // goes to the description and no link is stored.
  put(up, "5000", 1);
  enter(in, "", inventory, 1);
  EXPECT_EQ(link(in, 1), 0);
  EXPECT_EQ(task.cur_prompt, prompt(ds));
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

}  // namespace
