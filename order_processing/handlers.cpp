// The exports of the order-processing module, by their function numbers.
//
//   1 ini_G_proc_zr   2 select          3 move            4 toggle          5 mouse_click
//   6 leave_hilited   7 remov           8 resort          9 amount         10 version_info
//  11 file           12 quit           13 number         14 customer       15 item
//  16 clear          17 stayfield
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>

#include "common/export.h"
#include "common/gbl.h"
#include "common/module_handlers.h"
#include "order_processing/filing.h"
#include "order_processing/handlers.h"
#include "platform/basecore/dispatcher.h"
#include "sales/module_answers.h"

namespace order_processing {
namespace {

constexpr uint16_t version_answered = 0x1;

// The library's entry: it keeps nothing but the global block, which `gbl()` fetches once.
struct module_entry {
  module_entry() { gbl(); }
} const entry;

const module_handler entries[] = {
    {1, "ini_G_proc_zr", ini_G_proc_zr},
    {2, "select", select},
    {3, "move", move},
    {4, "toggle", toggle},
    {5, "mouse_click", mouse_click},
    {6, "leave_hilited", leave_hilited},
    {7, "remov", remov},
    {8, "resort", resort},
    {9, "amount", amount},
    {10, "version_info", version_info},
    {11, "file", file},
    {12, "quit", quit},
    {13, "number", number},
    {14, "customer", customer},
    {15, "item", item},
    {16, "clear", clear},
    {17, "stayfield", stayfield},
};

sales::call_log calls;

}  // namespace

void record_call(std::string_view name) { calls.record(name); }

void version_info() { sales::answer_version("PROC_ZR"); }

std::vector<std::string> take_recorded_calls() { return calls.take(); }

}  // namespace order_processing

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(order_processing::entries), order_processing::entries};
