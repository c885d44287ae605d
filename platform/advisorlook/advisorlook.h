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
#include "common/task_flags.h"

namespace advisorlook {

namespace pick_flag {
inline constexpr uint32_t empty_accepted = 0x2000;  // an empty text gives 0, the cursor free
// For a new recommendation: the crop list leaves closed fields out. A closed field typed whole is
// still found; its caller refuses it.
inline constexpr uint32_t new_recommendation = 0x200000;
}  // namespace pick_flag

inline constexpr uint32_t not_found_message =
    0x800;  // "Crop NAME not found", "Pest NAME not found"

// Set while a chemical line is checked again for a changed crop, method or acreage: the label
// look-up opens no list and says nothing; the answer is the label typed whole, or 0.
inline constexpr task_flag quiet_pick{&PWS::flag_word_0, 0x20000000};

// A crop; the two further arguments are 0.
OMBRIX_EXPORT dma pick_crop(uint32_t flags, int reserved1, int reserved2);
OMBRIX_EXPORT dma pick_pest(uint32_t flags);

// A product label. A label ID typed whole is found whatever plants it lists (its caller refuses
// one that the plant lacks); the list ("*" or "?" typed, or the list key) holds the labels of the
// plant (listed in `label.plants`, or valid for every plant; all of them for plant 0), with their
// chemicals and "expired" for an expired one.
OMBRIX_EXPORT dma pick_label(uint32_t flags, dma plant);

// The list of every pest; the pest picked or 0.
OMBRIX_EXPORT dma pick_label_link();

// Shows the note of a plant record (its text field 3, a line per occurrence) as a note; nothing
// when it has none or the plant does not read.
OMBRIX_EXPORT void advisory_link_note(dma plant);

}  // namespace advisorlook
