// The exports of the seed order module, by their function numbers.
//
//   1 ini             2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 order          12 date           13 name           14 inventory      15 account
//  16 terms          17 quantity       18 savefile       19 unit_of_measure 20 taxable
//  21 label          22 flag           23 did_it_change  24 show_inv       25 FreightPaidBy
//  26 say_void       27 contract       28 pls            29 GetPalletTagNumber 30 CustContract
//  31 po             32 SetQuote       33 CheckProhibited 34 GetWeight     35 ResortVariety
//  36 EnterEndUser   37 NextPage       38 QuikAdd        39 StoreCurrency  40 PDF
//  41 SortLines      42 GlnPurgeZR
//
// The library exports no `version_info`.
#include <iterator>
#include <mutex>
#include <utility>

#include "common/export.h"
#include "common/gbl.h"
#include "common/module_handlers.h"
#include "platform/_GLNSCON/release_contract.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/line_order.h"
#include "seed_orders/purge.h"
#include "seed_orders/seed_order.h"
#include "seed_orders/shipment.h"
#include "seed_orders/small_handlers.h"

namespace seed_orders {
namespace {

// `SetQuote` answers 1, which no caller uses; the table's handlers answer nothing.
void set_quote() { SetQuote(); }

// The library's entry: it keeps nothing but the global block, which `gbl()` fetches once.
struct module_entry {
  module_entry() { gbl().seed_orders_instance = this; }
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
    {15, "account", account},
    {16, "terms", terms},
    {17, "quantity", quantity},
    {18, "savefile", savefile},
    {19, "unit_of_measure", unit_of_measure},
    {20, "taxable", taxable},
    {21, "label", label},
    {22, "flag", flag},
    {23, "did_it_change", did_it_change},
    {24, "show_inv", show_inv},
    {25, "FreightPaidBy", FreightPaidBy},
    {26, "say_void", say_void},
    {27, "contract", contract},
    {28, "pls", pls},
    {29, "GetPalletTagNumber", GetPalletTagNumber},
    {30, "CustContract", CustContract},
    {31, "po", po},
    {32, "SetQuote", set_quote},
    {33, "CheckProhibited", CheckProhibited},
    {34, "GetWeight", GetWeight},
    {35, "ResortVariety", ResortVariety},
    {36, "EnterEndUser", EnterEndUser},
    {37, "NextPage", NextPage},
    {38, "QuikAdd", QuikAdd},
    {39, "StoreCurrency", StoreCurrency},
    {40, "PDF", PDF},
    {41, "SortLines", SortLines},
    {42, "GlnPurgeZR", GlnPurgeZR},
};

std::mutex calls_lock;
std::vector<std::string> calls;

}  // namespace

void record_call(std::string text) {
  const std::lock_guard hold(calls_lock);
  calls.push_back(std::move(text));
}

std::vector<std::string> take_recorded_calls() {
  const std::lock_guard hold(calls_lock);
  return std::exchange(calls, {});
}

void release_contract_order(int db, dma contract) {
  record_call("release_contract_order " + std::to_string(contract));
  glnscon::release_contract_order(db, contract);
}

}  // namespace seed_orders

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(seed_orders::entries), seed_orders::entries};
