// The small chart that the engine's tests run over.
#pragma once

#include "statements/tests/statement_fixture.h"

// Supplies a fixed chart of three centres and eleven accounts, with the flag bits its entries
// carry, for fixtures to load through `add_chart`. Flags combine by or: 4800 is income and hidden,
// 0x40010.
inline constexpr uint32_t centre_flag = 0x1;
inline constexpr uint32_t income = 0x10;
inline constexpr uint32_t expense = 0x20;
inline constexpr uint32_t header_account = 0x40;
inline constexpr uint32_t hidden = 0x40000;

// Each call builds a new list, so two companies can be given equal charts. 49991 does not name
// 4000, unlike 4010, 4800 and 4900.
inline std::vector<chart_account> small_chart() {
  return {
      {".10", "Seed Department", centre_flag, 0, "", "", {"1200", "3"}, {"Acres", "Trucks"}},
      {".20", "Chemical Department", centre_flag, 0, "", "", {"800"}, {"Acres"}},
      {".5", "Field Service", centre_flag, 0, ".20", ""},
      {"1010", "Checking Account", 0x400, 2'500'00},
      {"1200", "Accounts Receivable", 0x200},
      {"2010", "Accounts Payable", 0x100},
      {"3000", "Owner's Equity", 0},
      {"4000", "Revenue", header_account},
      {"4010", "Sales", income, 900'00, "", "4000"},
      {"4800", "Old Crop Sales", income | hidden, 0, "", "4000"},
      {"4900", "Sales Discounts", income, 0, "", "4000"},
      {"49991", "Odd Income", income},
      {"5010", "Cost of Goods Sold", expense},
      {"6010", "Supplies", expense},
  };
}
