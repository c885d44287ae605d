// The prompt handlers that pick a printer, and the opening of the set-up screen.
#include <cstring>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/printout/printout.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "printers/printer_list.h"
#include "printers/selection.h"
#include "record/records.h"
#include "screen/task/screen_start.h"

namespace printers {
namespace {

constexpr int setup_right_group = 0x1000005f, setup_right_program = 31, setup_right_bit = 0x20;
constexpr size_t setup_name_size = 79;

// The chosen printer's text, empty when nothing was chosen.
std::string pick_printer(PWS& pws) {
  printer_state* state = state_of(pws);
  if (!state) {
    ini_G_printers();
    state = state_of(pws);
    if (!state) return {};
  }
  state->listed_name[0] = 0;
  state->pick_only = 1;
  char spec[spec_capacity + 1] = {};
  ptr_select(spec, 0, 0, 0);
  state->pick_only = 0;
  return spec;
}

}  // namespace

void getprinter() {
  PWS* pws = find_pws();
  if (!pws) return;
  const std::string chosen = pick_printer(*pws);
  field::fld_put(0, pws->cur_prompt, pws->cur_line, chosen);
  pws->exit_code = 0;
}

void PrinterDirectory() {
  PWS* pws = find_pws();
  if (!pws) return;
  std::string chosen = pick_printer(*pws);
  chosen = chosen.substr(0, chosen.find(','));
  printout::printer_open("P;" + chosen);
  pws->exit_code = 0;
}

void ptr_setup() {
  PWS* pws = find_pws();
  if (!pws) return;
  if (!state_of(*pws)) ini_G_printers();
  printer_state* state = state_of(*pws);
  if (!state) return;
  if (!userprefs::user_right(setup_right_group, setup_right_program, setup_right_bit)) return;
  const uint32_t attributes = state->attributes;
  const uint16_t lines_per_inch = state->lines_per_inch, pitch = state->pitch;
  GBL& g = gbl();
  if (g.current_printer == 0) printout::printer_open("D");
  if (g.current_printer == 0) {
    error::msg_show(0x2000000,
                    "No printers are set up. You must\nuse Windows Print Manager to\ndefine "
                    "printers before you can print.");
    return;
  }
  const uint16_t last_key = pws->last_key;
  screen::screen(0x81, 1, 0, "printers");
  pws->last_key = last_key;
  if (!g.printer_list || list_count() == 0) {
    if (!g.printer_list) g.printer_list = record::rctmp();
  }
  if (state->device_name[0] == 0) {
    state->attributes = attributes;
    state->lines_per_inch = lines_per_inch;
    state->pitch = pitch;
  } else {
    std::string name =
        text::join(state->description, state->description[0] ? ", " : "", state->device_name);
    if (name.size() > setup_name_size) name.resize(setup_name_size);
    state->select_busy = 1;
    printout::print_page_set(state->page_lines, state->page_chars);
    state->select_busy = 0;
    printout::print_set_name(name);
  }
  state->setup_loaded = 0;
  pws->redraw_flag = 1;
}

}  // namespace printers
