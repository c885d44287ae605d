// Editing the listed lines of the current row: `amount` by prompt, the line amount and the row's
// totals, kits opened below their line, and the selection area's small handlers.
#include <cstring>

#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "order_processing/tests/processing_fixture.h"
#include "platform/basecore/int64.h"
#include "platform/docnumber/docnumber.h"
#include "platform/string/quantities.h"
#include "platform/error/transcript.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "sales/kit_lines.h"

namespace {

using namespace order_processing;

struct ProcessingEdit : processing_test {
  ProcessingEdit() {
    start();
    set_aside_demo_order();
    wb().customer_filter = static_cast<int64_t>(name_of("C300"));
  }

  // T1 of C300 listed alone, its lines in the line area.
  void list(const std::vector<fixture_line>& lines) {
    add_order({"T1", "C300", "02/01/2026", lines});
    select();
    ASSERT_EQ(listed(), std::vector<std::string>{"T1"});
    wb().current_row = 1;
    wb().list_line = 1;
    show_order_lines(task, db);
    shown();
  }
  // The clerk leaves prompt `s` of line `line` with `typed` in it.
  void work(slot s, int line, std::string_view typed, uint16_t exit = 1) {
    task.cur_prompt = prompt(s);
    task.cur_line = static_cast<uint16_t>(line);
    std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(typed.size()),
                  typed.data());
    task.exit_code = exit;
    clear_flag(task, goto_prompt);
    amount();
  }
  int64_t link(slot s, int line, int offset = 0) const { return slot_link(wb(), s, line, offset); }
};

TEST_F(ProcessingEdit, TheInvoiceDateAndTheFirstDescriptionGoToTheList) {
  list({{"SOY-220", "3", "620000"}, {"HERB-25", "1", "100000"}});
  work(da, 1, "03/20/2026");
  EXPECT_EQ(text(ld, 1), "03/20/2026");
  work(ds, 1, "Spring soy");
  EXPECT_EQ(text(de, 1), "Spring soy");
  work(ds, 2, "Herbicide");
  EXPECT_EQ(text(de, 1), "Spring soy") << "only line 1 names the order in the list";
  EXPECT_EQ(wb().lines_changed, 0) << "no data changed flag: nothing marked";
}

// The amount is quantity x unit price (ten-thousandths to hundredths); an empty quantity is one
// unit; a typed amount gives the unit price back over the same quantity, agreeing to the cent.
TEST_F(ProcessingEdit, AmountsAndUnitPricesFollowEachOther) {
  list({{"SOY-220", "3", "620000"}, {"", "", "25000", "Freight", "N"}});
  const struct {
    slot s;
    int line;
    const char* quantity;
    const char* price;
    const char* amount;  // typed for LA
    const char* up;
    const char* la;
  } cases[] = {
      {up, 1, "3", "620000", "", "620000", "18600"},
      {up, 2, "", "25000", "", "25000", "250"},
      {la, 1, "3", "620000", "1000", "33333", "1000"},
      {la, 2, "", "25000", "500", "50000", "500"},
      {qo, 1, "2.5", "620000", "", "620000", "15500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << " " << c.quantity << " " << c.amount);
    put(qo, c.quantity, c.line);
    put(up, c.price, c.line);
    if (*c.amount) put(la, c.amount, c.line);
    work(c.s, c.line, *c.amount ? c.amount : c.price, 0);
    EXPECT_EQ(text(up, c.line), c.up);
    if (c.s == la) {
      // The unit price worked back gives the typed amount again.
      task.cur_line = static_cast<uint16_t>(c.line);
      line_amount(task);
    }
    EXPECT_EQ(text(la, c.line), c.la);
  }
}

TEST_F(ProcessingEdit, QuantityPastLine500IsRefusedAndAnEmptyTaxMarkTakesTheDefault) {
  list({{"SOY-220", "3", "620000"}});
  put(qo, "1", 501);
  work(qo, 501, "1");
  EXPECT_EQ(shown(), texts{"800 Invoice can't have more than 500 lines"});
  EXPECT_EQ(text(qo, 501), "");
  EXPECT_EQ(task.cur_line, 500);
  put(tx, "", 1);
  work(qo, 1, "3");
  EXPECT_EQ(text(tx, 1), std::string(wb().default_tax_flag));
}

// A typed price code prices the line again whatever its price, with its account and tax mark.
TEST_F(ProcessingEdit, APriceCodeRepricesAPricedLine) {
  list({{"SOY-220", "3", ""}, {"SOY-220", "3", "10000", "", "N"}});
  const std::string priced = text(up, 1);
  ASSERT_NE(priced, "");
  ASSERT_NE(priced, "10000");
  put_slot_link(wb(), ac, 0, 2);
  put(ac, "", 2);
  work(cd, 2, text(cd, 1));
  EXPECT_EQ(text(up, 2), priced);
  EXPECT_EQ(text(tx, 2), text(tx, 1));
  EXPECT_EQ(link(ac, 2), link(ac, 1));
  EXPECT_NE(link(ac, 2), 0);
  EXPECT_EQ(text(ac, 2), text(ac, 1));
  EXPECT_EQ(text(la, 2), text(la, 1));
}

TEST_F(ProcessingEdit, APriceLeftWithAnAccountGoesOnToTheNextLine) {
  list({{"SOY-220", "3", "620000"}, {"HERB-25", "1", "100000"}});
  ASSERT_NE(text(ac, 1), "");
  for (const slot s : {up, tx}) {
    work(s, 1, "", 1);
    EXPECT_EQ(task.cur_prompt, prompt(qo));
    EXPECT_EQ(task.cur_line, 2);
    EXPECT_TRUE(has_flag(task, goto_prompt));
    EXPECT_EQ(text(la, 1), "18600");
  }
  work(up, 1, "", 0);  // not left with Enter: the cursor stays
  EXPECT_EQ(task.cur_prompt, prompt(up));
  EXPECT_FALSE(has_flag(task, goto_prompt));
}

// Lines marked "N" are not taxed; a row that loses all its amounts has tax "0", no total, and the
// grand total drops by its old total.
TEST_F(ProcessingEdit, RowTotalsTaxOnlyTheTaxedLines) {
  list({{"SOY-220", "3", "620000", "", "Y"}, {"", "1", "100000", "Freight", "N"}});
  field::fld_put(0, row::tax_rate, 1, "65000");  // 6.5 %
  row_totals(task);
  EXPECT_EQ(field::fld_text(0, row::tax, 1), "1209");  // 6.5 % of 186.00
  EXPECT_EQ(field::fld_text(0, row::total, 1), std::to_string(18'600 + 1'000 + 1'209));
  EXPECT_EQ(text(ta, 1), "1209");
  EXPECT_EQ(text(gt), std::to_string(wb().grand_total));
  const int64_t before = wb().grand_total;
  for (int line : {1, 2}) {
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = 11;  // removed
    task.cur_prompt = prompt(qo);
    amount();
  }
  EXPECT_EQ(field::fld_text(0, row::tax, 1), "0");
  EXPECT_EQ(field::fld_text(0, row::total, 1), "");
  EXPECT_EQ(text(it, 1), "");
  EXPECT_EQ(wb().grand_total, before - (18'600 + 1'000 + 1'209));
  EXPECT_EQ(text(gt), std::to_string(wb().grand_total));
}

// A kit typed on line 2 with QO 3 and parts of 2 and 0.5 opens lines 3 and 4 with 6 and 1.5; the
// old line 3 moves to line 5 with every column. A priced kit's parts carry no price, account or
// tax mark.
TEST_F(ProcessingEdit, AKitOpensItsPartsBelowItsLine) {
  change(item_of("SPRAY-KIT"), [](buf_block* r) {
    field::fld_put(r, sales::kit_field::component_qty, 1, "20000");
    field::fld_put(r, sales::kit_field::component_qty, 2, "5000");
    field::fld_put(r, get::item_field::price, 1, "2230000");
  });
  list({{"SOY-220", "3", "620000"}, {"HERB-25", "3", "100000"}, {"SOY-220", "7", "610000", "Last"}});
  const std::string third[] = {text(qo, 3), text(ds, 3), text(up, 3), text(la, 3), text(tx, 3),
                               text(ac, 3)};
  const int64_t third_links[] = {link(in, 3), link(ac, 3), link(ac, 3, 1), link(hc, 3), link(hi, 3)};
  put(in, "SPRAY-KIT", 2);
  work(in, 2, "SPRAY-KIT");
  shown();  // the item's box
  EXPECT_EQ(link(in, 2), static_cast<int64_t>(item_of("SPRAY-KIT")));
  ASSERT_NE(text::text_to_long(text(up, 2)), 0) << "the kit is priced";
  EXPECT_EQ(text(qo, 3), "6");
  EXPECT_EQ(text(qo, 4), "1.5");
  EXPECT_EQ(link(in, 3), static_cast<int64_t>(item_of("HERB-25")));
  EXPECT_EQ(link(in, 4), static_cast<int64_t>(item_of("LABOR1")));
  const std::string fifth[] = {text(qo, 5), text(ds, 5), text(up, 5), text(la, 5), text(tx, 5),
                               text(ac, 5)};
  EXPECT_THAT(fifth, testing::ElementsAreArray(third));
  const int64_t fifth_links[] = {link(in, 5), link(ac, 5), link(ac, 5, 1), link(hc, 5), link(hi, 5)};
  EXPECT_THAT(fifth_links, testing::ElementsAreArray(third_links));
  for (int line : {3, 4}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(text(up, line), "");
    EXPECT_EQ(text(ac, line), "");
    EXPECT_EQ(text(tx, line), "");
    EXPECT_EQ(link(ac, line), 0);
    EXPECT_EQ(link(ac, line, 1), 0);
  }
}

TEST_F(ProcessingEdit, AKitPastLine500IsRefusedWithNothingInserted) {
  list({{"SOY-220", "3", "620000"}});
  for (int line = 2; line <= 499; ++line) put(qo, "1", line);
  put(in, "SPRAY-KIT", 499);
  work(in, 499, "SPRAY-KIT");
  EXPECT_THAT(shown(), Contains("800 Invoice can't have more than 500 lines"));
  EXPECT_EQ(text(qo, 500), "");
  EXPECT_EQ(text(qo, 501), "");
}

TEST_F(ProcessingEdit, ATypedUsedNumberIsToldAndStays) {
  list({{"SOY-220", "3", "620000"}});
  for (const auto& [typed, told] : {std::pair{"1001", texts{"44 Invoice number has been used"}},
                                    {"1004", texts{}}}) {
    SCOPED_TRACE(typed);
    std::snprintf(task.input_text, sizeof task.input_text, "%s", typed);
    order_processing::number();
    EXPECT_EQ(shown(), told);
  }
}

TEST_F(ProcessingEdit, TheFiltersTakeACustomerAndAnItem) {
  list({{"SOY-220", "3", "620000"}});
  std::snprintf(task.input_text, sizeof task.input_text, "C100");
  task.cur_prompt = prompt(iv);
  order_processing::customer();
  EXPECT_EQ(wb().customer_filter, static_cast<int64_t>(name_of("C100")));
  put(iv, "V100");
  ASSERT_TRUE(keyentry::type_text(task, "AB"));  // typed ahead
  std::snprintf(task.input_text, sizeof task.input_text, "V100");
  order_processing::customer();
  EXPECT_FALSE(keyentry::take_queued_input(task).has_value()) << "the keys typed ahead are dropped";
  EXPECT_THAT(shown(), Contains("1000044 This name is not a customer.\nOnly a customer name may be used."));
  EXPECT_EQ(wb().customer_filter, 0);
  EXPECT_EQ(text(iv), "");
  std::snprintf(task.input_text, sizeof task.input_text, "SOY-220");
  order_processing::item();
  shown();  // the item's box
  EXPECT_EQ(wb().item_filter, static_cast<int64_t>(item_of("SOY-220")));
}

TEST_F(ProcessingEdit, ClearStartsANewSelection) {
  list({{"SOY-220", "3", "620000"}});
  put(di, "03/15/2026");
  put(cy, "30");
  put(title, "Order Processing");
  order_processing::clear();
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(text(cy), "");
  EXPECT_EQ(text(gt), "");
  EXPECT_EQ(text(di), "03/15/2026");
  EXPECT_EQ(text(title), "Order Processing");
  EXPECT_EQ(text(ed), std::string(wb().date_text));
  EXPECT_EQ(text(zb), "1004");
  EXPECT_EQ(wb().row_count, 0);
  EXPECT_EQ(wb().grand_total, 0);
  EXPECT_EQ(task.cur_prompt, prompt(ed));
}

TEST_F(ProcessingEdit, StayfieldKeepsTheColumn) {
  list({{"SOY-220", "3", "620000"}, {"HERB-25", "1", "100000"}});
  task.cur_prompt = prompt(up);
  const struct {
    uint16_t exit, from, to;
  } cases[] = {{2, 2, 3}, {2, 3, 3}, {3, 1, 1}, {3, 2, 1}, {1, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.exit << " " << c.from);
    task.exit_code = c.exit;
    task.cur_line = c.from;
    stayfield();
    EXPECT_EQ(task.cur_line, c.to);
    EXPECT_TRUE(has_flag(task, goto_prompt));
  }
}

}  // namespace

namespace {

// A typed account resolves into AC to AC+5 of the line; "*" typed as the last key (exit 13, key
// 42) is handed on to the look-up as the text's last character and the line is left with Enter.
TEST_F(ProcessingEdit, AnAccountTypedResolvesIntoTheLinesLinks) {
  list({{"SOY-220", "3", "620000"}});
  put(ac, "4010", 1);
  work(ac, 1, "4010");
  const int64_t typed = link(ac, 1);
  EXPECT_NE(typed, 0);
  shown();
  // Exit 13 on the star key is a line left with Enter; on any other key it stays 13.
  for (const auto& [key, exit] : {std::pair<uint16_t, uint16_t>{42, 1}, {'x', 13}}) {
    SCOPED_TRACE(key);
    put(ac, "401", 1);
    task.last_key = key;
    work(ac, 1, "401", 13);
    EXPECT_EQ(task.exit_code, exit);
    shown();
  }
}

}  // namespace
