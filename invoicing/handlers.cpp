// The exports of the invoicing module, by their function numbers. Both builds number the same
// handlers alike (1 to 54); the customer build adds three after them. Handlers that are not there
// yet are absent: their numbers stay theirs.
//
//   1 ini             2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 savescreen     12 savefile       13 did_it_change  14 zb_mmd         15 invoice
//  16 date           17 name           18 account        19 terms          20 flag
//  21 credit_invoice 22 purchase_invoice 23 show_cost    24 order          25 inventory
//  26 quantity       27 calc_line_zb   28 calc_screen_zb 29 zb_getup       30 zb_putup
//  31 launch_ship    32 superedit_tj   33 update_zb_no   34 say_void       35 PalletTag
//  36 LineCode       37 zb_serial      38 serial_ini     39 serial_bar_code 40 serial_quit
//  41 serial_file    42 print          43 by             44 clippership    45 operation
//  46 OpenDrawer     47 credit_sale    48 credit_return  49 credit_void    50 credit_adjust
//  51 credit_authorize 52 debit_sale   53 cc_setup       54 cost_price_cols
//  55 box_list       56 zb_qty_totals  57 stay_in_cols   (the customer build only)
//
// `zb_mmd`, `calc_line_zb`, `calc_screen_zb`, `zb_getup` and `zb_putup` take arguments: other
// programs reach them through their C symbols (handlers.h). A function list that names one runs
// nothing.
#include <atomic>
#include <iterator>

#include "common/export.h"
#include "common/gbl.h"
#include "common/module_handlers.h"
#include "invoicing/build_options.h"
#include "invoicing/card_payments.h"
#include "invoicing/filing.h"
#include "invoicing/handlers.h"
#include "invoicing/line_tools.h"
#include "invoicing/lines.h"
#include "invoicing/pos.h"

namespace invoicing {
namespace {

std::atomic<bool> order_summary{false};

void function_export() {}  // arguments cannot come from a function list

// The library's entry: its instance in the word that both builds share.
struct module_entry {
  module_entry() { gbl().invoicing_instance = this; }
} const entry;

const module_handler entries[] = {
    {1, "ini", ini},
    {2, "next", next},
    {3, "previous", previous},
    {4, "group", group},
    {5, "setkey", setkey},
    {6, "clear", clear},
    {7, "view", view},
    {8, "delet", delet},
    {9, "quit", quit},
    {10, "file", file},
    {11, "savescreen", savescreen},
    {12, "savefile", savefile},
    {13, "did_it_change", did_it_change},
    {14, "zb_mmd", function_export},
    {15, "invoice", invoice},
    {16, "date", date},
    {17, "name", name},
    {18, "account", account},
    {19, "terms", terms},
    {20, "flag", flag},
    {21, "credit_invoice", credit_invoice},
    {22, "purchase_invoice", purchase_invoice},
    {23, "show_cost", show_cost},
    {24, "order", order},
    {25, "inventory", inventory},
    {26, "quantity", quantity},
    {27, "calc_line_zb", function_export},
    {28, "calc_screen_zb", function_export},
    {29, "zb_getup", function_export},
    {30, "zb_putup", function_export},
    {31, "launch_ship", launch_ship},
    {32, "superedit_tj", superedit_tj},
    {33, "update_zb_no", update_zb_no},
    {34, "say_void", say_void},
    {42, "print", print},
    {35, "PalletTag", PalletTag},
    {36, "LineCode", LineCode},
    {37, "zb_serial", zb_serial},
    {38, "serial_ini", serial_ini},
    {39, "serial_bar_code", serial_bar_code},
    {40, "serial_quit", serial_quit},
    {41, "serial_file", serial_file},
    {43, "by", tender_entry},
    {44, "clippership", clippership},
    {45, "operation", clippership},
    {46, "OpenDrawer", OpenDrawer},
    {47, "credit_sale", credit_sale},
    {48, "credit_return", credit_return},
    {49, "credit_void", credit_void},
    {50, "credit_adjust", credit_adjust},
    {51, "credit_authorize", credit_authorize},
    {52, "debit_sale", debit_sale},
    {53, "cc_setup", cc_setup},
    {54, "cost_price_cols", cost_price_cols},
    {55, "box_list", box_list},
    {56, "zb_qty_totals", zb_qty_totals},
    {57, "stay_in_cols", stay_in_cols},
};

// The standard build exports the first 54 only; the customer build's three line tools are the
// last rows.
constexpr size_t customer_only_exports = 3;
constexpr size_t export_count = std::size(entries) - (standard_build ? customer_only_exports : 0);
static_assert(export_count == (standard_build ? 54 : 57));

}  // namespace

void set_order_summary(bool allowed) { order_summary = allowed; }
bool order_summary_allowed() { return order_summary; }

}  // namespace invoicing

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {invoicing::export_count,
                                                                       invoicing::entries};
