// The outside look-ups of the recommendation module: crops and pests typed into a prompt or
// picked from a list, and the note of a plant.
//
// The look-ups read the text typed into the current prompt (`input_text`) and answer as the name
// look-up does: the record's address, 0 when nothing was chosen. On 0 they set `goto_prompt`, so
// the cursor stays, and on success they clear it; after the keys that skip a look-up they answer 0
// at once. An exact text finds by index 1 of the file (the crop's ID, the pest's description);
// "*" or "?" in the text, or the list key, opens the pick list over the records whose keys match
// it. `lookup_result` of `GBL` is cleared on entry; a choice from the list sets `lookup_unique`.
#pragma once

#include <cstdint>

#include "common/database.h"
#include "common/export.h"

namespace advisorlook {

namespace pick_flag {
inline constexpr uint32_t empty_accepted = 0x2000;  // an empty text gives 0, the cursor free
// For a new recommendation: the crop list leaves closed fields out. A closed field typed whole is
// still found; its caller refuses it.
inline constexpr uint32_t new_recommendation = 0x200000;
}  // namespace pick_flag

inline constexpr uint32_t not_found_message =
    0x800;  // "Crop NAME not found", "Pest NAME not found"

// A crop; the two further arguments are 0.
OMBRIX_EXPORT dma pick_crop(uint32_t flags, int reserved1, int reserved2);
OMBRIX_EXPORT dma pick_pest(uint32_t flags);

// Shows the note of a plant record (its text field 3, a line per occurrence) as a note; nothing
// when it has none or the plant does not read.
OMBRIX_EXPORT void advisory_link_note(dma plant);

}  // namespace advisorlook
