// Hashing and comparing texts, for the printer library and others.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/export.h"

namespace text {

// Copies at most `size` - 1 bytes of the text into `out` and ends it with a 0 byte; `out` may
// overlap the text.
OMBRIX_EXPORT void copy_text(char* out, size_t size, std::string_view text);

// FNV-1a over the bytes of the text, 32 bits.
OMBRIX_EXPORT uint32_t text_hash(std::string_view text);

// Whole texts compared byte by byte, as strcmp: below 0, 0 or above 0.
OMBRIX_EXPORT int text_compare(std::string_view a, std::string_view b);

// Texts of numbers compared by their values: blanks around them and thousands commas are
// ignored, a sign may lead or trail ("-12.5", "12.5-"), and "7" equals "7.00". When either text is
// no number (an empty text among them) the two are compared as `text_compare` does. Below 0, 0 or
// above 0, with the sign convention of `text_compare`.
OMBRIX_EXPORT int text_compare_alt(std::string_view a, std::string_view b);

// Like strncmp over at most `count` characters; a text ends at its end or at a 0 byte.

OMBRIX_EXPORT int text_compare_n(std::string_view a, std::string_view b, size_t count);

// Whether the two texts are the same without regard to case.
OMBRIX_EXPORT bool text_equal_nocase(std::string_view a, std::string_view b);

// Where `needle` first occurs in `text`, without regard to case; npos when it does not.
OMBRIX_EXPORT size_t text_find_nocase(std::string_view text, std::string_view needle);

// Where `needle` first occurs in `text`, case counting; npos when it does not.
OMBRIX_EXPORT size_t text_find(std::string_view text, std::string_view needle);

// One byte from an item text: a decimal number 0 to 255, "0x" and hexadecimal digits, or a single
// character. None for anything else.
OMBRIX_EXPORT std::optional<uint8_t> text_to_char(std::string_view item);

// Orders a text against a pattern: 0 when it matches, where a "?" matches any one character and a
// "*" anywhere matches any rest; otherwise below or above 0 as the bytes compare (a text that ends
// first comes before).
OMBRIX_EXPORT int text_order(std::string_view pattern, std::string_view text);

// An access list of names separated by "," or "/", made ready for `list_has`: upper case, "/"
// turned into ",", blanks around the names removed.
OMBRIX_EXPORT std::string text_prepare_list(std::string_view list);

// Whether a prepared list names the item (upper-cased, trimmed).
OMBRIX_EXPORT bool list_has(std::string_view prepared, std::string_view item);

}  // namespace text
