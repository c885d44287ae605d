// A document screen that another screen's prompt opened gives the filed document back to it.
#pragma once

#include <string_view>

#include "common/buf_block.h"
#include "common/pws.h"

namespace sales {

// Both hand-over texts of the task get the document's number (cut to their size): what a report
// the task starts, or the screen it goes back to, reads.
void put_handover(PWS& task, std::string_view number);

// Whether the work space was opened from a prompt of its parent that is still the parent's
// current prompt and line.
bool opened_from_prompt(const PWS& task);

// When `opened_from_prompt`: unless the opener's cell already holds a record link, puts the
// number into the parent's `input_text` and cell, and the address as the cell's link and as the
// parent's `handover_record`, redisplays the cell and marks the parent's data changed; then the
// screen's data record is emptied. True when it applied: the caller then leaves the screen.
bool hand_back_to_opener(PWS& task, std::string_view number, dma address);

// Ends the screen for the one that opened it: `close_screen`, the opener's prompt forgotten, and
// the hand-over texts and flag the screen was opened with put back; emptied when it was opened
// with none (`saved_text` empty, or null when the screen has no block).
void end_for_opener(PWS& task, const char* saved_text, const char* saved_text2, int16_t saved_flag);

}  // namespace sales
