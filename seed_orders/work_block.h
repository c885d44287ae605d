// The seed order work block: one per work space, made zeroed on the work space's private heap by
// the first `ini` and kept in the module's `lib_slots` entry until the work space is destroyed;
// never copied to a child. What one process shared of the module before (the defaults record, the
// settings, the saved hand-over texts, the order's tax rate, the line warned below cost, the last
// customer text) is each task's own here: the task's reference of the defaults record is in it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/account_value.h"
#include "common/buf_block.h"
#include "common/index_key.h"
#include "common/pws.h"
#include "platform/acctutil/documents.h"
#include "platform/search/search.h"
#include "sales/account_text.h"
#include "sales/defaults_cache.h"
#include "seed_orders/filing_events.h"
#include "seed_orders/prompt_codes.h"

namespace seed_orders {

using sales::account_text_size;
inline constexpr size_t handover_size = 100;
inline constexpr size_t browse_key_size = 260;

using sales::account_text;

// The installation's switches as `ini` read them.
struct order_settings {
  uint16_t number_is_date;        // ZRNUMBERISDATE
  uint16_t variety_first;         // VARIETYFIRST
  uint16_t show_category;         // SHOWCATEGORY
  uint16_t category_last;         // CATEGORYLAST
  uint16_t no_customer_comments;  // NOCUSTOMERCOMMENTSONZR
  uint16_t hold_password;         // CUSTOMERHOLDPASSWORD
  uint16_t over_limit_password;   // OVERCREDITLIMITPASSWORD
  uint16_t all_items_taxable;     // ALLITEMSTAXABLE
  uint16_t no_specie_match;       // NOSPECIEMATCH
  uint16_t use_price_table;       // USEPRICETABLE
  // Millionths: the setting 7.25 (percent) is 72,500.
  int32_t seed_rate, non_seed_rate, non_inventory_rate;
  char scan_prefix[10], scan_suffix[10];
};

struct filing_state;

struct work_block {
  std::array<uint16_t, slot_count> prompt_slots;
  search::search_block search_state;
  buf_block* scratch_record;  // the search state's key record
  index_key browse_key;       // the number key of the order shown, then its address
  dma order_address;          // the stored order on the screen; 0 for a new one
  dma posting_address;        // the order that the filing thread is posting; 0 none
  dma order_profit_centre;
  buf_block* loaded_order;  // the stored order as it was read; null none
  account_text line_account;
  account_text receivable_account;
  account_value order_account;
  account_value discount_account;
  filing_events* events;   // done, busy and go
  int64_t credit_balance;  // hundredths
  int64_t credit_limit;    // hundredths; 0 none
  std::array<uint16_t, map_size> map_fields;
  std::array<uint16_t, map_size> map_prompts;
  uint16_t map_count;
  uint16_t inventory_error_prompt, inventory_error_line;
  uint16_t name_error_prompt;
  uint16_t account_error_prompt, account_error_line;
  uint16_t existing_order, save_and_reload, copy_request;
  uint16_t order_changed;  // the stored order on the screen is being changed, under its lock
  uint16_t entry_made;     // something was typed since the screen was cleared or loaded
  uint16_t date_day;
  uint16_t new_document_count;
  uint16_t lsv;
  uint16_t customer_requires_po;
  uint16_t void_shown, void_stamped;
  uint16_t quotation_mode;
  uint16_t filing_failed, stop_filing;
  uint16_t number_key_length;
  uint16_t credit_warned;
  uint16_t below_cost_warned_line;
  char date_text[12];
  char bang_text[100];
  char limit_locations[100];
  char customer_price_code[10];
  char account_mask[20];
  char tax_text[40], tax_text2[40];
  char last_customer_text[100];
  account_text customer_line_account;
  int64_t blanket_discount;  // millionths
  // The settings "UOM0" to "UOM9", each read on its first use and kept for the block's life.
  std::array<std::array<char, 100>, 10> unit_definitions;
  int64_t acreage_applied;  // hundredths: the acreage the mix lines were last scaled to
  int64_t default_rate;      // millionths, from the task's defaults record
  int64_t order_tax_rate;    // millionths
  acctutil::terms_block terms_block;
  order_settings settings;
  sales::defaults_hold defaults;
  char saved_handover_text[handover_size], saved_handover_text2[handover_size];
  int16_t saved_handover_flag;
  // The customer's own price of the item last entered (ten-thousandths) while `has_special_price`
  // is set, and the customer's item-list texts for it.
  int64_t special_price;
  uint16_t has_special_price;
  char item_price_code[10];
  char item_price_flag;
  filing_state* filing;  // the filing thread of the work space; null before the first file
};

// The calling thread's work space and its block, as a handler finds them; either may be null.
struct handler_context {
  PWS* task;
  work_block* block;
};

// The calling task's block; null when it has none.
work_block* block_of(PWS& task);
// The block, made zeroed when the task has none yet; null only when the heap is exhausted. `made`
// tells whether it was made now.
work_block* make_block(PWS& task, bool* made = nullptr);
handler_context context();

inline uint16_t prompt_of(const work_block& block, slot s) { return block.prompt_slots[s]; }

// Text and link of a slot's prompt at a line, and putting them; nothing for a prompt the screen
// lacks. `offset` names the prompts after it (IN+1, AG+5).
std::string slot_text(const work_block& block, slot s, int line = 1);
int64_t slot_link(const work_block& block, slot s, int line = 1, int offset = 0);
void put_slot(const work_block& block, slot s, std::string_view text, int line = 1);
void put_slot_link(const work_block& block, slot s, int64_t link, int line = 1, int offset = 0);
// An account group: the text and the links into the slot's prompt and the five after it. Each
// further link only while the one before it was set; the job whenever it is set.
void put_account(const work_block& block, slot s, const account_text& account, int line = 1);

// Shows a slot's prompt again with the display flags; nothing before the screen has a window.
void show_slot(PWS& task, const work_block& block, slot s, uint32_t flags);

}  // namespace seed_orders
