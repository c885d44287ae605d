// The exports of the recommendation module, by their function numbers. Handlers that are not
// there yet are absent: their numbers stay theirs.
//
//   1 ini             2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 savefile       12 advisory       13 crop           14 field_scout    15 pc_advisor
//  16 chemical_supplier 17 applicator  18 label          19 pest           20 ap_method
//  21 rate           22 total_qty      23 erase_containers 24 bloom        25 person
//  26 date_notified  27 advisory_mmd   28 did_it_change  29 net_acres      30 get_chem_cost
#include <iterator>
#include <mutex>

#include "advisory/advisory.h"
#include "common/export.h"
#include "common/find_pws.h"
#include "common/module_handlers.h"

namespace advisory {
namespace {

const module_handler entries[] = {
    {1, "ini", ini},
    {9, "quit", quit},
    {10, "file", file},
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
    {28, "did_it_change", did_it_change},
    {29, "net_acres", net_acres},
    {30, "get_chem_cost", get_chem_cost},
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

// Loading a stored recommendation comes with its own handler; until then its calls are noted.
void load_recommendation(PWS& task) {
  const work_block* const block = block_of(task);
  record_call("load_recommendation " + std::to_string(block ? block->current_address : 0));
}

}  // namespace advisory

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {std::size(advisory::entries),
                                                                       advisory::entries};
