// The print spooler: the printers this workstation can reach, opened by name, with their
// capabilities and device modes. Printers come from back-ends: the built-in "PDF" printer, which
// writes its jobs to files, and any other back-end that has been added.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/display_types.h"
#include "common/export.h"

namespace spooler {

using printer_handle = uint32_t;  // 0 none

// `device_mode::fields`
inline constexpr uint32_t DM_ORIENTATION = 0x1;
inline constexpr uint32_t DM_PAPERSIZE = 0x2;
inline constexpr uint32_t DM_PAPERLENGTH = 0x4;
inline constexpr uint32_t DM_PAPERWIDTH = 0x8;
inline constexpr uint32_t DM_COPIES = 0x100;
inline constexpr uint32_t DM_DEFAULTSOURCE = 0x200;
inline constexpr uint32_t DM_PRINTQUALITY = 0x400;

inline constexpr int16_t DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
inline constexpr int16_t DMPAPER_USER = 256;
inline constexpr int16_t DMBIN_AUTO = 7;
inline constexpr int16_t DMRES_HIGH = -4, DMRES_DRAFT = -1;

// `DocumentPropertiesA` modes
inline constexpr uint32_t DM_OUT_BUFFER = 2, DM_IN_BUFFER = 8;
// `DeviceCapabilitiesA`
inline constexpr int DC_BINS = 6, DC_BINNAMES = 12;
inline constexpr size_t bin_name_size = 24;
// Printer context metrics beyond those of a page context.
inline constexpr int PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;

struct device_mode {
  char device_name[32];
  uint32_t fields;
  int16_t orientation;
  int16_t paper_size;
  int16_t paper_length;  // tenths of a millimetre
  int16_t paper_width;
  int16_t copies;
  int16_t default_source;
  int16_t print_quality;
};

struct printer_info_2 {
  char printer_name[260];
  char port_name[260];
  device_mode* dev_mode;  // inside the same buffer
};

// A sheet the printer takes, in hundredths of an inch, with its unprintable margins.
struct media_size {
  int16_t code;  // the paper-size code it answers to; 0 none
  int32_t width, length;
  int32_t top, left, bottom, right;
};

// What a back-end tells about one of its printers.
struct printer_description {
  std::string name;
  bool raw = false;       // takes bytes only: no sizes, no margins
  bool any_size = false;  // prints whatever size it is asked for, without margins
  int32_t dots_per_inch = 300;
  int32_t max_copies = 1;              // above 1 the driver makes the copies (DM_COPIES)
  std::vector<media_size> sizes;       // the first is the default
  std::vector<std::string> bin_names;  // beside `bins`
  std::vector<int16_t> bins;
};

// A finished job: a PDF file of the pages, or raw bytes.
struct job {
  std::string printer;
  std::string title;
  std::string pdf_path;  // empty for a raw job
  std::string raw_bytes;
  device_mode mode;
};

class backend {
 public:
  virtual ~backend() = default;
  virtual std::vector<std::string> printer_names() = 0;
  virtual std::optional<printer_description> describe(std::string_view name) = 0;
  virtual std::string default_printer() = 0;  // empty when it has none
  // Takes the job; false with a reason when it cannot.
  virtual bool submit(const job& work, std::string& reason) = 0;
};

// Back-ends are asked in the order added; the built-in PDF printer comes last.
OMBRIX_EXPORT void add_backend(std::shared_ptr<backend> source);
OMBRIX_EXPORT void remove_backend(const std::shared_ptr<backend>& source);
// The directory of the PDF printer's files: OMBRIX_PRINT_DIR, else print/ in the data directory.
OMBRIX_EXPORT std::string print_directory();
inline constexpr std::string_view pdf_printer_name = "PDF";

// Every printer name, and the description of one.
OMBRIX_EXPORT std::vector<std::string> EnumPrintersA();
OMBRIX_EXPORT std::optional<printer_description> describe_printer(std::string_view name);

// FALSE when there is no default or `*size` is too small; `*size` gets the size needed.
OMBRIX_EXPORT int GetDefaultPrinterA(char* buffer, uint32_t* size);
OMBRIX_EXPORT int OpenPrinterA(const char* name, printer_handle* printer, const void* defaults);
OMBRIX_EXPORT int ClosePrinter(printer_handle printer);
// Level 2 only: a `printer_info_2` followed by its device mode. With too small a buffer it fails
// with `*needed` set. A failure leaves its reason for `GetLastError`.
OMBRIX_EXPORT int GetPrinterA(printer_handle printer, uint32_t level, uint8_t* buffer,
                              uint32_t size, uint32_t* needed);
// With mode 0 the size of a device mode; with DM_OUT_BUFFER the printer's (merged with `in` when
// DM_IN_BUFFER is given). Negative on failure.
OMBRIX_EXPORT int32_t DocumentPropertiesA(window_handle window, printer_handle printer,
                                          const char* device, device_mode* out,
                                          const device_mode* in, uint32_t mode);
// DC_BINNAMES: names of `bin_name_size` bytes; DC_BINS: int16 numbers. Without an output the
// count; -1 for an unknown printer. At most `capacity` entries are written.
OMBRIX_EXPORT int32_t DeviceCapabilitiesA(const char* device, const char* port, int capability,
                                          void* output, size_t capacity);

// The reason, as an errno value, why this thread's last failed spooler call failed; 0 when the
// call that failed gave none. Calls that succeed leave it as it was.
OMBRIX_EXPORT int GetLastError();

// The name of the printer behind a handle; empty for none.
OMBRIX_EXPORT std::string printer_name(printer_handle printer);

// Raw documents: bytes sent to the printer as they are.
OMBRIX_EXPORT bool StartDocPrinterA(printer_handle printer, std::string_view title);
OMBRIX_EXPORT bool WritePrinter(printer_handle printer, const void* bytes, uint32_t count,
                                uint32_t* written);
OMBRIX_EXPORT bool EndDocPrinter(printer_handle printer);

// Hands a finished job to its printer's back-end; false with a reason when that fails.
OMBRIX_EXPORT bool submit_job(const job& work, std::string& reason);

// The size of the sheet that the printer puts a page of this mode on; none for an unknown printer.
OMBRIX_EXPORT std::optional<media_size> sheet_for(std::string_view printer,
                                                  const device_mode* mode);

}  // namespace spooler
