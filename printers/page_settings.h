// Adjustments of the task's selected printer while a document is prepared: paper size, margins,
// copies and orientation; the paper names of the set-up screen, and the font screen.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "common/export.h"

namespace printers {

OMBRIX_EXPORT void ptr_set_pagesize(uint32_t length, uint32_t width);
OMBRIX_EXPORT void set_printer_margins(int16_t top, int16_t left);
OMBRIX_EXPORT void set_copies(uint16_t n);
// 0 when the driver now makes the `n` copies on a new context; 1 when the print engine must.
OMBRIX_EXPORT int16_t set_printer_copies(uint16_t n);
OMBRIX_EXPORT void set_landscape();
OMBRIX_EXPORT void reset_landscape();

// The sheet a paper name of the set-up screen's list stands for: width and length in hundredths
// of an inch; 0 and 0 for a name it does not know.
OMBRIX_EXPORT std::pair<int, int> paper_size_of(std::string_view name);

// Prompt handlers: the set-up screen's paper names, and the font screen.
OMBRIX_EXPORT void papersize_listbox();
OMBRIX_EXPORT void display_fonts();
OMBRIX_EXPORT void file_fonts();
OMBRIX_EXPORT void show_font();

// How long the quiet loop of `reset_landscape` waits for the print engine at most.
inline constexpr uint32_t quiet_job_limit_ms = 10000;

}  // namespace printers
