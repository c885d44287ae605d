// The host's printer commands: the printer list of this station, and a test print of a text file.
#pragma once

#include <string_view>

namespace host {

// Prints the list that the printer-directory service builds (for the company's profiles when a
// company is given). 0 when it was printed.
int list_printers(std::string_view company);

// Selects the printer that `spec` names ("DESCRIPTION, DEVICE"), prints the file's lines on it
// and shows `page_lines`, `page_chars`, the pages and the job. 0 when the job was made.
int print_test(std::string_view company, std::string_view spec,
                             std::string_view file);

}  // namespace host
