// The commands that show screens: those of a database, and screen files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/display_types.h"

namespace dbtool {

// dbtool screens PATH: name, number and prompt count of each screen, in the order of the numbers.
bool list_screens(int db);

// dbtool screen PATH NAME, and dbtool screen --text FILE. False, after a message, when there is no
// such screen or the file is not sound.
// Each is followed by the prompt items that the runtime builds from the record, for a window of
// `client` size, or of the design size without one.
bool show_screen(int db, std::string_view name, std::optional<extent> client);
bool show_screen_file(std::string_view path, std::optional<extent> client);

// Opens the company of the database at `path` with its libraries, loads the screen as a task does
// before it runs it (the site's modifications applied), and shows where it came from, the loaded
// record and its items, and each field that a modification changed.
bool show_loaded_screen(const std::string& path, std::string_view name,
                        std::optional<extent> client);

}  // namespace dbtool
