// The three account groups of an invoice line: "AC" the sales account, "HC" the second (cost)
// account and "HI" the third (inventory) account, each six links, from the item's price row and
// account pairs with the customer's and the defaults' accounts as fallbacks.
#pragma once

#include "common/account_value.h"
#include "common/record_layout.h"

namespace invoicing {

struct sales_account_sources {
  dma row_account, row_center;    // of the price table's factor row
  dma item_account, item_center;  // the price record's pair for sales
  account_value customer_line;    // the customer's line account
  account_value default_line;     // the defaults' line account
  dma aux_center;                 // the line's serial, lot or location fallback centre; 0 none
};

account_value sales_account(const sales_account_sources& sources);

struct second_account_sources {
  dma item_account, item_center;  // the item's pair for this group
  account_value line_account;     // the line's sales account, as "AC" holds it
  account_value customer_line;
  account_value default_account;  // the defaults' cost or inventory account
  dma aux_center;
};

account_value second_account(const second_account_sources& sources);

}  // namespace invoicing
