// The screen that a function-list entry of function -1 or -2 runs inside the list.
#pragma once

#include <cstdint>
#include <vector>

#include "common/export.h"

struct PWS;

namespace screen {

inline constexpr uint16_t nested_by_number = 2;         // function -1
inline constexpr uint16_t nested_by_number_modal = 10;  // function -2

struct nested_screen_call {
  const PWS* caller;
  int number;
  uint16_t flags;

  bool operator==(const nested_screen_call&) const = default;
};

// Starts screen `number` through `screen` (flags as given, from database 1), and records the
// call for those who watch.
void run_nested_screen(PWS& pws, int number, uint16_t flags);

// Whether `run_nested_screen` starts the screens (the default) or only records them, as a host
// does that shows what an entry would do.
OMBRIX_EXPORT void start_nested_screens(bool on);

// The calls since the last time.
OMBRIX_EXPORT std::vector<nested_screen_call> take_nested_screen_calls();

}  // namespace screen
