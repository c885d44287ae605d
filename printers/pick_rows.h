// The rows that a printer pick list shows, and who chooses among them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/export.h"

namespace printers {

struct pick_row {
  int entry;  // the list occurrence, the row's value
  std::string mark, name, description, station;
};

// Pick modes: 0 the one-column list of a plain pick, 1 the set-up screen's own list ("OURDIR"),
// 2 a pick that only answers the chosen printer's text.
OMBRIX_EXPORT std::vector<pick_row> pick_rows(int pick_mode, std::string_view filter,
                                              int default_index, bool show_all);

// Shows the rows and answers the chosen entry, 0 for none. The station's list window
// (`pick_on_list`) is the chooser unless a test sets another.
using pick_chooser = std::function<int(int pick_mode, const std::vector<pick_row>& rows)>;
OMBRIX_EXPORT void set_pick_chooser(pick_chooser chooser);
int choose_printer(int pick_mode, const std::vector<pick_row>& rows);

// Posts the rows to the pick list of `dbselect` (mark, printer, description, station; in pick mode
// 0 the printer alone; the value is the list entry) and waits for the choice: the entry, or 0
// when none was chosen or the run ends.
OMBRIX_EXPORT int pick_on_list(int pick_mode, const std::vector<pick_row>& rows);

}  // namespace printers
