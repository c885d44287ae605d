/*
 * Copies the current printer number between the shared words and the block of the calling task,
 * one function for each direction, and tells whether that task's device is a laser or landscape.
 * Without a task or a block the copies do nothing and the questions answer 0.
 */
#include "common/find_pws.h"
#include "printers/printer_state.h"
#include "printers/select_lock.h"

namespace printers {

void check_port() {}

void ptr_enter() {
  const PWS* pws = find_pws();
  if (printer_state* state = pws ? state_of(*pws) : nullptr) {
    state->task_printer = gbl().current_printer;
  }
}

// The shared printer words change only under the selection lock.
void ptr_leave() {
  const PWS* pws = find_pws();
  if (printer_state* state = pws ? state_of(*pws) : nullptr) {
    const selection_lock lock(*pws, *state);
    gbl().current_printer = state->task_printer;
  }
}

int is_laser() {
  const PWS* pws = find_pws();
  const printer_state* state = pws ? state_of(*pws) : nullptr;
  return state && (state->device_bits & device_laser) ? 1 : 0;
}

int is_landscape() {
  const PWS* pws = find_pws();
  const printer_state* state = pws ? state_of(*pws) : nullptr;
  return state && (state->device_bits & device_landscape) ? 1 : 0;
}

}  // namespace printers
