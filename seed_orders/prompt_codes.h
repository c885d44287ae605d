// The prompt codes of the seed order screen "ZR": each code's slot in the work block's
// `prompt_slots`, which prompts filing copies into which text fields of the stored order, and the
// fixed prompt numbers of the screen by which the search knows its key prompts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/seed_order_records.h"

namespace seed_orders {

inline constexpr size_t slot_count = 121;

// The code of each slot, in slot order.
inline constexpr std::array<std::string_view, slot_count> prompt_codes{
    "!",  "@",   "#M",  "#",  "@D",  "@T",  "ON",  "CP",  "OB",  "SV",   // 0-9
    "PA", "IP",  "FO",  "PO", "OQ",  "QO",  "DE",  "ZO",  "GE",  "PU",   // 10-19
    "TD", "TR",  "PH",  "UP", "TX",  "CO",  "TE",  "OS",  "UM",  "SC",   // 20-29
    "LA", "CM",  "RA",  "BL", "LT",  "CN",  "SN",  "BI",  "SF",  "FT",   // 30-39
    "PL", "DS",  "AC",  "PT", "QE",  "QU",  "WA",  "YE",  "CT",  "PS",   // 40-49
    "PR", "WV",  "OD",  "AG", "BV",  "FL",  "ST",  "SD",  "DD",  "ZB",   // 50-59
    "LG", "NA",  "SA",  "PF", "BR",  "SH",  "IN",  "CC",  "OP",  "CS",   // 60-69
    "LB", "PP",  "TP",  "ZW", "GT",  "P1",  "IR",  "OC",  "WE",  "DI",   // 70-79
    "TY", "BN",  "LC",  "LN", "UC",  "FB",  "VR",  "VT",  "VX",  "EU",   // 80-89
    "RS", "BS",  "PRO", "PN", "#0",  "#1",  "#2",  "#3",  "#4",  "#5",   // 90-99
    "#6", "#7",  "#8",  "#9", "DDT", "PDF", "LOC", "TRA", "MGN", "FGN",  // 100-109
    "AM", "WVL", "HQ",  "HT", "VN",  "CH",  "PRG", "PLN", "ZK",  "CL",   // 110-119
    "LBN"};                                                              // 120

// The slots by name: the codes that the module's own code names.
enum slot : uint16_t {
  title = 0,         // "!"
  mode = 1,          // "@"
  header_text = 2,   // "#M"
  address_line = 3,  // "#"
  header_date = 4,   // "@D"
  header_time = 5,   // "@T"
  on = 6,
  sv = 9,
  pa = 10,
  oq = 14,
  qo = 15,
  de = 16,
  up = 23,
  tx = 24,
  te = 26,
  um = 28,
  la = 30,
  pl = 40,
  qe = 44,
  ps = 49,
  pr = 50,
  wv = 51,
  od = 52,
  ag = 53,
  bv = 54,
  fl = 55,
  st = 56,
  sd = 57,
  dd = 58,
  zb = 59,
  lg = 60,
  na = 61,
  sa = 62,
  br = 64,
  sh = 65,
  in = 66,
  cc = 67,
  op = 68,
  cs = 69,
  lc = 82,
  uc = 84,
  fb = 85,
  eu = 89,
  col0 = 94,  // "#0" .. "#9": 94 to 103
  ddt = 104,
  loc = 106,
  wvl = 111,
  // The pricing's prompts.
  co = 25,
  lb = 70,
  pp = 71,
  tp = 72,
  zw = 73,
  gt = 74,
  p1 = 75,
  di = 79,
  vr = 86,
  vt = 87,
  vx = 88,
  am = 110,
  // The header handlers' prompts.
  ob = 8,
  zo = 17,
  os = 27,
  wa = 46,
  tra = 107,
  // The line item handler's prompts.
  ge = 18,
  pu = 19,
  td = 20,
  tr = 21,
  sc = 29,
  qu = 45,
  ct = 48,
  ir = 76,
  oc = 77,
  we = 78,
  rs = 90,
  bs = 91,
  lbn = 120,
  // The quantity handlers' prompts.
  ds = 41,
  ac = 42,
  pro = 92,
  // The small handlers' prompts.
  po_ref = 13,  // "PO"
  bi = 37,
  ft = 39,
  pt = 43,
  pdf = 105,
};
static_assert(prompt_codes[on] == "ON" && prompt_codes[od] == "OD" && prompt_codes[ag] == "AG");
static_assert(prompt_codes[fl] == "FL" && prompt_codes[in] == "IN" && prompt_codes[lg] == "LG");
static_assert(prompt_codes[eu] == "EU" && prompt_codes[wvl] == "WVL" && prompt_codes[col0] == "#0");
static_assert(prompt_codes[qe] == "QE" && prompt_codes[ps] == "PS" && prompt_codes[uc] == "UC");
static_assert(prompt_codes[lb] == "LB" && prompt_codes[p1] == "P1" && prompt_codes[di] == "DI");
static_assert(prompt_codes[vr] == "VR" && prompt_codes[vx] == "VX" && prompt_codes[am] == "AM");
static_assert(prompt_codes[ob] == "OB" && prompt_codes[zo] == "ZO" && prompt_codes[os] == "OS");
static_assert(prompt_codes[wa] == "WA" && prompt_codes[tra] == "TRA");
static_assert(prompt_codes[ge] == "GE" && prompt_codes[td] == "TD" && prompt_codes[sc] == "SC");
static_assert(prompt_codes[qu] == "QU" && prompt_codes[ct] == "CT" && prompt_codes[we] == "WE");
static_assert(prompt_codes[rs] == "RS" && prompt_codes[lbn] == "LBN");
static_assert(prompt_codes[ds] == "DS" && prompt_codes[ac] == "AC" && prompt_codes[pro] == "PRO");
static_assert(prompt_codes[po_ref] == "PO" && prompt_codes[bi] == "BI");
static_assert(prompt_codes[ft] == "FT" && prompt_codes[pt] == "PT" && prompt_codes[pdf] == "PDF");
static_assert(prompt_codes[co] == "CO" && prompt_codes[zw] == "ZW" && prompt_codes[gt] == "GT");

// Which prompt filing copies whole into which text field of the order, and loading back, in map
// order. Field 56 comes twice: filing stores WV first and WVL over it when WVL is not empty;
// loading gives both prompts the field.
struct mapped_field {
  int field;
  std::string_view code;
};
inline constexpr size_t map_size = 82;
inline constexpr std::array<mapped_field, map_size> field_map{{
    {1, "ON"},  {2, "CP"},   {3, "OB"},  {4, "SV"},  {6, "IP"},   {7, "FO"},   {8, "PO"},
    {29, "OQ"}, {71, "PRO"}, {9, "QO"},  {10, "DE"}, {11, "ZO"},  {12, "GE"},  {13, "PU"},
    {14, "TD"}, {15, "TR"},  {16, "PH"}, {17, "UP"}, {18, "TX"},  {19, "CO"},  {20, "TE"},
    {21, "OS"}, {22, "UM"},  {23, "SC"}, {24, "LA"}, {25, "CM"},  {26, "RA"},  {27, "BL"},
    {28, "LT"}, {30, "CN"},  {31, "SN"}, {32, "BI"}, {33, "SF"},  {34, "FT"},  {35, "PL"},
    {36, "DS"}, {37, "AC"},  {48, "PT"}, {49, "QE"}, {50, "QU"},  {51, "WA"},  {52, "YE"},
    {53, "CT"}, {54, "PS"},  {56, "WV"}, {57, "IR"}, {58, "OC"},  {59, "WE"},  {60, "DI"},
    {63, "TY"}, {64, "BN"},  {61, "LN"}, {62, "LC"}, {65, "UC"},  {66, "VR"},  {67, "VT"},
    {68, "VX"}, {69, "RS"},  {70, "BS"}, {55, "PN"}, {72, "PDF"}, {73, "TRA"}, {56, "WVL"},
    {77, "HQ"}, {78, "HT"},  {79, "VN"}, {80, "CH"}, {81, "PRG"}, {82, "PLN"}, {84, "ZK"},
    {85, "CL"}, {86, "LBN"}, {38, "#0"}, {39, "#1"}, {40, "#2"},  {41, "#3"},  {42, "#4"},
    {43, "#5"}, {44, "#6"},  {45, "#7"}, {46, "#8"}, {47, "#9"},
}};

// The slot of a code; slot_count for none.
constexpr size_t slot_of_code(std::string_view code) {
  for (size_t s = 0; s < slot_count; ++s) {
    if (prompt_codes[s] == code) return s;
  }
  return slot_count;
}

// The prompt numbers of the seed screen "ZR" as defined; they are never renumbered. The search
// knows its key prompts by them (seed_orders/key_prompts.h).
namespace zr_screen {
inline constexpr uint16_t on = 9;
inline constexpr uint16_t od = 10;
inline constexpr uint16_t na = 11;
inline constexpr uint16_t fl = 24;
inline constexpr uint16_t eu = 62;
inline constexpr uint16_t cs = 64;
inline constexpr uint16_t in = 72;
inline constexpr uint16_t tx = 173;
}  // namespace zr_screen

}  // namespace seed_orders
