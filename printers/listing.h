// Texts of the profiles and of the printer list, for the tools and the host.
#pragma once

#include <string>
#include <vector>

#include "common/export.h"
#include "platform/basecore/object_table.h"

namespace printers {

// One line a stored profile: "k. DESCRIPTION on PRINTER, id N, WIDTHxLENGTH, ..., margins
// TOP/BOTTOM/LEFT/RIGHT, copies N" in the order stored; empty for a record without profiles.
OMBRIX_EXPORT std::vector<std::string> profile_lines(buf_block* profiles);

// One line an entry of the process's printer list: "k. DESCRIPTION, DEVICE" or "k. DEVICE".
OMBRIX_EXPORT std::vector<std::string> printer_list_lines();

// Writes the demo company's two profiles on the PDF printer into the record.
OMBRIX_EXPORT void store_demo_profiles(buf_block* profiles, std::string_view user_name);

}  // namespace printers
