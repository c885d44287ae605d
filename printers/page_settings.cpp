// Paper size, margins and copies of the task's selected printer.
#include <cstring>

#include "common/find_pws.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/wait.h"
#include "platform/spooler/printer_dc.h"
#include "printers/page_settings.h"
#include "printers/print_job.h"
#include "printers/printer_list.h"
#include "printers/printer_state.h"
#include "printers/selection.h"

namespace printers {
namespace {

constexpr uint32_t whole_inches_below = 100, inch_length_above = 30000;
constexpr uint32_t whole_inch_width_below = 300, inch_width_above = 800000;
constexpr uint32_t hundredths = 100;
constexpr int open_job_waits = 999;
constexpr uint32_t mode_slack = 10;

printer_state* task_state(PWS*& pws) {
  pws = find_pws();
  return pws ? state_of(*pws) : nullptr;
}

// A size of 16 bits; one that does not fit leaves the one in force.
void set_size(uint16_t& size, uint32_t value) {
  if (value <= UINT16_MAX) size = static_cast<uint16_t>(value);
}

// What the new device mode keeps while only the copies change.
void keep_printer_values(spooler::device_mode& mode, const spooler::device_mode& printer) {
  mode.default_source = printer.default_source;
  mode.fields = printer.fields;
  mode.orientation = printer.orientation;
  mode.paper_length = printer.paper_length;
  mode.paper_size = printer.paper_size;
  mode.paper_width = printer.paper_width;
  mode.print_quality = printer.print_quality;
}

}  // namespace

void ptr_set_pagesize(uint32_t length, uint32_t width) {
  PWS* pws = nullptr;
  printer_state* state = task_state(pws);
  if (!state || !gbl().printer_list) return;
  const int k = gbl().current_printer;
  set_size(state->paper_length,
           static_cast<uint32_t>(std::max<int64_t>(0, detail::list_number(k, list_field::length))));
  set_size(state->paper_width,
           static_cast<uint32_t>(std::max<int64_t>(0, detail::list_number(k, list_field::width))));
  if (length < whole_inches_below) length *= hundredths;
  if (length > inch_length_above) set_size(state->paper_length, length / hundredths);
  if (width < whole_inch_width_below) width *= hundredths;
  if (width > inch_width_above) set_size(state->paper_width, width / hundredths);
  state->saved_page_lines = 0;
}

void set_printer_margins(int16_t top, int16_t left) {
  PWS* pws = nullptr;
  printer_state* state = task_state(pws);
  if (!state) return;
  pws->margin_top = static_cast<int16_t>(state->offset_top + top);
  pws->margin_left = static_cast<int16_t>(state->offset_left + left);
}

void set_copies(uint16_t n) {
  if (PWS* pws = find_pws()) pws->print_copies = n;
}

int16_t set_printer_copies(uint16_t n) {
  PWS* pws = nullptr;
  printer_state* state = task_state(pws);
  if (!state) return 1;
  printout::print_block* job = detail::print_job(*pws);
  for (int i = 0; job && job->job_open && i < open_job_waits; ++i) basecore::wait_ms(1);
  if (job && job->job_open && !job->job_spooling && job->job_state == 0 && job->job_pending == 0) {
    detail::end_document(*pws, *job);
  }
  const auto* info = static_cast<const spooler::printer_info_2*>(state->printer_info);
  if (!info || !info->dev_mode || !(info->dev_mode->fields & spooler::DM_COPIES) ||
      (job && job->job_open)) {
    return 1;
  }
  if (state->printer_handle == 0 &&
      !spooler::OpenPrinterA(state->device_name, &state->printer_handle, nullptr)) {
    state->printer_handle = 0;
    return 1;
  }
  // The context's own sheet, orientation and bin stay as the selection made them; without a
  // context, the printer's.
  const auto page = spooler::page_of(pws->printer_dc);
  const spooler::device_mode printer = page ? page->mode : *info->dev_mode;
  const int32_t size = spooler::DocumentPropertiesA(window_handle::none, state->printer_handle,
                                                    state->device_name, nullptr, nullptr, 0);
  if (size <= 0) return 1;
  const unique_buf block(basecore::buf_alloc(size + mode_slack));
  if (!block) return 1;
  std::memset(block->data, 0, size + mode_slack);
  auto* mode = reinterpret_cast<spooler::device_mode*>(block->data);
  if (spooler::DocumentPropertiesA(window_handle::none, state->printer_handle, state->device_name,
                                   mode, nullptr, spooler::DM_OUT_BUFFER) < 0) {
    return 1;
  }
  mode->copies = static_cast<int16_t>(std::min<uint16_t>(n, INT16_MAX));
  keep_printer_values(*mode, printer);
  mode->fields |= spooler::DM_COPIES;
  pws->print_copies = 1;
  spooler::DocumentPropertiesA(window_handle::none, state->printer_handle, state->device_name, mode,
                               mode, spooler::DM_IN_BUFFER | spooler::DM_OUT_BUFFER);
  if (pws->printer_dc != dc_handle{}) spooler::DeleteDC(pws->printer_dc);
  pws->printer_dc = spooler::CreateDCA("WINSPOOL", state->device_name, nullptr, mode);
  return pws->printer_dc == dc_handle{} ? 1 : 0;
}

}  // namespace printers
