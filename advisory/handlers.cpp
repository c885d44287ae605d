// The exports of the recommendation module, by their function numbers. `advisory_mmd` takes an
// argument: other programs reach it through its C symbol (advisory.h).
//
//   1 ini             2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 savefile       12 advisory       13 crop           14 field_scout    15 pc_advisor
//  16 chemical_supplier 17 applicator  18 label          19 pest           20 ap_method
//  21 rate           22 total_qty      23 erase_containers 24 bloom        25 person
//  26 date_notified  27 advisory_mmd   28 did_it_change  29 net_acres      30 get_chem_cost
#include <iterator>

#include "advisory/advisory.h"
#include "common/export.h"
#include "common/find_pws.h"
#include "common/module_handlers.h"

namespace advisory {
namespace {

// `advisory_mmd` takes an argument: a function list that names it runs nothing.
void function_export() {}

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
    {11, "savefile", savefile},
    {12, "advisory", advisory},
    {13, "crop", crop},
    {14, "field_scout", field_scout},
    {15, "pc_advisor", pc_advisor},
    {16, "chemical_supplier", chemical_supplier},
    {17, "applicator", applicator},
    {18, "label", label},
    {19, "pest", pest},
    {20, "ap_method", ap_method},
    {21, "rate", rate},
    {22, "total_qty", total_qty},
    {23, "erase_containers", erase_containers},
    {24, "bloom", bloom},
    {25, "person", person},
    {26, "date_notified", date_notified},
    {27, "advisory_mmd", function_export},
    {28, "did_it_change", did_it_change},
    {29, "net_acres", net_acres},
    {30, "get_chem_cost", get_chem_cost},
};

}  // namespace

}  // namespace advisory

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {std::size(advisory::entries),
                                                                       advisory::entries};
