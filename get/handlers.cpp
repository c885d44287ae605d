// The exports of the look-up library that function lists call, by their ordinals. Ordinals of
// look-ups that are not there yet are absent.
#include <iterator>

#include "common/export.h"
#include "common/module_handlers.h"
#include "get/font_picker.h"
#include "get/frame.h"
#include "get/ledger_lookup.h"
#include "get/inventory.h"
#include "get/name_lookup.h"
#include "get/prepay_search.h"
#include "get/style_box.h"
#include "get/super_help.h"

namespace get {
namespace {

// The table holds functions without arguments or result, so these three wrappers drop whatever the
// look-up returns.
void run_getap() { getap(); }
void run_getar() { getar(); }
void run_getemp() { getemp(); }

// The help-screen entries; function lists ignore what handlers answer.
template <int32_t (*help)()>
void run_help() {
  // The help function is a template argument, so each screen gets a plain function of its own
  // whose address fits the table; the int32_t answer ends here.
  help();
}

// The rows do not follow ordinal order: 46 stands before 16, and 18 after 44. The number in a row
// is what counts, not its position, so a new row may go anywhere but needs an ordinal no other row
// has.
const module_handler entries[] = {
    {1, "ini_G_get", ini_G_get},
    {3, "getap", run_getap},
    {4, "getar", run_getar},
    {5, "getemp", run_getemp},
    {6, "showname", showname},
    {41, "version_info", version_info},
    {46, "showname_emp", showname_emp},
    {16, "showgl", showgl},
    {51, "showjob", showjob},
    {23, "shelp_gl", run_help<shelp_gl>},
    {24, "shelp_inv", run_help<shelp_inv>},
    {25, "shelp_name", run_help<shelp_name>},
    {26, "shelp_cust", run_help<shelp_cust>},
    {27, "shelp_vend", run_help<shelp_vend>},
    {28, "shelp_emp", run_help<shelp_emp>},
    {29, "shelp_invaux", run_help<shelp_invaux>},
    {30, "getfont", getfont},
    {31, "shelp_zk", run_help<shelp_zk>},
    {32, "shelp_zkv", run_help<shelp_zkv>},
    {33, "shelp_po", run_help<shelp_po>},
    {34, "shelp_zr", run_help<shelp_zr>},
    {35, "shelp_cd", run_help<shelp_cd>},
    {36, "shelp_zb", run_help<shelp_zb>},
    {37, "shelp_pj", run_help<shelp_pj>},
    {38, "shelp_zw", run_help<shelp_zw>},
    {39, "shelp_cr", run_help<shelp_cr>},
    {42, "shelp_zbv", run_help<shelp_zbv>},
    {43, "shelp_any", run_help<shelp_any>},
    {44, "shelp_gj", run_help<shelp_gj>},
    {18, "showinv", showinv},
    {48, "world_inventory_dir", world_inventory_dir},
};

}  // namespace
}  // namespace get

// The count comes from the array itself, so added rows need no change here. This form of extern
// "C" also gives the const object external linkage, which a const at namespace scope otherwise
// lacks.
extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {std::size(get::entries),
                                                                       get::entries};
