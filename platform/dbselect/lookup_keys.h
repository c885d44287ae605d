// The keys after which a look-up does not look a typed text up: the rule of every look-up of a
// prompt, the name, account and item look-ups and the outside look-ups of the document modules.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "common/pws.h"
#include "common/task_flags.h"

namespace dbselect {

// The function keys and moves after which a typed name or account is not looked up.
inline constexpr uint16_t keys_without_lookup[] = {312, 313, 316, 329, 330, 331, 332, 362};

// Whether the key that ended the entry skips the look-up: the escape function key always, the
// look-up's own keys unless the task keeps them (`lookup_keys_kept`).
inline bool skips_lookup(const PWS& pws, std::span<const uint16_t> keys = keys_without_lookup) {
  constexpr uint16_t exit_function_key = 14;
  constexpr uint16_t key_escape_lookup = 319;
  if (pws.exit_code == exit_function_key && pws.last_key == key_escape_lookup) return true;
  if (has_flag(pws, lookup_keys_kept)) return false;
  return std::ranges::find(keys, pws.last_key) != keys.end();
}

}  // namespace dbselect
