#include "printers/pick_rows.h"

#include <mutex>

#include "platform/string/compare.h"
#include "printers/printer_list.h"
#include "printers/selection.h"

namespace printers {
namespace {

constexpr std::string_view default_mark = "{{b=checkmark,w=.16,d=0,h=1,v=3}}";
constexpr std::string_view absent_mark = "{{c=ired,cn6}}O{{cn6}}/";
constexpr std::string_view grey = "{{c=rgb(172,172,172)}}";

std::mutex chooser_lock;
pick_chooser& the_chooser() {
  static pick_chooser chooser;
  return chooser;
}

// A filter with a leading '$' finds the rest anywhere; with a trailing '*' it is a beginning.
bool accepted(std::string_view filter, const std::string& name, const std::string& description) {
  if (filter.empty()) return true;
  const bool contains = filter.front() == '$';
  const bool begins = filter.back() == '*';
  if (contains) filter.remove_prefix(1);
  if (!filter.empty() && filter.back() == '*') filter.remove_suffix(1);
  if (contains) {
    return text::text_find_nocase(name, filter) != std::string_view::npos ||
           text::text_find_nocase(description, filter) != std::string_view::npos;
  }
  if (!begins) return true;
  return text::text_compare_n(name, filter, filter.size()) == 0 ||
         text::text_compare_n(description, filter, filter.size()) == 0;
}

}  // namespace

std::vector<pick_row> pick_rows(int pick_mode, std::string_view filter, int default_index,
                                bool show_all) {
  std::vector<pick_row> rows;
  for (int k = 1;; ++k) {
    const std::string name = detail::list_text(k, list_field::listed_name);
    if (name.empty()) break;
    const std::string description = detail::list_text(k, list_field::description);
    if (!accepted(filter, name, description)) continue;
    if (pick_mode == 0) {
      rows.push_back({k, "", name, "", ""});
      continue;
    }
    pick_row row{k, k == default_index ? std::string(default_mark) : "", name, description,
                 detail::list_text(k, list_field::station)};
    if (show_all && detail::list_text(k, list_field::present) == "0") {
      row.mark = absent_mark;
      row.name = std::string(grey) + row.name;
      row.description = std::string(grey) + row.description;
      row.station = std::string(grey) + row.station;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void set_pick_chooser(pick_chooser chooser) {
  const std::scoped_lock guard(chooser_lock);
  the_chooser() = std::move(chooser);
}

int choose_printer(int pick_mode, const std::vector<pick_row>& rows) {
  pick_chooser chooser;
  {
    const std::scoped_lock guard(chooser_lock);
    chooser = the_chooser();
  }
  return chooser ? chooser(pick_mode, rows) : 0;
}

}  // namespace printers
