// The exports of the quote module, by their function numbers:
//
//   1 ini             2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 order          12 date           13 name           14 inventory      15 quantity
//  16 savescreen     17 savefile       18 purchase_invoice 19 did_it_change 20 launch_ship
//  21 quote_mmd      22 version_info
//
// `quote_mmd` takes an argument: other programs reach it through its C symbol (handlers.h). A
// function list that names it runs nothing.
#include <cstring>
#include <iterator>
#include <mutex>

#include "common/export.h"
#include "common/gbl.h"
#include "common/module_handlers.h"
#include "platform/basecore/dispatcher.h"
#include "quotes/handlers.h"
#include "quotes/quote.h"
#include "sales/module_answers.h"

namespace quotes {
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
    {11, "order", order},
    {12, "date", date},
    {13, "name", name},
    {14, "inventory", inventory},
    {15, "quantity", quantity},
    {16, "savescreen", savescreen},
    {17, "savefile", savefile},
    {18, "purchase_invoice", purchase_invoice},
    {19, "did_it_change", did_it_change},
    {20, "launch_ship", launch_ship},
    {21, "quote_mmd", function_export},
    {22, "version_info", version_info},
};

}  // namespace

void version_info() { sales::answer_version(version_tag); }

}  // namespace quotes

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {std::size(quotes::entries),
                                                                       quotes::entries};
