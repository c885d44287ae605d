// The prompt codes of the quote screen "QUOTE": each code's slot in the work block's
// `prompt_slots`, which prompts filing copies into which text fields of the stored quote, and the
// prompt numbers the screen is defined with, by which the search and the item handler know their
// prompts without a code.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/sales_order_record.h"

namespace quotes {

// Slots of `prompt_slots`, by prompt code. Slots 23 and 50 have no code and stay 0.
enum slot : uint16_t {
  col0 = 0,     // the hidden line columns "#0" to "#9", slots 0 to 9
  title = 10,   // "!"
  header_date,  // "@D"
  header_time,  // "@T"
  mode_label,   // "@"
  name_line,    // "#"
  page,         // "%"
  status_line,  // "#M"
  qn,
  dt,
  nm,
  ob,
  sm,
  nc,
  unused_a,  // 23
  ex,
  qo,
  in,
  ds,
  pc,
  up,
  uc,
  tx,
  fl,
  gt,
  am,
  zw,
  kt,
  kp,
  ph,
  fn,
  fd,
  oo,
  zr,
  pp,
  tp,
  st,
  sv,
  tr,
  ac,
  ta,
  unused_b,  // 50
  lp,
};

inline constexpr size_t slot_count = 52;
static_assert(lp + 1 == slot_count);
static_assert(unused_a == 23 && unused_b == 50);

// The code of each slot, in slot order; the unused slots have none.
inline constexpr std::array<std::string_view, slot_count> prompt_codes{
    "#0", "#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8", "#9", "!",  "@D", "@T",
    "@",  "#",  "%",  "#M", "QN", "DT", "NM", "OB", "SM", "NC", "",   "EX", "QO",
    "IN", "DS", "PC", "UP", "UC", "TX", "FL", "GT", "AM", "ZW", "KT", "KP", "PH",
    "FN", "FD", "OO", "ZR", "PP", "TP", "ST", "SV", "TR", "AC", "TA", "",   "LP"};

// Which prompt filing copies whole into which text field of the quote, and loading back.
struct mapped_field {
  slot prompt;
  int field;
};
inline constexpr std::array<mapped_field, 26> field_map{{
    {qn, sales_order::number},
    {ob, sales_order::ordered_by},
    {qo, sales_order::qty_ordered},
    {ds, sales_order::description},
    {pc, sales_order::price_code},
    {up, sales_order::unit_price},
    {uc, sales_order::unit_cost},
    {tx, sales_order::tax},
    {fn, sales_order::comment},
    {fd, sales_order::quote_fd},
    {kt, sales_order::line_code},
    {kp, sales_order::kit_price},
    {ph, sales_order::quote_ph},
    {oo, sales_order::name_text},
    {sv, sales_order::ship_via},
    {tr, sales_order::terms},
    {col0, sales_order::first_col},
    {slot(1), sales_order::first_col + 1},
    {slot(2), sales_order::first_col + 2},
    {slot(3), sales_order::first_col + 3},
    {slot(4), sales_order::first_col + 4},
    {slot(5), sales_order::first_col + 5},
    {slot(6), sales_order::first_col + 6},
    {slot(7), sales_order::first_col + 7},
    {slot(8), sales_order::first_col + 8},
    {slot(9), sales_order::first_col + 9},
}};

// The prompt numbers of the screen "QUOTE" as defined; they are never renumbered. The search
// knows its key prompts by them, the item handler the customer prompt.
namespace quote_screen {
inline constexpr uint16_t cross_references = 9;  // ZR
inline constexpr uint16_t date = 10;             // DT
inline constexpr uint16_t customer = 11;         // NM
inline constexpr uint16_t ordered_by = 12;       // OB
inline constexpr uint16_t prospect = 13;         // OO
inline constexpr uint16_t expires = 16;          // EX
inline constexpr uint16_t salesman = 17;         // SM
inline constexpr uint16_t second_date = 18;      // NC
inline constexpr uint16_t qty_ordered = 26;      // QO
inline constexpr uint16_t item = 27;             // IN
inline constexpr uint16_t description = 30;      // DS
inline constexpr uint16_t price_code = 31;       // PC
inline constexpr uint16_t unit_cost = 32;        // UC
inline constexpr uint16_t unit_price = 33;       // UP
inline constexpr uint16_t extension = 35;        // LP
inline constexpr uint16_t tax = 36;              // TX
inline constexpr uint16_t status = 43;           // FL
inline constexpr uint16_t first_col = 68;        // "#0" to "#9": 68 to 77
inline constexpr uint16_t last_col = 77;
}  // namespace quote_screen

}  // namespace quotes
