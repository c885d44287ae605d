// Small operations on the running screen's prompts that handlers call, several of them also
// named in function lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"

struct PWS;

namespace screen {

// The first shown line of a prompt's linked group (of the prompt alone without one); 0 reads as
// 1, and so does a prompt without an item.
OMBRIX_EXPORT uint16_t get_topline(uint16_t prompt);
uint16_t top_line_of(const PWS& pws, uint16_t prompt);  // the same for a task
OMBRIX_EXPORT void put_topline(uint16_t prompt, uint16_t line);  // nothing for prompt 0

// The prompt's level (`prompt_style_byte`), prompt 0 taken as 1; 1 without an item.
OMBRIX_EXPORT uint8_t get_pmt_level(uint16_t prompt);
OMBRIX_EXPORT void set_prompt_page(uint16_t prompt, uint8_t page);

// Puts `text` in the prompt's text (screen field 8) and repaints it.
OMBRIX_EXPORT void PutPatch(uint16_t prompt, std::string_view text);

// Keeps the cursor inside a list: back to line 1 for a move back from line 1; for a move down
// past the filled lines of prompts 5 to 24, to the last filled line. Sets `goto_prompt` when it
// moves the cursor.
OMBRIX_EXPORT void stayfield();

// Runs the screen's lists once as if the data had changed; 1 without a screen list.
OMBRIX_EXPORT int16_t _did_it_change();

}  // namespace screen
