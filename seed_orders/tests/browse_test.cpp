// The browse of stored seed orders and the search keys that narrow it: one key of each kind of
// value the screen's key prompts test.
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "record/dictionary.h"
#include "record/locks.h"
#include "record/records.h"
#include "seed_orders/key_filter.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

struct SeedBrowse : seed_test {
  SeedBrowse() { start(); }
  void pick(size_t row) { dbselect::script_pick({dbselect::pick_kind::row, row}); }
  void pick_none() { dbselect::script_pick({dbselect::pick_kind::none}); }
  std::vector<std::string> listed() {
    std::vector<std::string> rows;
    const std::vector<dbselect::shown_list> lists = dbselect::take_pick_lists();
    EXPECT_EQ(lists.size(), 1u);
    if (lists.empty()) return rows;
    for (const dbselect::pick_row& row : lists[0].rows) {
      std::string joined;
      for (size_t i = 0; i < row.texts.size(); ++i) joined += (i ? " | " : "") + row.texts[i];
      rows.push_back(joined);
    }
    return rows;
  }
  // The numbers of the orders that `next` finds with the key typed at the prompt, from the start.
  std::vector<std::string> found_with(uint16_t prompt_number, std::string_view key, int line = 1) {
    clear();
    task.cur_prompt = prompt_number;
    task.cur_line = static_cast<uint16_t>(line);
    field::fld_put(0, prompt_number, line, key);
    setkey();
    std::vector<std::string> numbers;
    for (int guard = 0; guard < 10; ++guard) {
      next();
      if (wb().order_address == 0) break;
      numbers.push_back(text(on));
    }
    EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
    return numbers;
  }
};

TEST_F(SeedBrowse, NextAndPreviousWalkTheNumbersAndEndOnANewOrder) {
  next();
  EXPECT_EQ(text(on), "6999");
  EXPECT_EQ(text(mode), "Select:");
  next();
  EXPECT_EQ(text(on), "7000");
  next();
  EXPECT_EQ(text(on), "7001");
  next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(text(on), "7002");
  EXPECT_EQ(text(mode), "Add:");
  EXPECT_EQ(wb().order_address, 0);
  EXPECT_EQ(wb().loaded_order, nullptr);

  previous();
  EXPECT_EQ(text(on), "7001");
  previous();
  EXPECT_EQ(text(on), "7000");
  previous();
  previous();
  EXPECT_THAT(shown(), ElementsAre("2000000 At beginning of file - no more matches"));
  EXPECT_EQ(text(on), "7002");
}

TEST_F(SeedBrowse, PreviousOnANewScreenStartsFromTheTypedNumber) {
  put_slot(wb(), on, "7001");
  previous();
  EXPECT_EQ(text(on), "7000");
}

TEST_F(SeedBrowse, TheGroupListsEveryOrderAndLoadsTheOneChosen) {
  pick(2);
  group();
  EXPECT_THAT(listed(),
              ElementsAre("02/20/26 | 6999 | Miller Family Farms | HYBRID X8120",
                          "03/02/26 | 7000 | Miller Family Farms | SOYBEAN PRAIRIE "
                          "2950\xFFHYBRID X8120",
                          "03/05/26 | 7001 | Smith Brothers Dairy | SOYBEAN PRAIRIE 2950"));
  EXPECT_EQ(text(on), "7000");
  EXPECT_EQ(wb().browse_key[0], 0);  // a choice starts the walk again
  pick_none();
  group();
  listed();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(text(on), "7002");
}

TEST_F(SeedBrowse, TheSalesmanRulePassesOverOtherSalesmensOrders) {
  gbl().station.user_name = "ORTEGA";
  wb().lsv = 1;
  next();
  EXPECT_EQ(text(on), "7001");
  next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  pick(1);
  group();
  EXPECT_THAT(listed(), ElementsAre(HasSubstr("7001")));
}

TEST_F(SeedBrowse, AChangedOrderIsAbandonedOnlyWhenTheUserSaysSo) {
  show_order("7000", true);
  wb().entry_made = 1;
  error::script_answer("Abandon your changes", "N");
  next();
  EXPECT_EQ(text(on), "7000");
  EXPECT_EQ(wb().order_changed, 1);
  error::script_answer("Abandon your changes", "Y");
  next();
  EXPECT_THAT(shown(), ElementsAre("100400 Abandon your changes", "100400 Abandon your changes"));
  EXPECT_EQ(text(on), "7001");  // on from the order shown
  EXPECT_EQ(wb().order_changed, 0);
  EXPECT_FALSE(record::WarnPWSLockSet());  // the lock of 7000 went with its changes
}

TEST_F(SeedBrowse, EachKindOfKeyNarrowsTheBrowse) {
  // 7000's second line has the code C and an invoice; 7001 draws on 7000 as its contract order.
  const dma invoice = [&] {
    const unique_buf made(record::rcalc(db, record::dadfil(db, "ZB")));
    field::fld_put(made.get(), 1, 1, "INV-77");
    return record::rcwrt(db, made.get());
  }();
  change(order("7000"), [&](buf_block* r) {
    field::fld_put(r, seed_order::line_code, 2, "C");
    field::fld_put_num(r, seed_order::invoices, 1, invoice);
  });
  change(order("7001"), [&](buf_block* r) {
    field::fld_put_num(r, seed_order::contract_orders, 1, order("7000"));
  });
  const struct {
    uint16_t prompt;
    const char* key;
    std::vector<std::string> found;
  } cases[] = {
      {zr_screen::on, "7001", {"7001"}},                 // 8: a text
      {zr_screen::on, "6999..7000", {"6999", "7000"}},   // 8: a range
      {zr_screen::od, "03/05/2026", {"7001"}},           // 3: a day
      {zr_screen::od, ">03/01/2026", {"7000", "7001"}},  // 3
      {83, "36", {"7001"}},                              // 4: a unit price held as text
      {zr_screen::fl, "0", {"6999"}},                    // 15: status letters
      {zr_screen::na, "SMITH*", {"7001"}},               // 8: the customer's name
      {zr_screen::na, "=C100", {"6999", "7000"}},        // 16: the customer itself
      {61, "C", {"7000"}},                               // 18: line codes
      {57, "INV-77", {"7000"}},                          // the invoice's number
      {57, "=INV-77", {"7000"}},                         // the invoice itself
      {zr_screen::cs, "7000", {"7001"}},                 // the contract order's number
      {zr_screen::in, "CN-8120", {"6999", "7000"}},      // an item of any line
      {78, "HYBRID*", {"6999", "7000"}},                 // a description of any line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.prompt, " ", c.key));
    EXPECT_EQ(found_with(c.prompt, c.key), c.found);
  }
}

TEST_F(SeedBrowse, OnlyKeyPromptsTakeKeys) {
  task.cur_prompt = zr_screen::on;
  EXPECT_EQ(order_key_filter(task, db, 1), 0);
  task.cur_prompt = prompt(ps);  // the PLS factor is no key prompt
  EXPECT_EQ(order_key_filter(task, db, 1), 1);
  field::fld_put(0, prompt(ps), 1, "450800");
  setkey();
  EXPECT_EQ(wb().search_state.key_count, 0);
  // The filter of the order on the screen: every order passes while no key is set.
  show_order("7000");
  EXPECT_EQ(order_key_filter(task, db, 0), 1);
}

}  // namespace
