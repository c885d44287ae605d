// The purge of old documents run from the command line (`--purge MM/DD/YYYY`).
#pragma once

#include <filesystem>
#include <string_view>

namespace host {

// Runs the batch purge with the cut-off day on the company: 0 when it ran, 2 when the date is no
// date (nothing is opened then) or the company cannot be opened.
int run_purge(const std::filesystem::path& company, std::string_view cut_off);

}  // namespace host
