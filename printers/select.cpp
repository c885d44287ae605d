// `ptr_select`: finds the entry of the printer list that a call asks for, and prepares it.
#include <strings.h>

#include <cstring>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/printout/directory.h"
#include "platform/printout/printout.h"
#include "platform/spooler/printer_dc.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/pick_rows.h"
#include "printers/printer_list.h"
#include "printers/select_lock.h"
#include "printers/selection.h"
#include "printers/setup_screen.h"
#include "record/records.h"
#include "screen/task/screen_start.h"
#include "screen/task/work_space.h"

namespace printers {
namespace {

using detail::copy_text;
using detail::list_number;
using detail::list_text;

// Turns a text and a set of flags into one entry of the printer list, then readies that entry for
// the calling task. `ptr_select` holds the lock, brings the list's order and default up to date,
// and lets `first_route` choose how to search. Except for a pick that only returns text, the
// search steps leave their answer in `gbl().current_printer`, an index that counts from 1 and is 0
// for none. `open_selected` takes that index, loads the profile, works out the page size, rewrites
// `spec` and opens the device if the state asks for it.
constexpr int company_font_field = 2, company_font_occurrence = 51;
constexpr uint16_t default_company_font_size = 12;
constexpr int show_all_prompt = 7, filter_prompt = 8, device_prompt = 16;
constexpr size_t filter_size = 39, short_spec_size = 36;

// `open` means that `current_printer` already holds the answer. The other routes are searches that
// `ptr_select` runs, and a search by type can itself end as `open` or `fallback`.
enum class route { open, fallback, type, name, pick };

// Clears `select_busy` on every way out of a selection that set it.
struct busy_guard {
  printer_state& state;
  ~busy_guard() { state.select_busy = 0; }
};

// Sets a size from 1 to 65535 on every call. A missing record, an empty field or a number out of
// range, such as 70000, gives 12.
void read_company_font_size(const PWS& pws, printer_state& state) {
  // A database without its System Defaults reads as empty, never as the screen's record.
  const unique_buf defaults(record::rcone(pws.dataset, defaults_record));
  const int64_t size =
      defaults ? text_number(defaults.get(), company_font_field, company_font_occurrence) : 0;
  state.company_font_size =
      size > 0 && size <= UINT16_MAX ? static_cast<uint16_t>(size) : default_company_font_size;
}

// While the box is ticked, every selection on the set-up screen builds the full list again.
// Clearing it asks for the normal directory once, because `show_all` is then already 0 at the next
// call.
void handle_show_all(const PWS& pws, printer_state& state) {
  const bool ticked = field::fld_text(0, show_all_prompt, 1) == "X";
  if (ticked) {
    state.show_all = 1;
    if (gbl().printer_list) build_show_all_list(pws.dataset);
  } else if (state.show_all) {
    state.show_all = 0;
    printout::request_printer_directory(pws.dataset);
  }
}

// A default profile id wins and may replace an earlier `default_index`. Without a match for it, an
// index that is already set stays, and only then is the spooler's default printer looked up by its
// listed name.
void mark_default(printer_state& state) {
  const int n = list_count();
  const int32_t id = gbl().default_profile_id;
  for (int k = 1; k <= n && id != 0; ++k) {
    if (list_number(k, list_field::id) == id) {
      state.default_index = static_cast<uint16_t>(k);
      return;
    }
  }
  if (state.default_index != 0) return;
  const std::string name = spooler_default_printer();
  for (int k = 1; k <= n && !name.empty(); ++k) {
    if (list_text(k, list_field::listed_name) == name) {
      state.default_index = static_cast<uint16_t>(k);
      // The bits are written as an unsigned number, so an entry with the top bit set is not stored
      // as a negative text.
      const uint32_t bits = static_cast<uint32_t>(list_number(k, list_field::attributes));
      field::fld_store(gbl().printer_list, list_field::attributes, k,
                       std::to_string(bits | attr_default));
      return;
    }
  }
}

// The order of the tests is the precedence of the flags. With flags 0x14 (`select_keep_or_last`
// and `select_by_name`), a `spec` of "Laser" and current printer 3, the first test answers `open`
// and the name is never looked at.
route first_route(const printer_state& state, std::string_view spec, uint32_t flags,
                  int pick_mode) {
  const uint16_t current = gbl().current_printer;
  if (flags & select_keep_or_last) return current ? route::open : route::fallback;
  if (flags & select_last_or_default) return route::fallback;
  if (text::text_find_nocase(spec, "type=") != std::string_view::npos ||
      text::text_find_nocase(spec, "type =") != std::string_view::npos) {
    return route::type;
  }
  if (!spec.empty() && (flags & select_by_name)) return route::name;
  // Without a pick mode and without `windir_pick` nobody is asked: the current printer stands, or
  // the fallback finds one.
  if ((flags & select_keep_current) || (pick_mode == 0 && !state.windir_pick)) {
    return current ? route::open : route::fallback;
  }
  return route::pick;
}

// Relies on `first_route` having found one of the two spellings. In "type= 3" the number starts
// after five characters and one skipped blank; in "type =3" it starts after six.
int64_t type_number(std::string_view spec) {
  size_t at = text::text_find_nocase(spec, "type=");
  at = at == std::string_view::npos ? text::text_find_nocase(spec, "type =") + 6 : at + 5;
  if (at < spec.size() && spec[at] == ' ') ++at;
  // The `min` keeps `substr` from throwing when nothing follows the equals sign; the number is
  // then 0.
  return std::atoll(std::string(spec.substr(std::min(at, spec.size()))).c_str());
}

route by_type(std::string_view spec, uint32_t& flags) {
  const uint32_t bit = type_bit(type_number(spec));
  GBL& g = gbl();
  // The current printer is tried first, so a printer that already has the wanted type is kept even
  // if an earlier entry has it too.
  if (static_cast<uint32_t>(list_number(g.current_printer, list_field::attributes)) & bit) {
    return route::open;
  }
  const int n = list_count();
  for (int k = 1; k <= n; ++k) {
    if (static_cast<uint32_t>(list_number(k, list_field::attributes)) & bit) {
      g.current_printer = static_cast<uint16_t>(k);
      return route::open;
    }
  }
  // A search for the default type that finds no entry goes on with the current printer instead of
  // the fallback.
  if (bit == attr_default) return route::open;
  flags |= select_last_or_default;
  return route::fallback;
}

// 0 when nothing was found and there is no current printer to go on with.
bool by_name(printer_state& state, char* spec, uint32_t flags) {
  const std::string text = spec;
  // "Invoices, HP1" is split into the description "Invoices" and the device "HP1". Without a comma
  // the whole text serves as both.
  const size_t comma = text.find(',');
  const std::string description = text.substr(0, comma);
  std::string device = comma == std::string::npos ? text : text.substr(comma + 1);
  device.erase(0, device.find_first_not_of(' '));
  const int n = list_count();
  // With `select_same_device`, an entry counts only if its device is the one the state holds now,
  // compared with case.
  const auto acceptable = [&](int k) {
    return !(flags & select_same_device) || list_text(k, list_field::device) == state.device_name;
  };
  int found = 0;
  // The whole list is searched by description before any device is compared, so a description
  // match at entry 9 beats a device match at entry 2.
  for (int k = 1; k <= n && !found; ++k) {
    if (text::text_equal_nocase(list_text(k, list_field::description), description) &&
        acceptable(k))
      found = k;
  }
  for (int k = 1; k <= n && !found; ++k) {
    if (text::text_equal_nocase(list_text(k, list_field::device), device) && acceptable(k))
      found = k;
  }
  if (found) {
    copy_text(spec, spec_capacity, list_text(found, list_field::device));
    copy_text(state.description, sizeof state.description,
              list_text(found, list_field::description));
    // Both indexes are set, so `open_selected` sees no change of printer and keeps the pitch and
    // lines per inch it has.
    state.task_printer = static_cast<uint16_t>(found);
    gbl().current_printer = static_cast<uint16_t>(found);
    return true;
  }
  if (flags & select_report_missing) {
    constexpr size_t max_message = 599;
    std::string message = text::join("Vexil could not find the printer named\r\t", text,
                                     "\rDefine a Vexil printer of that name.");
    if (message.size() > max_message) message.resize(max_message);
    error::msg_show(0x44, message);
  }
  return gbl().current_printer != 0;
}

// The task's own printer comes first, then the default that `mark_default` found. The list is
// searched only when both are 0.
void fallback(printer_state& state, uint32_t flags) {
  GBL& g = gbl();
  g.current_printer = state.task_printer ? state.task_printer : state.default_index;
  if (g.current_printer) return;
  // The strict form searches for the listed name that the state already holds and also demands the
  // same description. The other form first overwrites the state's names with the spooler's default
  // printer.
  if (!(flags & select_strict_fallback)) {
    const std::string name = spooler_default_printer();
    copy_text(state.listed_name, sizeof state.listed_name, name);
    copy_text(state.device_name, sizeof state.device_name, name);
  }
  const std::string_view wanted = cut_session_suffix(state.listed_name, true);
  const int n = list_count();
  for (int k = 1; k <= n; ++k) {
    if (!text::text_equal_nocase(cut_session_suffix(list_text(k, list_field::listed_name), true),
                                 wanted)) {
      continue;
    }
    if ((flags & select_strict_fallback) &&
        list_text(k, list_field::description) != state.description) {
      continue;
    }
    g.current_printer = static_cast<uint16_t>(k);
    return;
  }
  // As a last resort the first entry is taken; 0 remains only for an empty list.
  g.current_printer = n > 0 ? 1 : 0;
}

// 0: the selection ends with 0; 1: go to OPEN; 2: the selection ends with 0 after a pick-only.
int pick(PWS& pws, printer_state& state, char* spec, int pick_mode) {
  if (!gbl().printer_list_sorted) sort_printer_list();
  std::string filter = field::fld_text(0, filter_prompt, 1);
  // The cut comes before the test of the last character, so a text of 45 characters that ends in
  // '*' loses its star and, unless it starts with '$', is dropped.
  if (filter.size() > filter_size) filter.resize(filter_size);
  // Only a text that starts with '$' or ends with '*' filters the rows: "HP*" is used, while plain
  // "HP" shows the list unfiltered.
  if (!filter.empty() && filter.front() != '$' && filter.back() != '*') filter.clear();
  pws.redraw_flag = 0;
  const int chosen = choose_printer(
      pick_mode, pick_rows(pick_mode, filter, state.default_index, state.show_all != 0));
  pws.redraw_flag = 1;
  // A pick-only call hands back text in `spec` and leaves the current and the task's printer
  // alone. If nothing was chosen, `spec` stays as it came.
  if (pick_mode == 2) {
    if (chosen) {
      const std::string description = list_text(chosen, list_field::description);
      copy_text(spec, spec_capacity,
                text::join(description, description.empty() ? "" : ", ",
                           list_text(chosen, list_field::device)));
    }
    return 2;
  }
  printout::print_reset();
  if (chosen) {
    state.task_printer = static_cast<uint16_t>(chosen);
    gbl().current_printer = static_cast<uint16_t>(chosen);
    return 1;
  }
  // A cancelled pick goes back to the task's printer, and the selection still goes on if there is
  // one.
  gbl().current_printer = state.task_printer;
  return state.task_printer ? 1 : 0;
}

void clear_contexts(PWS& pws) {
  if (pws.printer_mem_dc != dc_handle{}) {
    // The stock font is selected first, because a font that is still selected into a device
    // context cannot be deleted properly.
    gfx::SelectObject(pws.printer_mem_dc, gfx::GetStockObject(gfx::SYSTEM_FONT));
    gfx::DeleteDC(pws.printer_mem_dc);
  }
  // A context of ours that a new one replaces would otherwise hold its page for good.
  if (spooler::page_of(pws.printer_dc)) spooler::DeleteDC(pws.printer_dc);
  // Both handles are zeroed even if nothing was deleted, so the task does not go on using the old
  // contexts.
  pws.printer_dc = pws.printer_mem_dc = {};
}

// Returns 0 at several points after the old contexts are gone, so a failed call does not leave the
// task with its former printer context.
int open_selected(PWS& pws, printer_state& state, char* spec, int pick_mode) {
  GBL& g = gbl();
  clear_contexts(pws);
  if (state.open_device && !detail::open_entry(state, g.current_printer)) return 0;
  pws.print_dc_font = pws.memory_dc_font = {};
  detail::load_profile(pws, state);

  // A profile without a font size uses the company's size, which `read_company_font_size` has set
  // earlier in the same call.
  if (state.font_size == 0) state.font_size = state.company_font_size;
  // The set-up screen chooses the font of the task that prints.
  PWS* parent = pws.pws_parent;
  const bool for_parent = state.on_setup_screen && parent;
  if (for_parent) screen::PutPWS(parent);
  if (state.font_size == 0) printout::print_default_font(nullptr, &state.font_size);
  printout::print_set_font(state.font_name, state.font_size, state.device_name);
  if (for_parent) screen::PutPWS(&pws);
  // With no font named, a size equal to the company's is put back to 0, which stands for "use the
  // company's size". With a company size of 12, the font is set at 12 but the state keeps 0, so a
  // later change of the company's size takes effect.
  if (state.font_name[0] == 0 && state.font_size == state.company_font_size) state.font_size = 0;

  // With no printer at all, `spec` is emptied; the other failures leave its text as it is.
  if (g.current_printer == 0) {
    spec[0] = 0;
    return 0;
  }
  if (state.device_name[0] == 0) return 0;
  if (state.print_spec_record) {
    field::fld_store(state.print_spec_record, 1, 1, state.device_name);
    field::fld_store(state.print_spec_record, 2, 1,
                     list_text(g.current_printer, list_field::spec_2));
    field::fld_store(state.print_spec_record, 3, 1,
                     list_text(g.current_printer, list_field::spec_3));
  }
  if (state.description[0]) {
    copy_text(spec, spec_capacity, text::join(state.description, ", ", state.device_name));
  } else {
    // Without a description, `spec` gets the device name alone, cut to 36 characters and the
    // closing null.
    copy_text(spec, short_spec_size + 1, state.device_name);
  }

  // These must be filled in before the products below, or a profile without them would get a page
  // of no lines and no characters.
  if (state.lines_per_inch == 0) state.lines_per_inch = 6;
  if (state.pitch == 0) state.pitch = 10;
  // A negative margin counts as 0, so it cannot make the page larger than the paper.
  const int top = std::max<int>(pws.margin_top, 0), bottom = std::max<int>(pws.margin_bottom, 0);
  const int left = std::max<int>(pws.margin_left, 0), right = std::max<int>(pws.margin_right, 0);
  // Paper sizes are hundredths of an inch, so the results are hundredths of a line or character.
  // Paper of 1100 by 850 without margins, at 6 lines and pitch 10, gives 6600 and 8500 upright (66
  // lines of 85 characters), and 5100 and 11000 in landscape.
  if ((state.attributes & attr_landscape) || state.landscape_override) {
    state.device_bits |= device_landscape;
    state.page_lines = (state.paper_width - left - right) * state.lines_per_inch;
    state.page_chars = (state.paper_length - top - bottom) * state.pitch;
  } else {
    state.device_bits &= ~device_landscape;
    state.page_lines = (state.paper_length - top - bottom) * state.lines_per_inch;
    state.page_chars = (state.paper_width - left - right) * state.pitch;
  }
  if (pws.print_block) printout::print_page_set(state.page_lines, state.page_chars);
  if (!state.open_device) return 1;

  // `by_name` and `pick` have already made the two indexes equal, so this is for routes that
  // changed only `current_printer`. The values are cleared after the page size was passed on
  // above.
  if (g.current_printer != state.task_printer) {
    state.pitch = state.lines_per_inch = 0;
    state.saved_page_lines = state.page_lines = 0;
    state.task_printer = g.current_printer;
  }
  if (state.on_setup_screen && (pick_mode != 0 || state.windir_pick)) {
    load_checks();  // a printer picked on the set-up screen: its prompts show it
  } else if (state.on_setup_screen && state.device_name[0]) {
    field::fld_put(0, device_prompt, 1, state.device_name);
  }
  // The entry is opened once more if no handle is there yet, and success without a handle still
  // counts as failure.
  if (state.printer_handle == 0) {
    if (g.current_printer == 0) return 0;
    if (!detail::open_entry(state, g.current_printer) || state.printer_handle == 0) return 0;
  }
  return detail::prepare_device(pws, state);
}

}  // namespace

// The last two arguments are ignored. A result of 0 can also mean that a pick-only call has put
// its text in `spec`.
int16_t ptr_select(char* spec, uint32_t flags, int, int) {
  PWS* pws = find_pws();
  if (!pws || !spec) return 0;
  if (!state_of(*pws)) ini_G_printers();
  printer_state* state = state_of(*pws);
  if (!state) return 0;
  // Declared before `busy`, so it is destroyed after it: `select_busy` is cleared while the lock
  // is still held.
  const selection_lock lock(*pws, *state);
  if (!state->print_spec_record) state->print_spec_record = record::rctmp();
  // A nested call on the same thread passes the lock and is stopped here. It returns before the
  // guard exists, so the outer selection's flag stays set.
  if (state->select_busy) return 0;
  state->select_busy = 1;
  const busy_guard busy{*state};

  state->on_setup_screen = screen::get_screen_name(0) == "PRINTERS";
  read_company_font_size(*pws, *state);
  if (state->on_setup_screen) handle_show_all(*pws, *state);
  // Sorting must come before `mark_default`, because `default_index` is a position in the list and
  // would point to another entry after a later sort.
  if (!gbl().printer_list_sorted) sort_printer_list();
  mark_default(*state);

  // `pick_only` wins over the command: 2 returns text only, 1 is the OURDIR pick, and 0 allows a
  // pick only through `windir_pick`.
  const int pick_mode = state->pick_only ? 2 : std::string_view(pws->entry_arg) == "OURDIR" ? 1 : 0;
  route next = first_route(*state, spec, flags, pick_mode);
  // The order of these steps matters: `by_type` may answer `fallback`, which is handled further
  // down.
  if (next == route::type) next = by_type(spec, flags);
  if (next == route::name && !by_name(*state, spec, flags)) return 0;
  if (next == route::name) next = route::open;
  if (next == route::fallback) fallback(*state, flags);
  if (next == route::pick) {
    const int picked = pick(*pws, *state, spec, pick_mode);
    if (picked != 1) return 0;
  }
  return static_cast<int16_t>(open_selected(*pws, *state, spec, pick_mode));
}

}  // namespace printers
