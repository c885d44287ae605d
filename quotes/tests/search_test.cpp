// The search of stored quotes: the browse over the quote index in both directions and its pick
// list with each quote's total, the salesman rule, the keys of the key prompts and `quote_mmd`.
#include "common/gbl.h"
#include "common/sales_order_record.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/search/search.h"
#include "quotes/tests/quote_fixture.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace {

using namespace quotes;
namespace so = sales_order;

struct QuoteSearch : quote_test {
  QuoteSearch() {
    gbl().today_date = text::text_to_date("03/15/2026");
    start();
  }
  void pick(size_t row) { dbselect::script_pick({dbselect::pick_kind::row, row}); }
  void pick_none() { dbselect::script_pick({dbselect::pick_kind::none}); }
  // The rows of the one list shown since the last look, each row's texts joined by " | ".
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
  // A stored quote of C100 whose first line is a kit priced by its two parts, and whose last line
  // has half a unit.
  dma kit_quote() {
    const unique_buf made(record::rcalc(db, record::dadfil(db, so::file_name)));
    buf_block* const r = made.get();
    field::fld_put(r, so::number, 1, "Q7100");
    field::fld_put_num(r, so::name_link, 1, name_of("C100"));
    field::fld_put_num(r, so::status, so::header_width, so::status_bit::quote);
    field::fld_put_num(r, so::quote_marker, so::marker_width, 1);
    const char* lines[][4] = {{"2", "1", "999999", ""},
                              {"3", "4", "", "10000"},
                              {"", "4", "", "25000"},
                              {"0.5", "", "100000", ""}};
    for (int n = 1; n <= 4; ++n) {
      field::fld_put(r, so::qty_ordered, n, lines[n - 1][0]);
      field::fld_put(r, so::line_code, n, lines[n - 1][1]);
      field::fld_put(r, so::unit_price, n, lines[n - 1][2]);
      field::fld_put(r, so::kit_price, n, lines[n - 1][3]);
    }
    return record::rcwrt(db, r);
  }
  // The numbers `quote_mmd` gives from the start, each buffer the caller's.
  std::vector<std::string> stepped() {
    std::vector<std::string> numbers;
    for (buf_block* each = quote_mmd(1); each; each = quote_mmd(0)) {
      numbers.push_back(field::fld_text(each, so::number, 1));
      basecore::buf_free(each);
    }
    return numbers;
  }
};

TEST_F(QuoteSearch, NextAndPreviousShowQuotesOnlyAndEndOnAFreshQuote) {
  // In the quote index's order; no sales order ever shows (the order 5004 neither).
  for (const char* number : {"5004", "Q2001", "Q2002", "Q2003", "Q2004"}) {
    quotes::next();
    EXPECT_EQ(text(qn), number);
    EXPECT_EQ(text(mode_label), "Select:");
    EXPECT_EQ(field::fld_num(wb().document.loaded_record, so::status, so::header_width) &
                  so::status_bit::quote,
              so::status_bit::quote);
  }
  EXPECT_EQ(text(ds), "Soybean Seed 220");
  quotes::next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
  EXPECT_EQ(text(qn), "Q2005");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(wb().document.loaded_address, 0);

  // 'P' from the number proposed in QN, with no key set.
  for (const char* number : {"Q2004", "Q2003", "Q2002", "Q2001", "5004"}) {
    quotes::previous();
    EXPECT_EQ(text(qn), number);
  }
  quotes::previous();
  EXPECT_THAT(shown(), ElementsAre("2000000 At beginning of file - no more matches"));
  EXPECT_EQ(text(qn), "Q2005");

  // A number typed into QN is where the browse goes on from.
  enter(qn, "Q2001");
  quotes::order();
  quotes::next();
  EXPECT_EQ(text(qn), "Q2002");
}

TEST_F(QuoteSearch, TheGroupListsEachQuoteWithItsOwnCustomersTax) {
  kit_quote();
  // Q2001's customer C200 at its Minnesota ship-to: 6.875 %; C100's quotes 6.5 %.
  change(quote_at("Q2001"), [&](buf_block* r) {
    field::fld_put_num(r, so::ship_to_link, 1, name_of("S201"));
  });
  pick(2);
  quotes::group();
  // 5004: 4 x 44.00 = 176.00 + 11.44. Q2001: 9,600.00 + 3 x 12.995 (38.99) = 9,638.99 + 662.68.
  // Q2002: 1,525.00 + 99.13. Q2003: its kit 2 x (4 x 89.00 + 2 x 45.00) / 2 = 446.00 + 28.99.
  // Q2004, a prospect's: 50 x 62.00 = 3,100.00 at the default rate, + 201.50. Q7100: the kit 2 x (3 x 1.00 + 2.50) / 2 = 5.50, taxed as the
  // screen taxes it, and half a unit at 10.00 = 5.00: 10.50 + 0.68.
  EXPECT_THAT(listed(), ElementsAre("02/03/26 | 5004 | Miller Family Farms | Fertilizer quote | "
                                    "187.44",
                                    "01/05/26 | Q2001 | Smith Brothers Dairy | Spring corn quote | "
                                    "10301.67",
                                    "01/12/26 | Q2002 | Miller Family Farms | Soybean seed quote | "
                                    "1624.13",
                                    "03/02/26 | Q2003 | Miller Family Farms | Spraying Kit | 474.99",
                                    "03/05/26 | Q2004 |  | Soybean Seed 220 | 3301.50",
                                    " | Q7100 | Miller Family Farms |  | 11.18"));
  EXPECT_EQ(text(qn), "Q2001");
  EXPECT_EQ(text(mode_label), "Select:");

  pick_none();
  quotes::group();
  listed();
  EXPECT_THAT(shown(), IsEmpty());  // none chosen: the screen stays
  EXPECT_EQ(text(qn), "Q2001");
}

TEST_F(QuoteSearch, TheSalesmanRuleSkipsOtherSalesmenAndQuotesWithoutOne) {
  // A quote of C100 without a salesman.
  change(quote_at("Q2002"), [&](buf_block* r) { field::fld_put_num(r, so::salesman_link, 1, 0); });
  gbl().station.user_name = "LARSEN";
  wb().lsv_on = 1;
  pick(1);
  quotes::group();
  EXPECT_THAT(listed(), ElementsAre(HasSubstr("| 5004 |"), HasSubstr("| Q2003 |"),
                                    HasSubstr("| Q2004 |")));
  EXPECT_EQ(text(qn), "5004");
  quotes::next();
  EXPECT_EQ(text(qn), "Q2003");
  quotes::next();
  EXPECT_EQ(text(qn), "Q2004");
  quotes::next();
  EXPECT_THAT(shown(), ElementsAre("2000000 At end of file - no more matches"));
}

TEST_F(QuoteSearch, TheStepperWalksTheNumberIndexAndGivesItsBuffersAway) {
  kit_quote();
  EXPECT_THAT(stepped(), ElementsAre("5004", "Q2001", "Q2002", "Q2003", "Q2004", "Q7100"));
  EXPECT_EQ(wb().document.loaded_record, nullptr);
  // With a key set, only the quotes it accepts.
  enter(nm, "=C200");
  quotes::setkey();
  EXPECT_THAT(stepped(), ElementsAre("Q2001"));
}

// One row per key prompt over the quotes of the demo (5004, Q2001 to Q2004), Q7100 and a filed
// Q2005.
TEST_F(QuoteSearch, TheKeysOfEachKeyPromptChooseTheirQuotes) {
  kit_quote();
  // Q2001 lists SO1004 as made from it, and is closed; Q2002 has a cost and an untaxed line.
  change(quote_at("Q2001"), [&](buf_block* r) {
    field::fld_put_num(r, so::related_links, 1, quote_at("SO1004"));
    field::fld_put_num(r, so::status, so::header_width,
                       so::status_bit::quote | so::status_bit::closed);
    field::fld_put(r, so::ordered_by, 1, "Tom");
  });
  change(quote_at("Q2002"), [&](buf_block* r) {
    field::fld_put(r, so::unit_cost, 1, "432100");
    field::fld_put(r, so::tax, 1, "N");
    field::fld_put_num(r, so::cd_date, so::header_width, text::text_to_date("04/02/2026"));
    field::fld_put(r, so::name_text, 1, "Att. Farm office");
  });
  // Q2005: a quote of C200 with two lines.
  customer("C200");
  type_line("SOY-220", "7", 1);
  type_line("HERB-25", "2", 2);
  quotes::file();
  shown();
  ASSERT_NE(quote_at("Q2005"), 0);

  struct key_case {
    slot at;
    const char* key;
    std::vector<std::string> chosen;
  };
  const key_case cases[] = {
      {zr, "SO1004", {"Q2001"}},                  // a cross reference by its number
      {zr, "=SO1004", {"Q2001"}},                 // and by its record
      {dt, "01/12/2026", {"Q2002"}},              // the date
      {ex, "04/02/2026", {"Q2002"}},              // the expiry
      {nc, "03/15/2026", {"Q2005"}},              // the second date
      {nm, "Smith*", {"Q2001", "Q2005"}},         // the customer by name
      {nm, "=C100", {"5004", "Q2002", "Q2003", "Q7100"}},  // by its record
      {nm, "MILLER", {"5004", "Q2002", "Q2003", "Q7100"}},  // by its user names
      {sm, "LARSEN", {"5004", "Q2002", "Q2003", "Q2004"}},          // the salesman by his user name
      {ob, "TOM", {"Q2001"}},
      {oo, "Att*", {"Q2002"}},
      {qo, "40", {"Q2001"}},               // quantities, any line
      {qo, "2", {"Q7100", "Q2005", "Q2003"}},
      {in, "HERB-25", {"Q2001", "Q2005", "Q2003"}},  // items
      {ds, "Broadleaf*", {"Q2001", "Q2005", "Q2003"}},  // descriptions, line by line (line 2)
      {uc, "43.21", {"Q2002"}},             // unit costs
      {up, "61", {"Q2002"}},                // unit prices
      {lp, "1525", {"Q2002"}},              // line amounts: 25 x 61.00
      {tx, "N", {"Q2002"}},                 // taxable marks
      {fl, "1", {"Q2001"}},                 // the status letters: closed
  };
  for (const key_case& c : cases) {
    search::search_clear(wb().document.search_state);
    enter(c.at, c.key);
    quotes::setkey();
    EXPECT_EQ(wb().document.search_state.key_count, 1) << c.key;
    std::vector<std::string> chosen = stepped();
    std::vector<std::string> wanted = c.chosen;
    std::sort(chosen.begin(), chosen.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(chosen, wanted) << prompt_codes[c.at] << " " << c.key;
  }
  // A prompt that only the search library could decide is no key prompt here: no key is set, and
  // the probe says so.
  search::search_clear(wb().document.search_state);
  enter(gt, "5");
  EXPECT_EQ(quote_key_filter(task, db, 1), 1);
  quotes::setkey();
  EXPECT_EQ(wb().document.search_state.key_count, 0);
  task.cur_prompt = prompt(ds);
  EXPECT_EQ(quote_key_filter(task, db, 1), 0);
}

}  // namespace
