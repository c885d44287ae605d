#include "platform/cardgate/cardgate.h"

#include "common/find_pws.h"
#include "printers/printer_state.h"

namespace cardgate {
namespace {

thread_local bool ready = false;

}  // namespace

void card_init() {
  const PWS* pws = find_pws();
  const printers::printer_state* state = pws ? printers::state_of(*pws) : nullptr;
  ready = state && state->card_merchant_id[0] != 0 && state->card_user_id[0] != 0;
}

bool card_ready() { return ready; }

}  // namespace cardgate
