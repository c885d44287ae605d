// What the name and account look-ups share: the typed text, the keys that skip a look-up and the
// wait for a pick-list choice.
#pragma once

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "common/database.h"
#include "common/gbl.h"
#include "common/pick_list.h"
#include "common/pws.h"
#include "common/task_flags.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/pick_list.h"

namespace get {

inline constexpr size_t pattern_limit = 199;
inline constexpr uint16_t list_key = 42;
inline constexpr uint16_t exit_no_lookup = 6;  // the entry is checked, not looked up
inline constexpr uint32_t choice_poll_ms = 10;

inline std::string input_of(const PWS& pws) {
  return std::string(pws.input_text, strnlen(pws.input_text, sizeof pws.input_text));
}

inline void set_input(PWS& pws, std::string_view text) {
  const size_t size = std::min(text.size(), sizeof pws.input_text - 1);
  std::memcpy(pws.input_text, text.data(), size);
  pws.input_text[size] = '\0';
}

// Function keys and moves after which the typed text is not looked up.
inline bool skips_lookup(const PWS& pws) {
  constexpr uint16_t exit_function_key = 14;
  constexpr uint16_t key_escape_lookup = 319;
  constexpr uint16_t keys_without_lookup[] = {312, 313, 316, 329, 330, 331, 332, 362};
  if (pws.exit_code == exit_function_key && pws.last_key == key_escape_lookup) return true;
  if (has_flag(pws, lookup_keys_kept)) return false;
  return std::ranges::find(keys_without_lookup, pws.last_key) != std::end(keys_without_lookup);
}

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

// Ends a filled list (unless the window closed it early), waits for the choice and returns it,
// 0 for none; `lookup_unique` tells whether one was made.
inline dma finish_pick_list(pick_list_definition& list, bool open) {
  if (open) {
    list.pick_flags |= pick_closing;
    list.pick_value = 0;
    dbselect::list_post(list);
  }
  list.pick_state.fetch_or(pick_filled);
  wait_for_choice(list);
  const auto chosen = static_cast<dma>(list.pick_value);
  list.pick_state = 0;
  if (chosen) {
    gbl().lookup_result.set(lookup_unique);
  } else {
    gbl().lookup_result.clear(lookup_unique);
  }
  return chosen;
}

}  // namespace get
