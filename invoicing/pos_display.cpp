// The customer display on its serial port and the cash drawer behind the receipt printer.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "invoicing/invoice.h"
#include "invoicing/pos.h"
#include "platform/error/messages.h"
#include "platform/os/file.h"
#include "platform/spooler/spooler.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "printers/printer_state.h"

namespace invoicing {
namespace {

// The display's lines are built in texts of at most this many characters: the widest display
// the station settings describe.
constexpr int widest_display = 40;
// Shows the current line, the totals or the idle text on the customer display, and sends the kick
// that opens the cash drawer. show_pos_totals builds two texts from the work block's prompts or
// the station's idle lines, brings both to the display's width and compares them with the lines
// last shown. Only a difference is sent to the port, and the printer state remembers the new lines
// for the next call. OpenDrawer is independent of the display and talks to the receipt printer
// through the spooler.
constexpr std::string_view money_picture = "$$###,###,###^##";
constexpr std::string_view four_decimals_picture = "$$#########^####";

enum display_mode { current_line = 1, tax_and_total = 2, idle = 3 };

std::string formatted(std::string_view picture, std::string_view value) {
  std::string out;
  pictures::picture_format(picture, value, out);
  return std::string(text::text_trim(out));
}

// An empty prompt stays empty instead of becoming a formatted zero, so the caller can tell that
// there is nothing to show.
std::string money(std::string_view value) {
  return value.empty() ? std::string() : formatted(money_picture, value);
}

// Pads or cuts, so the result is exactly `width` characters long.
std::string left_in(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// A text that is too long loses its end, not its beginning. In a width of 20, the nine characters
// of "2 @ $5.00" get 11 blanks in front.
std::string right_in(const std::string& text, size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

// The length is bounded by the field's size, so a field filled to its last byte needs no
// terminating zero.
std::string kept_text(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

void write_bytes(os::handle port, const void* bytes, size_t count) {
  if (count) os::write(port, bytes, count);
}

}  // namespace

void show_pos_totals(int mode) {
  // The call is recorded before any early return, so it counts even when no display is attached.
  record_display_call(mode);
  PWS* const task = find_pws();
  printers::printer_state* const state = task ? printers::state_of(*task) : nullptr;
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!state || !block || state->display_handle == os::no_handle) return;
  // A negative width becomes 0 and one above 40 becomes 40 before it is used as a length.
  const size_t width =
      static_cast<size_t>(std::clamp<int>(state->display_width, 0, widest_display));
  const int line = task->cur_line ? task->cur_line : 1;
  std::string first, second;
  switch (mode) {
    case current_line: {
      // The line is shown only after an entry that changed something. A line without a description
      // leaves the display as it is.
      if (gbl().lookup_result.bits() == 0) return;
      const std::string description = slot_text(*block, ds, line);
      if (description.empty()) return;
      first = left_in(description, width);
      std::string price;
      const std::string shipped = slot_text(*block, qs, line);
      if (!shipped.empty()) price = shipped + " @ ";
      const std::string unit_price = slot_text(*block, up, line);
      if (!unit_price.empty()) {
        if (block->up_decimals == 2) {
          price += formatted(money_picture, unit_price);
        } else {
          std::string shown;
          pictures::picture_format(four_decimals_picture, unit_price, shown);
          // Four-decimal prices lose their last digit to save room: 12345 is formatted as 1.2345
          // and shown as 1.234, cut and not rounded.
          if (!shown.empty()) shown.pop_back();
          price += std::string(text::text_trim(shown));
        }
      }
      second = right_in(std::string(text::text_trim(price)), width);
      break;
    }
    case tax_and_total: {
      const std::string tax = money(slot_text(*block, ta));
      const std::string total = money(slot_text(*block, gt));
      first = tax.empty() ? std::string() : right_in("Sales Tax " + tax, width);
      second = total.empty() ? std::string() : right_in("Total " + total, width);
      // Without a tax text the total moves up to the first line and the second stays blank.
      if (first.empty()) std::swap(first, second);
      break;
    }
    case idle:
      first = kept_text(state->idle_line_1, sizeof state->idle_line_1);
      second = kept_text(state->idle_line_2, sizeof state->idle_line_2);
      break;
    default: return;
  }
  // Full-width lines overwrite whatever longer text stood there, and they are the form in which
  // the shown lines are kept and compared.
  first = left_in(first, width);
  second = left_in(second, width);
  // Unchanged text is not sent again, which spares the slow serial port and avoids a needless
  // redraw.
  if (first == kept_text(state->shown_line_1, sizeof state->shown_line_1) &&
      second == kept_text(state->shown_line_2, sizeof state->shown_line_2)) {
    return;
  }
  text::copy_text(state->shown_line_1, sizeof state->shown_line_1, first);
  text::copy_text(state->shown_line_2, sizeof state->shown_line_2, second);
  const os::handle port = state->display_handle;
  // The three control sequences of the station settings go out ahead of the text, and an empty one
  // is skipped.
  write_bytes(port, state->pd1_bytes, state->pd1_length);
  write_bytes(port, state->pd4_bytes, state->pd4_length);
  write_bytes(port, state->pd5_bytes, state->pd5_length);
  // No line break is sent between the lines; the second follows directly because the first fills
  // the whole width.
  write_bytes(port, first.data(), first.size());
  write_bytes(port, second.data(), second.size());
  const std::string blank(width, ' ');
  // Displays with more than two lines get blanks from the third line on.
  for (int more = 3; more <= state->display_lines; ++more) write_bytes(port, blank.data(), width);
}

void OpenDrawer() {
  PWS* const task = find_pws();
  printers::printer_state* const state = task ? printers::state_of(*task) : nullptr;
  // A station without kick bytes has no drawer to open, so the printer is not touched.
  if (!state || state->drawer_kick_length == 0) return;
  // The kick goes to the receipt printer itself, whatever printer the task has open for its
  // documents: on another printer the bytes would be printed instead of opening the drawer.
  const std::string name = kept_text(state->pos_printer, sizeof state->pos_printer);
  spooler::printer_handle printer = 0;
  if (!spooler::OpenPrinterA(name.c_str(), &printer, nullptr) || !printer) {
    error::msg_show(msg_flags::internal,
                    text::join("The receipt printer ", name, " cannot be opened for the drawer"));
    return;
  }
  // The kick is a print document of its own. The printer handle is closed below even when the
  // document cannot be started.
  if (spooler::StartDocPrinterA(printer, "drawer")) {
    uint32_t written = 0;
    spooler::WritePrinter(printer, state->drawer_kick_bytes, state->drawer_kick_length, &written);
    spooler::EndDocPrinter(printer);
  }
  spooler::ClosePrinter(printer);
}

}  // namespace invoicing
