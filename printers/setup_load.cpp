// `load_checks`: the set-up screen's prompts from the task's printer and its profile.
#include <cstring>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/spooler/spooler.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"
#include "printers/selection.h"
#include "printers/setup_screen.h"
#include "screen/paint/display.h"

namespace printers {
namespace {

using namespace setup;

constexpr uint32_t repaint_whole = 7;
constexpr uint32_t loading_profile = 0x8000;  // of `flag_word_1`
constexpr size_t max_bin_item = 39;
// Windows paper codes; both sizes are set outright in fill_paper, without reading the driver's
// measures.
constexpr int16_t letter_code = 1, legal_code = 5;
constexpr char item_mark = '\xFE';

// The driver's bins as "NAME[[NUMBER]]", read whole, as many as it reports of both.
std::string bin_items(const printer_state& state) {
  if (state.device_name[0] == 0) return {};
  // Without an output buffer the call only returns how many items there are. Zero or a negative
  // result, which reports failure, leaves the bin list empty.
  const int named =
      spooler::DeviceCapabilitiesA(state.device_name, nullptr, spooler::DC_BINNAMES, nullptr, 0);
  const int counted =
      spooler::DeviceCapabilitiesA(state.device_name, nullptr, spooler::DC_BINS, nullptr, 0);
  if (named <= 0 || counted <= 0) return {};
  // The names come as slots of equal size, not as separate strings, so the buffer needs the count
  // times the slot size.
  std::vector<char> names(static_cast<size_t>(named) * spooler::bin_name_size);
  std::vector<int16_t> numbers(static_cast<size_t>(counted));
  spooler::DeviceCapabilitiesA(state.device_name, nullptr, spooler::DC_BINNAMES, names.data(),
                               named);
  spooler::DeviceCapabilitiesA(state.device_name, nullptr, spooler::DC_BINS, numbers.data(),
                               counted);
  std::string items;
  // Names and numbers are reported separately and may differ in count; the smaller one keeps both
  // indexes in range.
  for (int i = 0; i < std::min(named, counted); ++i) {
    const char* name = names.data() + i * spooler::bin_name_size;
    // A name that fills its slot has no terminator, so the length is bounded by the slot. "Tray 1"
    // with the number 15 becomes "Tray 1[[15]]".
    std::string item = text::join(std::string_view(name, strnlen(name, spooler::bin_name_size)),
                                  "[[", numbers[i], "]]");
    if (item.size() > max_bin_item) item.resize(max_bin_item);
    if (!items.empty()) items += item_mark;
    items += item;
  }
  return items;
}

std::string number_or(int64_t value, std::string_view zero) {
  return value != 0 ? std::to_string(value) : std::string(zero);
}

// Fills in the paper size, in hundredths of an inch, when either dimension is still 0. Sizes that
// are both set stay as they are.
void fill_paper(printer_state& state) {
  const int k = gbl().current_printer;
  if (state.paper_length != 0 && state.paper_width != 0) return;
  // A list entry with a length or width beginning with "0" keeps the size it has, and fill_prompts
  // then shows a zero as "00".
  if (detail::list_text(k, list_field::length).starts_with('0') ||
      detail::list_text(k, list_field::width).starts_with('0')) {
    return;
  }
  const auto* info = static_cast<const spooler::printer_info_2*>(state.printer_info);
  const spooler::device_mode* mode = info ? info->dev_mode : nullptr;
  // Without a driver mode the paper is taken as Letter: 1100 by 850, or 11 by 8.5 inches.
  if (!mode || mode->paper_size == letter_code) {
    state.paper_length = 1100;
    state.paper_width = 850;
  } else if (mode->paper_size == legal_code) {
    state.paper_length = 1400;
    state.paper_width = 850;
  } else {
    // The driver gives tenths of a millimetre, 254 to the inch: an A4 length of 2970 becomes
    // 297000 / 254 = 1169. Negative values are raised to 0, as they would wrap round in the
    // unsigned field.
    state.paper_length = static_cast<uint16_t>(std::max(0, mode->paper_length * 100 / 254));
    state.paper_width = static_cast<uint16_t>(std::max(0, mode->paper_width * 100 / 254));
  }
}

void fill_prompts(PWS& pws, printer_state& state) {
  const uint32_t a = state.attributes;
  if (state.device_name[0]) put(at::device, state.device_name);
  put(at::description, state.description);
  // A station already in state is shown as it is, even an empty one while show_all is ticked;
  // otherwise the prompt offers the present station.
  put(at::station, state.station_id[0] || ticked(at::show_all) ? std::string(state.station_id)
                                                               : gbl().station_text.get());
  // The attribute bits win over the stored number, and 12 wins over 15 and 17 if several are set.
  // With no bit and no number the prompt shows 10.
  put(at::pitch, a & attr_pitch_12   ? "12"
                 : a & attr_pitch_15 ? "15"
                 : a & attr_pitch_17 ? "17"
                                     : number_or(state.pitch, "10"));
  put(at::lpi, a & attr_lpi_8    ? "8"
               : a & attr_lpi_10 ? "10"
                                 : number_or(state.lines_per_inch, "6"));
  put(at::landscape, a & attr_landscape ? "X" : "");
  // Landscape wins when both bits are set, so at most one of the two boxes is ticked.
  put(at::portrait, (a & attr_portrait) && !(a & attr_landscape) ? "X" : "");
  constexpr std::pair<uint16_t, uint32_t> boxes[] = {
      {at::attr_high, 0x80000000}, {at::attr_2000, 0x2000}, {at::attr_4000, 0x4000},
      {at::attr_1, 0x1},           {at::attr_2, 0x2},       {at::attr_4, 0x4}};
  for (const auto& [prompt, bit] : boxes) put(prompt, a & bit ? "X" : "");

  fill_paper(state);
  put(at::length, number_or(state.paper_length, "00"));
  put(at::width, number_or(state.paper_width, "00"));
  put(at::bin, state.paper_bin);
  put(at::font, state.font_name);
  put(at::font_size, number_or(state.font_size, ""));

  // A zero margin can be meant or merely unset. An entry marked as having its own settings, as
  // write_list_entry marks it, shows "00"; any other shows "25", a quarter of an inch.
  const std::string zero =
      detail::list_text(gbl().current_printer, list_field::own_settings).starts_with('1') ? "00"
                                                                                          : "25";
  put(at::top, number_or(pws.margin_top, zero));
  put(at::bottom, number_or(pws.margin_bottom, zero));
  put(at::left, number_or(pws.margin_left, zero));
  put(at::right, number_or(pws.margin_right, zero));

  // The state is corrected along with the prompt, so the zero does not linger behind a displayed
  // 1.
  if (state.copies == 0) state.copies = 1;
  put(at::copies, std::to_string(state.copies));
  put(at::default_box, a & attr_default ? "X" : "");
  put(at::quality, number_or(state.font_quality, "3"));
  put(at::font_width, number_or(state.font_width, "5"));
  put(at::font_weight, number_or(state.font_weight, "5"));
}

}  // namespace

namespace setup {

// Picks a printer if none is listed yet, loads its profile unless the prompts are to be kept, then
// fills the screen and records what it looked like.
void load_screen(PWS& pws, printer_state& state) {
  if (state.listed_name[0] == 0 || !state.open_device) {
    state.open_device = 1;
    select_with("", gbl().current_printer ? select_keep_or_last : select_last_or_default);
  }
  changed = 0;
  // List entries count from 1, so 0 would make the lookups in fill_prompts ask for an entry that
  // does not exist.
  if (gbl().current_printer == 0) gbl().current_printer = 1;
  if (!state.keep_prompts) {
    screen::scrndspl(repaint_whole);
    pws.flag_word_1.set(loading_profile);
    detail::load_profile(pws, state);
  }
  prompt_list(9, at::bin, bin_items(state));
  fill_prompts(pws, state);
  screen::redisplay();
  // Both values must be taken after the last prompt is filled, since they describe the untouched
  // screen. save_profile compares a new settings_hash with loaded_hash, and a hash taken earlier
  // would report the loading itself as a change.
  state.prompt_signature = prompt_signature_of_screen();
  loaded_hash = settings_hash();
  state.setup_loaded = 1;
}

}  // namespace setup

void load_checks() {
  PWS* pws = find_pws();
  if (!pws) return;
  // The screen works on the block of the task that opened it.
  PWS* parent = pws->pws_parent;
  if (printer_state* opener = parent ? state_of(*parent) : nullptr) {
    // The pointer is shared, not the contents copied, so what is set on this screen is seen by the
    // task that opened it.
    pws->lib_slots[lib_slot::printers.position] = opener;
  }
  // Only a task without a block of its own or from its opener sets one up; if there is still none
  // afterwards, the screen is left alone.
  if (!state_of(*pws)) ini_G_printers();
  printer_state* state = state_of(*pws);
  if (!state) return;
  setup::load_screen(*pws, *state);
}

}  // namespace printers
