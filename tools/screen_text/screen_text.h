// Screens as text: one screen a file, in the line format of tools/mkcompany/screens/README.md.
//
// `parse` makes the screen's record from the text of its file, and `print` writes a record back as
// such a text, so that parsing what it prints gives a record with the same text fields and the same
// five header values (kind, variant, number, flag word, starting prompt). A screen has no number
// fields, and `print` passes over any that a record has.
#pragma once

#include <string>
#include <string_view>

#include "common/record_layout.h"
#include "platform/basecore/object_table.h"
#include "tools/screen_text/entry_names.h"

namespace screen_text {

struct parsed_screen {
  unique_buf record;  // a scratch record; null when the text is not sound
  std::string fault;  // then "FILE:LINE: reason"
};

// `file_name` serves the fault only. `screens` finds the screens that `screen:NAME` entries name;
// without it such an entry is a fault.
parsed_screen parse(std::string_view text, std::string_view file_name,
                    const screen_resolver& screens = {});

std::string print(record_selector record);

}  // namespace screen_text
