// Handing a filed recommendation back to the screen that opened this one from one of its prompts.
// The sales document modules will share one such routine; until the recommendation screen uses
// theirs, this is its own, with the same contract.
#pragma once

#include <string_view>

#include "common/database.h"
#include "common/pws.h"

namespace advisory {

// The opening task when this task's screen was opened from its current prompt and line; else null.
PWS* opening_task(const PWS& task);

// Puts the filed document's number text (the whole text of its number prompt) and address into
// the opener's prompt, unless that prompt already holds a link: its typed text, its data record,
// its `handover_record`; the prompt is repainted on the opener's screen and the opener marked
// changed. Returns whether the prompt was given the document.
bool hand_back_to_opening_prompt(PWS& task, PWS& opener, std::string_view number_text, dma filed);

}  // namespace advisory
