// Loading a stored quote: every mapped field back on the screen, the links, dates and status,
// each line's extension and margin, the cross references, the window title, and the first change
// under the edit right and the record lock.
#include "common/gbl.h"
#include "common/sales_order_record.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/menu/menu.h"
#include "quotes/tests/quote_fixture.h"
#include "record/records.h"

namespace {

using namespace quotes;
namespace so = sales_order;

constexpr char name_box[] = "2c02 ";
constexpr char info_box[] = "2c00 ";

// The date goes in before start(), so ini and the handlers already see it. That is why dt can be
// expected as 03152026 although the first test never types it.
struct QuoteLoading : quote_test {
  QuoteLoading() {
    gbl().today_date = text::text_to_date("03/15/2026");
    start();
  }
  // Takes over what shown() hands out, so a call whose result is dropped clears the way for the
  // next check, as in the edit right test.
  texts messages() {
    texts kept;
    for (const std::string& each : shown()) {
      if (!each.starts_with(name_box) && !each.starts_with(info_box)) kept.push_back(each);
    }
    return kept;
  }
};

// Values the handlers filled in themselves, such as the salesman, the ship-to and the prices, are
// read before savefile() and compared with the screen after it.
TEST_F(QuoteLoading, EveryMappedFieldComesBackAsFiled) {
  customer("C100");
  type_line("SOY-220", "120", 1);
  type_line("HERB-25", "2", 2);
  // Every mapped text prompt gets a text of its own (the hidden columns too).
  struct typed {
    slot at;
    std::string text;
  };
  std::vector<typed> texts_typed = {
      {ob, "Mr. Miller"}, {ds, "Soy for the north field"}, {pc, "B"},  {tx, "N"},
      {fn, "Valid while stocks last"}, {fd, "FD text"}, {ph, "PH text"}, {oo, "Att. office"},
      {sv, "Truck"},      {tr, "NET 10"}};
  // Adding k to col0 relies on the ten column slots standing next to each other in slot; one
  // inserted between them would shift the texts.
  for (int k = 0; k < 10; ++k) texts_typed.push_back({slot(col0 + k), "col " + std::to_string(k)});
  for (const typed& each : texts_typed) put_slot(wb(), each.at, each.text);
  put_slot(wb(), uc, "432100", 2);
  put_slot(wb(), ex, "04/30/2026");
  put_slot(wb(), nc, "03/20/2026");
  put_slot(wb(), fl, "7");
  put_slot(wb(), kt, "5", 2);
  put_slot(wb(), kp, "12345", 2);
  const uint16_t sm_prompt = prompt(sm), st_prompt = prompt(st);
  const int64_t salesman = field::fld_num(0, sm_prompt, 1), ship_to = field::fld_num(0, st_prompt, 1);
  // Without these two checks a link that was never filled would compare equal as 0 before and
  // after, and its loss would go unnoticed.
  ASSERT_NE(salesman, 0);
  ASSERT_NE(ship_to, 0);
  const std::string up1 = text(up, 1), up2 = text(up, 2), qo_all = field::fld_text(0, prompt(qo), 0);
  task.last_key = 0;
  quotes::savefile();
  EXPECT_THAT(messages(), IsEmpty());
  const dma filed = quote_at("Q2005");
  ASSERT_NE(filed, 0);
  ASSERT_EQ(wb().document.loaded_address, filed);
  EXPECT_EQ(text(mode_label), "Select:");
  for (const typed& each : texts_typed) {
    EXPECT_EQ(text(each.at), each.text) << prompt_codes[each.at];
  }
  EXPECT_EQ(text(qn), "Q2005");
  EXPECT_EQ(field::fld_text(0, prompt(qo), 0), qo_all);
  EXPECT_EQ(text(up, 1), up1);
  EXPECT_EQ(text(up, 2), up2);
  EXPECT_EQ(text(uc, 2), "432100");
  EXPECT_EQ(text(kt, 2), "5");
  EXPECT_EQ(text(kp, 2), "12345");
  EXPECT_EQ(text(nm), "C100");
  EXPECT_EQ(link(nm), name_of("C100"));
  EXPECT_EQ(text(name_line).substr(0, 19), "Miller Family Farms");
  EXPECT_EQ(field::fld_num(0, sm_prompt, 1), salesman);
  EXPECT_EQ(field::fld_num(0, st_prompt, 1), ship_to);
  EXPECT_EQ(text(in, 1), "SOY-220");
  EXPECT_EQ(link(in, 2), item_address("HERB-25"));
  EXPECT_EQ(text(dt), "03152026");
  EXPECT_EQ(text(ex), "04302026");
  EXPECT_EQ(text(nc), "03202026");
  EXPECT_EQ(text(fl), "57");  // the letters typed with the quote's own
  // Digit n in fl stands for bit n of the status: the typed 7 is 1 << 7 = 0x80, and the 5 is 1 <<
  // 5 = 0x20.
  EXPECT_EQ(stored_num(filed, so::status, so::header_width), 0x20 | 0x80);
  // The line's account and the receivable account with their links.
  EXPECT_NE(link(ac, 1), 0);
  EXPECT_EQ(link(ac, 1), stored_num(filed, so::line_accounts, 1));
  EXPECT_EQ(link(ta), stored_num(filed, so::account, 1));
  EXPECT_NE(link(ta), 0);
}

TEST_F(QuoteLoading, EachLineShowsItsExtensionAndMarginAndTheTitleIsCut) {
  change(quote_at("Q2002"), [&](buf_block* r) {
    field::fld_put(r, so::unit_cost, 1, "440000");
    field::fld_put(r, so::qty_ordered, 2, "0.5");
    field::fld_put(r, so::unit_price, 2, "0");
    field::fld_put(r, so::description, 2, "Freight");
  });
  show_quote("Q2002");
  EXPECT_EQ(text(lp, 1), "152500");  // 25 x 61.0000
  EXPECT_EQ(text(pp, 1), "2787");    // (61 - 44) / 61, in hundredths of a percent
  EXPECT_EQ(text(pp, 2), "");        // no margin of a price of 0
  EXPECT_EQ(text(gt), "162413");     // 1,525.00 and C100's 6.5 %
  const std::string title = menu::window_title();
  // The text through the comma and space after the name takes 35 characters and the closing
  // bracket one, so five are left for the last part.
  EXPECT_EQ(title.size(), 41u) << title;
  EXPECT_TRUE(title.starts_with("Quote (Q2002, Miller Family Farms, ")) << title;
  EXPECT_TRUE(title.ends_with(")")) << title;
  EXPECT_EQ(std::string(task.handover_text), "Q2002");
}

TEST_F(QuoteLoading, AChangeWithoutTheEditRightShowsTheStoredQuoteAgain) {
  settings("", "RIGHT 4,42 = 3\n");
  start();
  show_quote("Q2002");
  messages();
  change_at(ob, "Typed over");
  EXPECT_EQ(messages(), texts{"2000000 You have insufficient privileges to edit this record."});
  EXPECT_EQ(wb().document.change_mode, 0);
  EXPECT_EQ(text(ob), "");  // the stored value
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(wb().document.loaded_address, quote_at("Q2002"));
}

TEST_F(QuoteLoading, AProspectQuoteShowsItsLinesAsTheName) {
  change(quote_at("Q2002"), [&](buf_block* r) {
    field::fld_put_num(r, so::name_link, 1, 0);
    // With the link at 0 the name line falls back on name_text, and the two 0xFF bytes come out as
    // one comma and space. The escape ends before Route because R is no hex digit; a word starting
    // with A to F would be swallowed.
    field::fld_put(r, so::name_text, 0, "Green Acres\xFF\xFFRoute 9");
  });
  show_quote("Q2002");
  EXPECT_EQ(text(name_line), "Green Acres, Route 9");
  EXPECT_EQ(wb().name_error, 0);
  // With neither link nor text there is no name left to show, and loading raises name_error.
  change(quote_at("Q2002"), [&](buf_block* r) { field::fld_put(r, so::name_text, 0, ""); });
  show_quote("Q2002");
  EXPECT_EQ(wb().name_error, 1);
}

}  // namespace
