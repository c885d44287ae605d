// Module 0: the global functions.
#include <iterator>

#include "common/find_pws.h"
#include "platform/funcnames/funcnames.h"
#include "platform/run/run.h"

namespace funcnames {
namespace {

void run_named_report() {
  if (const PWS* pws = find_pws()) run::run_report(pws->entry_arg);
}

// Renumbering an entry does not reach records already in a dictionary, because
// `write_global_function_records` skips names it finds. Numbers must be above 0 for
// `task_name_lookup`.
constexpr module_handler entries[] = {
    {run_function, "RUN", run_named_report},
};
constexpr module_handler_table table{std::size(entries), entries};

}  // namespace

const module_handler_table& global_functions() { return table; }

}  // namespace funcnames
