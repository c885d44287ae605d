// The wait of a look-up for the pick-list window's choice, shared by every list that a look-up
// fills: the name, account and item look-ups and the outside look-ups of the document modules.
#pragma once

#include <cstdint>

#include "common/database.h"
#include "common/gbl.h"
#include "common/pick_list.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/pick_list.h"

namespace dbselect {

inline constexpr uint32_t choice_poll_ms = 10;

// Waits for the window's choice; a task that is being stopped takes none.
inline void wait_for_choice(pick_list_definition& list) {
  while (!(list.pick_state & pick_chosen)) {
    if (gbl().run_state != run_state_running) {
      list.pick_value = 0;
      return;
    }
    basecore::wait_ms(choice_poll_ms);
  }
}

// Tells the window that the filling is over, waits for its choice, and clears `pick_state`.
// Returns the value of the entry chosen, 0 for none.
inline int64_t await_choice(pick_list_definition& list) {
  list.pick_state.fetch_or(pick_filled);
  wait_for_choice(list);
  const int64_t chosen = list.pick_value;
  list.pick_state = 0;
  return chosen;
}

// Ends a filled list (unless the window closed it early), waits for the choice and returns it,
// 0 for none; `lookup_unique` tells whether one was made.
inline dma finish_pick_list(pick_list_definition& list, bool open) {
  if (open) {
    list.pick_flags |= pick_closing;
    list.pick_value = 0;
    list_post(list);
  }
  const auto chosen = static_cast<dma>(await_choice(list));
  if (chosen) {
    gbl().lookup_result.set(lookup_unique);
  } else {
    gbl().lookup_result.clear(lookup_unique);
  }
  return chosen;
}

}  // namespace dbselect
