// SAVE on the set-up screen: the prompts become a profile of the database and the list entry.
#include <optional>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/printout/directory.h"
#include "platform/spooler/printer_dc.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"
#include "printers/selection.h"
#include "printers/setup_screen.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"

namespace printers {
namespace {

using namespace setup;
namespace pf = profile_field;
namespace lf = list_field;

// Printer names are cut to the first limit both in the hide setting and in the list's shown name,
// so the two can still be compared; the second limits the whole setting.
constexpr size_t hide_item_size = 99, hide_setting_size = 199;
constexpr uint32_t repaint_now = 0x2000;
constexpr uint32_t save_select_flags = 0x64;

// The fields of a stored profile, as a session profile leaves them.
constexpr int session_profile_fields[] = {
    pf::printer,     pf::id,          pf::attributes, pf::lpi,    pf::pitch,     pf::top,
    pf::bottom,      pf::left,        pf::right,      pf::copies, pf::length,    pf::width,
    pf::description, pf::station,     pf::bin,        pf::font,   pf::font_size, pf::quality,
    pf::font_width,  pf::font_weight, pf::save_stamp};

// cut_session_suffix returns a shorter text only when there was a suffix to cut, so comparing the
// lengths is enough.
bool has_session_suffix(std::string_view name) {
  return cut_session_suffix(name, false).size() != name.size();
}

// Entries of the per-user defaults whose profile is gone, and this user's own at this station.
bool drop_stale_user_entries(buf_block* profiles) {
  // Collects the ids of all stored profiles in one text, so that each user entry needs one search
  // instead of a loop over the profiles.
  std::string ids;
  for (int k = 1; k <= field::fld_count(profiles, pf::id); ++k) {
    ids += field::fld_text(profiles, pf::id, k);
    ids += ' ';
  }
  const std::string& user = gbl().station.user_name;
  return drop_user_entries(profiles, [&](int e) {
    const bool own = field::fld_text(profiles, user_entry::user, e) == user &&
                     field::fld_text(profiles, user_entry::station, e) == gbl().station_text.get();
    const bool stale =
        text::text_find(ids, field::fld_text(profiles, user_entry::id, e)) == std::string::npos;
    // Tested before the stale case, because the user's own entry is dropped whether or not its
    // profile still exists, and it ends the walk.
    if (own) return entry_verdict::drop_and_stop;
    return stale ? entry_verdict::drop : entry_verdict::keep;
  });
}

// Lets save_profile find out whether the station's default still belongs to a stored profile. The
// first empty printer name ends the search.
bool any_profile_has(buf_block* profiles, int32_t id) {
  for (int k = 1; !field::fld_text(profiles, pf::printer, k).empty(); ++k) {
    if (text_number(profiles, pf::id, k) == id) return true;
  }
  return false;
}

// Stores the screen as profile u. The attributes come from state, so save_profile must have
// gathered them from the boxes before this call.
void write_profile(buf_block* p, int u, const printer_state& state) {
  const auto store = [&](int field, std::string_view text) { field::fld_store(p, field, u, text); };
  // "00" is how the screen shows a zero that was meant; for the fields that use this, it goes into
  // the profile as an empty value.
  const auto zero_empty = [](std::string text) { return text == "00" ? std::string() : text; };
  // Stored without the session suffix, as save_profile deletes profiles whose printer name carries
  // one.
  store(pf::printer, cut_session_suffix(text_of(at::device), false));
  store(pf::attributes, std::to_string(state.attributes));
  store(pf::lpi, text_of(at::lpi));
  store(pf::pitch, text_of(at::pitch));
  store(pf::top, zero_empty(text_of(at::top)));
  store(pf::bottom, text_of(at::bottom));
  store(pf::left, zero_empty(text_of(at::left)));
  store(pf::right, text_of(at::right));
  store(pf::copies, text_of(at::copies));
  store(pf::length, text_of(at::length));
  store(pf::width, text_of(at::width));
  store(pf::description, text_of(at::description));
  store(pf::station, text_of(at::station));
  store(pf::bin, text_of(at::bin));
  store(pf::font, text_of(at::font));
  store(pf::font_size, text_of(at::font_size));
  store(pf::quality, text_of(at::quality));
  store(pf::font_width, text_of(at::font_width));
  store(pf::font_weight, text_of(at::font_weight));
  store(pf::save_stamp, gbl().save_stamp_text);
}

// "HIDE PRINTERS" follows the hide box; true when it changed.
bool follow_hide_box(std::string_view printer) {
  std::string name(cut_session_suffix(printer, false));
  if (name.size() > hide_item_size) name.resize(hide_item_size);
  // The bars mark where a name begins and ends, so that "|HP|" is not found inside "|HP 2|".
  const std::string item = text::join("|", name, "|");
  std::string hidden = acctutil::station_setting("HIDE PRINTERS", hide_setting_size + 1);
  const size_t at_item = text::text_find_nocase(hidden, item);
  if (ticked(at::hide) && at_item == std::string::npos) {
    hidden += item;
    if (hidden.size() > hide_setting_size) hidden.resize(hide_setting_size);
  } else if (!ticked(at::hide) && at_item != std::string::npos) {
    hidden.erase(at_item, item.size());
  } else {
    // Box and setting already agree, so nothing is written and the caller need not ask for a new
    // printer directory.
    return false;
  }
  acctutil::put_station_setting("HIDE PRINTERS", hidden);
  return true;
}

}  // namespace

namespace setup {

// Closes the context that a list entry holds, if page_of still finds one for it, and in any case
// empties the field, so that the old handle can't be picked up again. Entries without a handle
// pass through unharmed.
void delete_cached_context(int entry) {
  const int64_t handle = detail::list_number(entry, lf::cached_dc);
  if (handle != 0) {
    const auto dc = static_cast<dc_handle>(handle);
    if (spooler::page_of(dc)) spooler::DeleteDC(dc);
  }
  field::fld_store(gbl().printer_list, lf::cached_dc, entry, "");
}

// Returns a 1-based index, or 0 for no match. One device can have several entries with different
// descriptions, so both texts must agree.
int find_list_entry(const printer_state& state) {
  const int n = list_count();
  for (int k = 1; k <= n; ++k) {
    if (detail::list_text(k, lf::device) == state.device_name &&
        detail::list_text(k, lf::description) == state.description) {
      return k;
    }
  }
  return 0;
}

// k may be one past the last entry, in which case the stores create a new one. The description
// comes from state and not from its prompt, so save_profile brings it up to date first.
void write_list_entry(int k, const printer_state& state) {
  buf_block* list = gbl().printer_list;
  const auto store = [&](int field, std::string_view text) {
    field::fld_store(list, field, k, text);
  };
  constexpr std::pair<int, uint16_t> from_prompts[] = {{lf::station, at::station},
                                                       {lf::bin, at::bin},
                                                       {lf::font, at::font},
                                                       {lf::font_size, at::font_size},
                                                       {lf::length, at::length},
                                                       {lf::width, at::width},
                                                       {lf::top, at::top},
                                                       {lf::bottom, at::bottom},
                                                       {lf::left, at::left},
                                                       {lf::right, at::right},
                                                       {lf::copies, at::copies},
                                                       {lf::lpi, at::lpi},
                                                       {lf::pitch, at::pitch},
                                                       {lf::quality, at::quality},
                                                       {lf::font_width, at::font_width},
                                                       {lf::font_weight, at::font_weight}};
  store(lf::description, state.description);
  for (const auto& [field, prompt] : from_prompts) store(field, text_of(prompt));
  // Marks the entry as having its own settings, which makes fill_prompts show its zero margins as
  // "00" instead of "25".
  store(lf::own_settings, "1");
}

}  // namespace setup

// Finds or adds the profile and its list entry, writes both from the prompts and selects the
// result. Returns nothing if the right is missing or the profiles can't be read, otherwise the
// text that select_with gives back.
std::optional<std::string> setup::save_profile(PWS& pws, printer_state& state) {
  // The hash can only raise the mark: a change noted elsewhere stays noted even if the settings
  // compare equal.
  if (settings_hash() != loaded_hash) changed = 1;
  // Without a change there is nothing to refuse, so a user lacking the right still gets through
  // and is told that nothing changed.
  if (changed && !sysop(pws)) {
    error::msg_show(0x2000040,
                    "You can't save printer settings unless you have SYSOP privilege.\rClick the "
                    "\"Apply\" button to make temporary changes which will\rremain in effect "
                    "until you exit Vexil.");
    return std::nullopt;
  }
  state.attributes = 0;
  text::copy_text(state.device_name, sizeof state.device_name, text_of(at::device));
  // For an existing profile the old description is kept for now: the searches below compare with
  // it, and would miss the profile if the user has just retyped the prompt.
  if (state.new_definition)
    text::copy_text(state.description, sizeof state.description, text_of(at::description));

  unique_buf profiles(record::rconel(pws.dataset, printer_profiles_record));
  if (!profiles) {
    error::msg_show(0x44, "The printer profiles cannot be read: nothing was saved.");
    return std::nullopt;
  }
  buf_block* p = profiles.get();
  GBL& g = gbl();
  const int entry = find_list_entry(state);
  // With no matching entry the index points one past the end, and the stores further down append a
  // new one.
  g.current_printer = static_cast<uint16_t>(entry ? entry : list_count() + 1);

  int u = 0;
  std::vector<std::string> before;
  int k = 1;
  for (; !field::fld_text(p, pf::printer, k).empty();) {
    const std::string name = field::fld_text(p, pf::printer, k);
    if (has_session_suffix(name)) {
      // Deleting moves the next profile to index k, so the loop goes on without advancing;
      // stepping on here would skip that profile.
      for (const int f : session_profile_fields) field::fld_del(p, f, k);
      continue;
    }
    const std::string description = field::fld_text(p, pf::description, k);
    // The first match is taken, and a stored profile with an empty description matches whatever
    // description is in state.
    if (u == 0 && name == state.listed_name &&
        (description.empty() || description == state.description)) {
      u = k;
      // Taken now because write_profile overwrites these values. For a new profile it stays empty,
      // and no audit of a change is written below.
      if (changed) before = audit_lines(p, k);
    }
    ++k;
  }
  // The loop ended on the first free index, so a profile that was not found is added there.
  if (u == 0) u = k;

  state.attributes = attributes_from_prompts();
  // Written at once, so the dropped entries are gone even when the settings did not change. This
  // write also carries the removal of the session profiles above; the buffer stays in use
  // afterwards.
  if (drop_stale_user_entries(p)) record::rcwrt(pws.dataset, p);

  int32_t id = static_cast<int32_t>(text_number(p, pf::id, u));
  // A ticked default box gives the profile a new id even if it had one, so user entries that name
  // the old id no longer lead to it.
  if (id == 0 || ticked(at::default_box)) {
    id = make_profile_id(p);
    field::fld_store(p, pf::id, u, std::to_string(id));
  }
  // The second argument is true when no stored profile holds the remembered default. An unticked
  // box then clears that dead setting too.
  follow_default_box(id, !any_profile_has(p, g.default_profile_id));
  write_profile(p, u, state);
  // Only now does the new description replace the old one: the searches are over, and
  // write_list_entry and the final selection need the new text.
  text::copy_text(state.description, sizeof state.description, text_of(at::description));

  // The list entry.
  const int listed = g.current_printer;
  buf_block* list = g.printer_list;
  field::fld_store(list, lf::device, listed, text_of(at::device));
  const bool hidden_changed = follow_hide_box(text_of(at::device));
  std::string shown_name(cut_session_suffix(text_of(at::device), false));
  if (shown_name.size() > hide_item_size) shown_name.resize(hide_item_size);
  field::fld_store(list, lf::listed_name, listed, shown_name);
  write_list_entry(listed, state);
  field::fld_store(list, lf::attributes, listed, std::to_string(state.attributes));
  field::fld_store(list, lf::id, listed, std::to_string(id));
  field::fld_store(list, lf::present, listed, "");
  // A context opened before the save must not stay with the entry, so the next user of it has to
  // open a new one.
  delete_cached_context(listed);
  g.printer_list_sorted = 0;

  // This and read_default_profile both read p, so they have to come before the buffer is handed
  // over or freed below.
  if (changed && !before.empty()) write_audit(pws.dataset, 1, before, audit_lines(p, u));
  g.default_profile_id = read_default_profile(p);
  if (changed) {
    // Hands the buffer over with the write; without a change it is simply freed. Neither p nor
    // profiles may be used after this point.
    record::rcwrtd(pws.dataset, profiles.release());
  } else {
    profiles.reset();
  }
  if (hidden_changed) {
    // The set of hidden printers has changed, so the view of all printers is switched off and the
    // directory is asked for again.
    state.show_all = 0;
    printout::request_printer_directory(pws.dataset);
  }
  if (state.focus_prompt) {
    // paint_button_up takes no argument, so the focused prompt is made the current one before the
    // call, and the focus is dropped after it.
    pws.cur_prompt = state.focus_prompt;
    paint_button_up();
    state.focus_prompt = 0;
  }
  if (changed) {
    error::msg_note("Printer Settings Were Saved", 12, 20);
  } else {
    error::msg_note("Printer Settings Did Not Change", 0, 0);
  }
  // The saved screen becomes the new starting point, so a second save without edits reports no
  // change.
  changed = 0;
  loaded_hash = settings_hash();
  // The box works once for each save: after the setting has followed it, it is emptied and
  // repainted, so that it does not carry over to the next printer.
  if (ticked(at::hide)) {
    put(at::hide, "");
    screen::prompt(repaint_now, at::hide);
  }
  g.printer_list_sorted = 0;
  return select_with(state.description, save_select_flags);
}

}  // namespace printers
