// The screens that mkcompany puts into the system library.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/screen_text/screen_library.h"

namespace mkcompany {

// The screen files built into the program.
std::vector<screen_text::screen_file> built_in_screens();

// The same for a seed-edition company: the edition's screens of tools/mkcompany/seed_screens/ in
// place of those of the same names, and the main menu's seed orders starting the seed order
// screen.
std::vector<screen_text::screen_file> edition_screens();

// The invoice screens "ZB" and "POS" among the files made over for the standard build of
// invoicing by the built-in table screens/standard.txt. Throws, naming the table's line, when a
// row does not fit the screens.
void make_standard_invoice_screens(std::vector<screen_text::screen_file>& files);
// The same by the table `table_text`, which faults name as `table_name`.
void make_standard_invoice_screens(std::vector<screen_text::screen_file>& files,
                                   std::string_view table_text, const std::string& table_name);

// The table's file name among the screen files: SCREENS/standard.txt.
inline constexpr std::string_view standard_table_name = "standard.txt";

// The NAME.screen files of a directory, in the order of their names. Throws when there are none.
std::vector<screen_text::screen_file> screens_in(const std::filesystem::path& directory);

// Writes the screens into the database, replacing those of the same names, and the dictionary
// records of the global functions that it lacks. Throws, with no screen written, when a file is
// not sound or two screens would share a name or a number.
void write_screens(int db, const std::vector<screen_text::screen_file>& files);

}  // namespace mkcompany
