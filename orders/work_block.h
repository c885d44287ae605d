// The sales-order work block: one per work space, made zeroed on the work space's private heap by
// the first `ini` (or the first call that needs it) and kept in the module's `lib_slots` entry
// until the work space is destroyed; never copied to a child. Every handler of the module finds its
// state here, the saved hand-over texts and the task's reference of the defaults record among it.
//
// Rates and discounts are whole numbers in millionths; money in hundredths; unit prices in
// ten-thousandths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/account_value.h"
#include "common/buf_block.h"
#include "common/pws.h"
#include "orders/prompt_codes.h"
#include "sales/document.h"
#include "sales/slot_fields.h"

namespace orders {

using sales::account_text_size;
inline constexpr int64_t rate_one = 1'000'000;  // a rate or discount of 1 in millionths

using sales::account_text;

struct work_block {
  std::array<uint16_t, slot_count> prompt_slots;
  // Whether the screen has the prompt of each slot; a code the screen lacks resolves to 1.
  std::array<uint8_t, slot_count> slot_present;
  int64_t customer_location;  // lines without a location receive it
  account_text default_ar_account;
  account_text ar_account;  // of the order on screen (the TA group)
  account_text default_line_account;
  account_text customer_line_account;
  account_text customer_ar_account;
  int64_t discount_factor;  // 1,000,000 less the customer's discount; 0 none
  int64_t customer_balance;
  int64_t credit_limit;  // hundredths, as stored; 0 no customer record
  uint16_t map_count;
  std::array<uint16_t, field_map.size()> map_prompts;
  std::array<uint16_t, field_map.size()> map_fields;
  uint16_t inventory_error;
  uint16_t name_error;
  uint16_t account_error;
  uint16_t refiling;
  uint16_t account_error_prompt;
  uint16_t reset_count;
  uint16_t doc_date;
  uint16_t quantity_guard;
  uint16_t lsv_on;
  uint16_t special_discount;
  uint16_t requires_po;
  uint16_t credit_warned;
  uint16_t up_decimals;
  uint16_t tax_flag;
  // The installation's line settings, as this task's last start read them.
  uint16_t allow_order_summary;
  uint16_t category_pricing;
  char doc_date_text[32];
  char title_text[100];
  char price_code[10];
  char taxable_flag;
  char special_price[16];
  char customer_location_number[20];
  char account_mask[20];
  char tax_code[10];
  int64_t default_rate;  // millionths
  int64_t tax_rate;      // millionths
  sales::document_state document;
};

// The calling task's block; null when it has none.
work_block* block_of(PWS& task);
// The block, made zeroed when the task has none yet; null only when the heap is exhausted. `made`
// tells whether it was made now.
work_block* make_block(PWS& task, bool* made = nullptr);

inline uint16_t prompt_of(const work_block& block, slot s) { return block.prompt_slots[s]; }
inline bool has_prompt(const work_block& block, slot s) { return block.slot_present[s] != 0; }

// The slots' texts, links and account groups, and showing a slot's prompt again
// (sales/slot_fields.h).
using sales::put_account;
using sales::put_slot;
using sales::put_slot_link;
using sales::show_slot;
using sales::slot_account;
using sales::slot_link;
using sales::slot_text;

}  // namespace orders
