#pragma once

#include <filesystem>

namespace mkcompany {

// Fills a new company with a small farm-supply business. Throws on failure.
void fill_demo_data(int db);

// Writes the demo installation's settings file beside the company database.
void write_demo_settings(const std::filesystem::path& directory);
// The point-of-sale station POS1 and the card terminal's settings.
void write_pos_station(const std::filesystem::path& directory);

// Writes the style file of the demo company's forms beside its database.
void write_demo_style(const std::filesystem::path& directory);

}  // namespace mkcompany
