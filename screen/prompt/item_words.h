// What the function lists read and mark on a prompt's item.
#pragma once

#include <cstdint>

struct PWS;

namespace screen {

// The attribute word of a prompt of the running screen; 0 for one it does not have.
uint64_t prompt_attribute_word(const PWS& pws, int prompt);

// Marks that the prompt's list had nothing to run on event 54.
void set_event54_none(PWS& pws, int prompt);

}  // namespace screen
