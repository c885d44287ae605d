/*
 * Creates a task's printer block, prepares a child's copy of it, and releases what the task holds.
 * The copy step marks inherited handles as borrowed and records the child as owner. The release
 * step reads those marks to decide what it may close.
 */
#include "printers/printer_state.h"

#include <cstring>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/gfx/gfx.h"
#include "platform/spooler/printer_dc.h"
#include "record/records.h"

namespace printers {
namespace {

const library_entry entry(printers_module);

}  // namespace

void ini_G_printers() {
  auto* state = static_cast<printer_state*>(make_library_block(lib_slot::printers));
  if (!state) return;
  state->display_handle = os::no_handle;  // 0 would be a real descriptor
  state->owner = find_pws();
  error::version_register("10.3(A)", "PRINTERS");
  if (gbl().spec_record_at_start != 0) state->print_spec_record = record::rctmp();
}

void detach_from_parent(printer_state& copy, const PWS* child) {
  copy.owner = child;
  // `printer_info` points inside this block, so both pointers are dropped together and the
  // parent's memory stays with the parent.
  copy.printer_info_block = nullptr;
  copy.printer_info = nullptr;
  copy.printer_borrowed = copy.printer_handle != 0;
  copy.display_borrowed = copy.display_handle != os::no_handle;
}

void release_printer_driver() {
  PWS* pws = find_pws();
  printer_state* state = pws ? state_of(*pws) : nullptr;
  if (!state) return;
  // The contexts hold a page buffer each.
  if (pws->printer_mem_dc != dc_handle{}) gfx::DeleteDC(pws->printer_mem_dc);
  // The contexts belong to the task rather than the block, so they are deleted before the owner
  // test.
  if (pws->printer_dc != dc_handle{}) spooler::DeleteDC(pws->printer_dc);
  pws->printer_dc = pws->printer_mem_dc = {};
  if (state->owner != pws) return;  // the opener's block: the opener closes its printer
  // The card settings never outlive the task's use of them.
  for (auto* secret : {&state->card_user_id, &state->card_password, &state->card_merchant_id,
                       &state->card_clerk}) {
    // Unlike a plain memset, this clearing is not removed by the optimizer.
    explicit_bzero(*secret, sizeof *secret);
  }
  explicit_bzero(state->card_market_type, sizeof state->card_market_type);
  if (state->printer_handle == 0) return;
  // A borrowed handle is only forgotten here; the parent closes it.
  if (!state->printer_borrowed) spooler::ClosePrinter(state->printer_handle);
  state->printer_handle = 0;
  state->printer_borrowed = false;
}

}  // namespace printers
