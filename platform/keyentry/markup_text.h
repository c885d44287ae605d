// The hot-link drawer: a prompt's line text with the span of one drill-down link underlined.
#pragma once

#include <string_view>

#include "common/display_types.h"
#include "common/export.h"
#include "common/prompt_item.h"

namespace keyentry {

// Stands in the text for the opening brace of the link to underline.
inline constexpr char hot_link_mark = '\xF7';

// Draws `text` into `rect` (a row: x, y, width, height; the text offsets in `offset_x` and
// `offset_y`; the font bytes and the first style word), filled with `colour2`, the text in
// `colour1` as the field engine draws a value, its mark-up tags taken out. The byte
// `hot_link_mark` is drawn as the brace it stands for, and the span after it up to its '}' is
// underlined in `colour1`.
OMBRIX_EXPORT void draw_markup_text(dc_handle dc, const display_area& rect, std::string_view text,
                                    COLORREF colour1, COLORREF colour2);

}  // namespace keyentry
