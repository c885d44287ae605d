// The process-wide block that all libraries share.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "common/display_types.h"
#include "common/engine_state.h"
#include "common/file_tables.h"
#include "common/flag_word.h"
#include "common/guarded_text.h"
#include "common/named_colours.h"
#include "common/spin_lock.h"
#include "common/thread_table.h"
#include "common/trace_cell.h"
#include "platform/os/event.h"

// `run_state`
inline constexpr int16_t run_state_running = 0;
inline constexpr int16_t run_state_db_lost = 1;
inline constexpr int16_t run_state_shutdown = 3;

// `run_flags`
inline constexpr uint32_t menu_running = 0x1;
inline constexpr uint32_t silent_file_lookups = 0x4;  // and no definitions are copied in
inline constexpr uint32_t menu_ready = 0x8;
inline constexpr uint32_t run_end = 0x10;
inline constexpr uint32_t task_busy = 0x10000;  // a Task prompt is open in the process
inline constexpr uint32_t cleanup_retry = 0x20000000;

// `lookup_result`
inline constexpr uint64_t lookup_unique = 0x1000;
inline constexpr uint64_t lookup_list_open = 0x2000;
inline constexpr uint64_t lookup_wrong_role = 0x4000;
inline constexpr uint64_t lookup_failed = 0x8000;
inline constexpr uint64_t exact_match = 0x40000000;

// `install_options`
inline constexpr uint32_t use_share_directory = 0x10000;
// `install_options2`
inline constexpr uint32_t edition_lookups_present = 0x80;

// Places in `module_handles`.
enum module_place : size_t {
  record_module,
  screen_module,
  get_module,
  printers_module,
  module_place_count,
};

inline constexpr size_t frame_window = 1;  // the entry of `host_windows` that receives commands
inline constexpr size_t max_workers = 100;

// What the host configures before any task starts.
struct station_settings {
  std::string data_directory;    // for file names without a directory
  std::string second_directory;  // for files that are not found in their own
  std::string share_directory;   // see `use_share_directory`
  std::string user_name;
  int station_number = 0;
  int client_number = 0;
  bool maintenance = false;  // libraries may be opened for writing
  bool seed_edition = false;
};

inline constexpr size_t named_colour_count = 32;
inline constexpr size_t font_slots = 64;
struct font_record;  // see screen/graphics/font_list.h
inline constexpr size_t max_shared_pictures = 120;
struct picture_record;  // see screen/graphics/picture_record.h

// A wallpaper: a BMP file opened before screens run, and the bitmap made from it.
struct wallpaper_set {
  int32_t file;         // 0: no such wallpaper
  int32_t data_length;  // the bytes after the 14-byte file header
  uint16_t width, height;
  gdi_handle bitmap;     // none until it is loaded
  uint8_t bits;          // per pixel, of the loaded file
  uint8_t palette_flag;  // what the palette maker answered for an 8-bit wallpaper
};

struct GBL {
  station_settings station;

  // Options and hand-over words.
  flag_word option_bits, install_options, install_options2;
  flag_word run_flags;
  std::atomic<int16_t> run_state;
  basic_flag_word<uint64_t> lookup_result;
  std::atomic<int64_t> lookup_code;
  std::atomic<dma> context_record;
  std::atomic<uint16_t> today_date;
  char variant_code[10];
  uint16_t version_answer;
  uint16_t spec_record_at_start;  // every task gets a `print_spec_record`
  std::array<const void*, module_place_count> module_handles;
  std::atomic<const void*> invoicing_instance;  // both builds of the invoicing module share it
  std::atomic<const void*> time_tickets_instance;
  flag_word name_options;  // see `active_employees_only`
  flag_word session_flags;  // 0x20: the screen is repainted after a handler changed many lines

  // Kept by the host.
  std::atomic<int64_t> now_stamp;
  std::array<std::atomic<window_handle>, 9> host_windows;  // workers wait for some of them
  std::atomic<dc_handle> default_dc;
  extent design_size{800, 600};  // the window size for which screens are drawn
  extent screen_area;
  char default_face[2][32] = {"ARIAL", ""};  // of labels and values; empty for none
  std::array<uint16_t, 2> default_font_size{16, 16};  // of values and of labels, in pixels
  uint32_t default_window_style;
  uint16_t char_width;
  std::atomic<uint32_t> host_request;
  std::atomic<int16_t> resize_busy;
  std::atomic<PWS*> enum_pws, default_pws, spare_pws;
  std::atomic<PWS*> pinned_pws;  // never freed

  // Work spaces. The list and the words beside it change under `pws_list_lock`, which also guards
  // the links between work spaces and changes to the thread table, and is taken before
  // `cleanup_lock`. While a thread holds it, the chain of `pws_parent` from a live work space leads
  // through live work spaces only: the record locks read a holder's line of screens under it.
  reentrant_spin_lock pws_list_lock;
  PWS* pws_list;
  uint16_t pws_count;
  int16_t lib_init_guard = 1;  // 0 while the initialisers of a root work space run
  std::atomic<int64_t> last_cleanup;
  thread_table threads;
  spin_lock pws_use_lock, cleanup_lock;
  spin_lock trace_slots_lock;
  std::array<trace_cell*, 100> trace_cell_slots;

  // The worker pool and the menu thread.
  // `worker_count` is the number of slots in use; a slot is in use while it has its event. The
  // words change under `host_task_lock`, and an idle slot is claimed by compare-and-swap of its
  // idle flag; a worker sets its flag before it raises `idle_workers`.
  std::atomic<int16_t> idle_workers, worker_count;
  std::array<std::unique_ptr<os::event>, max_workers> worker_slot_event;
  std::array<std::atomic<int16_t>, max_workers> worker_idle_flags;  // 1: idle, may be woken
  std::atomic<buf_block*> menu_record;  // the main menu's record, custom entries merged

  // Databases.
  std::array<database_slot, slot_count> slots;
  std::array<database_file_tables, slot_count> file_tables;
  std::array<index_handle, slot_count> screen_name_index, screen_number_index;
  std::atomic<uint16_t> dbcur;  // the database that the engine last made current
  uint16_t last_syslib_db, default_db, first_syslib_db, home_db;
  int16_t system_library, second_library;  // their slots once they have been opened
  std::string system_library_path, second_library_path, second_library_release;
  buf_block* open_database_record;  // text field 1, occurrence s: the upper-cased path of slot s
  std::atomic<int16_t> no_read_retry;
  process_lock_table lock_table;
  std::atomic<bool> keepalive_started;
  cache_control cache;

  // function lists and handler calls
  // The function that the Task prompt's "RUN" names, looked up once by the prompt loop.
  struct {
    std::atomic<int16_t> function, argument;
  } pending_call;
  // A list run after every screen's: five parallel lists, items ended by 0xFF, filled outside the
  // screen runtime.
  struct {
    char modules[500], functions[800], numargs[1200], textargs[1000], whens[1400];
  } global_list;
  std::atomic<int16_t> idle_global, key_global;
  std::atomic<int16_t> stop_screens;  // the host ends every prompt loop

  // colours, pens, brushes and fonts
  // Entries 1 to 32 at 0 to 31; see `colour_entry`. Filled by the host before screens run.
  std::array<COLORREF, named_colour_count> named_colours = standard_named_colours;
  // The four styles a new work space takes (label, current label, value, current line), and the
  // styles of the other areas.
  std::array<display_style, 4> colour_tables;
  display_style style_bang_label, style_bang_value, style_flag_label, style_mark_label,
      style_hot_spot, style_scroll_label, style_caret_label, style_veneer_mask, style_line_hot,
      style_aux;
  uint8_t palette_display;   // 1: the display works through the palette
  std::string palette_name;  // of the palette to load
  gdi_handle centre_brush, border_brush;
  dc_handle bitmap_dc;
  // The font objects of all work spaces; the three words change under `font_list_lock`.
  std::array<font_record*, font_slots> font_list;
  uint16_t font_count;
  uint32_t font_use_clock;
  spin_lock font_list_lock;
  gdi_handle outtrm_font;
  // Printers: the process's printer list and the request to the printer-directory service. The
  // list and the current printer change under the printer library's selection lock.
  std::atomic<uint16_t> current_printer;  // the list entry selected last; 0 none
  buf_block* printer_list;
  int16_t printer_list_sorted;
  int32_t default_profile_id;  // 0 none
  os::event printer_dir_event;
  std::atomic<int16_t> printer_dir_request, printer_dir_done;
  char save_stamp_text[40];
  // The setting "STATION ID": read at the company's opening, again by the printer directory's
  // service thread and when the clerk sets it, while screen threads number documents by it.
  guarded_text<40> station_text;
  char workstation_name[64];  // OMBRIX_WORKSTATION, else the host name
  // Pictures.
  // Stored compressed pictures, shared by all work spaces; changed under `bitmap_lock`.
  std::array<picture_record*, max_shared_pictures> shared_pictures;
  uint16_t shared_picture_count;
  reentrant_spin_lock bitmap_lock;  // painting and scaling pictures; see `display_bitmap`
  flag_word picture_flags;          // see `picture_flag`
  uint8_t picture_options;          // 0x1: the name "OCEAN" resolves to nothing
  // The label and value wallpapers (see `display_wallpaper`); loaded under `bitmap_lock`.
  std::array<wallpaper_set, 2> wallpapers;
  uint8_t palette_in_use;          // a wallpaper's colours are the display palette
  std::atomic<uint8_t> wallpaper_prompt_shown;  // some prompt was papered; every task's paint sets it
  // The system version the painters mirror by: from 6.1 on, a picture painted into the window is
  // copied into the back buffer instead of drawn again.
  std::array<uint8_t, 2> os_version{6, 1};
  // The ledger account of new documents' GP prompt; 0 none.
  std::atomic<int64_t> global_gl_link;
  // 2 hides the payment-card prompt XC of the invoice screens.
  std::atomic<uint16_t> xc_mode;
  // Set by the host: its frame's context, the bitmap context of painting into the frame, and a
  // pair whose second takes the first while a frame or background picture is painted.
  std::array<dc_handle, 4> frame_dcs;
  // Look-ups.
  // The location that the stock-row choice tries first for an item entry naming none (an
  // inventory-aux record; 0 none). Set by the installation.
  std::atomic<dma> default_location;
  // The category filter text of the item pick list, at most 39 characters, taken from the setting
  // "INVENTORY CATEGORY KEY" on first use; read and written under its lock (get/category_filter.h).
  std::mutex category_filter_lock;
  char category_filter[40];
  bool category_filter_loaded;
  // The screen display.
  char window_title[60];        // of the window being made
  std::atomic<int16_t> screen_redrawn;  // 1 after every `scrndspl`
  uint8_t display_options;      // 0x2: no gradients
  // The hit test and the mouse cursor. The cursor is the station's: every task window shows the
  // same, so the words are shared and written without a lock.
  std::atomic<uint16_t> hit_test_mark;  // 3 after every hit test on a painted screen
  std::atomic<cursor_handle> shown_cursor;  // what the windows show now; written by the host
  std::atomic<cursor_handle> arrow_cursor, ibeam_cursor;  // the handles last asked for
  // The purchase documents.
  std::atomic<dma> default_centre;  // the profit centre of new purchase invoices; 0 none
  std::atomic<const void*> purchasing_instance;
  // The seed edition.
  std::atomic<int16_t> quote_mode_request;  // one-shot: 1 opens the next seed order screen as a
                                            // quotation; read and cleared in one exchange
  std::atomic<const void*> seed_orders_instance;
  std::string pdf_folder, pdf_viewer, picture_folder;  // configured folders and the PDF viewer
  std::string data_root, data_folder;  // the two parts of the installation's data place
  uint16_t host_version_major, host_version_minor;
};

// `picture_flags`
inline constexpr uint32_t employment_check = 0x400;  // marked names must be active employees
// `name_options`
inline constexpr uint32_t active_employees_only = 0x400;
// `option_bits`
inline constexpr uint32_t refile_question = 0x800;  // ask before refiling an altered record
inline constexpr uint32_t role_first = 0x40000;  // names of the looked-up role are listed first
inline constexpr uint32_t transaction_run = 0x2000000;  // a transaction run starts at start-up
inline constexpr uint32_t check_stock = 0x10000000;     // check the stock on hand
// `install_options`
inline constexpr uint32_t serial_lot_location = 0x40000;
// `xc_mode`
inline constexpr uint16_t xc_hidden = 2;

// The one block of the process, handed out by `globalblock`.
extern "C" OMBRIX_EXPORT GBL* get_global_block();

inline GBL& gbl() {
  static GBL* const block = get_global_block();
  return *block;
}

// A library's entry routine: a static of this type announces the library when it is loaded.
struct library_entry {
  explicit library_entry(module_place place) { gbl().module_handles[place] = this; }
};
