// The printer pick list shown in the station's list window (dbselect's pick list).

#include "common/find_pws.h"
#include "common/pick_list.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/pick_list.h"
#include "printers/pick_rows.h"

namespace printers {
namespace {

constexpr char mark_title[] = "";
constexpr char name_title[] = "Printer";
constexpr char description_title[] = "Description";
constexpr char station_title[] = "Station";
constexpr uint32_t choice_poll_ms = 1;

// Posts the rows, one entry each with its list occurrence as the value, and waits for the
// choice; the wait ends without one when the run is ending or the list was closed.
}  // namespace

int pick_on_list(int, const std::vector<pick_row>& rows) {
  PWS* const pws = find_pws();
  if (!pws || rows.empty()) return 0;
  pick_list_definition& list = dbselect::pick_list_of(*pws);
  clear_pick_list(list);
  const char* const titles[] = {mark_title, name_title, description_title, station_title};
  list.pick_columns = std::size(titles);
  for (size_t column = 0; column < std::size(titles); ++column) {
    list.pick_titles[column] = titles[column];
    list.pick_formats[column] = pick_text_column;
  }
  list.pick_flags = pick_standard;
  for (const pick_row& row : rows) {
    list.pick_texts[0] = row.mark.c_str();
    list.pick_texts[1] = row.name.c_str();
    list.pick_texts[2] = row.description.c_str();
    list.pick_texts[3] = row.station.c_str();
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
