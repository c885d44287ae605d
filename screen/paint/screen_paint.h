// The full paint of a screen: the window and its back buffer, the frame bands, and the label and
// value of every prompt, page by page.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "common/export.h"

struct PWS;
struct buf_block;

namespace screen {

// Display flags of a full paint beside labels and values.
namespace paint_flag_bits {
inline constexpr uint32_t defaults = 0x4;
inline constexpr uint32_t highlight = 0x8;
inline constexpr uint32_t one_shot = 0x10;
inline constexpr uint32_t design_view = 0x20;
inline constexpr uint32_t leader_values = 0x40;
inline constexpr uint32_t label_codes = 0x200;
inline constexpr uint32_t line_hot = 0x800;
}  // namespace paint_flag_bits

// The prompts a full paint reads at most.
inline constexpr int max_painted_prompts = 512;

// The title of a window from the main menu: the text of the first entry whose action names the
// screen (after its eight-character kind, one ")" and one blank), as the name itself or followed
// by "/", "," or " /". Empty when none does.
OMBRIX_EXPORT std::string window_title_for(const buf_block* menu_record, std::string_view name);

// What a prompt is painted with in place of its own label text (screen field 8) and mask (13):
// the enlarged form's. An empty text keeps the prompt's own.
struct prompt_texts {
  std::string_view label, mask;
};

// The display flag of a single prompt's paint: its list's area is already painted, only the
// rows are drawn (a full paint ignores it).
inline constexpr uint32_t area_already_painted = 0x4000;

// One prompt painted as the full paint paints it, with its label and value as `flags` ask, at
// `cur_line` for a list's hot row. Returns 0 when it has no item or no mask, else 1.
uint16_t paint_one_prompt(PWS& pws, int prompt, uint32_t flags,
                          const prompt_texts& texts = {});

// The bar's look: the patch of `style_line_hot` with the text colour of the current line.
std::array<uint32_t, 16> bar_style(const PWS& pws);

// Paints the prompt's label and value areas over with the window's own patch colour, as the
// window shows where there is no prompt: the prompt painted as hidden.
void erase_prompt(PWS& pws, int prompt);

// One line of a prompt's value drawn with `style` (its patch, then its text), where the list
// shows it. False when the line is not shown or the prompt has no mask.
bool paint_value_row(PWS& pws, uint16_t prompt, uint16_t line,
                     const std::array<uint32_t, 16>& style);

// For tests: called before each prompt of a full paint (`round` 0) and in each 10 ms round of a
// pause (`round` 1 to 10), on the painting thread. Empty: no hook.
using paint_hook = std::function<void(PWS& task, int prompt, int round)>;
OMBRIX_EXPORT void set_paint_hook(paint_hook hook);

}  // namespace screen
