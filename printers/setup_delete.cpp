// DELETE on the set-up screen: the profile leaves the database, and its list entry becomes the
// plain printer again or goes.
#include <optional>
#include <string>

#include "common/find_pws.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/spooler/printer_dc.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"
#include "printers/selection.h"
#include "printers/setup_screen.h"
#include "record/records.h"

namespace printers {
namespace {

using namespace setup;
namespace pf = profile_field;
namespace lf = list_field;

// remove_entry deletes fields 1 to 27 of an entry, so a list field with a higher number would stay
// behind when the entry goes.
constexpr int last_list_field = 27;
// Stands in when the device reports a resolution of 0, as it does without a valid context, and so
// keeps the divisions in make_plain from dividing by zero.
constexpr int default_resolution = 300;
constexpr size_t setting_size = 200;

// The values of one profile sit at the same index in each of these fields. A deletion moves the
// later values up, so a stored field missing from this list would pair the following profiles with
// the wrong values.
constexpr int profile_fields[] = {
    pf::printer,     pf::attributes, pf::lpi,    pf::pitch,     pf::top,     pf::bottom,
    pf::left,        pf::right,      pf::copies, pf::length,    pf::width,   pf::description,
    pf::station,     pf::bin,        pf::font,   pf::font_size, pf::quality, pf::font_width,
    pf::font_weight, pf::save_stamp, 26,         pf::id};

// Returns the 1-based index of the profile, or 0 when there is none. The printer name is compared
// without outer blanks, the description exactly.
int find_profile(buf_block* p, const printer_state& state) {
  const std::string_view listed = text::text_trim(state.listed_name);
  for (int i = 1;; ++i) {
    const std::string name = field::fld_text(p, pf::printer, i);
    // The first empty printer name ends the search, so the stored profiles must stand without
    // gaps.
    if (name.empty()) return 0;
    if (text::text_trim(name) == listed &&
        field::fld_text(p, pf::description, i) == state.description)
      return i;
  }
}

// The entry as the spooler describes its printer, without a profile.
void make_plain(int k, const printer_state& state) {
  buf_block* list = gbl().printer_list;
  const auto store = [&](int field, std::string_view text) {
    field::fld_store(list, field, k, text);
  };
  for (const int f :
       {lf::description, lf::station, lf::attributes, lf::bin, lf::font, lf::font_size})
    store(f, "");
  // These are the values that fill_prompts shows for settings that are zero, so a plain printer
  // looks the same on the screen either way.
  store(lf::copies, "1");
  store(lf::lpi, "6");
  store(lf::pitch, "10");
  store(lf::quality, "3");
  store(lf::font_width, "5");
  store(lf::font_weight, "5");
  delete_cached_context(k);
  // An information context is enough to ask for measures. If it can't be made, the queries give 0,
  // the resolution falls back to 300 and the sizes and margins come out as 0.
  const dc_handle info = spooler::CreateICA("WINSPOOL", state.device_name, nullptr, nullptr);
  int x = spooler::GetDeviceCaps(info, gfx::LOGPIXELSX);
  int y = spooler::GetDeviceCaps(info, gfx::LOGPIXELSY);
  if (x == 0) x = default_resolution;
  if (y == 0) y = default_resolution;
  // Device pixels become hundredths of an inch, rounded down: an offset of 50 pixels at 300 per
  // inch gives 5000 / 300 = 16. The unprintable edge serves as the margin on both opposite sides.
  const int top = spooler::GetDeviceCaps(info, spooler::PHYSICALOFFSETY) * 100 / y;
  const int left = spooler::GetDeviceCaps(info, spooler::PHYSICALOFFSETX) * 100 / x;
  store(lf::top, std::to_string(top));
  store(lf::bottom, std::to_string(top));
  store(lf::left, std::to_string(left));
  store(lf::right, std::to_string(left));
  // In the same unit, 3300 pixels at 300 per inch give 1100, which is 11 inches.
  store(lf::length, std::to_string(spooler::GetDeviceCaps(info, gfx::PHYSICALHEIGHT) * 100 / y));
  store(lf::width, std::to_string(spooler::GetDeviceCaps(info, gfx::PHYSICALWIDTH) * 100 / x));
  if (info != dc_handle{}) spooler::DeleteDC(info);
}

void remove_entry(int k, printer_state& state) {
  buf_block* list = gbl().printer_list;
  // Must come before the fields are deleted: the handle is read from the entry itself, and once
  // the field is gone the context could no longer be closed.
  delete_cached_context(k);
  for (int f = 1; f <= last_list_field; ++f) field::fld_del(list, f, k);
  if (state.default_index == k) state.default_index = 0;
}

void update_list(printer_state& state) {
  const int k = find_list_entry(state);
  if (k == 0) return;
  const auto same_device = [&](int e) {
    return detail::list_text(e, lf::device) == state.device_name;
  };
  // If another entry for the same device is found, this one can go; otherwise it is turned into
  // the plain printer, so that deleting a profile does not take the printer off the list.
  bool shared = k < list_count() && same_device(k + 1);
  for (int e = 1; e < k && !shared; ++e) shared = same_device(e);
  if (shared) {
    remove_entry(k, state);
  } else {
    make_plain(k, state);
    if (state.default_index == k) state.default_index = 0;
  }
}

// User, station and id must all match. Entries of other users for the same profile stay here;
// drop_stale_user_entries looks for them at a later save, by ids that no profile has.
void drop_profile_user_entries(buf_block* p, int32_t id) {
  const std::string& user = gbl().station.user_name;
  const std::string id_text = std::to_string(id);
  setup::drop_user_entries(p, [&](int e) {
    const bool mine = field::fld_text(p, user_entry::user, e) == user &&
                      field::fld_text(p, user_entry::station, e) == gbl().station_text.get() &&
                      field::fld_text(p, user_entry::id, e) == id_text;
    return mine ? entry_verdict::drop : entry_verdict::keep;
  });
}

}  // namespace

// Returns nothing when the profiles can't be read or the user declines. A refusal returns what
// reset_screen gives, and a finished deletion returns the same or, if that is nothing, the name of
// the deleted profile's printer.
std::optional<std::string> setup::delete_profile(PWS& pws, printer_state& state) {
  if (!sysop(pws)) {
    error::msg_show(0, "You must be a SYSOP to delete.");
    return reset_screen(pws, state);
  }
  unique_buf profiles(record::rconel(pws.dataset, printer_profiles_record));
  if (!profiles) {
    error::msg_show(0x44, "The printer profiles cannot be read: nothing was deleted.");
    return std::nullopt;
  }
  buf_block* p = profiles.get();
  state.font_size = 0;
  put(at::font_size, "");
  const int i = find_profile(p, state);
  if (i == 0) {
    profiles.reset();
    error::msg_show(
        0, "This is a windows printer, not a Vexil\rprinter profile. It can't be deleted.");
    return reset_screen(pws, state);
  }
  if (!error::msg_ask(0x400, "Delete this printer description", 0, 0)) return std::nullopt;
  // The audit lines, the printer name and the id are all taken before the fields are deleted,
  // because afterwards index i holds the next profile or nothing.
  write_audit(pws.dataset, 2, audit_lines(p, i), {});
  const std::string printer = field::fld_text(p, pf::printer, i);
  const auto id = static_cast<int32_t>(text_number(p, pf::id, i));
  for (const int f : profile_fields) field::fld_del(p, f, i);
  // The list entry is found through the device name and description in state, so this has to run
  // before reset_screen.
  update_list(state);

  // A missing or blank setting reads as 0, so the test of id keeps a profile without an id from
  // being taken for the default.
  if (std::atoll(acctutil::station_setting("DEFAULT PRINTER", setting_size).c_str()) == id &&
      id != 0)
    acctutil::put_station_setting("DEFAULT PRINTER", "");
  drop_profile_user_entries(p, id);
  // Writes the deleted profile and the dropped user entries in one go. release() hands the buffer
  // over, so neither p nor profiles may be used after this line.
  record::rcwrtd(pws.dataset, profiles.release());
  gbl().printer_list_sorted = 0;
  error::msg_note("Printer Definition Deleted", 12, 20);
  std::optional<std::string> chosen = reset_screen(pws, state);
  return chosen ? chosen : std::optional<std::string>(printer);
}

}  // namespace printers
