// The commands that show screens: those of a database, and screen files.
#pragma once

#include <string_view>

namespace dbtool {

// dbtool screens PATH: name, number and prompt count of each screen, in the order of the numbers.
bool list_screens(int db);

// dbtool screen PATH NAME, and dbtool screen --text FILE. False, after a message, when there is no
// such screen or the file is not sound.
bool show_screen(int db, std::string_view name);
bool show_screen_file(std::string_view path);

}  // namespace dbtool
