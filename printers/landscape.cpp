// Turning the task's printer to landscape for one document, and back.
#include "common/find_pws.h"
#include "platform/printout/printout.h"
#include "platform/spooler/documents.h"
#include "printers/page_settings.h"
#include "printers/print_job.h"
#include "printers/printer_state.h"
#include "printers/selection.h"

namespace printers {
namespace {

constexpr int32_t restart_pages = 1;

// Ends the job, then selects the task's printer again as the override now says.
void select_again(PWS& pws, printer_state& state) {
  if (pws.printer_dc != dc_handle{}) spooler::AbortDoc(pws.printer_dc);
  state.saved_page_lines = 0;
  char spec[spec_capacity + 1] = {};
  ptr_select(spec, select_keep_or_last, 0, 0);
  printout::print_page_set(state.page_lines, state.page_chars);
  printout::print_restart(restart_pages);
}

}  // namespace

void set_landscape() {
  PWS* pws = find_pws();
  printer_state* state = pws ? state_of(*pws) : nullptr;
  if (!state) return;
  detail::quiet_job_once(*pws);
  state->landscape_override = 1;
  select_again(*pws, *state);
}

void reset_landscape() {
  PWS* pws = find_pws();
  if (!pws) return;
  if (!state_of(*pws)) ini_G_printers();
  printer_state* state = state_of(*pws);
  if (!state || pws->printer_dc == dc_handle{}) return;
  if (!state->landscape_override && !(state->device_bits & device_landscape)) return;
  detail::quiet_job(*pws);
  state->landscape_override = 0;
  select_again(*pws, *state);
}

}  // namespace printers
