// The prompt codes of the invoice screens "ZB" and "POS": each code's slot in the work block's
// `prompt_slots`, and which prompts filing copies into which text fields of the stored invoice.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/sales_invoice_record.h"
#include "invoicing/build_options.h"

namespace invoicing {

// Slots of `prompt_slots`, by prompt code.
enum slot : uint16_t {
  col0 = 0,     // the hidden line columns "#0" to "#9", slots 0 to 9
  title = 10,   // "!"
  header_date,  // "@D"
  header_time,  // "@T"
  mode_label,   // "@"
  name_line,    // "#"
  status_line,  // "#M"
  page,         // "%"
  zb,
  qo,
  qs,
  ds,
  up,
  ob,
  po,
  tr,
  sv,
  dt,
  tn,
  pd,
  zw,
  am,
  nm,
  in,
  fl,
  ac,
  oo,
  pc,
  tx,
  od,
  tc,
  cc,
  zr,
  sm,
  st,
  to,
  ca,
  ta,
  sd,
  hc,
  hi,
  gt,
  cu,
  xr,
  kt,
  kp,
  bv,
  uc,
  ct,
  cr,
  re,
  fo,
  gp,
  dd,
  sf,
  s2,
  xd,
  fp,
  t1,
  t2,
  t3,
  plus_minus,
  te,  // "TE"; "TEN" in the standard build
  ch,
  an,
  by,
  bn,
  cs,
  su,
  cd,
  di,
  ud,
  dp,
  op,
  dn,
  cct,
  ccn,
  cn,
  ex,
  cv,
  zc,
  ad,
  ctr,
  xc,
  cb,
  sid,
  lp,  // the standard build only
  ld,  // the standard build only
};

inline constexpr size_t prompt_slot_count = 97;
inline constexpr size_t code_count = standard_build ? 97 : 95;
static_assert(ld + 1 == prompt_slot_count);

// The code of each slot, in slot order.
inline constexpr std::array<std::string_view, prompt_slot_count> prompt_codes{
    "#0", "#1",  "#2", "#3",  "#4",  "#5", "#6", "#7", "#8",
    "#9", "!",   "@D", "@T",  "@",   "#",  "#M", "%",  "ZB",
    "QO", "QS",  "DS", "UP",  "OB",  "PO", "TR", "SV", "DT",
    "TN", "PD",  "ZW", "AM",  "NM",  "IN", "FL", "AC", "OO",
    "PC", "TX",  "OD", "TC",  "CC",  "ZR", "SM", "ST", "TO",
    "CA", "TA",  "SD", "HC",  "HI",  "GT", "CU", "XR", "KT",
    "KP", "BV",  "UC", "CT",  "CR",  "RE", "FO", "GP", "DD",
    "SF", "S2",  "XD", "FP",  "T1",  "T2", "T3", "+-", standard_build ? "TEN" : "TE",
    "CH", "AN",  "BY", "BN",  "CS",  "SU", "CD", "DI", "UD",
    "DP", "OP",  "DN", "CCT", "CCN", "CN", "EX", "CV", "ZC",
    "AD", "CTR", "XC", "CB",  "SID", "LP", "LD"};

// Filing copies each of these prompts into its text field, loading copies it back.
struct field_map_entry {
  slot prompt;
  int field;
};

inline constexpr size_t customer_map_count = 43;
inline constexpr size_t map_count = standard_build ? 44 : 43;

inline constexpr std::array<field_map_entry, 44> field_map{{
    {zb, sales_invoice::number},
    {oo, sales_invoice::name_text},
    {sv, sales_invoice::ship_via},
    {ob, sales_invoice::ordered_by},
    {qo, sales_invoice::qty_ordered},
    {qs, sales_invoice::qty_shipped},
    {ds, sales_invoice::description},
    {pc, sales_invoice::price_code},
    {up, sales_invoice::unit_price},
    {tx, sales_invoice::tax},
    {po, sales_invoice::customer_po},
    {tr, sales_invoice::terms},
    {kt, sales_invoice::line_code},
    {kp, sales_invoice::kit_price},
    {fo, sales_invoice::fob},
    {fp, sales_invoice::fp},
    {t1, sales_invoice::col_t1},
    {t2, sales_invoice::col_t2},
    {t3, sales_invoice::col_t3},
    {plus_minus, sales_invoice::plus_minus},
    {static_cast<slot>(col0 + 0), sales_invoice::first_col + 0},
    {static_cast<slot>(col0 + 1), sales_invoice::first_col + 1},
    {static_cast<slot>(col0 + 2), sales_invoice::first_col + 2},
    {static_cast<slot>(col0 + 3), sales_invoice::first_col + 3},
    {static_cast<slot>(col0 + 4), sales_invoice::first_col + 4},
    {static_cast<slot>(col0 + 5), sales_invoice::first_col + 5},
    {static_cast<slot>(col0 + 6), sales_invoice::first_col + 6},
    {static_cast<slot>(col0 + 7), sales_invoice::first_col + 7},
    {static_cast<slot>(col0 + 8), sales_invoice::first_col + 8},
    {static_cast<slot>(col0 + 9), sales_invoice::first_col + 9},
    {te, sales_invoice::te},
    {ch, sales_invoice::ch},
    {an, sales_invoice::an},
    {by, sales_invoice::by},
    {bn, sales_invoice::bn},
    {cs, sales_invoice::cs},
    {ctr, sales_invoice::card_ctr},
    {ccn, sales_invoice::card_number},
    {cct, sales_invoice::card_type},
    {cn, sales_invoice::card_holder},
    {ad, sales_invoice::card_address},
    {zc, sales_invoice::card_zip},
    {sid, sales_invoice::station},
    {ld, sales_invoice::ld},  // the standard build only
}};

// Prompt numbers of the "ZB" screen that the search keys name, fixed for each build's own screen.
namespace zb_screen {
inline constexpr uint16_t recommendation = 1;  // RE: its number is the link of number field 12
inline constexpr uint16_t document_date = 11;
inline constexpr uint16_t order = 12;
inline constexpr uint16_t order_date = 13;
inline constexpr uint16_t ship_date = standard_build ? 18 : 16;
inline constexpr uint16_t number = standard_build ? 26 : 28;
inline constexpr uint16_t linked_invoices = standard_build ? 27 : 29;
inline constexpr uint16_t status = standard_build ? 32 : 33;
// Prompts of the customer build's screen only.
inline constexpr uint16_t box_price = 42;
inline constexpr uint16_t box_group = 50;
inline constexpr uint16_t first_line_ref = 46;  // 46 to 48: the line references
inline constexpr std::array<uint16_t, 10> customer_name_keys{22,  43,  140, 150, 151,
                                                             152, 153, 154, 155, 156};
inline constexpr std::array<uint16_t, 10> standard_name_keys{139, 140, 141, 142, 143,
                                                             144, 145, 146, 147, 148};
inline constexpr std::array<uint16_t, 10> name_keys =
    standard_build ? standard_name_keys : customer_name_keys;
inline constexpr std::array<uint16_t, 6> account_keys =
    standard_build ? std::array<uint16_t, 6>{44, 53, 59, 68, 79, 88}
                   : std::array<uint16_t, 6>{52, 61, 67, 77, 88, 97};
}  // namespace zb_screen

}  // namespace invoicing
