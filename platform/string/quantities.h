// Decimal quantities and record texts: scaling, whole-number values and word matches.
//
// A scaled value is an integer carrying a fixed number of implied decimals: "12.5" scaled to four
// places is 125000, and 125000 unscaled from four places is "12.5000".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"

struct buf_block;

namespace text {

// The whole-number value at the start of a text, after blanks and a sign; 0 without digits.
// Digits after a point are not read.
OMBRIX_EXPORT int64_t text_to_long(std::string_view text);

// The same as a 16-bit value: one beyond the range gives the nearest end of it.
OMBRIX_EXPORT int16_t text_to_short(std::string_view text);

// A decimal text ("-12.345", "30", ".5") as an integer with `places` implied decimals. Digits
// beyond them are rounded, halves away from zero. 0 for a text without digits.
OMBRIX_EXPORT int64_t text_scale(std::string_view text, int places);

// A scaled value as a decimal text with exactly `places` decimals: 125000 at 4 gives "12.5000",
// -5 at 2 gives "-0.05". No point for 0 places.
OMBRIX_EXPORT std::string text_unscale(int64_t value, int places);

// The plain decimal text of a value, as `int64_to_text` writes it, of any length.
OMBRIX_EXPORT std::string int64_to_text2(int64_t value);

// Modes of `text_match_at`.
inline constexpr int match_anywhere = 1;    // the word occurs somewhere in a text field
inline constexpr int match_whole_word = 2;  // bit: only as a whole word
inline constexpr int match_group = 4;       // bit: begins a group of the caller's; no effect here

// Whether some text field of the record holds the word, letters compared without case. With
// `match_whole_word` the word must stand between the ends of the text or characters that are
// neither letters nor digits. Mode 0 is taken as `match_anywhere`; the modes 1, 3, 5 and 7 that
// the word searches use are 1 or 3 with or without `match_group`.
OMBRIX_EXPORT bool text_match_at(buf_block* record, std::string_view word, int mode);

}  // namespace text
