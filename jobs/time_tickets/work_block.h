// The time-ticket work block: one per work space, made zeroed on the work space's private heap by
// the first `ini` and kept in the module's `lib_slots` entry until the work space is destroyed;
// never copied to a child. Every handler of the module finds its state here, the installation's
// settings too: each task's `ini` reads them into its own block, so no task changes another's.
//
// Units: hours in hundredths of an hour, rates in the rate's scale (hundredths times
// `rate_scale`), amounts in hundredths.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/account_value.h"
#include "common/buf_block.h"
#include "common/pws.h"
#include "platform/search/search.h"
#include "common/index_key.h"
#include "sales/defaults_cache.h"
#include "sales/document.h"

namespace time_tickets {

// Slots of `prompt_slots`, by prompt code.
enum slot : uint16_t {
  col0 = 0,  // the hidden line columns "#0" to "#9", slots 0 to 9
  title = 10,
  header_date,
  header_time,
  mode_label,
  name_line,
  status_line,
  sd,
  ed,
  dt,
  un,
  rt,
  th,
  nm,
  ca,
  fl,
  gl,
  tf,
  zw,
  ds,
  ch,
  cd,
  wc,
  tw,
  cw,
  fi,
  jcs,
  jam,
  gj,
  jbd,
  jcg,
  jsg,
  ad,
};

inline constexpr size_t prompt_slot_count = 42;
static_assert(ad + 1 == prompt_slot_count);

// The codes in the order in which `ini` resolves them, each with its slot.
struct prompt_code {
  std::string_view code;
  slot at;
};
inline constexpr std::array<prompt_code, prompt_slot_count> prompt_codes{{
    {"!", title},   {"@D", header_date}, {"@T", header_time}, {"@", mode_label},
    {"#", name_line}, {"#M", status_line}, {"SD", sd},        {"ED", ed},
    {"TH", th},     {"NM", nm},          {"CA", ca},          {"FL", fl},
    {"GL", gl},     {"CH", ch},          {"TW", tw},          {"DT", dt},
    {"TF", tf},     {"ZW", zw},          {"UN", un},          {"RT", rt},
    {"DS", ds},     {"CD", cd},          {"WC", wc},          {"CW", cw},
    {"FI", fi},     {"JCS", jcs},        {"JAM", jam},        {"GJ", gj},
    {"AD", ad},     {"JBD", jbd},        {"JCG", jcg},        {"JSG", jsg},
    {"#0", slot(0)}, {"#1", slot(1)},    {"#2", slot(2)},     {"#3", slot(3)},
    {"#4", slot(4)}, {"#5", slot(5)},    {"#6", slot(6)},     {"#7", slot(7)},
    {"#8", slot(8)}, {"#9", slot(9)},
}};

// The line prompts whose whole text goes to a text field of the stored ticket, and back.
struct field_map_entry {
  slot prompt;
  uint16_t field;
};
inline constexpr size_t field_map_count = 23;
inline constexpr std::array<field_map_entry, field_map_count> field_map{{
    {dt, 1},  {tf, 2},  {zw, 3},  {un, 4},  {rt, 5},  {ds, 8},  {cd, 10}, {wc, 11},
    {jbd, 25}, {slot(0), 12}, {slot(1), 13}, {slot(2), 14}, {slot(3), 15}, {slot(4), 16},
    {slot(5), 17}, {slot(6), 18}, {slot(7), 19}, {slot(8), 20}, {slot(9), 21},
    {cw, 22}, {jcs, 23}, {jam, 24}, {ad, 9},
}};
inline constexpr size_t field_map_capacity = 100;

// Prompt numbers of the "TIMETICKET" screen that some handlers address directly; the screen keeps
// these prompts at these numbers.
namespace ticket_screen {
inline constexpr uint16_t employee = 9;  // NM
inline constexpr uint16_t rate = 24;     // RT
inline constexpr uint16_t status = 25;   // CD
inline constexpr uint16_t wage_code = 26;  // CW
inline constexpr uint16_t description = 27;  // DS
}  // namespace ticket_screen

inline constexpr int last_line = 1000;  // a ticket has at most this many lines
inline constexpr int64_t overtime_off = -1;
inline constexpr size_t rate_text_size = 20, description_size = 40, period_text_size = 12;

struct error_place {
  uint16_t set;
  uint16_t prompt, line;
};

struct work_block {
  std::array<uint16_t, prompt_slot_count> prompt_slots;
  // Whether the screen has the prompt of each slot; a code the screen lacks resolves to 1.
  std::array<uint8_t, prompt_slot_count> slot_present;
  dma ticket_address;
  buf_block* ticket_record;
  search::search_block search_state;
  buf_block* scratch_record;
  index_key last_key_text;  // where `next`, `previous` and `group` stand in the first index
  sales::document_cursor stepper;  // where `zw_mmd` stands, apart from the screen's browse
  account_value line_account;
  char line_account_text[42];
  account_value wip_account;
  account_value overhead_account;
  int64_t rate_scale;
  int64_t pay_rate, charge_rate, burdened_rate, employee_charge;
  int32_t daily_overtime_limit, double_time_limit, weekly_overtime_limit;
  uint32_t employee_status_bits;
  uint16_t map_count;
  std::array<uint16_t, field_map_capacity> map_prompts;
  std::array<uint16_t, field_map_capacity> map_fields;
  uint16_t name_error;
  error_place account_error;
  error_place time_error;
  error_place date_error;
  uint16_t ticket_changed, reset_count, today_day, refile_warnings;
  char period_start_text[period_text_size], period_end_text[period_text_size];
  char today_text[period_text_size];
  char bang_text[100];
  char pay_rate_text[rate_text_size], salary_text[rate_text_size],
      salary_hours_text[rate_text_size];
  char default_description[description_size];
  char today_digits[12];
  char labor_category_text[rate_text_size];
  char saved_entry_number[description_size];
  // The task's own.
  sales::defaults_hold ticket_defaults;
  int64_t labor_charge;
  char saved_handover_text[100], saved_handover_text2[100];
  int16_t saved_handover_flag;
  // The installation's settings, as this task's `ini` read them.
  int64_t labor_charge_setting;
  char burden_setting[100];
  uint16_t use_wip;
  uint16_t decimal_time;
};

// The calling task's block; null when it has none.
work_block* block_of(PWS& task);
// The block, made zeroed when the task has none yet; null only when the heap is exhausted.
work_block* make_block(PWS& task, bool* made = nullptr);

inline uint16_t prompt_of(const work_block& block, slot s) { return block.prompt_slots[s]; }
inline bool has_prompt(const work_block& block, slot s) { return block.slot_present[s] != 0; }

// A slot's text and number value at a line of the screen's data record; empty and 0 without the
// prompt. The puts do nothing without it.
std::string text_at(const work_block& block, slot s, int line = 1);
int64_t number_at(const work_block& block, slot s, int line = 1);
void put_text(const work_block& block, slot s, std::string_view text, int line = 1);
void put_number(const work_block& block, slot s, int64_t value, int line = 1);

// The account prompt's six values at a line, and putting them with a text.
account_value account_at(const work_block& block, int line);
void put_account(const work_block& block, int line, const account_value& value,
                 std::string_view text);

// Every prompt of a ticket's lines, texts and numbers together: those from "DT" to the account's
// job, the category, the job columns, the billing and "AD", and the hidden columns.
std::vector<uint16_t> line_prompts(const work_block& block);

}  // namespace time_tickets
