// The list that the printer-directory service builds for this station, and its swap into place.
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/spooler/spooler.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"
#include "printers/select_lock.h"
#include "printers/selection.h"
#include "record/records.h"

namespace printers {
namespace {

constexpr size_t setting_size = 200;
constexpr int old_default_user = 40, old_default_id = 41, old_default_station = 42;

// A name is hidden when the list holds it between two bars, whatever the case of its letters:
// "|Office|Labels|" hides "office" but not "Off". The bars keep a short name from matching inside
// a longer one, so the first and last names in the setting need theirs too.
bool hidden(std::string_view hide_list, std::string_view printer) {
  const std::string item = text::join("|", cut_session_suffix(printer, false), "|");
  return text::text_find_nocase(hide_list, item) != std::string_view::npos;
}

// Tries three sources in turn, the later ones only while the id is still 0: the station's setting,
// the old default rows of the profile record, and the spooler's default printer looked up by name
// in the list. A result of 0 means no default.
int32_t default_id_of(buf_block* profiles, buf_block* list) {
  int64_t id = 0;
  const std::string setting = acctutil::station_setting("DEFAULT PRINTER", setting_size);
  id = std::atoll(setting.c_str());
  const std::string& user = gbl().station.user_name;
  // The rows end at the first blank user. A matching row whose id is 0 does not stop the search.
  for (int k = 1; id == 0 && !field::fld_text(profiles, old_default_user, k).empty(); ++k) {
    if (field::fld_text(profiles, old_default_user, k) == user &&
        field::fld_text(profiles, old_default_station, k) == gbl().station_text.get()) {
      id = text_number(profiles, old_default_id, k);
    }
  }
  if (id == 0) {
    const std::string name = spooler_default_printer();
    for (int k = 1; !name.empty() && k <= field::fld_count(list, list_field::listed_name); ++k) {
      if (field::fld_text(list, list_field::listed_name, k) == name) {
        id = text_number(list, list_field::id, k);
        break;
      }
    }
  }
  return static_cast<int32_t>(id);
}

}  // namespace

// Copies profile k into list entry `entry`. The profile's printer name fills both the listed name
// and the device, and the own_settings mark makes open_entry keep these values instead of reading
// the device's defaults over them.
void store_profile_entry(buf_block* profiles, int k, buf_block* list, int entry) {
  static constexpr std::pair<int, int> copied[] = {
      {list_field::description, profile_field::description},
      {list_field::listed_name, profile_field::printer},
      {list_field::device, profile_field::printer},
      {list_field::station, profile_field::station},
      {list_field::attributes, profile_field::attributes},
      {list_field::top, profile_field::top},
      {list_field::bottom, profile_field::bottom},
      {list_field::left, profile_field::left},
      {list_field::right, profile_field::right},
      {list_field::copies, profile_field::copies},
      {list_field::length, profile_field::length},
      {list_field::width, profile_field::width},
      {list_field::bin, profile_field::bin},
      {list_field::font, profile_field::font},
      {list_field::font_size, profile_field::font_size},
      {list_field::lpi, profile_field::lpi},
      {list_field::pitch, profile_field::pitch},
      {list_field::id, profile_field::id},
      {list_field::quality, profile_field::quality},
      {list_field::font_width, profile_field::font_width},
      {list_field::font_weight, profile_field::font_weight},
  };
  for (const auto& [to, from] : copied)
    field::fld_store(list, to, entry, field::fld_text(profiles, from, k));
  field::fld_store(list, list_field::own_settings, entry, "1");
  field::fld_store(list, list_field::present, entry, "1");
}

// Lists the usable profiles first and then the installed printers without a profile's settings, so
// one printer can appear in both parts. The caller owns the returned block; null means the record
// or the new list could not be had.
buf_block* build_printer_directory(int db, int32_t* default_id) {
  const unique_buf profiles(record::rcone(db, printer_profiles_record));
  if (!profiles) return nullptr;  // an unreadable profile record leaves the list as it is
  buf_block* list = record::rctmp();
  if (!list) return nullptr;
  const std::string station = acctutil::station_setting("STATION ID", gbl().station_text.size);
  // Set before default_id_of runs below, which compares the old default rows with this text.
  gbl().station_text.set(station);
  const std::string hide = acctutil::station_setting("HIDE PRINTERS", setting_size);
  const std::vector<std::string> installed = spooler::EnumPrintersA();
  const auto is_installed = [&](std::string_view name) {
    return std::any_of(installed.begin(), installed.end(), [&](const std::string& here) {
      return text::text_equal_nocase(here, name);
    });
  };
  int n = 0;
  buf_block* p = profiles.get();
  for (int k = 1;; ++k) {
    const std::string printer = field::fld_text(p, profile_field::printer, k);
    if (printer.empty()) break;
    const std::string profile_station = field::fld_text(p, profile_field::station, k);
    // A skipped profile does not advance n, so the entries stay without gaps: if profile 1 is
    // hidden, profile 2 becomes entry 1.
    if (!is_installed(printer) || hidden(hide, printer)) continue;
    if (!profile_station.empty() && !text::text_equal_nocase(profile_station, station)) continue;
    store_profile_entry(p, k, list, ++n);
  }
  for (const std::string& printer : installed) {
    if (hidden(hide, printer)) continue;
    // own_settings stays blank here, so open_entry fills in margins and paper size from the
    // device.
    ++n;
    field::fld_store(list, list_field::listed_name, n, printer);
    field::fld_store(list, list_field::device, n, printer);
    field::fld_store(list, list_field::attributes, n, "0");
    field::fld_store(list, list_field::present, n, "1");
  }
  if (default_id) *default_id = default_id_of(p, list);
  return list;
}

int32_t read_default_profile(buf_block* profiles) {
  return profiles ? default_id_of(profiles, gbl().printer_list) : 0;
}

// Takes over `list`: it becomes the process's list, or is freed at once when the task has no
// printer state.
void swap_printer_list(buf_block* list, int32_t default_id, bool for_waiting_selection) {
  PWS* pws = find_pws();
  printer_state* state = pws ? state_of(*pws) : nullptr;
  if (!state) {
    basecore::buf_free(list);
    return;
  }
  // A selection that waits for this list holds the lock; the directory rule lets us in.
  if (for_waiting_selection) state->select_busy = 1;
  const selection_lock lock(*pws, *state);
  state->select_busy = 0;
  GBL& g = gbl();
  // The old list is freed under the lock, and the sorted mark, default id and current entry are
  // replaced with it because they describe the old list.
  if (g.printer_list) basecore::buf_free(g.printer_list);
  g.printer_list = list;
  g.printer_list_sorted = 0;
  g.default_profile_id = default_id;
  g.current_printer = 0;  // the old entry numbers mean nothing in the new list
}

}  // namespace printers
