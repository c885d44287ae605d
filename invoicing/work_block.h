// The invoice work block: one per work space, made zeroed on the work space's private heap by the
// first `ini` (or the first call that needs it) and kept in the module's `lib_slots` entry until
// the work space is destroyed; never copied to a child. Every handler of the module finds its
// state here.
//
// Rates and discounts are fractions in millionths.
#pragma once

#include <array>
#include <cstdint>

#include "common/account_value.h"
#include "common/buf_block.h"
#include "common/pws.h"
#include "invoicing/prompt_codes.h"
#include "sales/document.h"
#include "sales/slot_fields.h"

namespace invoicing {

using sales::account_text_size;
inline constexpr int64_t rate_one = 1'000'000;  // a rate or discount of 1 in millionths

using sales::account_text;

struct work_block {
  std::array<uint16_t, prompt_slot_count> prompt_slots;
  // Whether the screen has the prompt of each slot; a code the screen lacks resolves to 1.
  std::array<uint8_t, prompt_slot_count> slot_present;
  int64_t default_location;
  int64_t order_link;
  account_text default_ar_account;
  account_text customer_ar_account;
  account_text tax_authority_account;
  account_value fallback_account;
  account_text default_cost_account;
  account_text default_inventory_account;
  account_text default_cash_account;
  account_text ar_account;
  account_text default_tax_account;
  account_text default_line_account;
  account_text customer_line_account;
  account_value posting_account;
  account_text card_cash_account;
  int64_t default_rate;  // millionths
  int64_t stored_rate;
  int64_t tax_rate;
  int64_t special_discount;
  int64_t customer_discount;
  uint16_t map_count;
  std::array<uint16_t, field_map.size()> map_prompts;
  std::array<uint16_t, field_map.size()> map_fields;
  uint16_t item_error_prompt;
  uint16_t account_error_flag, account_error_prompt;
  uint16_t name_error_flag;
  uint16_t stock_retry;
  uint16_t name_error_prompt;
  uint16_t refiling;
  uint16_t lsv_applies;
  uint16_t no_refile_question;
  uint16_t tax_account_source;
  uint16_t item_error_line;
  uint16_t account_error_line;
  uint16_t name_state;
  uint16_t reset_count;
  uint16_t doc_date;
  uint16_t kit_price_kind;
  uint16_t in_quantity;
  char doc_date_text[10];
  std::array<uint8_t, 80> line_bitmap;
  char price_work_text[20];
  char special_price[16];
  char paid_entered;
  char default_location_text[19];
  sales::document_state document;
  int64_t salesman_link;
  int64_t paid_amount;
  int64_t credit_limit;
  int64_t customer_balance;
  uint16_t standing_order_mark;
  uint16_t credit_memo_mark, debit_memo_mark;
  uint16_t po_required;
  uint16_t up_decimals;
  std::array<uint16_t, 2> void_shown;  // the invoice is voided; the stamp is painted
  uint16_t cost_mode;
  uint16_t lsv_on;
  uint16_t period_exempt;
  uint16_t over_limit;
  uint16_t tax_flag;
  char taxable_flag;
  char default_price_code[10];
  char title_text[100];
  char salesman_code[10];
  char account_mask[20];
  char tax_code[10];
  // One task's, not the process's: the screen it runs and the scan that ended a prompt.
  uint16_t pos_mode;
  uint16_t scan_pending;
  // The lots and locations whose quantity this task checked, each held under its lock until the
  // invoice is cleared, abandoned or filed.
  std::array<int64_t, 16> stock_locks;
  uint16_t stock_lock_count;
  uint16_t box_filling, box_code_set;
  // The invoice line whose unit price the serial sub-screen shows; 0 for the current line.
  uint16_t serial_line;
};

// The calling task's block; null when it has none.
work_block* block_of(PWS& task);
// The block, made zeroed when the task has none yet; null only when the heap is exhausted. `made`
// tells whether it was made now.
work_block* make_block(PWS& task, bool* made = nullptr);

// The prompt number of a slot.
inline uint16_t prompt_of(const work_block& block, slot s) { return block.prompt_slots[s]; }
// Whether the screen has the slot's prompt.
inline bool has_prompt(const work_block& block, slot s) { return block.slot_present[s] != 0; }

}  // namespace invoicing
