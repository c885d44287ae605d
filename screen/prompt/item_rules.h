// The rules that turn single fields of a screen record into item members, where a field is more
// than a number.
#pragma once

#include <string_view>

#include "common/prompt_item.h"

struct PWS;

namespace screen {

// Field 102: "1" hidden, "-" shown, anything else undecided.
uint8_t page_state_of(std::string_view text);

// Field 39: a page, or `page_listed` for a list such as "1,3".
uint8_t page_number_of(std::string_view text);

// Field 38: the decimal code of the fill character, or the character itself.
uint8_t fill_char_of(std::string_view text);

// Field 36, with the rule for rows that follow the window height, which also marks the value
// area's style words. `v_scale` is the one in force before the build.
void set_rows(prompt_item& item, int64_t rows, uint16_t v_scale);

// Edge sizes of the screen's own scroll bars follow the bar's length.
void fit_scroll_bar_edges(prompt_item& item);

// The face of an area: the default face's number when empty, else the face's in the table.
uint8_t face_number(std::string_view face, uint8_t default_number);

// A font size of the record, v/16 of the default size; an empty one is occurrence 1's, or the
// default size when that is 0.
uint8_t scaled_font_size(std::string_view text, std::string_view first, uint16_t default_size);

// The two scroll bars of a screen, as prompts `first` and `first` + 1.
void make_reserved_scrollbars(PWS& pws, size_t first);

}  // namespace screen
