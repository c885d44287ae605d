// Screens in a database: their records in the dictionary file, under the screen kind, found
// through the dictionary's two indexes by name and by number.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/database.h"

namespace screen_text {

struct stored_screen {
  dma address;
  std::string name;
  int number;
  int prompts;  // the larger occurrence count of the label and mask fields
};

// In the order of their numbers.
std::vector<stored_screen> list_screens(int db);

// The mlDMA of the screen, or 0 when there is none.
dma find_screen(int db, std::string_view name);
dma find_screen(int db, int number);

struct screen_file {
  std::string name;  // NAME.screen
  std::string text;
};

// The file, named without its directory; nothing when it cannot be read.
std::optional<screen_file> read_screen_file(const std::filesystem::path& path);

// Writes the screens into the database, each in place of the screen of its name. A `screen:NAME`
// entry names one of the files or a screen of the database. Nothing is written, and `fault` says
// why, when a file is not sound or is not named after its screen, or when two screens would have
// the same name or number.
bool write_screens(int db, std::span<const screen_file> files, std::string& fault);

}  // namespace screen_text
