// The set-up screen's settings applied without being stored (TEMPORARY, and before the picks of
// OURDIR and WINDIR), and the reset of the screen after RESET and DELETE.
#include <optional>
#include <string>

#include "common/find_pws.h"
#include "platform/field/field.h"
#include "platform/printout/printout.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"
#include "printers/selection.h"
#include "printers/setup_screen.h"

namespace printers {
namespace {

using namespace setup;
namespace lf = list_field;

// Carries the set-up screen's prompts into the printer state and the list in memory, or blanks
// them for a new definition. `apply_settings` always runs `apply_to_list` first and then stops or
// goes on to one of two picks, which select a printer and load the prompts again. The steps share
// the printer state and `current_printer`, where 0 means that no list entry is written with the
// prompts' values. The returned text, if there is one, is the selection's result for the caller to
// use.
void apply_to_list(printer_state& state) {
  GBL& g = gbl();
  const int k = g.current_printer;
  text::copy_text(state.description, sizeof state.description, text_of(at::description));
  if (k) {
    field::fld_store(g.printer_list, lf::device, k, state.device_name);
    write_list_entry(k, state);
  }
  if (ticked(at::default_box))
    g.default_profile_id = static_cast<int32_t>(detail::list_number(k, lf::id));
  int32_t id = static_cast<int32_t>(detail::list_number(k, lf::id));
  // An entry without an id gets a new one, which is stored in the list only if there is an entry
  // to hold it.
  if (id == 0) {
    id = make_profile_id(nullptr);
    if (k) field::fld_store(g.printer_list, lf::id, k, std::to_string(id));
  }
  follow_default_box(id, false);

  // Large entries are capped, not wrapped: 70000 becomes 65535 instead of 4464.
  state.paper_length =
      static_cast<uint16_t>(std::min<int64_t>(number_of(text_of(at::length)), UINT16_MAX));
  state.paper_width =
      static_cast<uint16_t>(std::min<int64_t>(number_of(text_of(at::width)), UINT16_MAX));
  state.attributes = attributes_from_prompts();
  // At most one entry may be the default, so the bit is first taken from all of them; the store
  // after the loop gives it back to entry `k`.
  if (state.attributes & attr_default) {
    const int n = list_count();
    for (int e = 1; e <= n; ++e) {
      const auto bits = static_cast<uint32_t>(detail::list_number(e, lf::attributes));
      field::fld_store(g.printer_list, lf::attributes, e, std::to_string(bits & ~attr_default));
    }
  }
  if (k) field::fld_store(g.printer_list, lf::attributes, k, std::to_string(state.attributes));
  // The changed texts may belong elsewhere in the order, so the next `ptr_select` sorts the list
  // again.
  g.printer_list_sorted = 0;
}

// The listed name is blanked so that an empty one afterwards shows that the pick supplied none;
// the old name is then put back.
std::string pick_profile(printer_state& state) {
  const std::string kept = state.listed_name;
  state.listed_name[0] = 0;
  state.open_device = 1;
  std::string chosen = select_with("", 0);
  load_checks();
  if (state.listed_name[0] == 0) text::copy_text(state.listed_name, sizeof state.listed_name, kept);
  if (state.print_spec_record) {
    // While this is set, a `ptr_select` entered on this state returns 0 at its busy check, so
    // setting the page cannot start another selection.
    state.select_busy = 1;
    printout::print_page_set(static_cast<int32_t>(text_number(state.print_spec_record, 5, 1)),
                             static_cast<int32_t>(text_number(state.print_spec_record, 6, 1)));
    state.select_busy = 0;
  }
  return chosen;
}

std::string pick_windows_printer(printer_state& state) {
  const std::string kept = state.description;
  state.listed_name[0] = 0;
  // `first_route` goes to a pick with this flag even when the pick mode is 0. It must be cleared
  // afterwards, or later plain selections would ask the user too.
  state.windir_pick = 1;
  std::string chosen = select_with("", 0);
  if (state.description[0] == 0) text::copy_text(state.description, sizeof state.description, kept);
  state.windir_pick = 0;
  load_checks();
  return chosen;
}

}  // namespace

std::optional<std::string> setup::apply_settings(PWS&, printer_state& state, apply_kind kind) {
  state.attributes = 0;
  GBL& g = gbl();
  // With 4 entries and no current printer, the settings go to entry 5, a new one. The two picks
  // skip this, so they add no entry.
  if (kind == apply_kind::temporary && g.current_printer == 0) {
    g.current_printer =
        static_cast<uint16_t>(field::fld_count(g.printer_list, lf::description) + 1);
  }
  apply_to_list(state);
  if (kind == apply_kind::ourdir) return pick_profile(state);
  if (kind == apply_kind::windir) return pick_windows_printer(state);
  return std::nullopt;
}

std::optional<std::string> setup::reset_screen(PWS& pws, printer_state& state) {
  state.attributes = 0;
  printout::print_set_font("", state.company_font_size, state.device_name);
  state.paper_bin[0] = state.font_name[0] = state.station_id[0] = state.description[0] = 0;
  // A sheet of 11 by 8.5 inches, in hundredths.
  state.paper_length = 1100;
  state.paper_width = 850;
  state.font_size = state.lines_per_inch = state.pitch = 0;
  // One past the last entry, so that the prompts are loaded for a definition that is not in the
  // list. It goes back to 0 before the selection below.
  gbl().current_printer = static_cast<uint16_t>(list_count() + 1);
  state.keep_prompts = 1;
  load_checks();
  state.keep_prompts = 0;
  gbl().current_printer = 0;
  std::optional<std::string> chosen;
  if (state.listed_name[0] == 0) chosen = select_with("", select_last_or_default);
  if (state.focus_prompt) {
    // Set before the call, because `paint_button_up` paints the task's current prompt.
    pws.cur_prompt = state.focus_prompt;
    paint_button_up();
    state.focus_prompt = 0;
    state.setup_loaded = 0;
  }
  state.new_definition = 1;
  return chosen;
}

}  // namespace printers
