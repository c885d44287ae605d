// The purchase-invoice work block: one per work space, made zeroed on the work space's private heap
// by the first `ini` and kept in the module's `lib_slots` entry until the work space is destroyed;
// never copied to a child. Everything a task's screen holds lives here, the settings read at start
// and the hand-over texts kept for the opening screen too, so that no task reads another's.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/account_value.h"
#include "common/buf_block.h"
#include "common/database.h"
#include "common/purchasing_records.h"
#include "common/pws.h"
#include "sales/account_text.h"
#include "sales/document.h"

namespace purchasing {

// Slots of `prompt_slots`. 40 to 42 exist and are never filled.
enum slot : uint16_t {
  col0 = 0,  // the hidden line columns "#0" to "#9", slots 0 to 9
  title = 10,
  header_date,
  header_time,
  mode_label,
  name_line,    // "#": the vendor's name and address
  status_line,  // "#M"
  zk,
  qo,
  qr,
  ds,
  up,
  ob,
  po,
  tr,
  sv,
  pr,
  dt,
  tn,
  fc,
  dd,
  pd,
  fa,
  zw,
  am,
  nm,
  in,
  fl,
  ac,
  pb,
  vi,
  unused_40,
  unused_41,
  unused_42,
  bv,
  st,
  oo,
  ad,
  af,
  pc,
  jam,
  jbd,
  pcs,
  psa,
};

inline constexpr size_t prompt_slot_count = 53;
static_assert(psa + 1 == prompt_slot_count);

// The codes by slot; the unfilled slots have none.
inline constexpr std::array<std::string_view, prompt_slot_count> prompt_codes{
    "#0", "#1", "#2", "#3", "#4", "#5", "#6", "#7",  "#8",  "#9",  "!",  "@D", "@T", "@",
    "#",  "#M", "ZK", "QO", "QR", "DS", "UP", "OB",  "PO",  "TR",  "SV", "PR", "DT", "TN",
    "FC", "DD", "PD", "FA", "ZW", "AM", "NM", "IN",  "FL",  "AC",  "PB", "VI", "",   "",
    "",   "BV", "ST", "OO", "AD", "AF", "PC", "JAM", "JBD", "PCS", "PSA"};

// The prompts copied whole to the stored invoice's text fields, and back.
struct field_map_entry {
  slot prompt;
  uint16_t field;
};
inline constexpr size_t field_map_count = 24;
namespace pi = purchasing_records::purchase_invoice;
inline constexpr std::array<field_map_entry, field_map_count> field_map{{
    {zk, pi::number},
    {qo, pi::qty_ordered},
    {qr, pi::qty_received},
    {ds, pi::description},
    {up, pi::unit_price},
    {ob, pi::ordered_by},
    {vi, pi::vendor_invoice},
    {tr, pi::terms},
    {sv, pi::ship_via},
    {pr, pi::pr},
    {oo, pi::original_order},
    {ad, pi::freight},
    {col0, pi::first_col},
    {static_cast<slot>(col0 + 1), pi::first_col + 1},
    {static_cast<slot>(col0 + 2), pi::first_col + 2},
    {static_cast<slot>(col0 + 3), pi::first_col + 3},
    {static_cast<slot>(col0 + 4), pi::first_col + 4},
    {static_cast<slot>(col0 + 5), pi::first_col + 5},
    {static_cast<slot>(col0 + 6), pi::first_col + 6},
    {static_cast<slot>(col0 + 7), pi::first_col + 7},
    {static_cast<slot>(col0 + 8), pi::first_col + 8},
    {static_cast<slot>(col0 + 9), pi::first_col + 9},
    {jam, pi::job_amount},
    {jbd, pi::job_billed},
}};

using sales::account_text_size;
inline constexpr size_t sales_account_text_size = 100;
inline constexpr size_t key_text_size = 30;  // 29 characters
inline constexpr size_t title_size = 100;    // 99 characters
inline constexpr size_t max_lines = purchasing_records::purchase_invoice::max_lines;

using sales::account_text;

struct work_block {
  std::array<uint16_t, prompt_slot_count> prompt_slots;
  // Whether the screen has the prompt of each slot; a code the screen lacks resolves to 1.
  std::array<uint8_t, prompt_slot_count> slot_present;
  uint16_t map_count;
  std::array<uint16_t, field_map_count> map_prompts;
  std::array<uint16_t, field_map_count> map_fields;

  // The loaded invoice, the search, the terms, the defaults reference and the hand-over texts.
  sales::document_state document;

  // Default accounts, read at each start.
  account_text ap_account, cash_account, card_account, line_account, inventory_account,
      freight_account, payable_account;
  account_value cost_account;
  account_value sales_account;
  char sales_account_text[sales_account_text_size];
  std::array<dma, 2> wip_account;  // both -1 until looked up

  // Settings of the task, read at each start.
  uint8_t use_wip;
  char scan_marker;
  uint8_t zero_lines;

  // Flags and saved values.
  uint8_t refiling, save_and_stay, copy_after_filing;
  uint8_t is_vendor, hold_for_authorization, name_error, account_error;
  uint16_t account_error_prompt;
  uint16_t inventory_error_prompt, inventory_error_line;
  uint8_t period_override, vendor_filter, search_key_kind, paid_recomputed;
  uint8_t voided_shown, stamp_drawn;
  uint16_t serial_line;
  uint32_t reset_count;
  uint16_t today_day;
  char today_text[12];
  char title_text[title_size];
  int64_t control_total;
  uint8_t control_total_set;
  char number_key[key_text_size];
  char vendor_invoice_key[key_text_size];
  std::bitset<640> unchanged_lines;
  int64_t last_number_time;  // seconds
  uint16_t mode_prompt, title_prompt;
  // The stored invoice whose ledger transaction could not be read, once told; 0 for none.
  dma unreadable_told;
};

// The calling task's block; null when it has none.
work_block* block_of(PWS& task);
// The block, made zeroed when the task has none yet; null only when the heap is exhausted.
work_block* make_block(PWS& task, bool* made = nullptr);

inline uint16_t prompt_of(const work_block& block, slot s) { return block.prompt_slots[s]; }
inline bool has_prompt(const work_block& block, slot s) { return block.slot_present[s] != 0; }

// A slot's text and link at a line of the screen's data record (line 0 for a header value given
// at occurrence 0); empty and 0 without the prompt. The puts do nothing without it, so that
// nothing is written into prompt 1.
std::string text_at(const work_block& block, slot s, int line = 1);
dma link_at(const work_block& block, slot s, int line = 1);
void put_text(const work_block& block, slot s, std::string_view text, int line = 1);
void put_link(const work_block& block, slot s, dma link, int line = 1);
// The six links of an account prompt (the prompt and the five after it) at a line.
void put_account_links(const work_block& block, slot s, const account_value& value, int line = 0);
account_value account_links(const work_block& block, slot s, int line = 0);
// Repaints a slot's value.
void show(const work_block& block, slot s);

}  // namespace purchasing
