// The exports of the look-up library that function lists call, by their ordinals. Ordinals of
// look-ups that are not there yet are absent.
#include <iterator>

#include "common/export.h"
#include "common/module_handlers.h"
#include "get/frame.h"
#include "get/ledger_lookup.h"
#include "get/inventory.h"
#include "get/name_lookup.h"
#include "get/prepay_search.h"
#include "get/style_box.h"

namespace get {
namespace {

void run_getap() { getap(); }
void run_getar() { getar(); }
void run_getemp() { getemp(); }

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
    {18, "showinv", showinv},
    {48, "world_inventory_dir", world_inventory_dir},
};

}  // namespace
}  // namespace get

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {std::size(get::entries),
                                                                       get::entries};
