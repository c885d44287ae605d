// The per-task block of the printer library: the task's printer, its page and font, the working
// state of the printer set-up screen, and the point-of-sale settings of the workstation. The
// invoicing modules read the point-of-sale part directly, so the order and widths are fixed.
#pragma once

#include <cstdint>

#include "common/export.h"
#include "common/pws.h"
#include "platform/os/file.h"
#include "platform/spooler/spooler.h"

namespace printers {

// `device_bits`
inline constexpr uint16_t device_laser = 0x1;
inline constexpr uint16_t device_landscape = 0x8;

inline constexpr size_t name_size = 260;
inline constexpr size_t drawer_kick_capacity = 19;  // bytes, a 0 byte after them
inline constexpr size_t display_bytes_capacity = 5;
inline constexpr size_t display_line_size = 42;

struct printer_state {
  buf_block* printer_info_block;  // the spooler's information on the open printer
  buf_block* print_spec_record;   // describes the selected printer to other libraries
  int16_t new_definition;
  int16_t open_device;  // selection opens the printer and makes its contexts only while set
  int16_t setup_loaded;
  int16_t keep_prompts;
  uint16_t focus_prompt;
  int16_t key_driven;
  uint16_t copies;  // 0 is taken as 1
  int16_t on_setup_screen;
  int16_t select_busy;
  uint16_t paper_length, paper_width;  // hundredths of an inch
  int16_t pick_only;
  uint16_t offset_top, offset_left;  // the device's unprintable edges, hundredths of an inch
  uint16_t device_bits;
  uint16_t font_size;
  uint16_t company_font_size;
  int16_t landscape_override;
  uint16_t lines_per_inch;  // 0 is taken as 6
  uint16_t pitch;           // characters per inch; 0 is taken as 10
  uint16_t default_index;   // the list entry of the default profile; 0 none
  int16_t windir_pick;
  uint16_t task_printer;  // the list entry this task selected last; 0 none
  int16_t show_all;
  uint16_t font_quality;  // 1 to 4; 0 is taken as 3
  uint16_t font_width;    // 1 to 9, 5 is normal; 0 until set
  uint16_t font_weight;   // likewise
  char listed_name[name_size];
  char device_name[name_size];
  char description[40];
  char station_id[12];
  char paper_bin[60];  // may end in "[[" and a bin number
  char font_name[40];
  uint32_t attributes;
  int32_t prompt_signature;
  int32_t page_lines;  // printable lines per page times 100
  int32_t page_chars;  // printable characters per line times 100
  int32_t saved_page_lines;
  spooler::printer_handle printer_handle;  // 0 when no printer is open
  void* printer_info;                      // inside `printer_info_block`

  // Point of sale, written by `pos_setup`.
  os::handle display_handle;  // the customer display's port; -1 none
  int16_t display_width;
  int16_t display_lines;
  int16_t receipt_invoices;
  uint16_t drawer_kick_length;
  uint16_t pd1_length;
  uint16_t pd4_length;
  uint16_t pd5_length;
  char pos_printer[40];
  char scan_lead_char[2];
  char barcode_prefix[10];
  char barcode_suffix[10];
  uint8_t drawer_kick_bytes[drawer_kick_capacity + 1];
  uint8_t pd1_bytes[display_bytes_capacity + 1];
  uint8_t pd4_bytes[display_bytes_capacity + 1];
  uint8_t pd5_bytes[display_bytes_capacity + 1];
  char idle_line_1[display_line_size];
  char idle_line_2[display_line_size];
  char shown_line_1[display_line_size];
  char shown_line_2[display_line_size];
  char card_user_id[20];
  char card_password[20];
  char card_merchant_id[20];
  char card_market_type[4];
  char card_clerk[20];
  char register_id[10];
  char card_amount_text[24];

  // Handles copied from the parent task, which closes them.
  bool printer_borrowed;
  bool display_borrowed;
  // The task whose block this is. A task that works on another's block (the set-up screen on
  // its opener's) never closes what is in it.
  const PWS* owner;
};
static_assert(sizeof(printer_state) <= lib_slot::printers.size);

inline printer_state* state_of(const PWS& pws) {
  return static_cast<printer_state*>(pws.lib_slots[lib_slot::printers.position]);
}

// Gives the calling task its block.
OMBRIX_EXPORT void ini_G_printers();

// Makes a child's copy of the block safe: the child never frees what its parent still uses.
OMBRIX_EXPORT void detach_from_parent(printer_state& copy, const PWS* child);

// Closes the calling task's printer, if it has one open in a block of its own.
OMBRIX_EXPORT void release_printer_driver();

// Does nothing: ports are opened where they are used.
OMBRIX_EXPORT void check_port();

// The current printer of the process becomes this task's, and back.
OMBRIX_EXPORT void ptr_enter();
OMBRIX_EXPORT void ptr_leave();

// Properties of the printer selected for the calling task.
OMBRIX_EXPORT int is_laser();
OMBRIX_EXPORT int is_landscape();

}  // namespace printers
