// Painting a screen. The calls are made where painting belongs; for now they paint nothing but
// keep the state that the prompt loop and navigation read (pages, the dirty marks, the window),
// and each call is written into the task's display log, which tests read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/display_types.h"
#include "common/export.h"

struct PWS;
struct display_area;

namespace screen {

// Display flags.
namespace display_flag {
inline constexpr uint32_t labels = 0x1;
inline constexpr uint32_t values = 0x2;
inline constexpr uint32_t whole = 0x7;
inline constexpr uint32_t input = 0x10;  // `display_prompt`: let the user act at the prompt
inline constexpr uint32_t page_hidden = 0x80;  // `display_prompt`: the prompt is not on the page
inline constexpr uint32_t page_shown = 0x100;
}  // namespace display_flag

struct display_call {
  std::string call;
  uint32_t flags;
  uint16_t prompt, line;
  rectangle area = {};  // `paint_rect`: where a repaint was limited to, when it was

  bool operator==(const display_call&) const = default;
};

// Gives the task its window (the host's command 200 the first time, 206 later), decides which
// prompts are on `cur_page` (their `page_state`) and the highest page (`max_page`). Returns the
// prompt count; sets bit 0x40000 of `flag_word_10`.
OMBRIX_EXPORT uint16_t scr_disply(uint32_t flags);

// The whole screen: clears the dirty marks unless they are kept, paints with `scr_disply`, sets
// `screen_shown` and `prompt_count`.
OMBRIX_EXPORT void scrndspl(uint32_t flags);

// Repaints the prompts marked dirty, and clears the marks.
OMBRIX_EXPORT void redisplay();

// The current prompt. With `input` the user acts at it through `get_key`, which sets `exit_code`
// and `last_key` and edits `input_text`; the text is then stored as the prompt's value at
// `cur_line`. Returns 0 when the prompt has no item.
OMBRIX_EXPORT int display_prompt(uint32_t flags);

// Draws (`on`) or removes the highlight bar of a group's line.
OMBRIX_EXPORT void hi_lo_bar(int on, uint32_t flags);

// The mouse frame of a prompt.
void hot_spot_onoff(PWS& pws, int prompt, bool on);

// Gives an enlarged prompt its designed size back and repaints, through `prompt`, the prompts of
// the page under the rectangle it covered (not hidden ones); nothing while `big_prompt_kept` is
// set (screen/graphics/big_prompt.cpp).
OMBRIX_EXPORT void shrink_big_prompt();

// The task's display calls since the last time. While `painting_held` is set nothing is painted,
// and so nothing is written here.
OMBRIX_EXPORT std::vector<display_call> take_display_log(const PWS& pws);
void log_display(const PWS& pws, std::string call, uint32_t flags,
                 const rectangle* area = nullptr);

}  // namespace screen
