// The bits of a work space that the sales document modules set or test.
#pragma once

#include "common/task_flags.h"

namespace sales {

inline constexpr task_flag start_gave_up{&PWS::flag_word_1, 0x8000000};  // with `close_screen`
inline constexpr task_flag rights_query{&PWS::flag_word_0, 0x20000000};  // around rights tests
inline constexpr task_flag holds_edit_right{&PWS::flag_word_4, 0x4};     // right 0x8000
inline constexpr task_flag quit_kept{&PWS::flag_word_2, 0x10000000};  // kept by the quit handlers
inline constexpr task_flag quit_cleared{&PWS::flag_word_2, 0x4000};
inline constexpr task_flag quit_asking{&PWS::flag_word_7, 0x40000000};  // while a quit handler asks
inline constexpr task_flag keep_search{&PWS::flag_word_8, 0x40000000};  // through one `clear`
inline constexpr task_flag void_stamp_wanted{&PWS::flag_word_10, 0x4000};
inline constexpr task_flag void_stamp_drawing{&PWS::flag_word_10, 0x2000};

inline constexpr uint32_t pick_list_set_up = 0x8000000;  // of the pick list's flags

// Keys that the handlers compare.
inline constexpr uint16_t key_copy = 368;           // the file-and-keep key that may copy
inline constexpr uint16_t first_passing_key = 312;  // 312 to 314 change nothing
inline constexpr uint16_t last_passing_key = 314;

}  // namespace sales
