// Opening and removing a line of a document's line prompts. A line is occurrence n of every line
// prompt's text and number value in the screen's data record; every prompt must move together, or
// the lines after the place take their neighbours' values.
#pragma once

#include <cstdint>
#include <span>

#include "common/record_layout.h"

namespace sales {

// The lines that the prompts hold: the highest occurrence of any of their texts or numbers.
int line_count(record_selector record, std::span<const uint16_t> prompts);

// Opens an empty line after `line` (0: before the first) in the texts and the number values of
// every prompt given; the lines after it move down by one. Refused, with nothing changed, when
// the lines would then run past `last_line`.
bool open_line_after(record_selector record, std::span<const uint16_t> prompts, int line,
                     int last_line);

// Removes `line` (from 1) from the texts and number values of every prompt given; the lines after
// it move up by one.
void remove_line(record_selector record, std::span<const uint16_t> prompts, int line);

}  // namespace sales
