// The print engine's side of printing: the task's print block (page geometry, font and name of
// the chosen printer), the opening of printers by name, and a least page printer of text lines.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/export.h"

namespace printout {

// What the print engine keeps for a task (`PWS` `print_block`).
struct print_block {
  int32_t page_lines;  // lines per page times 100
  int32_t page_chars;  // characters per line times 100
  char printer_name[80];
  char font_face[40];
  uint16_t font_size;
  char font_device[260];
  uint32_t resets;  // `print_reset` calls
  // The document under way on the task's printer context.
  uint8_t job_open;      // a document is open
  uint8_t job_spooling;  // it is being handed to the spooler
  uint16_t job_state;    // 1 while a page is being drawn, else 0
  uint32_t job_pending;  // output not yet handed over
  uint32_t restarts;     // `print_restart` calls
  int32_t restart_mode;  // the argument of the last one
};

// Gives the calling task a print block when it has none; the block lives with the task.
OMBRIX_EXPORT print_block* print_block_of_task();

OMBRIX_EXPORT void print_page_set(int32_t page_lines, int32_t page_chars);
OMBRIX_EXPORT void print_page_get(int32_t* page_lines, int32_t* page_chars);
OMBRIX_EXPORT void print_set_name(std::string_view name);
OMBRIX_EXPORT void print_reset();
// The printer's context was made anew: the engine starts its pages again (mode 1) on it.
OMBRIX_EXPORT void print_restart(int32_t mode);
OMBRIX_EXPORT void print_set_font(std::string_view face, uint16_t size, std::string_view device);
// The engine's font for a profile that names none: `face` gets at most 39 characters.
OMBRIX_EXPORT void print_default_font(char* face, uint16_t* size);

// "D" asks the printer-directory service for the list and selects the default printer; "P;"
// followed by a printer's text selects that printer. 1 when a printer is selected.
OMBRIX_EXPORT int printer_open(std::string_view how);

// Prints the lines on the task's selected printer, cut to its characters per line, as many to a
// page as its lines per page; none when the task has no printer context or the job fails.
struct printed {
  int pages;
  std::string file;  // the PDF made of the pages
};
OMBRIX_EXPORT std::optional<printed> print_lines(std::span<const std::string> lines,
                                                 std::string_view title);

inline constexpr uint16_t default_font_size = 10;
inline constexpr std::string_view default_font_face = "COURIER NEW";

}  // namespace printout
