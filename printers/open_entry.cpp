// Opening the printer of a list entry, and loading the entry's profile into the task's block.
#include <algorithm>
#include <cstring>
#include <system_error>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/spooler/printer_dc.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "printers/printer_list.h"
#include "printers/selection.h"

namespace printers::detail {
namespace {

constexpr uint32_t max_info_size = 1000000;
// The block gets 410 spare bytes while the spooler is told of 400, so 10 zeroed bytes lie past the
// end it may write to.
constexpr uint32_t info_slack = 400, info_block_slack = 410;
constexpr size_t max_message_size = 99;
constexpr uint16_t default_copies = 1, default_pitch = 10, default_lpi = 6;
constexpr uint16_t default_quality = 3, default_font_class = 5;

// `which` shows the step in the message: 1 for opening the printer or asking for the size of its
// data, 2 for reading that data or the device's resolution.
void failed_to_open(const printer_state& state, int which, std::string_view tail = {}) {
  error::msg_show(4, text::join("Printer ", state.device_name, " failed to open in OpenPrinter()[",
                                which, "]", tail));
}

// The spooler filled the device mode but still failed: what it needed, and why.
void query_failed(const printer_state& state, uint32_t needed, int code) {
  std::string size;
  pictures::picture_format("###,###,###", std::to_string(needed), size);
  error::msg_show(4, text::join("Requires buffer of ", size, " bytes"));
  if (code == 0) return;
  error::msg_show(4, text::join("Query on printer ", state.device_name, " failed."));
  std::string reason = text::join("Error #", code, " ,", std::generic_category().message(code));
  if (reason.size() > max_message_size) reason.resize(max_message_size);
  error::msg_show(4, reason);
}

// A borrowed handle is dropped without ClosePrinter. The flag is cleared too, or the next handle,
// opened by open_entry, would not be closed either.
void close_own_printer(printer_state& state) {
  if (state.printer_handle != 0 && !state.printer_borrowed) {
    spooler::ClosePrinter(state.printer_handle);
  }
  state.printer_handle = 0;
  state.printer_borrowed = false;
}

// A plain printer's defaults, read from the device.
bool read_device_defaults(printer_state& state, int entry) {
  const dc_handle info = spooler::CreateICA("WINSPOOL", state.device_name, nullptr, nullptr);
  const int x = spooler::GetDeviceCaps(info, gfx::LOGPIXELSX);
  const int y = spooler::GetDeviceCaps(info, gfx::LOGPIXELSY);
  // These are dots per inch and the divisors below, so a 0 must end the function before the first
  // division.
  if (x == 0 || y == 0) {
    if (info != dc_handle{}) spooler::DeleteDC(info);
    failed_to_open(state, 2, ", err: 0");
    return false;
  }
  buf_block* list = gbl().printer_list;
  const auto store = [&](int field, int64_t value) {
    field::fld_store(list, field, entry, std::to_string(value));
  };
  // Dots become hundredths of an inch: an offset of 150 at 600 dots per inch gives 25. The top
  // offset also serves for the bottom and the left one for the right.
  const int top = spooler::GetDeviceCaps(info, spooler::PHYSICALOFFSETY) * 100 / y;
  const int left = spooler::GetDeviceCaps(info, spooler::PHYSICALOFFSETX) * 100 / x;
  store(list_field::top, top);
  store(list_field::bottom, top);
  store(list_field::left, left);
  store(list_field::right, left);
  field::fld_store(list, list_field::copies, entry, "1");
  store(list_field::length, spooler::GetDeviceCaps(info, gfx::PHYSICALHEIGHT) * 100 / y);
  store(list_field::width, spooler::GetDeviceCaps(info, gfx::PHYSICALWIDTH) * 100 / x);
  field::fld_store(list, list_field::bin, entry, "");
  spooler::DeleteDC(info);
  return true;
}

// Keeps 1 to 65535. Zero, negative and larger values give the fallback, so 70000 copies become 1.
uint16_t or_default(int64_t value, uint16_t fallback) {
  return value > 0 && value <= UINT16_MAX ? static_cast<uint16_t>(value) : fallback;
}

// Copies entry k of the printer list into the task's page settings and printer state. The mode
// starts from the entry's attributes, has its pitch and line bits rebuilt from the numbers, and is
// stored at the end, since the old mode is still needed for the font bit.
void load_into(PWS& pws, printer_state& state, int k) {
  state.paper_length = state.paper_width = 0;
  copy_text(state.listed_name, sizeof state.listed_name, list_text(k, list_field::listed_name));
  const std::string device = list_text(k, list_field::device);
  copy_text(state.device_name, sizeof state.device_name,
            device.empty() ? state.listed_name : device);
  copy_text(state.description, sizeof state.description, list_text(k, list_field::description));
  copy_text(state.station_id, sizeof state.station_id, list_text(k, list_field::station));

  const uint32_t mode_before = pws.print_pitch.mode;
  state.attributes = static_cast<uint32_t>(list_number(k, list_field::attributes));
  // Profile id 0 is no profile: it never makes an entry the default.
  const int32_t default_id = gbl().default_profile_id;
  const bool is_default = default_id != 0 && list_number(k, list_field::id) == default_id;
  state.attributes =
      is_default ? state.attributes | attr_default : state.attributes & ~attr_default;
  uint32_t mode = state.attributes;

  state.paper_length = or_default(list_number(k, list_field::length), 0);
  state.paper_width = or_default(list_number(k, list_field::width), 0);

  state.pitch = or_default(list_number(k, list_field::pitch), default_pitch);
  pws.print_pitch.chars_per_inch = state.pitch;
  // The old bits go first so that two pitches are not set together. A pitch of 10, or another one
  // not tested here, leaves the group clear; 6 lines per inch does the same to its group below.
  mode &= ~attr_pitch_bits;
  if (state.pitch == 12) mode |= attr_pitch_12;
  if (state.pitch == 15) mode |= attr_pitch_15;
  if (state.pitch == 17) mode |= attr_pitch_17;
  state.lines_per_inch = or_default(list_number(k, list_field::lpi), default_lpi);
  pws.print_pitch.lines_per_inch = state.lines_per_inch;
  mode &= ~attr_lpi_bits;
  if (state.lines_per_inch == 8) mode |= attr_lpi_8;
  if (state.lines_per_inch == 10) mode |= attr_lpi_10;

  const auto margin = [&](int field) {
    // Limited to the range from -1 to the int16_t maximum before the cast: -5 becomes -1 and 40000
    // becomes 32767.
    return static_cast<int16_t>(std::clamp<int64_t>(list_number(k, field), -1, INT16_MAX));
  };
  pws.margin_top = margin(list_field::top);
  pws.margin_bottom = margin(list_field::bottom);
  pws.margin_left = margin(list_field::left);
  pws.margin_right = margin(list_field::right);
  // Paper and these margins all at 0 are taken as an entry without page settings; it then gets 8.5
  // by 11 inches with quarter-inch margins.
  if (state.paper_length == 0 && state.paper_width == 0 && pws.margin_top == 0 &&
      pws.margin_bottom == 0 && pws.margin_left == 0) {
    constexpr int16_t default_margin = 25;
    state.paper_length = 1100;
    state.paper_width = 850;
    pws.margin_top = pws.margin_bottom = pws.margin_left = pws.margin_right = default_margin;
  }

  state.copies = or_default(list_number(k, list_field::copies), default_copies);
  pws.print_copies = state.copies;

  copy_text(state.paper_bin, sizeof state.paper_bin, list_text(k, list_field::bin));
  copy_text(state.font_name, sizeof state.font_name, list_text(k, list_field::font));
  state.font_size = or_default(list_number(k, list_field::font_size), 0);
  state.font_quality = or_default(list_number(k, list_field::quality), default_quality);
  state.font_width = or_default(list_number(k, list_field::font_width), default_font_class);
  state.font_weight = or_default(list_number(k, list_field::font_weight), default_font_class);
  // Without a font name in the entry, this bit keeps the value it had before the load instead of
  // the one in the attributes.
  constexpr uint32_t pitch_sized_fonts = 0x10;
  if (state.font_name[0] == 0)
    mode = (mode & ~pitch_sized_fonts) | (mode_before & pitch_sized_fonts);
  pws.print_pitch.mode = mode;
}

}  // namespace

// Entry 0 or a missing list reads as empty text, so callers need no check of their own.
std::string list_text(int entry, int field) {
  buf_block* list = gbl().printer_list;
  return list && entry > 0 ? field::fld_text(list, field, entry) : std::string();
}

int64_t list_number(int entry, int field) {
  buf_block* list = gbl().printer_list;
  return list && entry > 0 ? text_number(list, field, entry) : 0;
}

void copy_text(char* out, size_t size, std::string_view text) { text::copy_text(out, size, text); }

// Opens the device of list entry k, reads its printer_info_2 block into the state and, for an
// entry without its own settings, stores the device's defaults in the list. After a failure past
// the opening the handle stays in the state, where the next call closes it.
bool open_entry(printer_state& state, int k) {
  copy_text(state.device_name, sizeof state.device_name, list_text(k, list_field::device));
  close_own_printer(state);
  if (state.device_name[0] == 0) return false;
  if (!spooler::OpenPrinterA(state.device_name, &state.printer_handle, nullptr) ||
      state.printer_handle == 0) {
    state.printer_handle = 0;
    if (!state.show_all) failed_to_open(state, 1);
    return false;
  }
  // The pointers are nulled right after the free, because the returns below would otherwise leave
  // them at freed memory.
  if (state.printer_info_block) basecore::buf_free(state.printer_info_block);
  state.printer_info_block = nullptr;
  state.printer_info = nullptr;
  uint32_t needed = 0;
  // Asked with no buffer to learn the size; the result is not tested, as just `needed` matters.
  spooler::GetPrinterA(state.printer_handle, 2, nullptr, 0, &needed);
  if (needed < 1 || needed > max_info_size) {
    failed_to_open(state, 1);
    return false;
  }
  buf_block* block = basecore::buf_alloc(needed + info_block_slack);
  if (!block) return false;
  // Zeroed so that dev_mode reads as null if the call below fails without writing anything.
  std::memset(block->data, 0, needed + info_block_slack);
  state.printer_info_block = block;
  state.printer_info = block->data;
  if (!spooler::GetPrinterA(state.printer_handle, 2, block->data, needed + info_slack, &needed)) {
    const int code = spooler::GetLastError();
    if (!reinterpret_cast<const spooler::printer_info_2*>(block->data)->dev_mode) {
      failed_to_open(state, 2, text::join(", err: ", code));
      return false;
    }
    query_failed(state, needed, code);
    // A failure without an error code but with a device mode is accepted, and the opening goes on.
    if (code != 0) return false;
  }
  if (list_text(k, list_field::own_settings).empty() && !read_device_defaults(state, k)) {
    return false;
  }
  field::fld_store(gbl().printer_list, list_field::cached_dc, k, "0");
  return true;
}

void load_profile(PWS& pws, printer_state& state) {
  const int k = gbl().current_printer;
  if (!gbl().printer_list || k == 0) return;
  load_into(pws, state, k);
  // On the PRINTERS screen the parent task gets the same entry, so that the choice reaches its
  // settings as well as the screen's own.
  PWS* parent = pws.pws_parent;
  printer_state* parent_state = parent ? state_of(*parent) : nullptr;
  if (parent_state && strcasecmp(pws.screen_name, "PRINTERS") == 0) {
    load_into(*parent, *parent_state, k);
  }
}

}  // namespace printers::detail
