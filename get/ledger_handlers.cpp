// The handlers that show the account or the job of the current prompt again, in display mode.
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/ledger_lookup.h"
#include "get/lookup_common.h"
#include "platform/field/field.h"

namespace get {
namespace {

constexpr uint32_t showgl_flags = 0x20202800;
constexpr uint32_t showjob_flags = 0x40062800;

void show_again(bool job) {
  PWS* const task = find_pws();
  if (!task) return;
  PWS& pws = *task;
  const std::string typed = input_of(pws);
  if (pws.exit_code == 0 || pws.exit_code == exit_no_lookup || typed == "(FIRST)" ||
      typed == "(LAST)" || typed == "(ALL)" || gbl().lookup_result.has(lookup_failed))
    return;
  std::string shown = field::fld_text(field::screen_data, pws.cur_prompt, pws.cur_line);
  if (shown.empty() || (!job && shown == "0")) return;
  if (job && !shown.starts_with('+')) shown.insert(0, 1, '+');
  set_input(pws, shown);
  // Both flags come back on every way out.
  const flag_scope no_offer(pws, no_add_offer);
  const flag_scope dormant_too(pws, list_all);
  getgl(job ? showjob_flags : showgl_flags, nullptr);
  field::fld_put(field::screen_data, pws.cur_prompt, pws.cur_line, input_of(pws));
}

}  // namespace

void showgl() { show_again(false); }
void showjob() { show_again(true); }

}  // namespace get
