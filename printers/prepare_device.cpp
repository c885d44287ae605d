// The device side of a selection: the device mode built from the profile, the printer's
// contexts, and the page measured on them.
#include <algorithm>
#include <array>
#include <cstring>

#include "common/gbl.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/printout/printout.h"
#include "platform/spooler/printer_dc.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"
#include "printers/selection.h"

namespace printers::detail {
namespace {

// Device dots per inch from which a printer counts as a laser.
constexpr int laser_resolution = 300;
// Allows 20 mm on each dimension, since a device measures its printable area without the edges it
// cannot reach.
constexpr int size_tolerance = 200;  // tenths of a millimetre
// The names array is sized by the first limit and the numbers array by the second, so a scan over
// both must stay within the smaller.
constexpr size_t max_bins = 25, max_bin_numbers = 60;

// 1100 (11 inches) gives 2794 and 850 gives 2159, rounded down. Above 12900 the result no longer
// fits 16 bits.
int16_t tenths_mm(int hundredths_inch) { return static_cast<int16_t>(hundredths_inch * 254 / 100); }

bool is_landscape_page(const printer_state& state) {
  return (state.attributes & attr_landscape) || state.landscape_override;
}

// The bin that the profile's bin text names: the driver's bin of that name, else the number
// after "[[", else the mode's own, else automatic.
int16_t choose_bin(const printer_state& state, const spooler::device_mode& mode) {
  // "Tray 2[[260" splits into the name "Tray 2" and the number 260. Text after the mark that is
  // not a number gives 0, which counts as no number.
  std::string_view bin = state.paper_bin;
  int16_t numbered = 0;
  if (const size_t mark = bin.find("[["); mark != std::string_view::npos) {
    numbered = static_cast<int16_t>(std::atoi(std::string(bin.substr(mark + 2)).c_str()));
    bin = bin.substr(0, mark);
  }
  const std::string wanted = text::text_upper(text::text_trim(bin));
  std::array<char, max_bins * spooler::bin_name_size> names{};
  std::array<int16_t, max_bin_numbers> numbers{};
  const int named = spooler::DeviceCapabilitiesA(state.device_name, nullptr, spooler::DC_BINNAMES,
                                                 names.data(), max_bins);
  const int counted = spooler::DeviceCapabilitiesA(state.device_name, nullptr, spooler::DC_BINS,
                                                   numbers.data(), max_bin_numbers);
  // Names and numbers are parallel arrays, so only indexes filled in both can be used. A negative
  // count from either call makes the loop run zero times.
  const int usable = std::min({named, counted, static_cast<int>(max_bins)});
  for (int i = 0; i < usable; ++i) {
    // A name that fills its whole slot has no terminating 0 byte, so the length is bounded by the
    // slot size.
    const std::string_view name(
        names.data() + i * spooler::bin_name_size,
        strnlen(names.data() + i * spooler::bin_name_size, spooler::bin_name_size));
    if (text::text_upper(text::text_trim(name)) == wanted) return numbers[i];
  }
  if (numbered) return numbered;
  if (mode.default_source) return mode.default_source;
  return spooler::DMBIN_AUTO;
}

// Clears the handles after deleting them, so that a later release does not delete them a second
// time.
void delete_contexts(PWS& pws) {
  if (pws.printer_mem_dc != dc_handle{}) gfx::DeleteDC(pws.printer_mem_dc);
  if (pws.printer_dc != dc_handle{}) spooler::DeleteDC(pws.printer_dc);
  pws.printer_mem_dc = pws.printer_dc = {};
}

}  // namespace

// Returns 1 when the contexts are ready and the page is measured, 0 when no context can be made or
// it reports no resolution. Any context handles already in `pws` are overwritten, not deleted, so
// they must be released before the call.
int prepare_device(PWS& pws, printer_state& state) {
  // The device mode, as the driver gives it.
  const int32_t mode_size = spooler::DocumentPropertiesA(window_handle::none, state.printer_handle,
                                                         state.device_name, nullptr, nullptr, 0);
  unique_buf mode_block;
  spooler::device_mode* mode = nullptr;
  // `mode` points into `mode_block`, which must live until the last context is created. A null
  // `mode` from here on means that the driver's own defaults are used.
  if (mode_size > 0) {
    mode_block.reset(basecore::buf_alloc(mode_size + 10));
    if (mode_block) {
      mode = reinterpret_cast<spooler::device_mode*>(mode_block->data);
      std::memset(mode, 0, mode_size + 10);
      if (spooler::DocumentPropertiesA(window_handle::none, state.printer_handle, state.device_name,
                                       mode, nullptr, spooler::DM_OUT_BUFFER) < 0) {
        mode = nullptr;
      }
    }
  }
  // An explicit zero margin is held as -1, which must not enlarge the printable area.
  const int top = std::max<int>(pws.margin_top, 0), bottom = std::max<int>(pws.margin_bottom, 0);
  const int left = std::max<int>(pws.margin_left, 0), right = std::max<int>(pws.margin_right, 0);
  int16_t printable_length = 0, printable_width = 0;
  if (mode) {
    // Paper size is set only when the driver's mode says that it supports it; otherwise just
    // orientation, bin and quality are requested.
    if (mode->fields & spooler::DM_PAPERSIZE) {
      printout::print_page_get(&state.page_lines, &state.page_chars);
      // With no width in the profile, 8.5 inches is taken.
      if (state.paper_width == 0) state.paper_width = 850;
      mode->paper_size = paper_code(state.paper_width, state.paper_length);
      mode->fields |= spooler::DM_PAPERSIZE | spooler::DM_PAPERLENGTH | spooler::DM_PAPERWIDTH |
                      spooler::DM_ORIENTATION | spooler::DM_DEFAULTSOURCE |
                      spooler::DM_PRINTQUALITY;
      mode->paper_length = tenths_mm(state.paper_length);
      mode->paper_width = tenths_mm(state.paper_width);
    } else {
      mode->fields |=
          spooler::DM_ORIENTATION | spooler::DM_DEFAULTSOURCE | spooler::DM_PRINTQUALITY;
    }
    printable_length = tenths_mm(state.paper_length - top - bottom);
    printable_width = tenths_mm(state.paper_width - left - right);
    // Negative values ask the driver for a relative quality, while positive ones would mean dots
    // per inch. Qualities 1 to 4 become -1 to -4, and anything else becomes -3.
    mode->print_quality = state.font_quality >= 1 && state.font_quality <= 4
                              ? static_cast<int16_t>(-state.font_quality)
                              : static_cast<int16_t>(-3);
    const bool landscape = is_landscape_page(state);
    const int16_t wanted = landscape ? spooler::DMORIENT_LANDSCAPE : spooler::DMORIENT_PORTRAIT;
    if (mode->orientation != wanted) {
      mode->orientation = wanted;
      mode->fields |= spooler::DM_ORIENTATION;
    }
    // This bit, not the profile's attribute, decides below whether width and length are exchanged.
    state.device_bits =
        landscape ? state.device_bits | device_landscape : state.device_bits & ~device_landscape;
    if (!text::text_trim(std::string_view(state.paper_bin)).empty()) {
      mode->default_source = choose_bin(state, *mode);
      if ((mode->fields & spooler::DM_COPIES) && mode->copies != state.copies) {
        // Zero copies means one, and the driver must not be asked for zero.
        if (state.copies == 0) state.copies = 1;
        mode->copies = static_cast<int16_t>(state.copies);
        mode->fields |= spooler::DM_COPIES;
        state.copies = 1;  // the driver makes the copies
        // With 3 copies wanted, the driver gets 3 and the counts here drop to 1; otherwise the
        // copies would be multiplied.
        pws.print_copies = 1;
        PWS* parent = pws.pws_parent;
        if (state.on_setup_screen && parent) parent->print_copies = 1;
      }
    }
    if (state.printer_handle != 0) {
      // Passing the mode in and out lets the driver merge the changed fields with its private data
      // and correct combinations it cannot print.
      spooler::DocumentPropertiesA(window_handle::none, state.printer_handle, state.device_name,
                                   mode, mode, spooler::DM_IN_BUFFER | spooler::DM_OUT_BUFFER);
    }
  }

  // The contexts, and the page they measure.
  bool retried = false;
  // Tries at most three times: with the mode, again with the user-defined paper size if the
  // measured page is wrong, and without a mode if creation fails. Each repeat either sets
  // `retried` or clears `mode`, so the loop ends.
  while (true) {
    pws.printer_dc = spooler::CreateDCA("WINSPOOL", state.device_name, nullptr, mode);
    if (pws.printer_dc == dc_handle{}) {
      if (!mode) return 0;
      mode = nullptr;
      continue;
    }
    // A context made from the defaults is accepted unmeasured, and gets no memory context.
    if (!mode) break;
    pws.printer_mem_dc = gfx::CreateCompatibleDC(pws.printer_dc);
    if (spooler::GetDeviceCaps(pws.printer_dc, gfx::LOGPIXELSX) >= laser_resolution) {
      state.device_bits |= device_laser;
    }
    // The device reports millimetres; times 10 they compare with the tenths computed above.
    const int vertical = spooler::GetDeviceCaps(pws.printer_dc, gfx::VERTSIZE) * 10;
    const int horizontal = spooler::GetDeviceCaps(pws.printer_dc, gfx::HORZSIZE) * 10;
    // Letter paper without margins expects 2794 by 2159. A device that reports 267 mm by 203 mm
    // gives 2670 and 2030, off by 124 and 129, and is accepted.
    const bool fits = std::abs(vertical - printable_length) <= size_tolerance &&
                      std::abs(horizontal - printable_width) <= size_tolerance;
    // Some landscape contexts report their sides already exchanged, so the crosswise comparison
    // counts as a match too.
    const bool fits_turned = mode->orientation == spooler::DMORIENT_LANDSCAPE &&
                             std::abs(vertical - printable_width) <= size_tolerance &&
                             std::abs(horizontal - printable_length) <= size_tolerance;
    // After one retry the context is kept whatever it measures.
    if (fits || fits_turned || retried || mode->paper_size == spooler::DMPAPER_USER) break;
    retried = true;
    delete_contexts(pws);
    mode->paper_size = spooler::DMPAPER_USER;
  }

  const int x = spooler::GetDeviceCaps(pws.printer_dc, gfx::LOGPIXELSX);
  const int y = spooler::GetDeviceCaps(pws.printer_dc, gfx::LOGPIXELSY);
  // Both resolutions are divisors below.
  if (x == 0 || y == 0) return 0;
  // Device dots become hundredths of an inch: 75 dots at 300 per inch give 25.
  state.offset_top = static_cast<uint16_t>(
      spooler::GetDeviceCaps(pws.printer_dc, spooler::PHYSICALOFFSETY) * 100 / y);
  state.offset_left = static_cast<uint16_t>(
      spooler::GetDeviceCaps(pws.printer_dc, spooler::PHYSICALOFFSETX) * 100 / x);
  gfx::SetBkMode(pws.printer_dc, gfx::TRANSPARENT);

  // With an offset of 25, a margin of 0 (unset) becomes 25 and one of 50 stays. A margin of -1
  // becomes 0 only where `explicit_zero` is set; on the other sides it stays -1 and is clamped
  // when used.
  const auto settle = [](int16_t& margin, uint16_t offset, bool explicit_zero) {
    if (explicit_zero && margin == -1)
      margin = 0;
    else if (margin == 0)
      margin = static_cast<int16_t>(offset);
  };
  settle(pws.margin_top, state.offset_top, true);
  settle(pws.margin_left, state.offset_left, true);
  // The bottom and right edges borrow the offsets of the opposite edges, as only the top and left
  // ones were queried.
  settle(pws.margin_bottom, state.offset_top, false);
  settle(pws.margin_right, state.offset_left, false);
  // Entries count from 1, so 0 means that there is no current entry to update.
  const int k = gbl().current_printer;
  buf_block* list = gbl().printer_list;
  if (list && k > 0) {
    field::fld_store(list, list_field::top, k, std::to_string(pws.margin_top));
    field::fld_store(list, list_field::bottom, k, std::to_string(pws.margin_bottom));
    field::fld_store(list, list_field::left, k, std::to_string(pws.margin_left));
    field::fld_store(list, list_field::right, k, std::to_string(pws.margin_right));
  }

  // A margin of -1 is an explicit 0 on every side.
  const bool turned = state.device_bits & device_landscape;
  const int vertical = (turned ? state.paper_width : state.paper_length) -
                       std::max<int>(pws.margin_top, 0) - std::max<int>(pws.margin_bottom, 0);
  const int horizontal = (turned ? state.paper_length : state.paper_width) -
                         std::max<int>(pws.margin_left, 0) - std::max<int>(pws.margin_right, 0);
  // The attribute bits win over the stored number, and 8 wins over 10 if both are set.
  const int lpi = state.attributes & attr_lpi_8    ? 8
                  : state.attributes & attr_lpi_10 ? 10
                  : state.lines_per_inch           ? state.lines_per_inch
                                                   : 6;
  const int cpi = state.attributes & attr_pitch_12   ? 12
                  : state.attributes & attr_pitch_15 ? 15
                  : state.attributes & attr_pitch_17 ? 17
                  : state.pitch                      ? state.pitch
                                                     : 10;
  // Kept times 100, because lengths are in hundredths: 1100 less two margins of 25 is 1050, and at
  // 6 lines per inch that is 6300, or 63 lines.
  state.page_lines = vertical * lpi;
  // The width only raises the value already held, unlike the line count, which is replaced.
  state.page_chars = std::max<int32_t>(static_cast<int16_t>(horizontal * cpi), state.page_chars);
  // The line count worked out on the set-up screen is remembered, and later selections use it
  // instead of their own.
  if (state.on_setup_screen) {
    state.saved_page_lines = state.page_lines;
  } else if (state.saved_page_lines) {
    state.page_lines = state.saved_page_lines;
  }
  if (pws.print_block && state.print_spec_record) {
    buf_block* spec = state.print_spec_record;
    field::fld_store(spec, 5, 1, std::to_string(state.page_lines));
    field::fld_store(spec, 6, 1, std::to_string(state.page_chars));
    // An empty font name leaves the field as it was, while a zero font size blanks its field.
    if (state.font_name[0]) field::fld_store(spec, 7, 1, state.font_name);
    field::fld_store(spec, 8, 1, state.font_size ? std::to_string(state.font_size) : "");
  }
  return 1;
}

}  // namespace printers::detail
