// `button_release`: the buttons and check boxes of the set-up screen.
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/printout/printout.h"
#include "platform/spooler/printer_dc.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"
#include "printers/selection.h"
#include "printers/setup_screen.h"
#include "screen/prompt/prompt_api.h"

namespace printers {
namespace {

using namespace setup;
using detail::list_number;
using detail::list_text;

// Carries out the command that a button of the set-up screen left in `entry_arg`, or treats the
// event as a click on a prompt. `button_release` makes sure that the printer state is loaded, runs
// one branch, and then does the same closing work for all of them: it updates the print mode,
// clears the command, returns to the key prompt and drops a cached context that no longer fits.
// Branches that select a printer pass its name back in `chosen`. The prompts and the printer state
// are two copies of the same settings, so the branches keep them in step.
constexpr uint32_t pitch_sized_fonts = 0x10;
constexpr uint16_t exit_escape = 6, exit_command = 14, key_f9 = 319;
constexpr uint16_t exit_none = 0, exit_enter = 1, exit_click = 35;
constexpr size_t station_size = 39;

// With `setup_loaded` at 0, the next `button_release` loads the prompts again.
void end_screen(printer_state& state) {
  screen::popscreen();
  state.new_definition = state.focus_prompt = state.setup_loaded = 0;
}

void set_station(PWS& pws) {
  if (!sysop(pws)) {
    error::msg_show(0x2000040,
                    "You can't set or change Workstation ID unless you have SYSOP privilege.");
    return;
  }
  const std::string current = gbl().station_text.get();
  const std::string wanted = text_of(at::station);
  const std::string question =
      text::join("Current ID is {", current.empty() ? "blank" : current,
                 "}. Set the ID of this computer to {", wanted.empty() ? "blank" : wanted, "}");
  // Until the user agrees nothing is changed, neither the stored setting nor the value in memory.
  if (!error::msg_ask2(0x100420, question, 10, 4)) return;
  // The typed word "blank" means an empty ID, just as an empty one is shown as "blank" in the
  // question.
  std::string id = wanted == "blank" ? std::string() : wanted;
  if (id.size() > station_size) id.resize(station_size);
  // The stored setting and the copy in memory get the same shortened text, so they agree without a
  // restart.
  acctutil::put_station_setting("STATION ID", id);
  gbl().station_text.set(id);
}

// NEXT and PREV: a step through the list, which stops at its ends.
void step_to(PWS& pws, printer_state& state, int step) {
  // The step counts from the task's printer, not the current one. At entry 3 of 3, NEXT wants 4,
  // so the current printer is set to 3 and the screen is not loaded again.
  const int wanted = state.task_printer + step;
  const int last = list_count();
  if (wanted > last) {
    // The `max` gives 1 for an empty list.
    gbl().current_printer = static_cast<uint16_t>(std::max(last, 1));
    return;
  }
  if (wanted < 1) {
    gbl().current_printer = 1;
    return;
  }
  gbl().current_printer = static_cast<uint16_t>(wanted);
  load_screen(pws, state);
  // Read back after the load instead of taken from `wanted`, so that both indexes agree whatever
  // the load left there.
  state.task_printer = gbl().current_printer;
}

void show_settings_dialog() { error::msg_note("This printer has no settings dialog.", 0, 0); }

// A click on a prompt: pitch and lines per inch step through their values, a check box sets or
// clears its bit.
void click(PWS& pws, printer_state& state) {
  const uint16_t n = pws.cur_prompt;
  // True for any other exit code, or whenever `key_driven` is set. Exit code 35 without
  // `key_driven` leaves pitch and lines per inch as they are.
  const bool stepping = !(
      (pws.exit_code == exit_none || pws.exit_code == exit_enter || pws.exit_code == exit_click) &&
      !state.key_driven);
  if (n == at::pitch) {
    if (stepping) {
      // Runs 10, 12, 15, 17 and back to 10; any other value, such as 0, also becomes 10.
      state.pitch = state.pitch == 10 ? 12 : state.pitch == 12 ? 15 : state.pitch == 15 ? 17 : 10;
      put(at::pitch, std::to_string(state.pitch));
    }
    return;
  }
  if (n == at::lpi) {
    if (stepping) {
      // Runs 6, 8, 10 and back to 6; an unset 0 becomes 6.
      state.lines_per_inch = state.lines_per_inch == 6 ? 8 : state.lines_per_inch == 8 ? 10 : 6;
      put(at::lpi, std::to_string(state.lines_per_inch));
    }
    return;
  }
  constexpr std::pair<uint16_t, uint32_t> boxes[] = {{at::attr_1, 0x1},
                                                     {at::attr_2, 0x2},
                                                     {at::attr_4, 0x4},
                                                     {at::attr_high, 0x80000000},
                                                     {at::attr_2000, 0x2000},
                                                     {at::attr_4000, 0x4000},
                                                     {at::portrait, attr_portrait},
                                                     {at::landscape, attr_landscape}};
  // Stays 0 for a prompt that is not in the table, so the attributes do not change for it.
  uint32_t bit = 0;
  for (const auto& [prompt, mask] : boxes) {
    if (prompt == n) bit = mask;
  }
  if (ticked(n)) {
    state.attributes |= bit;
    // Portrait and landscape exclude each other, so ticking one clears both the bit and the box of
    // the other. Clearing one does not tick the other, and both may be off.
    if (n == at::portrait) {
      state.attributes &= ~attr_landscape;
      put(at::landscape, "");
    }
    if (n == at::landscape) {
      state.attributes &= ~attr_portrait;
      put(at::portrait, "");
    }
  } else {
    put(n, "");
    state.attributes &= ~bit;
  }
  changed = 1;
}

// The cached context of the profile's list entry is made again once the prompts changed.
void drop_stale_context(const printer_state& state) {
  // An equal signature means the prompts are as they were when it was taken, so the cached context
  // still fits.
  if (state.prompt_signature == prompt_signature_of_screen()) return;
  const int n = list_count();
  for (int k = 1; k <= n; ++k) {
    // Several profiles may share a device, so the description must match as well.
    if (list_text(k, list_field::device) != state.device_name ||
        list_text(k, list_field::description) != state.description) {
      continue;
    }
    const int64_t handle = list_number(k, list_field::cached_dc);
    if (handle != 0) {
      const auto dc = static_cast<dc_handle>(handle);
      if (spooler::page_of(dc)) spooler::DeleteDC(dc);
      // The handle is cleared in the list too, or a later selection could pick up a context that
      // is gone.
      field::fld_store(gbl().printer_list, list_field::cached_dc, k, "0");
    }
    return;
  }
}

}  // namespace

void button_release() {
  PWS* pws = find_pws();
  if (!pws) return;
  if (pws->printer_mem_dc != dc_handle{}) {
    gfx::SelectObject(pws->printer_mem_dc, gfx::GetStockObject(gfx::SYSTEM_FONT));
    gfx::DeleteDC(pws->printer_mem_dc);
    pws->printer_mem_dc = {};
  }
  printer_state* found = state_of(*pws);
  // The state may not exist before this call, so it is looked up again afterwards.
  if (!found || !found->setup_loaded) load_checks();
  found = state_of(*pws);
  if (!found) return;
  printer_state& state = *found;

  // A copy, because `entry_arg` is cleared at the end. It must keep its text until then:
  // `ptr_select` reads "OURDIR" from it to set the pick mode.
  const std::string command = pws->entry_arg;
  std::optional<std::string> chosen;
  if (command == "SETSTATION") {
    set_station(*pws);
  } else if (command == "SAVE") {
    chosen = save_profile(*pws, state);
  } else if (command == "QUIT" || pws->exit_code == exit_escape ||
             (pws->exit_code == exit_command && pws->last_key == key_f9)) {
    end_screen(state);
  } else if (command == "TEMPORARY") {
    // This leaves `current_printer` on the entry just written, and `select_keep_or_last` then
    // opens that entry without a search.
    apply_settings(*pws, state, apply_kind::temporary);
    chosen = select_with(state.description, select_keep_or_last);
    end_screen(state);
  } else if (command == "NEXT") {
    step_to(*pws, state, 1);
  } else if (command == "PREV") {
    step_to(*pws, state, -1);
  } else if (command == "RESET") {
    error::msg_note("Printer Def Reset", 12, 20);
    chosen = reset_screen(*pws, state);
  } else if (command == "DELETE") {
    chosen = delete_profile(*pws, state);
  } else if (command == "OURDIR") {
    // With no current printer, `apply_to_list` does not write the prompts over the entry that was
    // current before the pick.
    gbl().current_printer = 0;
    chosen = apply_settings(*pws, state, apply_kind::ourdir);
  } else if (command == "WINDIR") {
    gbl().current_printer = 0;
    chosen = apply_settings(*pws, state, apply_kind::windir);
  } else if (command == "OTHER") {
    show_settings_dialog();
  } else {
    click(*pws, state);
  }

  // Keeps one bit of the old mode and takes the rest from the attributes: mode 0x13 with
  // attributes 0x4 becomes 0x14.
  pws->print_pitch.mode = (pws->print_pitch.mode & pitch_sized_fonts) | state.attributes;
  pws->entry_arg[0] = 0;
  set_flag(*pws, goto_prompt);
  pws->cur_prompt = at::key;
  // An empty result means that no printer was chosen, and the print name stays as it was.
  if (chosen && !chosen->empty()) printout::print_set_name(*chosen);
  drop_stale_context(state);
}

void paint_button_up() {
  if (PWS* pws = find_pws()) screen::prompt(8, pws->cur_prompt);
}

}  // namespace printers
