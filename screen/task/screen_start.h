// Starting a screen: the one entry through which the host, the Task prompt, links, look-ups and
// handlers start screens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"

struct buf_block;
struct PWS;

namespace screen {

// Flags of `screen`.
namespace start_flag {
inline constexpr uint16_t by_name = 0x1;
inline constexpr uint16_t by_number = 0x2;
inline constexpr uint16_t by_address = 0x4;  // `number` is the record's address
inline constexpr uint16_t program = 0x10;    // `name` is a command line
inline constexpr uint16_t lists_only = 0x20;
inline constexpr uint16_t modal = 0x80;
inline constexpr uint16_t share_block = 0x100;
inline constexpr uint16_t menu_as_popup = 0x2000;
}  // namespace start_flag

// What the start adds to the started screen's `start_flags`.
namespace started_as {
inline constexpr uint16_t parent_shows = 0x20;
inline constexpr uint16_t marked = 0x80;
inline constexpr uint16_t main_menu = 0x400;
inline constexpr uint16_t popup = 0x4000;
}  // namespace started_as

inline constexpr int max_screen_depth = 50;

// Registers the runtime's version and makes the work space ready for screens. 1 when the
// process-wide part had run before.
OMBRIX_EXPORT int ini_G_screen();

// Finds the screen (by name from database 1 up when `from_first` is set, else from the first
// system library; by number; or by record address), reads it and runs it: on the calling thread
// while `in_thread_screen` is set, else on a worker of the pool (see `hand_over`). The first main
// menu makes the calling thread the menu thread, which returns only when the run ends. With
// `lists_only` it only loads the screen's lists into the calling task. Messages: "?Can't find
// screen ...", "?Can't read screen ...", "Maximum number of screens already open", "?Program not
// allowed: ..." (flags 0x30). No result is used.
OMBRIX_EXPORT void screen(uint16_t flags, int16_t from_first, uint16_t number,
                          std::string_view name);

// `screen` for a handler whose screen is to share its hot-link memory with the one it starts: the
// start is modal (0x80) and shares the caller's block (0x100). When the caller's screen runs on
// its own thread (`in_thread_screen`), its window is closed afterwards and the next one activated.
OMBRIX_EXPORT void screen_spl(uint16_t flags, int16_t from_first, uint16_t number,
                              std::string_view name);

// The overlay stack of popup screens: saved screen areas under them.
OMBRIX_EXPORT void push_ovl_screen(buf_block* saved_area);
OMBRIX_EXPORT void pop_ovl_screen();

// The name of the screen of the current task (0), its parent (-1), its parent's parent (-2) or its
// child (1); empty when there is none.
OMBRIX_EXPORT std::string get_screen_name(int16_t which);

}  // namespace screen
