// The three account groups of a line and their fallbacks.
#include <gtest/gtest.h>

#include "invoicing/line_accounts.h"

namespace {

using namespace invoicing;

// Checks sales_account and second_account with plain numbers, no database. Each table row gives
// one set of sources and the account value expected from them, and a loop runs the rows through
// the function under test. Zero stands for an absent account or centre, and the values are all
// different, so a result shows which source it came from.
constexpr dma row_a = 100, row_c = 101, item_a = 200, item_c = 201, aux = 900;
// The zero at the third level cuts the chain: a result taken from here has levels 301, 302, 0, 0,
// and the 304 behind the gap is dropped.
const account_value customer{300, {301, 302, 0, 304}, 305};
const account_value defaults{400, {401, 402, 403, 0}, 405};
const account_value none{};

// Compares the main account, all four levels and the job, so a leftover level or job fails a case
// too.
bool same(const account_value& a, const account_value& b) {
  return a.main == b.main && a.levels == b.levels && a.job == b.job;
}

TEST(LineAccounts, SalesAccountFallbacks) {
  // The sources run from the price row through the item, the customer and the defaults to the
  // serial's centre. Account and centre fall back separately, as the last case shows: 100 from the
  // row, 301 and 302 from the customer.
  struct sales_case {
    const char* name;
    sales_account_sources sources;
    account_value expected;
  } const cases[] = {
      {"the price row's pair",
       {row_a, row_c, item_a, item_c, customer, defaults, aux},
       {row_a, {row_c, 0, 0, 0}, 0}},
      {"the item's pair",
       {0, 0, item_a, item_c, customer, defaults, aux},
       {item_a, {item_c, 0, 0, 0}, 0}},
      {"the customer's, its levels while set and its job",
       {0, 0, 0, 0, customer, defaults, aux},
       {300, {301, 302, 0, 0}, 305}},
      {"the defaults' account with the serial's centre",
       {0, 0, 0, 0, none, defaults, aux},
       {400, {aux, 0, 0, 0}, 0}},
      {"the defaults' levels without a serial",
       {0, 0, 0, 0, none, defaults, 0},
       {400, {401, 402, 403, 0}, 405}},
      {"a row account with the customer's centre",
       {row_a, 0, 0, 0, customer, defaults, aux},
       {row_a, {301, 302, 0, 0}, 305}},
  };
  for (const sales_case& each : cases) {
    EXPECT_TRUE(same(sales_account(each.sources), each.expected)) << each.name;
  }
}

TEST(LineAccounts, SecondAndThirdAccountFallbacks) {
  // The serial's centre ranks lower here than for the sales account: 900 loses to the defaults'
  // levels 401, 402, 403 and counts only when the defaults have no account.
  const account_value line{row_a, {row_c, 7, 0, 0}, 8};
  struct second_case {
    const char* name;
    second_account_sources sources;
    account_value expected;
  } const cases[] = {
      {"the item's pair",
       {item_a, item_c, line, customer, defaults, aux},
       {item_a, {item_c, 0, 0, 0}, 0}},
      {"the defaults' account with the line's centre",
       {0, 0, line, customer, defaults, aux},
       {400, {row_c, 7, 0, 0}, 8}},
      {"the customer's centre when the line has none",
       {0, 0, none, customer, defaults, aux},
       {400, {301, 302, 0, 0}, 305}},
      {"the defaults' centre without the customer's",
       {0, 0, none, none, defaults, aux},
       {400, {401, 402, 403, 0}, 405}},
      {"no fallback account: only the serial's centre",
       {item_a, 0, line, none, none, aux},
       {item_a, {aux, 0, 0, 0}, 0}},
  };
  for (const second_case& each : cases) {
    EXPECT_TRUE(same(second_account(each.sources), each.expected)) << each.name;
  }
}

}  // namespace
