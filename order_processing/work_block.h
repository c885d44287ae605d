// The order-processing work block: one per work space, made zeroed on the work space's private
// heap by the first start of the screen and kept in the module's `lib_slots` entry until the work
// space is destroyed; never copied to a child. The prompt numbers are resolved into it at every
// start, and its reference of the defaults record is the task's own.
//
// Money and quantities are in ten-thousandths; rates in millionths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/account_value.h"
#include "common/buf_block.h"
#include "common/pws.h"
#include "order_processing/prompt_codes.h"
#include "sales/defaults_cache.h"

#include "sales/slot_fields.h"

namespace order_processing {

using sales::account_text_size;
inline constexpr int64_t rate_one = 1'000'000;

using sales::account_text;

struct work_block {
  std::array<uint16_t, slot_count> prompt_numbers;
  std::array<uint8_t, slot_count> present;  // the screen has the code
  int64_t filing_customer;
  int64_t customer_filter;  // a name link; 0 all customers
  int64_t item_filter;      // an item link; 0 all items
  int64_t filing_order;
  buf_block* order_buffer;  // the order `select` looks at; null between orders
  buf_block* invoice_buffer;
  account_text default_tax_account;
  account_text default_ar_account;
  account_text cash_terms_account;
  account_text card_cash_account;
  account_text default_line_account;
  account_value default_cost_account;
  account_value default_inventory_account;
  int64_t grand_total;
  int64_t discount_factor;  // 1,000,000 less the customer's discount; 0 none
  uint16_t row_count;
  uint16_t current_row;
  uint16_t lines_changed;
  uint16_t list_line;
  uint16_t return_prompt;
  uint16_t page_size;
  uint16_t keep_price;
  uint16_t serial_notice_shown;
  uint16_t most_lines;
  char date_text[10];
  char title_text[100];
  char invoice_number[20];
  char default_tax_flag[2];
  char price_code[6];
  char default_price_code[6];
  char customer_tax_rate[10];
  char default_tax_rate[10];
  std::array<uint8_t, 20> order_key;
  char cycle_filter[20];
  char special_price[24];
  sales::defaults_hold defaults;  // the task's reference of the shared defaults record
};

// The task's block; null when it has none.
work_block* block_of(PWS& task);
// The calling task and its block, for a handler; either may be null.
struct task_and_block {
  PWS* task;
  work_block* block;
};
task_and_block current_task();
// The block, made zeroed when the task has none; `made` tells whether it was made now.
work_block* make_block(PWS& task, bool* made = nullptr);

inline uint16_t prompt_of(const work_block& block, slot s) { return block.prompt_numbers[s]; }
inline bool has_prompt(const work_block& block, slot s) { return block.present[s] != 0; }

// The slots' texts, links and account groups, and showing a slot's prompt again
// (sales/slot_fields.h).
using sales::put_account;
using sales::put_slot;
using sales::put_slot_link;
using sales::show_slot;
using sales::slot_account;
using sales::slot_link;
using sales::slot_text;

// The text stored whole (`fld_store`) at a line of the slot's prompt.
void store_slot(const work_block& block, slot s, std::string_view text, int line = 1);


// A whole column between its stored form (lines joined by 0xFF) and a row text (joined by 0xFE).
std::string to_row_text(std::string_view column);
std::string to_column_text(std::string_view row_text);

// The n-th item (from 1) of a 0xFE-joined row text; empty past its end.
std::string row_item(std::string_view row_text, int n);
// How many items a 0xFE-joined text holds (0 for an empty text).
int row_item_count(std::string_view row_text);

}  // namespace order_processing
