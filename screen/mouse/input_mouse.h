// The mouse around the input step: the input library's edit runs in cycles, each with a hover poll
// first; a mouse event that ends an edit is handled here, and either ends the step or lets the
// next cycle edit on.
#pragma once

#include <cstdint>

#include "common/export.h"
#include "common/field_request.h"

struct PWS;

namespace screen {

inline constexpr int max_input_cycles = 1000;  // a runaway step ends as after a key

// Exit codes of the clicks.
namespace click_exit_code {
inline constexpr uint16_t elsewhere = 27;   // a click elsewhere ends the input
inline constexpr uint16_t still_down = 28;  // the left button is still down after 35
inline constexpr uint16_t keep_target = 31;
inline constexpr uint16_t click = 33;
inline constexpr uint16_t right_click = 34;
inline constexpr uint16_t held = 35;
inline constexpr uint16_t release = 36;
inline constexpr uint16_t lists = 54;
inline constexpr uint16_t list_line_down = 56;  // a click in the rows of another list...
inline constexpr uint16_t list_line_up = 57;
inline constexpr uint16_t line_down = 3;        // ...which the step turns into these
inline constexpr uint16_t line_up = 2;
}  // namespace click_exit_code

// What the cycles of one input step keep.
struct input_cycles {
  uint16_t prompt, line;              // the step's own
  uint16_t list_target = 0, list_line = 0;  // a click on a line of another list
};

// Runs `get_key(request)` in cycles until a key ends the input, a click ends the step, or the
// cycle limit is reached. Before every edit the hover poll calls `standard_mouse` with event 529;
// a mouse event that ends an edit goes to `standard_mouse` for its target (with `flag_word_3`
// bit 0x80000 set around the call) and then to `take_click`.
OMBRIX_EXPORT void run_input_cycles(PWS& pws, field_request& request, input_cycles& cycles);

// A mouse event ended the edit with `exit_code`; `hit` is what `standard_mouse` answered for it,
// `target` and `line` what it found. Runs the clicked prompt's or the screen's entries and
// answers whether the step ends; when it goes on, the cursor is back at the step's prompt.
OMBRIX_EXPORT bool take_click(PWS& pws, input_cycles& cycles, int hit, uint16_t target,
                              uint16_t line);

// After the cycles: a clicked line of another list becomes the cursor's place.
OMBRIX_EXPORT void end_input_cycles(PWS& pws, const input_cycles& cycles);

}  // namespace screen
