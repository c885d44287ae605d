// The enlarged form of a prompt: a value that does not fit its area is shown, while the cursor is
// on it, in a larger area over its neighbours, with a label, a mask and a typing width of its own
// (screen fields 40 to 46, 76, 77, 82 and 83). `shrink_big_prompt` gives it its size back.
#pragma once

#include <cstdint>
#include <string>

struct PWS;

namespace screen {

// The screen fields of the enlarged form, at the prompt's occurrence, in design units.
namespace enlarged_field {
inline constexpr int label_text = 40;
inline constexpr int label_y = 41;
inline constexpr int label_x = 42;
inline constexpr int mask = 43;
inline constexpr int value_y = 44;
inline constexpr int value_x = 45;
inline constexpr int typing_width = 46;  // the width given to the field engine
inline constexpr int label_width = 76;
inline constexpr int label_height = 77;
inline constexpr int value_width = 82;
inline constexpr int value_height = 83;
}  // namespace enlarged_field

// The display flag that paints the enlarged form and ends the step after its value.
inline constexpr uint32_t enlarged_form = 0x400;
// `prompt_step`'s answer when it painted the enlarged form.
inline constexpr int painted_enlarged = 2;

// Whether the prompt has an enlarged value (field 43 is not empty).
bool has_enlarged_value(const PWS& pws, uint16_t prompt);

// The mask the prompt's value is painted and typed with: field 43 while it is the enlarged prompt
// and has one, else field 13.
std::string value_mask(const PWS& pws, uint16_t prompt);

// The typing width of the enlarged prompt (field 46, scaled); 0 when it has none.
uint16_t enlarged_typing_width(const PWS& pws, uint16_t prompt);

// The step with `enlarged_form` for `cur_prompt`. A prompt with neither an enlarged label nor an
// enlarged value, or whose value fits its width (`fit_prompt` and `fit_width` then name it),
// answers 1 and paints nothing. Otherwise the prompt becomes `big_prompt` (unless one is open),
// its label and value areas take the enlarged places, and it is painted there with the enlarged
// label and mask: the answer is `painted_enlarged`.
int paint_enlarged(PWS& pws, uint32_t flags);

}  // namespace screen
