// Printer selection: choosing an entry of the printer list for the task, and preparing it.
#pragma once

#include <cstdint>
#include <string>

#include "common/export.h"
#include "common/pws.h"
#include "printers/printer_state.h"

namespace printers {

// `ptr_select` flags
inline constexpr uint32_t select_keep_current = 0x02;
inline constexpr uint32_t select_by_name = 0x04;
inline constexpr uint32_t select_last_or_default = 0x08;
inline constexpr uint32_t select_keep_or_last = 0x10;
inline constexpr uint32_t select_same_device = 0x20;
inline constexpr uint32_t select_strict_fallback = 0x40;
inline constexpr uint32_t select_report_missing = 0x80;

inline constexpr size_t spec_capacity = 199;  // `spec` holds at least this many bytes

// Chooses and prepares the task's printer; 1 when it is ready, else 0. `spec` is read and
// rewritten with the chosen printer's text.
OMBRIX_EXPORT int16_t ptr_select(char* spec, uint32_t flags, int, int);

// The paper-size code of a sheet, hundredths of an inch; 256 (user-defined) for any other size.
OMBRIX_EXPORT int16_t paper_code(int width, int length);

// The prompt handlers of a printer pick.
OMBRIX_EXPORT void getprinter();
OMBRIX_EXPORT void PrinterDirectory();
OMBRIX_EXPORT void ptr_setup();

// Parts of a selection, for the files that make it up.
namespace detail {

std::string list_text(int entry, int field);
int64_t list_number(int entry, int field);
void copy_text(char* out, size_t size, std::string_view text);
bool open_entry(printer_state& state, int entry);
void load_profile(PWS& pws, printer_state& state);
int prepare_device(PWS& pws, printer_state& state);

}  // namespace detail
}  // namespace printers
