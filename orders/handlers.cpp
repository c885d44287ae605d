// The exports of the sales-order module, by their function numbers. Handlers that are not there
// yet are absent: their numbers stay theirs.
//
//   1 ini             2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 savescreen     12 savefile       13 did_it_change  14 zr_mmd         15 order
//  16 date           17 name           18 account        19 terms          20 interval
//  21 purchase_invoice 22 quote        23 launch_ship    24 update_zr_no   25 inventory
//  26 quantity       27 LineCode       28 PalletTag      29 zr_total_price 30 zr_getup
//  31 zr_putup       32 version_info
//
// `zr_mmd`, `zr_total_price`, `zr_getup` and `zr_putup` take arguments: other programs reach them
// through their C symbols (handlers.h). A function list that names one runs nothing.
#include <cstring>
#include <iterator>
#include <mutex>

#include "common/export.h"
#include "common/gbl.h"
#include "common/module_handlers.h"
#include "orders/handlers.h"
#include "orders/order.h"
#include "platform/basecore/dispatcher.h"
#include "sales/module_answers.h"

namespace orders {
namespace {

constexpr uint16_t version_answered = 0x1;

void function_export() {}  // arguments cannot come from a function list

// The library's entry: it keeps nothing but the global block, which `gbl()` fetches once.
struct module_entry {
  module_entry() { gbl(); }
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
    {14, "zr_mmd", function_export},
    {15, "order", order},
    {16, "date", date},
    {17, "name", name},
    {18, "account", account},
    {19, "terms", terms},
    {20, "interval", interval},
    {21, "purchase_invoice", purchase_invoice},
    {22, "quote", quote},
    {23, "launch_ship", launch_ship},
    {24, "update_zr_no", update_zr_no},
    {25, "inventory", inventory},
    {26, "quantity", quantity},
    {27, "LineCode", LineCode},
    {28, "PalletTag", PalletTag},
    {29, "zr_total_price", function_export},
    {30, "zr_getup", function_export},
    {31, "zr_putup", function_export},
    {32, "version_info", version_info},
};

sales::call_log calls;


}  // namespace

void version_info() { sales::answer_version(version_tag); }

std::vector<std::string> take_recorded_calls() { return calls.take(); }


}  // namespace orders

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {std::size(orders::entries),
                                                                       orders::entries};
