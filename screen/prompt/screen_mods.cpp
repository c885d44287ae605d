/*
 * Ignores the name and returns, so the loaded screen stays unchanged.
 */
#include "screen/prompt/screen_mods.h"

namespace screen {

void load_screen_mods(std::string_view) {}

}  // namespace screen
