// The exports of the time-ticket module, by their function numbers.
//
//   1 ini_G_zw        2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 names          12 account        13 date           14 time           15 category
//  16 cd             17 rate           18 did_it_change  19 zw_mmd         20 version_info
//  21 load_wage_codes 22 get_wage_rate
#include <cstring>
#include <iterator>

#include "common/export.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/module_handlers.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/basecore/dispatcher.h"
#include "sales/module_answers.h"

namespace time_tickets {
namespace {

constexpr uint16_t version_answered = 0x1;

// `zw_mmd` takes an argument, which a function list cannot pass: its entry runs nothing, and
// callers reach it as the C symbol.
void nothing() {}

// The library's entry: the process's global block, and the module's instance in it.
struct module_entry {
  module_entry() { gbl().time_tickets_instance = this; }
} const entry;

const module_handler entries[] = {
    {1, "ini_G_zw", ini},
    {2, "next", next},
    {3, "previous", previous},
    {4, "group", group},
    {5, "setkey", setkey},
    {6, "clear", clear},
    {7, "view", view},
    {8, "delet", delet},
    {9, "quit", quit},
    {10, "file", file},
    {11, "names", names},
    {12, "account", account},
    {13, "date", date},
    {14, "time", time},
    {15, "category", category},
    {16, "cd", cd_prompt},
    {17, "rate", rate},
    {18, "did_it_change", did_it_change},
    {19, "zw_mmd", nothing},
    {20, "version_info", version_info},
    {21, "load_wage_codes", load_wage_codes},
    {22, "get_wage_rate", get_wage_rate},
};

}  // namespace

void version_info() { sales::answer_version(version_tag); }

}  // namespace time_tickets

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(time_tickets::entries), time_tickets::entries};
