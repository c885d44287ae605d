// The amount grid against a ledger model: random ledgers written through the journal, and every
// cell compared with plain sums over the model's transactions.
#include "statements/tests/grid_fixture.h"

namespace {

using statements::balance_route;

// Each seed gives one ledger, held twice: in books and, written through the journal, in db. The
// test compares what the engine makes from db with sums taken over books, and index_of leads from
// a line's account address back to the model's account.
class RandomLedger : public grid_test, public testing::WithParamInterface<uint32_t> {
 protected:
  RandomLedger()
      : books(ledger_model::random_ledger(GetParam(), 2000, 40, 5, text::text_to_date("01/01/2023"),
                                          3 * 365)) {
    EXPECT_TRUE(ledger_model::write_ledger(db, books));
    for (size_t a = 0; a < books.accounts.size(); ++a) {
      addresses[{db, books.accounts[a].number}] = books.accounts[a].address;
      numbers[books.accounts[a].address] = books.accounts[a].number;
      index_of[books.accounts[a].address] = static_cast<int>(a);
    }
  }

  // What a cell must hold, from the model alone.
  int64_t expected(int h, const statements::line_entry& line) const {
    // Subtotal lines and the terminator carry no account and must hold 0.
    if (line.account == 0) return 0;
    const int a = index_of.at(line.account);
    const uint32_t kind = block.heading_kind[h];
    if (kind & balance_kind) return books.balance(a, block.heading_end[h]);
    if (kind & period_kind) return books.sum(a, block.heading_start[h], block.heading_end[h]);
    // A heading of neither kind shows the balance up to the highest 16-bit date, but only on lines
    // without flag 0x1 or 0x2: a line of the pattern "1*" with flags 4 has it, while the single
    // account line "1000", with 0x1 set, shows 0.
    return (line.flags_byte & 0x3) ? 0 : books.balance(a, 0xFFFF);
  }

  ledger_model::ledger books;
  std::map<dma, int> index_of;
};

TEST_P(RandomLedger, EveryCellIsThePlainSumOfItsTransactionsByEveryRoute) {
  const unique_buf form =
      make_form({{19, {"1*", "1000"}}, {38, {"A", "B", "C", "D", "E", "F", "G", "H"}}});
  period(1, "03/01/2023", "03/31/2023");
  period(2, "01/01/2024", "06/30/2024");
  balance(3, "12/31/2023");
  balance(4, "09/30/2025");
  balance(5, "01/31/2024");
  heading(6, 0, 0, 0);  // the stored balances
  balance(7, "12/31/2030");
  period(8, "01/01/2020", "12/31/2030");
  for (const balance_route forced :
       {balance_route::none, balance_route::copy, balance_route::back_out,
        balance_route::from_nothing, balance_route::day_zero}) {
    block.forced_route = forced;
    run(form.get());
    ASSERT_EQ(block.data_column_count, 8);
    ASSERT_GT(block.column_length, 41u);
    EXPECT_EQ(block.entries_unread, 0u) << block.first_unread;
    for (int h = 1; h <= 8; ++h) {
      const int d = block.column_of_heading[h] - 1;
      int nonzero = 0;
      for (uint32_t i = 0; i + 1 < block.column_length; ++i) nonzero += cell_at(d, i) != 0;
      // Keeps a grid of zeros from passing against an expectation that is zero too.
      EXPECT_GT(nonzero, 35) << "heading " << h;
      // Heading 3 is the first balance column and has no earlier one to copy from, so its route is
      // not checked; its cells are compared all the same.
      if (forced != balance_route::none && (block.heading_kind[h] & balance_kind) && h != 3) {
        EXPECT_EQ(block.columns[d].route, forced) << "heading " << h;
      }
      for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
        // An ASSERT, so the test stops at the first wrong cell instead of reporting a whole column
        // of them.
        ASSERT_EQ(cell_at(d, i), expected(h, block.line_table[i]))
            << "heading " << h << " line " << i << " route " << int(block.columns[d].route)
            << " forced " << int(forced);
      }
    }
    if (forced == balance_route::none) {
      // The first balance column is nearer the end of the transactions than their start; the
      // others are nearest to it or to the stored balances.
      EXPECT_EQ(block.columns[2].route, balance_route::from_nothing);
      EXPECT_EQ(block.columns[3].route, balance_route::back_out);
      EXPECT_EQ(block.columns[4].route, balance_route::copy);
      // This is a data column's index: 2 is heading 3, whose 12/31/2023 lies 31 days before
      // heading 5's 01/31/2024.
      EXPECT_EQ(block.columns[4].copied_from, 2);
      EXPECT_EQ(block.columns[6].route, balance_route::back_out);
    }
  }
  // The conversion: whole currency units.
  const int d = block.column_of_heading[8] - 1;
  // The block still holds the grid of the last forced route. Its integers are hundredths, so 12345
  // becomes 123.45.
  for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
    EXPECT_DOUBLE_EQ(block.amount_values[size_t{block.column_length} * d + i],
                     static_cast<double>(cell_at(d, i)) / 100);
  }
}

INSTANTIATE_TEST_SUITE_P(, RandomLedger, testing::Values(7u, 1234u, 99991u));

}  // namespace
