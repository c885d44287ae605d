// The prompt numbers of a module's prompt codes on the task's screen, as its `ini` looks them up.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/pws.h"

namespace sales {

// Each code's prompt number (`pmtlbl`, with the labels quiet so that a missing code tells
// nothing) into `slots`, and into `present` whether the screen has it: a missing code answers 1,
// so a 1 counts only when prompt 1 itself has the code. An empty code has no prompt: slot 0.
void resolve_prompt_codes(PWS& task, std::span<const std::string_view> codes,
                          std::span<uint16_t> slots, std::span<uint8_t> present);

}  // namespace sales
