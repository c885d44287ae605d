// The order of the seed order's lines: the resort by category, variety, description, lot and
// contract order with its "+" marks, the sort by a double-clicked column, and the pages.
#include <cstring>
#include <map>
#include <tuple>

#include "platform/error/transcript.h"
#include "screen/prompt/page_switch.h"
#include "seed_orders/line_order.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

constexpr char resort_question[] = "Resort item lines by specie, variety and lot number";
constexpr char column_question[] = "Re-sort lines by this column";

// Everything one line holds in the screen's line prompts but its line code: each prompt's text
// and number value.
// A column's lines as the screen's record holds the whole field: separated by 0xFF.
std::string column(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t k = 0; k < lines.size(); ++k) out += (k ? "\xFF" : "") + lines[k];
  return out;
}

using line_bytes = std::map<uint16_t, std::pair<std::string, int64_t>>;

struct SeedLineOrder : seed_test {
  void SetUp() override {
    start();
    soybean = find(file_kind::inventory, "SB-2950");
    corn = find(file_kind::inventory, "CN-8120");
    l601 = lot_of("7000");
    l602 = lot_of("7001");
    ASSERT_NE(soybean, 0);
    ASSERT_NE(corn, 0);
    ASSERT_NE(l601, 0);
    ASSERT_NE(l602, 0);
    // The items' category, variety and description, in upper and lower case and with blanks the
    // key leaves out.
    change(soybean, [](buf_block* r) {
      field::fld_put(r, seed_item::category, 1, " soybean ");
      field::fld_put(r, seed_item::variety, 1, "S29");
      field::fld_put(r, seed_item::description, 1, "Soybean");
    });
    change(corn, [](buf_block* r) {
      field::fld_put(r, seed_item::category, 1, "CORN");
      field::fld_put(r, seed_item::variety, 1, "HYBRID");
      field::fld_put(r, seed_item::description, 1, "Corn");
    });
  }
  // The lot of a demo order's first line: L601 on 7000, L602 on 7001.
  dma lot_of(std::string_view number) {
    const unique_buf demo(record::rcred(db, order(number)));
    return demo ? static_cast<dma>(field::fld_num(demo.get(), seed_order::lot, 1)) : 0;
  }
  void line(int n, dma item, dma lot, std::string_view description, dma contract = 0) {
    if (item) put_slot_link(wb(), in, item, n);
    if (lot) put_slot_link(wb(), in, lot, n, 1);
    if (contract) put_slot_link(wb(), cs, contract, n);
    put_slot(wb(), de, description, n);
    put_slot(wb(), qo, std::to_string(n), n);
    put_slot(wb(), lc, "X", n);
    put_slot(wb(), tra, "T" + std::to_string(n), n);
    put_slot(wb(), lbn, "B" + std::to_string(n), n);
    put_slot(wb(), lg, "4010-" + std::to_string(n), n);
    for (int k = 0; k <= 5; ++k) put_slot_link(wb(), lg, 100 * n + k, n, k);
  }
  line_bytes bytes_of(int n) {
    line_bytes out;
    for (const uint16_t p : line_prompts_of(task, wb())) {
      if (p == prompt(lc)) continue;
      out[p] = {field::fld_text(0, p, n), field::fld_num(0, p, n)};
    }
    return out;
  }
  dma soybean = 0, corn = 0, l601 = 0, l602 = 0;
};

TEST_F(SeedLineOrder, LinePromptsTakeTheWholeLineGroup) {
  const std::vector<uint16_t> prompts = line_prompts_of(task, wb());
  for (const slot s : {in, de, qo, oq, up, lc, tra, lbn, wvl, cs, eu, tx, lg}) {
    SCOPED_TRACE(prompt_codes[s]);
    EXPECT_THAT(prompts, Contains(prompt(s)));
  }
  for (int k = 1; k <= 5; ++k) EXPECT_THAT(prompts, Contains(prompt(lg) + k));
  EXPECT_THAT(prompts, Contains(prompt(in) + 1));
  for (const slot s : {on, od, na, gt, tp, fl}) {  // header prompts and totals stay
    SCOPED_TRACE(prompt_codes[s]);
    EXPECT_THAT(prompts, Not(Contains(prompt(s))));
  }
}

TEST_F(SeedLineOrder, ResortMovesWholeLinesAndMarksTheLotContinued) {
  const std::string long_text(199, 'D');
  line(1, 0, 0, "NOTE LINE");
  line(2, soybean, l601, long_text);
  line(3, corn, 0, "Corn");
  line(4, soybean, l602, "Soybean");
  line(5, soybean, l601, "Soybean", order("7000"));
  std::vector<line_bytes> before{{}};
  for (int n = 1; n <= 5; ++n) before.push_back(bytes_of(n));

  error::script_answer(resort_question, "Y");
  ResortVariety();
  EXPECT_THAT(error::untaken_answers(), IsEmpty());
  EXPECT_THAT(shown(), ElementsAre(std::string("100420 ") + resort_question));

  // The keys compare part by part and a line goes before the next when it is not below it:
  // SOYBEAN L602, SOYBEAN L601 with contract 7000, SOYBEAN L601, CORN, then the line with no
  // item on its empty keys.
  const int from[] = {0, 4, 5, 2, 3, 1};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(bytes_of(n), before[from[n]]);
  }
  // The columns as the screen's record holds them, each line's texts whole.
  EXPECT_EQ(field::fld_text(0, prompt(de), 0),
            column({"Soybean", "Soybean", long_text, "Corn", "NOTE LINE"}));
  EXPECT_EQ(field::fld_text(0, prompt(tra), 0), column({"T4", "T5", "T2", "T3", "T1"}));
  EXPECT_EQ(field::fld_text(0, prompt(lbn), 0), column({"B4", "B5", "B2", "B3", "B1"}));
  EXPECT_EQ(link(lg, 3, 5), 205);
  // Every code "X" is gone; the second line of lot L601 is marked.
  EXPECT_EQ(field::fld_text(0, prompt(lc), 0), column({"", "", "+"}));
}

TEST_F(SeedLineOrder, ResortAnsweredNoLeavesTheLines) {
  line(1, corn, 0, "Corn");
  line(2, soybean, l601, "Soybean");
  const std::string de_before = field::fld_text(0, prompt(de), 0);
  error::script_answer(resort_question, "N");
  ResortVariety();
  EXPECT_THAT(shown(), ElementsAre(std::string("100420 ") + resort_question));
  EXPECT_EQ(field::fld_text(0, prompt(de), 0), de_before);
  EXPECT_EQ(field::fld_text(0, prompt(lc), 0), column({"X", "X"}));
}

struct column_case {
  slot column;
  std::vector<std::string> texts;
  std::vector<std::string> sorted;
};

TEST_F(SeedLineOrder, SortLinesByTheDoubleClickedColumn) {
  const column_case cases[] = {
      // The item number without its lot first, then the whole text.
      {in,
       {"SB-2950", "CN-8120.L1", "SB-2950.L602", "SB-2950.L601"},
       {"SB-2950.L602", "SB-2950.L601", "SB-2950", "CN-8120.L1"}},
      // A quantity column by its numbers, not its characters.
      {qo, {"9", "100.5", "-2", "10"}, {"100.5", "10", "9", "-2"}},
      // Any other column by its characters.
      {de, {"ALFALFA", "CORN", "BROME", "ZINNIA"}, {"ZINNIA", "CORN", "BROME", "ALFALFA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(prompt_codes[c.column]);
    for (const slot s : {in, qo, de, tra}) field::fld_put(0, prompt(s), 0, "");
    for (size_t n = 0; n < c.texts.size(); ++n) {
      const int line = static_cast<int>(n + 1);
      put_slot(wb(), c.column, c.texts[n], line);
      put_slot(wb(), tra, c.texts[n] + "/T", line);  // a hidden prompt of the same line
      if (c.column != de) put_slot(wb(), de, "D" + c.texts[n], line);
    }
    task.prev_prompt = task.mouse_prompt = task.cur_prompt = prompt(c.column);
    task.click_kind = 3;
    task.exit_code = 33;
    error::script_answer(column_question, "Y");
    SortLines();
    EXPECT_THAT(error::untaken_answers(), IsEmpty());
    EXPECT_THAT(shown(), ElementsAre(std::string("100420 ") + column_question));
    for (size_t n = 0; n < c.sorted.size(); ++n) {
      const int line = static_cast<int>(n + 1);
      EXPECT_EQ(text(c.column, line), c.sorted[n]);
      EXPECT_EQ(text(tra, line), c.sorted[n] + "/T");
    }
  }
}

TEST_F(SeedLineOrder, SortLinesOnlyOnADoubleClickWithText) {
  const struct {
    uint16_t click_kind;
    bool same_prompt;
    uint16_t exit_code;
    bool text;
    bool asked;
  } cases[] = {
      {3, true, 33, true, true},  {3, true, 27, true, true},  {1, true, 33, true, false},
      {3, false, 33, true, false}, {3, true, 13, true, false}, {3, true, 33, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.click_kind << c.same_prompt << c.exit_code << c.text);
    field::fld_put(0, prompt(de), 0, "");
    if (c.text) {
      put_slot(wb(), de, "A", 1);
      put_slot(wb(), de, "B", 2);
    }
    task.prev_prompt = task.cur_prompt = prompt(de);
    task.mouse_prompt = c.same_prompt ? prompt(de) : prompt(qo);
    task.click_kind = c.click_kind;
    task.exit_code = c.exit_code;
    error::script_answer(column_question, "Y");
    SortLines();
    EXPECT_EQ(error::untaken_answers().empty(), c.asked);
    EXPECT_EQ(shown(), c.asked ? texts{std::string("100420 ") + column_question} : texts{});
    error::clear_script();
    if (c.text) {
      EXPECT_EQ(text(de, 1), c.asked ? "B" : "A");
    }
  }
}

TEST_F(SeedLineOrder, NextPageWrapsBothWaysAndGoesToTheNamedPage) {
  ASSERT_EQ(task.max_page, 2);
  const struct {
    int from;
    uint16_t exit_code;
    const char* arg;
    int to;
    uint16_t exit_after;
  } cases[] = {
      {1, 23, "", 2, 0}, {2, 23, "", 1, 0}, {2, 24, "", 1, 0}, {1, 24, "", 2, 0},
      {1, 0, "2", 2, 0}, {2, 0, "0", 1, 0}, {2, 5, "", 1, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.exit_code << " " << c.arg);
    screen::screen_page(c.from);
    ASSERT_EQ(screen::screen_page(0), c.from);
    task.exit_code = c.exit_code;
    std::memset(task.entry_arg, 0, sizeof task.entry_arg);
    std::strcpy(task.entry_arg, c.arg);
    NextPage();
    EXPECT_EQ(screen::screen_page(0), c.to);
    EXPECT_EQ(task.exit_code, c.exit_after);
  }
}

}  // namespace
