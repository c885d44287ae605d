// The prompt codes of the sales-order screen "ZR": each code's slot in the work block's
// `prompt_slots`, which prompts filing copies into which text fields of the stored order, and the
// fixed prompt numbers of the screen as it is defined, by which the search knows its key prompts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/sales_order_record.h"

namespace orders {

// Slots of `prompt_slots`, by prompt code.
enum slot : uint16_t {
  col0 = 0,     // the hidden line columns "#0" to "#9", slots 0 to 9
  title = 10,   // "!"
  header_date,  // "@D"
  header_time,  // "@T"
  mode_label,   // "@"
  name_line,    // "#"
  page,         // "%"
  status_line,  // "#M"
  zr,
  dt,
  nm,
  po,
  ob,
  sm,
  st,
  sv,
  tr,
  fr,
  nc,
  sd,
  cd,
  li,
  co,
  qo,
  nd,
  in,
  ds,
  pc,
  up,
  ac,
  tx,
  ta,
  fl,
  gt,
  am,
  zw,
  cy,
  kt,
  kp,
  qt,
  oo,
  su,
  sx,
  fo,
  unused,  // no code: the slot is never filled
  xp,
  xd,
  ma,
  sf,
  s2,
  tl,
  tn,
  sn,
  fp,
  uc,
  jb,
  plus_minus,
};

inline constexpr size_t slot_count = 66;
static_assert(plus_minus + 1 == slot_count);

// The code of each slot, in slot order; the unused slot has none.
inline constexpr std::array<std::string_view, slot_count> prompt_codes{
    "#0", "#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8", "#9", "!",  "@D", "@T", "@",
    "#",  "%",  "#M", "ZR", "DT", "NM", "PO", "OB", "SM", "ST", "SV", "TR", "FR", "NC",
    "SD", "CD", "LI", "CO", "QO", "ND", "IN", "DS", "PC", "UP", "AC", "TX", "TA", "FL",
    "GT", "AM", "ZW", "CY", "KT", "KP", "QT", "OO", "SU", "SX", "FO", "",   "XP", "XD",
    "MA", "SF", "S2", "TL", "TN", "SN", "FP", "UC", "JB", "+-"};

// Which prompt filing copies whole into which text field of the order, and loading back.
struct mapped_field {
  slot prompt;
  int field;
};
inline constexpr std::array<mapped_field, 34> field_map{{
    {zr, sales_order::number},
    {qo, sales_order::qty_ordered},
    {nd, sales_order::qty_remaining},
    {ds, sales_order::description},
    {pc, sales_order::price_code},
    {up, sales_order::unit_price},
    {tx, sales_order::tax},
    {fr, sales_order::interval},
    {nc, sales_order::cycles_left},
    {co, sales_order::comment},
    {ob, sales_order::ordered_by},
    {po, sales_order::customer_po},
    {sv, sales_order::ship_via},
    {tr, sales_order::terms},
    {cy, sales_order::cycle_code},
    {kt, sales_order::line_code},
    {kp, sales_order::kit_price},
    {oo, sales_order::name_text},
    {fo, sales_order::fob},
    {tn, sales_order::tn},
    {tl, sales_order::tl},
    {sn, sales_order::sn},
    {plus_minus, sales_order::plus_minus},
    {uc, sales_order::unit_cost},
    {col0, 15},
    {slot(1), 16},
    {slot(2), 17},
    {slot(3), 18},
    {slot(4), 19},
    {slot(5), 20},
    {slot(6), 21},
    {slot(7), 22},
    {slot(8), 23},
    {slot(9), 24},
}};

// The prompt numbers of the screen "ZR" as defined; they are never renumbered. The search knows
// its key prompts by them, and an account or item group's further links are read by number: the
// prompts after a group's first hold them in their number fields (IN+3 is DS's, AC+5 is TX's).
namespace zr_screen {
inline constexpr uint16_t number = 9;
inline constexpr uint16_t date = 10;
inline constexpr uint16_t ship_date = 11;
inline constexpr uint16_t customer = 13;
inline constexpr uint16_t ship_to = 16;
inline constexpr uint16_t salesman = 17;
inline constexpr uint16_t customer_po = 18;
inline constexpr uint16_t ordered_by = 19;
inline constexpr uint16_t cycle_code = 20;
inline constexpr uint16_t fob = 21;
inline constexpr uint16_t ship_via = 22;
inline constexpr uint16_t terms = 23;
inline constexpr uint16_t status = 24;
inline constexpr uint16_t receivable = 26;
inline constexpr uint16_t qty_ordered = 35;
inline constexpr uint16_t qty_remaining = 36;
inline constexpr uint16_t item = 37;
inline constexpr uint16_t description = 40;
inline constexpr uint16_t price_code = 41;
inline constexpr uint16_t unit_price = 44;
inline constexpr uint16_t line_account = 46;
inline constexpr uint16_t tax = 51;
inline constexpr uint16_t first_col = 73;  // "#0" to "#9": 73 to 82
inline constexpr uint16_t last_col = 82;
}  // namespace zr_screen

}  // namespace orders
