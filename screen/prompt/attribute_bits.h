// Changing the attribute word of a prompt where the screen record keeps it.
#pragma once

#include <cstdint>

struct PWS;

namespace screen {

// Sets, then clears, bits of field 34 of prompt n and builds the prompt's item again from the
// record, with `cur_prompt` n for the rebuild.
void change_attribute_word(PWS& pws, uint16_t n, uint64_t set, uint64_t clear);

// Only the record's field 34; the item stays as it is.
void change_stored_attribute_word(PWS& pws, uint16_t n, uint64_t set, uint64_t clear);

}  // namespace screen
