// What the function lists need of a prompt's item. Until prompt items are built, the attribute
// word is read from the screen record, where the items take it from.
#pragma once

#include <cstdint>

struct PWS;

namespace screen {

inline constexpr uint64_t attribute_not_stopped_at = 0x4000;  // bit 14
inline constexpr uint64_t attribute_protected = uint64_t{1} << 36;

// The attribute word of a prompt of the running screen; 0 for one it does not have.
uint64_t prompt_attribute_word(const PWS& pws, int prompt);

// Marks that the prompt's list had nothing to run on event 54.
void set_event54_none(PWS& pws, int prompt);

}  // namespace screen
