// The box items' list, the box totals and the cursor rules of the line columns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "invoicing/line_tools.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"

namespace {

using namespace invoicing;

struct BoxTools : invoice_test {
  void SetUp() override {
    start();
    put_slot(*block(), dt, "03/15/2026");
    dbselect::clear_picks();
    dbselect::take_pick_lists();
    shown();
  }
  void TearDown() override { dbselect::clear_picks(); }
  dma item(std::string_view number) const {
    index_key key = key_of(number);
    return record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  }
  void lines(const std::vector<std::pair<const char*, const char*>>& items) {
    int line = 0;
    for (const auto& [number, ordered] : items) {
      ++line;
      put_slot(*block(), in, number, line);
      put_slot_link(*block(), in, item(number), line);
      put_slot(*block(), qo, ordered, line);
    }
  }
  std::vector<std::string> totals() const {
    const uint16_t qt = screen::pmtlbl("QT");
    return {field::fld_text(0, qt, 1), field::fld_text(0, qt, 2), field::fld_text(0, qt, 3)};
  }
};

TEST_F(BoxTools, TheBoxListShowsEveryBoxAndEntersTheChoice) {
  const uint16_t at = prompt(in);
  field::fld_put(task.screen_record, 32, at, "KEEP\xFE");
  task.cur_prompt = at;
  task.cur_line = 1;
  dbselect::script_pick({dbselect::pick_kind::text, 0, "BOX-M"});
  box_list();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_GE(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles,
            (std::vector<std::string>{"BoxCode{{x70}}Dimensions{{r270}}Weight{{r320}}Cost"}));
  ASSERT_EQ(lists[0].rows.size(), 3u);
  std::vector<std::string> rows;
  for (const auto& row : lists[0].rows) rows.push_back(row.texts[0]);
  EXPECT_THAT(rows,
              testing::UnorderedElementsAre("BOX-S;{{x70,l180}}12x12x12{{r270}}1.50{{r320}}2.50",
                                            "BOX-M;{{x70,l180}}18x18x18{{r270}}2.50{{r320}}4.00",
                                            "BOX-L;{{x70,l180}}24x24x24{{r270}}4.00{{r320}}6.00"));
  ASSERT_NE(lists[0].chosen, 0u);
  EXPECT_THAT(rows[lists[0].chosen - 1], StartsWith("BOX-M;"));
  EXPECT_EQ(field::fld_text(task.screen_record, 32, at), "KEEP\xFE");
  EXPECT_EQ(link(in, 1), item("BOX-M"));
  // The standard build has no box items: the choice is entered as any other item.
  EXPECT_EQ(text(kt, 1), invoicing::standard_build ? "" : "6");
  EXPECT_EQ(text(qo, 1), invoicing::standard_build ? "" : "1");
  shown();
}

TEST_F(BoxTools, TheTotalsCountTheCurrentBoxTheItemsAndTheBoxes) {
  struct totals_case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> lines;
    int cursor;
    std::vector<std::string> totals;
  };
  const totals_case cases[] = {
      {"in the first box",
       {{"BOX-S", "1"}, {"CORN-101", "5"}, {"SOY-220", "3"}, {"BOX-M", "1"}, {"HERB-25", "2"}},
       3,
       {"8", "10", "2"}},
      {"no box above",
       {{"CORN-101", "5"}, {"SOY-220", "3"}, {"BOX-M", "1"}, {"HERB-25", "2"}},
       1,
       {"8", "10", "1"}},
      {"in the last box",
       {{"BOX-S", "1"}, {"CORN-101", "5"}, {"BOX-M", "1"}, {"HERB-25", "2"}},
       4,
       {"2", "7", "2"}},
  };
  for (const totals_case& c : cases) {
    record::rcclr(0);
    lines(c.lines);
    task.cur_line = static_cast<uint16_t>(c.cursor);
    zb_qty_totals();
    EXPECT_EQ(totals(), c.totals) << c.what;
  }
}

TEST_F(BoxTools, AnEmptyLineKeepsTheCursorInTheItemColumn) {
  task.cur_line = 2;
  task.cur_prompt = prompt(qo);
  stay_in_cols();
  EXPECT_EQ(task.cur_prompt, prompt(in));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  clear_flag(task, goto_prompt);
  put_slot(*block(), ds, "A note", 2);
  task.cur_prompt = prompt(qo);
  stay_in_cols();
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  EXPECT_FALSE(has_flag(task, goto_prompt));
}

TEST_F(BoxTools, TheCostKeySwitchesBetweenPriceAndCostColumns) {
  const std::pair<slot, slot> moves[] = {{qo, qo}, {qs, qs}, {in, in}, {ds, ds}, {up, uc}, {uc, up},
                                         {am, hc}, {hc, am}, {ac, hi}, {tx, hi}, {hi, ac}};
  for (const auto& [from, to] : moves) {
    task.cur_prompt = prompt(from);
    cost_price_cols();
    EXPECT_EQ(task.cur_prompt, prompt(to)) << prompt_codes[from];
    EXPECT_TRUE(has_flag(task, goto_prompt)) << prompt_codes[from];
    clear_flag(task, goto_prompt);
  }
  task.cur_prompt = prompt(nm);
  cost_price_cols();
  EXPECT_EQ(task.cur_prompt, prompt(nm));
  EXPECT_FALSE(has_flag(task, goto_prompt));
}

}  // namespace
