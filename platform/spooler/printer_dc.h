// Printer contexts: a page of 32-bit pixels at the printer's resolution (at most 300 dots per
// inch), as large as the printable part of the sheet, with the sheet's metrics beside it.
#pragma once

#include "platform/spooler/spooler.h"

namespace spooler {

inline constexpr int32_t max_resolution = 300;

// Null when the device is unknown. An information context has the metrics and no page to draw.
OMBRIX_EXPORT dc_handle CreateDCA(const char* driver, const char* device, const char* output,
                                  const device_mode* mode);
OMBRIX_EXPORT dc_handle CreateICA(const char* driver, const char* device, const char* output,
                                  const device_mode* mode);
// The printer's answers to PHYSICALOFFSETX/Y, PHYSICALWIDTH/HEIGHT, HORZSIZE/VERTSIZE and
// HORZRES/VERTRES; every other index, and any other context, as the graphics layer answers.
OMBRIX_EXPORT int GetDeviceCaps(dc_handle dc, int index);
OMBRIX_EXPORT int DeleteDC(dc_handle dc);

// What a printer context was made for.
struct printer_page {
  std::string device;
  device_mode mode;
  int32_t resolution;
  int32_t sheet_width, sheet_height;  // pixels
  int32_t offset_x, offset_y;         // of the printable part
  int32_t width, height;              // of the printable part
};
OMBRIX_EXPORT std::optional<printer_page> page_of(dc_handle dc);

}  // namespace spooler
