// The operations through which handlers and the look-ups change the running screen. Each works on
// the calling thread's work space; prompt numbers count from 1. Painting goes through the display
// calls of display.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"

namespace screen {

// Flags of `prompt`. The first row of this order that the flags name acts:
//
//   whole         repaint the whole screen (`scrndspl`); also, and only, without a device context
//   values_group  `scrndspl` (2), then the current group's line (without `with_values_only` and
//                 `with_labels_only`)
//   one_prompt    any of `current`, `not_current`, `with_values_only`, `with_labels_only`:
//                 repaint prompt n
//   hide, show    hide or show prompt n
//   the attribute bits: set, then clear, bits of prompt n's attribute word
//   anything else `redisplay`
namespace prompt_flag {
inline constexpr uint32_t whole = 0x1;
inline constexpr uint32_t values_group = 0x2;
inline constexpr uint32_t current = 0x4;
inline constexpr uint32_t not_current = 0x8;
inline constexpr uint32_t group_first = 0x20;  // paint the other members of the group first
inline constexpr uint32_t set_display_only = 0x40;
inline constexpr uint32_t clear_display_only = 0x80;
inline constexpr uint32_t hide = 0x200;  // with `whole`: the defaults too
inline constexpr uint32_t set_passed_over = 0x400;
inline constexpr uint32_t clear_passed_over = 0x800;
inline constexpr uint32_t with_labels_only = 0x2000;
inline constexpr uint32_t bar_line = 0x4000;  // the highlight bar's line
inline constexpr uint32_t with_values_only = 0x10000;
inline constexpr uint32_t set_switched_off = 0x100000;
inline constexpr uint32_t clear_switched_off = 0x200000;
inline constexpr uint32_t make_current = 0x400000;
inline constexpr uint32_t show = 0x1000000;
}  // namespace prompt_flag

// What `prompt` gives back; nobody tests it.
inline constexpr uint32_t prompt_result = 0xFFFE;

// The prompt whose label code (field 22) is `code`, compared in capitals, at most 9 characters,
// with the labels as stored. No screen record: 0. No such label: 1 while `quiet_labels` is set,
// else the message "?Screen label CODE not found" and 0.
OMBRIX_EXPORT uint16_t pmtlbl(std::string_view code);

// The same on this screen (`which` 0) or on the screen that called it (-1); any other `which`, or
// -1 without a calling screen, gives 1.
OMBRIX_EXPORT uint16_t pmtlbl_ext(int which, std::string_view code);

// Repaints, hides, shows or changes prompt n (see `prompt_flag`). Nothing when n is above
// `prompt_count`. Without a device context the whole screen is repainted, and a hide, a show or an
// attribute change still changes the prompt.
OMBRIX_EXPORT uint32_t prompt(uint32_t flags, uint16_t n);
OMBRIX_EXPORT void show_prompt(uint16_t n);  // `prompt` (show, n)
OMBRIX_EXPORT void hide_prompt(uint16_t n);  // `prompt` (hide, n)

// Hides (mode 1) or shows (-1) prompt n, in the screen record (fields 102 and 34) and on the
// screen. A hide of a hidden prompt does nothing; a show always repaints.
OMBRIX_EXPORT void vanish(uint16_t n, int mode);

// Erases prompt n from the window: the screen is repainted into the back buffer over the prompt's
// areas. Only when the task has a window.
OMBRIX_EXPORT void VanishPrompt(uint16_t n);

// The attribute word of prompt n; 0 for a prompt the screen does not have.
OMBRIX_EXPORT uint64_t action(uint16_t n);

// Paints a line of prompt n highlighted, or plainly.
OMBRIX_EXPORT void hilite(uint16_t n, uint16_t line);
OMBRIX_EXPORT void lolite(uint16_t n, uint16_t line);

// Paints every required prompt (from 2 on) whose value is empty, on its page, and puts the cursor
// on the first of them with the message "Highlighted field(s) require data". Returns that prompt;
// 0 when there is none, or the screen has no required prompt.
OMBRIX_EXPORT uint16_t ck_required();

// The page prompt n is on: its page; for a prompt of several pages the page shown when it is one of
// them, else the first. 0 for a prompt of every page, and for one the screen does not have.
OMBRIX_EXPORT uint16_t ck_whichpage(uint16_t n);

// Sends the cursor back where the step began; to prompt 1 when it began where it is.
OMBRIX_EXPORT void to_last_prompt();

// The column of the current prompt's value; makes `cur_line` 1 when it is 0.
OMBRIX_EXPORT uint16_t get_rowcol();

// Runs one prompt step at prompt n and returns the text typed there. Nothing runs for a prompt the
// screen does not have.
OMBRIX_EXPORT const char* get_inpt(uint16_t n);

// Ends the running function list after the handler that calls it. Returns 1.
OMBRIX_EXPORT int stop_funcs();

// Ends the current screen. Returns the left mouse button's key state: 0x8000 while it is held,
// else 0.
OMBRIX_EXPORT int popscreen();

// Hold back and let go the repaints of `prompt` and `VanishPrompt`.
OMBRIX_EXPORT int stop_painting();
OMBRIX_EXPORT int start_painting();

// Asks the host and the input side for a blank screen.
OMBRIX_EXPORT int blankscreen();

OMBRIX_EXPORT void paint_invalid();

// Repaints the whole screen, building the items again first when the record changed under them.
// 1 when the screen is closing; the value of `flag_word_2` when it is ending or the run is; else 0.
OMBRIX_EXPORT uint32_t force_paint_invalid();

}  // namespace screen
