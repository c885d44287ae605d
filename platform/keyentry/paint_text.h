// The field engine's paint mode: the label or value text of one row of a display area, with its
// mark-up drawn.
//
// Mark-up is written in double braces and drawn, never shown as text:
// - `{{c=NAME}}` the text colour (a colour text; empty gives the style's own colour);
// - `{{f=FACE,sN}}` face and size, `{{s=N}}` the size in pixels;
// - `{{vN}}` the text that follows N pixels lower (negative: higher);
// - `{{xN}}` and `{{lN}}` go on at N pixels from the row's inner left edge, `{{rN}}` draws the
//   text that follows so that it ends N pixels from that edge;
// - `{{b=PICTURE,...}}` a picture through `resolve_picture`, at the point reached, and the text
//   goes on after it; among the tag's settings `hN` and `vN` move the picture N pixels right and
//   down (`{{h-11,v3,b=checkmark,w.16,d.08}}` puts a tick over the box before it);
// - `{{bxW,H}}` an empty box W pixels wide and H high in the text colour, centred on the row.
// Any other tag is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"
#include "common/field_request.h"

struct PWS;

namespace keyentry {

// Bits of `flag_word_2` that the paint mode reads.
inline constexpr uint32_t draw_transparent = 0x2000;  // the row is not filled first
inline constexpr uint32_t draw_selected = 0x200;      // text and patch colours swapped

// The request code of a button caption, whose hot key ("&" before it) is underlined.
inline constexpr uint16_t button_caption = 18;

// Draws the request's text into `draw_dc` and, when that is the window's context, into the back
// buffer: a label (its mask) cut to `label_text_width`, else the value, right-aligned when the
// mask begins ">" or "#", cut to the row and followed by `fill_char` when that is not 0.
OMBRIX_EXPORT void paint_request(PWS& task, const field_request& request);

// The same, with the caret drawn before typing column `caret` (1 is before the first byte; 0
// draws none): the input step's redraw of the value after every key.
OMBRIX_EXPORT void paint_line(PWS& task, const field_request& request, size_t caret);

// The pixel width of a text with its mark-up, in the area's font; at least 1 for a text that is
// not empty.
OMBRIX_EXPORT int32_t text_width(std::string_view text, const display_area* area);

// The text as drawn: its mark-up tags taken out.
OMBRIX_EXPORT std::string text_without_markup(std::string_view text);

}  // namespace keyentry
