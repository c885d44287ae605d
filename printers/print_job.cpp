/*
 * Brings the task's print job to rest by reading the open, pending and state words of its print
 * block, ending the document once nothing is pending, and sleeping briefly between tests.
 */
#include "printers/print_job.h"

#include "common/gbl.h"
#include "platform/basecore/wait.h"
#include "platform/error/messages.h"
#include "platform/os/clock.h"
#include "platform/spooler/documents.h"
#include "printers/page_settings.h"

namespace printers::detail {
namespace {

constexpr uint32_t step_ms = 10;

// All three words must agree: a closed document may still have work pending.
bool idle(const printout::print_block& job) {
  return !job.job_open && job.job_pending == 0 && job.job_state != 1;
}

}  // namespace

printout::print_block* print_job(const PWS& pws) {
  return static_cast<printout::print_block*>(pws.print_block);
}

void end_document(PWS& pws, printout::print_block& job) {
  if (pws.printer_dc != dc_handle{}) spooler::EndDoc(pws.printer_dc);
  job.job_open = 0;
}

void quiet_job_once(PWS& pws) {
  printout::print_block* job = print_job(pws);
  if (!job) return;
  if (!job->job_open && job->job_pending != 0) {
    basecore::wait_ms(step_ms);
    return;
  }
  if (idle(*job)) return;
  // Not being idle with both words at 0 means that the document is open, so `job_open` needs no
  // test here.
  if (job->job_pending == 0 && job->job_state == 0) end_document(pws, *job);
  basecore::wait_ms(step_ms);
}

void quiet_job(PWS& pws) {
  printout::print_block* job = print_job(pws);
  if (!job) return;
  const uint32_t start = os::ticks_ms();
  while (!idle(*job)) {
    if (job->job_open && job->job_pending == 0 && job->job_state == 0) end_document(pws, *job);
    // Tested after the document is ended, so a finished one is closed even when the system is
    // stopping.
    if (gbl().run_state != run_state_running) return;
    if (os::ms_since(start) >= static_cast<int32_t>(quiet_job_limit_ms)) {
      error::msg_show(4, "The print job did not finish: the printer is changed without waiting.");
      return;
    }
    basecore::wait_ms(step_ms);
  }
}

}  // namespace printers::detail
