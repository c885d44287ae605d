// An account as a document's work block keeps it: its six links and the text shown for them.
#pragma once

#include <cstddef>

#include "common/account_value.h"

namespace sales {

inline constexpr size_t account_text_size = 40;

struct account_text {
  account_value value;
  char text[account_text_size];
};

}  // namespace sales
