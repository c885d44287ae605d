// What the name and account look-ups share: the typed text, the keys that skip a look-up and the
// wait for a pick-list choice (the pick list's own).
#pragma once

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "common/database.h"
#include "common/gbl.h"
#include "common/pick_list.h"
#include "common/pws.h"
#include "common/task_flags.h"
#include "platform/dbselect/lookup_keys.h"
#include "platform/dbselect/pick_list.h"
#include "platform/dbselect/pick_wait.h"

namespace get {

inline constexpr size_t pattern_limit = 199;
inline constexpr uint16_t list_key = 42;
inline constexpr uint16_t exit_no_lookup = 6;  // the entry is checked, not looked up

inline std::string input_of(const PWS& pws) {
  return std::string(pws.input_text, strnlen(pws.input_text, sizeof pws.input_text));
}

inline void set_input(PWS& pws, std::string_view text) {
  const size_t size = std::min(text.size(), sizeof pws.input_text - 1);
  std::memcpy(pws.input_text, text.data(), size);
  pws.input_text[size] = '\0';
}

// The keys that skip a look-up are every look-up's rule.
using dbselect::keys_without_lookup;
using dbselect::skips_lookup;

// The wait for the window's choice is the pick list's own.
using dbselect::await_choice;
using dbselect::finish_pick_list;
using dbselect::wait_for_choice;

}  // namespace get
