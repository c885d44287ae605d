// What typing may put into a value: the rules of the field engine, chosen by the value's mask
// (its picture, screen field 13, or 43 for an enlarged prompt) and the prompt's date bit.
//
// | the value                      | kind    | a typed byte is taken when                     |
// |--------------------------------|---------|------------------------------------------------|
// | mask "*" alone, or "@..."      | none    | never: the mask chooses the value, typing does |
// | a date prompt (draw flag 0x80) | date    | it is a digit or "/", or it goes on one of the |
// |                                |         | bracket forms "[T]", "[T+n]", "[T-n]" (n of at |
// |                                |         | most five digits, blanks between, T or t)      |
// | mask beginning ">" or "#"      | numeric | it is a digit, a "-" typed first (one), or a   |
// |                                |         | "." while there is none                        |
// | any other mask, or none        | text    | always                                         |
//
// A value whose mask begins ">" or "#" is shown against its area's right edge, any other at the
// left (a "*" or "@" mask is never numeric).
//
// In every kind the mask's width bounds the text: the picture's positions, a run written "X(30)"
// counting 30 (see `mask_width`); a mask without positions, or none, leaves the text bounded only
// by its buffer. A byte that is not taken is dropped and the text kept as it was; typing goes on
// with the next byte. A value of kind none is not edited at all: Backspace and the clearing of
// the text do nothing either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/export.h"

namespace keyentry {

enum class typing_kind : uint8_t { text, numeric, date, none };

struct typing_rule {
  typing_kind kind;
  size_t width;        // the most bytes the text may hold; 0: no bound of the mask's
  bool right_aligned;  // the value is shown against the area's right edge
};

// The draw-flag bit of a date prompt: the prompt's attribute bit, handed on in the request.
inline constexpr uint32_t date_value = 0x80;

// The rule for a value with `mask` (null: none) and the request's `draw_flags`.
OMBRIX_EXPORT typing_rule typing_rule_for(const char* mask, uint32_t draw_flags);

// Positions of a picture: every character but a leading ">" and mark-up, and "(n)" after a
// character repeats it n times in all ("X(30)" is 30, "9(5)^99" is 8). A mask in mark-up
// ("{{...") has none.
OMBRIX_EXPORT size_t mask_width(std::string_view mask);

// Whether `byte`, typed before byte `at` (0-based) of `text`, is taken.
OMBRIX_EXPORT bool takes(const typing_rule& rule, std::string_view text, size_t at, char byte);

// Whether the text may be changed at all (Backspace, clearing).
inline bool editable(const typing_rule& rule) { return rule.kind != typing_kind::none; }

}  // namespace keyentry
