// The typed text of the task, as the look-ups read and rewrite it.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "common/pws.h"

namespace get {

inline std::string input_of(const PWS& pws) {
  return std::string(pws.input_text, strnlen(pws.input_text, sizeof pws.input_text));
}

inline void set_input(PWS& pws, std::string_view text) {
  const size_t size = std::min(text.size(), sizeof pws.input_text - 1);
  std::memcpy(pws.input_text, text.data(), size);
  pws.input_text[size] = '\0';
}

}  // namespace get
