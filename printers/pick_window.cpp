// The printer pick list shown in the station's list window (dbselect's pick list).

#include <span>
#include <string>

#include "common/find_pws.h"
#include "common/pick_list.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/pick_list.h"
#include "printers/pick_rows.h"

namespace printers {
namespace {

constexpr uint32_t choice_poll_ms = 1;
constexpr uint32_t mark_column = 34;  // the format of the column of the default's mark

struct column {
  const char* title;
  uint16_t width;
  uint32_t format;
  std::string pick_row::*text;
};

// The set-up screen's list and the pick that answers a text show the mark, the printer, its
// description and its station; a plain pick the printer alone.
constexpr column all_columns[] = {
    {"", 20, mark_column, &pick_row::mark},
    {"Printer Name", 280, pick_text_column, &pick_row::name},
    {"Description", 200, pick_text_column, &pick_row::description},
    {"Station ID", 100, pick_text_column, &pick_row::station},
};
constexpr std::span<const column> plain_columns(&all_columns[1], 1);

// Posts the rows, one entry each with its list occurrence as the value, and waits for the
// choice; the wait ends without one when the run is ending or the list was closed.
}  // namespace

int pick_on_list(int pick_mode, const std::vector<pick_row>& rows) {
  PWS* const pws = find_pws();
  if (!pws || rows.empty()) return 0;
  pick_list_definition& list = dbselect::pick_list_of(*pws);
  clear_pick_list(list);
  const std::span<const column> columns = pick_mode == 0 ? plain_columns : all_columns;
  list.pick_columns = static_cast<uint16_t>(columns.size());
  for (size_t n = 0; n < columns.size(); ++n) {
    list.pick_titles[n] = columns[n].title;
    list.pick_widths[n] = columns[n].width;
    list.pick_formats[n] = columns[n].format;
  }
  list.pick_flags = pick_standard;
  for (const pick_row& row : rows) {
    for (size_t n = 0; n < columns.size(); ++n) list.pick_texts[n] = (row.*columns[n].text).c_str();
    list.pick_value = row.entry;
    dbselect::list_post(list);
    if (list.pick_state & pick_closed_early) break;
  }
  list.pick_texts.fill(nullptr);
  list.pick_flags |= pick_closing;
  list.pick_value = 0;
  dbselect::list_post(list);
  list.pick_state |= pick_filled;
  while (!(list.pick_state & (pick_chosen | pick_closed_early)) &&
         gbl().run_state == run_state_running) {
    basecore::wait_ms(choice_poll_ms);
  }
  const int chosen = list.pick_state & pick_chosen ? static_cast<int>(list.pick_value) : 0;
  list.pick_state = 0;
  return chosen;
}

namespace {

const bool installed = [] {
  set_pick_chooser(pick_on_list);
  return true;
}();

}  // namespace
}  // namespace printers
