// The task flags that the painters of the screen and its areas read and write.
#pragma once

#include "common/task_flags.h"

namespace screen {

inline constexpr task_flag drop_display_only_once = moved_flag;          // with display flag 0x10
inline constexpr task_flag pass_running = lists_running;                  // a paint pass runs
inline constexpr task_flag picture_in_area{&PWS::flag_word_2, 0x2000};   // around the text
inline constexpr task_flag painting_label{&PWS::flag_word_2, 0x100000};
inline constexpr task_flag button_mode{&PWS::flag_word_2, 0x800000};
inline constexpr task_flag no_press_repaint{&PWS::flag_word_5, 0x200000};  // the mouse repaints no press
inline constexpr task_flag keep_pass_flag{&PWS::flag_word_6, 0x20000000};
inline constexpr task_flag big_prompt_stays{&PWS::flag_word_3, 0x80000};
inline constexpr task_flag thumb_repaint{&PWS::flag_word_3, 0x100000};   // cleared by full paints
inline constexpr task_flag arrow_drawn_pressed{&PWS::flag_word_3, 0x800000};  // a drop-down arrow
inline constexpr task_flag painting_arrow{&PWS::flag_word_3, 0x1000000};
inline constexpr task_flag no_hot_frames{&PWS::flag_word_3, 0x2000000};
inline constexpr task_flag device_font_prompts{&PWS::flag_word_3, 0x20000000};
inline constexpr task_flag marked_lines{&PWS::flag_word_4, 0x100};
inline constexpr task_flag full_paint_running{&PWS::flag_word_7, 0x2};
inline constexpr task_flag bar_repaint = bar_off_by_prompt;
inline constexpr task_flag painting{&PWS::flag_word_7, 0x100};
inline constexpr task_flag scaled_as_parent{&PWS::flag_word_7, 0x2000000};
inline constexpr task_flag report_areas{&PWS::flag_word_7, 0x400000};
inline constexpr task_flag suppress_thumb_once{&PWS::flag_word_8, 0x100};
inline constexpr task_flag keep_button_held = no_group_repaint;
inline constexpr task_flag keep_current_prompt{&PWS::flag_word_9, 0x10000};
inline constexpr task_flag full_paint_ended{&PWS::flag_word_9, 0x20000};
inline constexpr task_flag ignore_paint_rect{&PWS::flag_word_9, 0x400000};
inline constexpr task_flag thumb_frozen{&PWS::flag_word_9, 0x800000};
inline constexpr task_flag paint_pause{&PWS::flag_word_9, 0x8000000};
inline constexpr task_flag pause_met_defaults = whole_with_defaults_once;
inline constexpr task_flag row_zero_kept{&PWS::flag_word_9, 0x40000000};
inline constexpr task_flag paint_owed{&PWS::flag_word_10, 0x40};
inline constexpr task_flag keep_highlight{&PWS::flag_word_10, 0x2000000};

// Bits of `GBL::display_options`.
inline constexpr uint8_t no_gradients = 0x2;

}  // namespace screen
