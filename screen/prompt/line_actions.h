// What the prompt loop does to the lines of a prompt, or of all columns of its list, for the exit
// codes of the line keys. All of it changes the screen's data record only.
#pragma once

#include <cstdint>

struct PWS;

namespace screen {

inline constexpr uint16_t exit_delete_line = 11;
inline constexpr uint16_t exit_insert_line = 12;
inline constexpr uint16_t exit_join_line = 16;
inline constexpr uint16_t exit_copy_line = 21;
inline constexpr uint16_t exit_copy_own_line = 22;

// Acts on the current line for one of the codes above; false for any other code.
bool line_action(PWS& pws, uint16_t exit_code);

}  // namespace screen
