#pragma once

#include <filesystem>

namespace mkcompany {

// Fills a new company with a small farm-supply business; a seed-edition company without the
// standard orders and quotes, whose file it holds in the edition's layout. Throws on failure.
void fill_demo_data(int db, bool seed = false, bool standard_invoicing = false);

// Writes the demo installation's settings file beside the company database; with `seed`, the
// seed edition's settings and rights.
void write_demo_settings(const std::filesystem::path& directory, bool seed = false);
// The point-of-sale station POS1 and the card terminal's settings.
void write_pos_station(const std::filesystem::path& directory);

// Writes the style file of the demo company's forms beside its database.
void write_demo_style(const std::filesystem::path& directory);

}  // namespace mkcompany
