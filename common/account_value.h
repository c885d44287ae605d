// A general-ledger account as documents, names and transactions name it: a main account, up to
// four profit or cost-centre levels below it and a job, as six record links in this order. Its
// text form is the main number, each level's number (which begins with its own "."), then "+" and
// the job's number: 4010.20.5+J1001. The look-up library owns the parsing and printing.
#pragma once

#include <array>

#include "common/record_layout.h"

inline constexpr size_t account_levels = 4;

struct account_value {
  dma main;                                // a ledger record; 0 for none
  std::array<dma, account_levels> levels;  // centres: ledger records with `gl.flags` bit 0x1
  dma job;                                 // a job record; 0 for none
};

inline constexpr size_t account_links = 6;
static_assert(sizeof(account_value) == account_links * sizeof(dma));
