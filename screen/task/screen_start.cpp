// Starting a screen: find it, read it, prepare the calling work space, and run it.
#include "screen/task/screen_start.h"

#include <cstdio>
#include <exception>
#include <mutex>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/data_files.h"
#include "platform/basecore/notices.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/host/host.h"
#include "platform/keyentry/keyentry.h"
#include "platform/os/program.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/graphics/drawing.h"
#include "screen/mouse/input_mouse.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/prompt_loop.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/menu_thread.h"
#include "screen/task/popup_placement.h"
#include "screen/task/screen_mods.h"
#include "screen/task/screen_search.h"
#include "screen/task/screen_worker.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t screen_id = 566;
constexpr uint32_t start_message = 0x30;
constexpr char version[] = "10.3(A)";
constexpr char version_tag[] = "SCREEN";
constexpr size_t pending_name_length = 59;

// Custom menus: these screens take the site's "CUSTOM MENU" entries.
constexpr std::string_view menu_names[] = {"ACCOUNTINGMENU", "VARMENU"};
constexpr std::string_view custom_menu_name = "CUSTOMMENU";
constexpr uint16_t takes_custom_menu = 0x20;  // of the header flag word

// Bits of other flag words that the start reads or sets.
constexpr task_flag marked_start{&PWS::flag_word_9, 0x1000000};
constexpr task_flag parent_shows_child{&PWS::flag_word_11, 0x1};
constexpr task_flag select_last_library{&PWS::flag_word_0, 0x1000};
constexpr uint32_t popup_window_bits = 0x4;  // of `flag_word_4`, carried on as 0x8
constexpr uint32_t popup_window_carried = 0x8;
constexpr uint32_t popup_style_bit = 0x8;  // of `pending_popup_style`

// What one start hands on to the run, valid under `start_lock`.
struct pending_start {
  buf_block* record = nullptr;  // owned by the task that started it
  std::string name;
  uint16_t start_flags = 0;
  uint16_t popup_style = 0;
  // A copy of the last record started, for a start by address 0 ("the previous one").
  unique_buf last_record;
  std::string last_name;
};

reentrant_spin_lock start_lock;
pending_start pending;
std::once_flag process_setup;

// Holds `start_lock` for the length of one `screen` call, and lets the run give it back early.
class start_hold {
 public:
  start_hold() { start_lock.lock(); }
  ~start_hold() { release(); }
  void release() {
    if (held_) start_lock.unlock();
    held_ = false;
  }

 private:
  bool held_ = true;
};

bool is_menu_name(std::string_view name) {
  const std::string upper = text::text_upper(name);
  for (const std::string_view menu : menu_names) {
    if (upper == menu) return true;
  }
  return false;
}

std::string compact_upper(std::string_view name) {
  std::string compact;
  for (const char c : text::text_upper(name)) {
    if (c != ' ') compact += c;
  }
  return compact;
}

uint16_t header_flags(buf_block* record) {
  return static_cast<uint16_t>(field::fld_num(record, screen_header::flags, screen_header::width));
}

struct found_screen {
  int db = 0;
  dma address = 0;
  bool given = false;  // a start by address
};

// Step 4: the search, database by database.
std::optional<found_screen> search(PWS& pws, uint16_t flags, int16_t from_first, uint16_t number,
                                   std::string_view name) {
  int n = from_first != 0 ? 1 : gbl().first_syslib_db;
  for (;;) {
    const int db = basecore::data_file_at({}, n, 0);
    if (db == 0) return std::nullopt;
    if (db >= system_library_slot) from_first = 0;
    n = db + 1;
    screen_place place;
    if (flags & start_flag::by_name) {
      place = find_by_name(name, db);
    } else if (flags & start_flag::by_number) {
      place = find_by_number(number, db);
    } else if (flags & start_flag::by_address) {
      return found_screen{db, number, true};
    } else {
      return std::nullopt;
    }
    if (place.db != 0) return found_screen{place.db, place.address};
    if (from_first != 0 || db != gbl().last_syslib_db) continue;
    if (!has_flag(pws, quiet_search)) {
      error::msg_show(start_message,
                      flags & start_flag::by_name
                          ? text::join("?Can't find screen ", text::text_upper(name))
                          : text::join("?Can't find screen ", number, " in db ", db));
    }
    return std::nullopt;
  }
}

// Step 5d: ACCOUNTINGMENU takes the occurrences from 2 on of the site's custom menu.
void merge_custom_menu(PWS& pws, buf_block* menu) {
  const std::string held = pending.name;
  const uint16_t held_flags = pending.start_flags;
  const flag_scope quiet(pws, quiet_search);
  PWS* const child = CreatePWS(&pws);
  if (!child) return;
  set_flag(*child, quiet_search);  // the search runs in the child
  screen(start_flag::by_name | start_flag::lists_only, 1, 0, "custom menu");
  buf_block* const custom = child->screen_record;
  const std::string custom_name = custom ? field::fld_text(custom, screen_field::name, 1) : "";
  PutPWS(&pws);
  pending.name = held;
  pending.start_flags = held_flags;
  constexpr int switch_field = 39, switch_occurrence = 2, last_field = 98;
  if (text::text_upper(held) != "ACCOUNTINGMENU" || !custom ||
      text::text_upper(text::text_trim(custom_name)) != "CUSTOM MENU" ||
      field::fld_text(custom, switch_field, switch_occurrence) != "1") {
    return;
  }
  const int occurrences = field::fld_count(custom, screen_field::label_text);
  for (int f = 1; f <= last_field; ++f) {
    for (int n = 2; n <= occurrences; ++n) {
      const std::string item = field::fld_text(custom, f, n).substr(0, 39);
      field::fld_ins(menu, f, n, item);
    }
  }
}

// Step 5: the record, read; or the previous start's again for address 0.
bool read_pending(PWS& pws, const found_screen& found, std::string_view name) {
  pws.screen_record_addr = found.address;
  if (found.given && found.address == 0) {
    pws.no_record_thread = os::thread_id();
    if (!pending.last_record) return false;
    pending.record = record::rctmp();
    if (!pending.record) return false;
    record::rccpy(pending.last_record.get(), pending.record);
    pending.name = pending.last_name;
    return true;
  }
  pending.record = record::rcred(found.db, found.address);
  if (!pending.record) {
    if (!has_flag(pws, quiet_search)) {
      error::msg_show(start_message, text::join("?Can't read screen ", text::text_upper(name)));
    }
    return false;
  }
  const std::string stored = field::fld_text(pending.record, screen_field::name, 1);
  pending.name = std::string(text::text_trim(stored)).substr(0, pending_name_length);

  if ((is_menu_name(pending.name) || (header_flags(pending.record) & takes_custom_menu)) &&
      compact_upper(pending.name) != custom_menu_name) {
    buf_block* const menu = pending.record;
    pending.start_flags |= started_as::main_menu;
    merge_custom_menu(pws, menu);
    pending.record = menu;
  }
  // The copy that a later start by address 0 runs again, owned by no task.
  pending.last_record.reset(record::rctmp());
  if (pending.last_record) {
    record::rccpy(pending.record, pending.last_record.get());
    basecore::buf_disown(pending.last_record.get());
  }
  pending.last_name = pending.name;
  return true;
}

// Step 7: field 103 keeps the attribute words as the record had them.
void keep_attribute_words(buf_block* record) {
  constexpr int kept_attributes = 103;
  const std::string kept = field::fld_text(record, kept_attributes, 0);
  if (!kept.empty()) {
    field::fld_put(record, screen_field::attribute_word, 0, kept);
    field::fld_put(record, screen_field::page_state, 0, "");
  } else {
    field::fld_put(record, kept_attributes, 0,
                   field::fld_text(record, screen_field::attribute_word, 0));
  }
}

// The task's screen record becomes the pending one. The record of the screen that the task had
// before goes, unless that screen is still running further up this thread.
void take_pending_record(PWS& pws) {
  buf_block* const previous = pws.screen_record;
  if (pws.screen_depth < 0 && previous && previous != pending.record &&
      basecore::buf_valid(previous) && previous->owner.load() == &pws) {
    basecore::buf_free(previous);
  }
  pws.screen_record = std::exchange(pending.record, nullptr);
}

// Waits until the host has closed the task's window.
void close_window(PWS& pws) {
  if (pws.host_window == window_handle::none) return;
  const window_handle window = pws.host_window;
  host::host_post_command(window, &pws, host::WM_COMMAND, host::close_window, nullptr);
  while (pws.host_window == window && gbl().run_state == run_state_running) basecore::wait_ms(1);
}

// Step 16: the screen runs in the calling task, on its thread.
void run_here(PWS& pws, start_hold& hold) {
  clear_flag(pws, in_thread_screen);
  PutPWS(&pws);
  dbselect::database_idle();
  close_window(pws);
  if (PWS* const parent = pws.pws_parent; parent && pws.modal_child) {
    pws.modal_child = 0;
    parent->child_open = 0;
  }
  // A data record of another task stays with its owner.
  if (pws.data_record && basecore::buf_valid(pws.data_record) &&
      pws.data_record->owner.load() == &pws) {
    record::rcclr(pws.data_record);
  } else {
    pws.data_record = record::rctmp();
  }
  pws.painted_window = pws.host_window;
  pws.window_style = gbl().default_window_style;
  take_pending_record(pws);
  std::snprintf(pws.screen_name, sizeof pws.screen_name, "%s", pending.name.c_str());
  pws.start_flags = pending.start_flags;
  hold.release();

  use_pws(&pws);
  ++pws.screen_depth;
  pws.saved_context = gbl().context_record;  // what a restart puts back
  load_screen_mods(pws.screen_name);
  if (gbl().run_state == run_state_running) {
    try {
      scrnexec();
    } catch (...) {
      error::fault_filter(std::current_exception());
    }
  }
  --pws.screen_depth;
  dbselect::database_idle();
  close_window(pws);
  basecore::screen_list_update(1, pws);
  release_pws(&pws);
  pws.window_pct_x = static_cast<int32_t>(gbl().design_size.width);
  pws.window_pct_y = static_cast<int32_t>(gbl().design_size.height);
  for (prompt_item* item : pws.prompt_items) {
    if (!item) break;
    for (buf_block*& object : item->item_objects) {
      if (object) basecore::object_op(basecore::release_entry, std::exchange(object, nullptr));
    }
  }
}

// The hovered picture of the caller's screen is forgotten before and after a screen runs.
void zap_hot_picture(const PWS& pws) {
  if (pws.hot_picture_rect) zap_bitmap();
}

// Step 17: the fonts selected into the caller's contexts are selected again at their next use,
// as the screen run may have left others there.
void forget_selected_fonts(PWS& pws) {
  pws.screen_font_handle = pws.printer_font_handle = gdi_handle::none;
  pws.memory_font_handle = pws.printer_mem_font_handle = gdi_handle::none;
}

// Step 18: the caller's screen-level state after the run; true when a restart was asked for.
// The mouse's anchor, hot and pressed prompts belonged to the screen as it was before the run.
bool reset_after(PWS& pws) {
  if (pws.flag_word_4.clear(popup_window_carried)) {
    pws.flag_word_4.set(popup_window_bits);
  } else {
    pws.flag_word_4.clear(popup_window_bits);
  }
  pws.flag_word_4.clear(0x100);
  zap_hot_picture(pws);
  pws.anchor_prompt = pws.hot_prompt = pws.pressed_prompt = 0;
  pws.prev_prompt = 0;
  pws.in_input = 1;
  if (!pws.screen_record || !basecore::buf_valid(pws.screen_record)) return false;
  if (header_flags(pws.screen_record) & screen_flags::menu_part) {
    constexpr size_t top_entries = 5;
    if (pws.overlay_top < top_entries && pws.overlay_stack[pws.overlay_top]) {
      basecore::object_op(basecore::release_gdi_entry,
                          std::exchange(pws.overlay_stack[pws.overlay_top], nullptr));
    }
    if (header_flags(pws.screen_record) & screen_flags::no_scroll_bars) pws.overlay_redraw = 2;
    if (pws.overlay_top > 0) --pws.overlay_top;
    const bool shown = has_flag(pws, screen_shown);
    pws.flag_word_1.store(0);
    assign_flag(pws, screen_shown, shown);
  }
  pws.input_text[0] = '\0';
  if (!clear_flag(pws, restart_screen)) return false;
  if (pws.cur_level > 0) --pws.cur_level;
  pws.cur_prompt = pws.resume_prompt;
  pws.cur_line = pws.resume_line;
  pws.cur_page = pws.resume_page;
  pws.entry_marker = pws.resume_marker;
  gbl().context_record = pws.saved_context;
  return true;
}

// Steps 3 to 18 for one screen; answers whether a restart was asked for, with its name.
bool start_once(PWS& pws, uint16_t flags, int16_t from_first, uint16_t number,
                std::string_view name) {
  start_hold hold;
  if (assign_flag(pws, marked_start, false)) flags |= started_as::marked;
  if (PWS* const parent = pws.pws_parent; parent && has_flag(*parent, parent_shows_child)) {
    flags |= started_as::parent_shows;
  }
  pending.start_flags = flags;
  pws.call_module = from_first;

  const bool program =
      (flags & start_flag::program) &&
      !(flags & (start_flag::by_name | start_flag::by_number | start_flag::by_address));
  if (program) {
    std::string reason;
    if (!os::start_program(name, reason)) {
      const auto words = os::command_words(name);
      error::msg_show(start_message,
                      text::join("?Program not allowed: ", words.empty() ? "" : words.front()));
    }
    return false;
  }
  const std::optional<found_screen> found = search(pws, flags, from_first, number, name);
  if (!found || !read_pending(pws, *found, name)) return false;

  pws.resume_prompt = pws.cur_prompt;
  pws.resume_line = pws.cur_line;
  pws.resume_page = pws.cur_page;
  keep_attribute_words(pending.record);

  PWS* const parent = pws.pws_parent;
  if ((flags & start_flag::lists_only) && (!parent || !has_flag(*parent, parent_shows_child))) {
    take_pending_record(pws);
    loadscrfuncs(pws.screen_record);
    return false;
  }
  if (!is_menu_name(pending.name)) basecore::screen_list_update(0, pending.name);
  if (pws.entry_marker == 0xFF) {
    pws.resume_marker = 1;
  } else {
    pws.entry_marker = 0;
  }

  pws.window_rect = {};
  pws.popup_placed = 0;
  pws.window_style = 0;
  const uint16_t header = header_flags(pending.record);
  if (header & screen_flags::menu_part) {
    pending.start_flags |= started_as::popup;
    if ((header & screen_flags::no_scroll_bars) && !(flags & start_flag::menu_as_popup)) {
      pws.report_running = 1;
      pending.start_flags |= started_as::popup | started_as::main_menu;
    }
    set_flag(pws, popup_handover);
    place_popup(pws, pending.record);
  }

  keyentry::flush_keys();
  clear_flag(pws, lists_off);
  zap_hot_picture(pws);
  if (pws.flag_word_4.clear(popup_window_bits)) {
    pending.popup_style |= popup_style_bit;
    pws.flag_word_4.set(popup_window_carried);
  } else {
    pending.popup_style &= ~popup_style_bit;
  }
  if (!(header & screen_flags::menu_part)) keyentry::set_cursor(keyentry::cursor_shape::wait);
  if (pws.single_step != 0) pws.single_step = 2;
  keyentry::input_mode(0);
  pws.flag_word_2.clear(0x80000000);

  // The first main menu makes this thread the menu thread, which stays here until the run ends.
  GBL& global = gbl();
  if ((pending.start_flags & started_as::main_menu) && !global.run_flags.has(menu_running)) {
    pws.prompt_count = 0;  // the loop builds the items of the menu
    take_pending_record(pws);
    std::snprintf(pws.screen_name, sizeof pws.screen_name, "%s", pending.name.c_str());
    run_menu_thread(pws, [&hold] { hold.release(); });
    return false;
  }
  if (global.run_flags.has(menu_running)) {
    while (!global.run_flags.has(menu_ready) && global.run_state != run_state_shutdown) {
      basecore::wait_ms(1);
    }
  }
  pws.window_resized = 0;
  if (has_flag(pws, in_thread_screen)) {
    pws.prompt_count = 0;  // the loop builds the items of the new screen
    run_here(pws, hold);
  } else {
    // The screen runs in a new work space of the worker, whose loop builds its items; the
    // caller's screen goes on with its own, as a handler that prints or opens a screen returns.
    hand_over(pws,
              {std::exchange(pending.record, nullptr), pending.name, flags, pending.start_flags,
               pending.popup_style},
              [&hold] { hold.release(); });
  }
  forget_selected_fonts(pws);
  keyentry::interrupt_arm();
  pws.last_key = 0;
  pws.exit_code = 0;
  if (has_flag(pws, stop_lists)) return false;
  return reset_after(pws);
}

// The caller's place while its child runs: where its cursor is, or, when the child is opened by
// a handler of a click, the clicked prompt and line (a click's own entry runs with the cursor
// put back where it was before the click).
void keep_callers_place(PWS& pws) {
  const bool from_click = pws.list_event == click_exit_code::click && pws.click_prompt != 0;
  pws.saved_cur_prompt = from_click ? pws.click_prompt : pws.cur_prompt;
  pws.saved_cur_line = from_click ? pws.click_line : pws.cur_line;
}

}  // namespace

int ini_G_screen() {
  error::version_register(version, version_tag);
  PWS* const pws = find_pws();
  if (pws) {
    pws->screen_ready = 1;
    pws->screen_depth = -1;
  }
  // The process-wide set-up: the handler-call lock and the list of missing faces start empty, and
  // the runtime keeps no drawing objects of its own yet.
  std::call_once(process_setup, [] {});
  return 1;
}

void screen(uint16_t flags, int16_t from_first, uint16_t number, std::string_view name) {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  const basecore::trace_scope trace(screen_id);
  if (!use_pws(&pws)) return;
  if (pws.screen_ready == 0) ini_G_screen();
  if (pws.dataset == 0) pws.dataset = gbl().default_db;

  if (pws.screen_depth + 1 >= max_screen_depth) {
    error::msg_show(start_message, "Maximum number of screens already open");
  } else {
    keep_callers_place(pws);
    std::string restart;
    // A restart runs where the screen before it ran: on this thread when that one did.
    const bool in_thread = has_flag(pws, in_thread_screen);
    while (start_once(pws, flags, from_first, number, restart.empty() ? name : restart)) {
      if (in_thread) set_flag(pws, in_thread_screen);
      restart = text::text_trim(pws.restart_name[0] != '\0' ? pws.restart_name : pws.entry_arg);
      pws.restart_name[0] = '\0';
      flags = start_flag::by_name;
      from_first = 0;
      number = 0;
    }
  }
  if (has_flag(pws, select_last_library)) dbselect::select_database(gbl().last_syslib_db);
  keyentry::set_cursor(keyentry::cursor_shape::arrow);
  release_pws(&pws);
  CleanupPWS();
  PutPWS(&pws);
}

void screen_spl(uint16_t flags, int16_t from_first, uint16_t number, std::string_view name) {
  PWS* const found = find_pws();
  if (!found || !use_pws(found)) return;
  PWS& pws = *found;
  const bool keep = has_flag(pws, in_thread_screen);
  set_flag(pws, share_links);
  screen(flags | start_flag::modal | start_flag::share_block, from_first, number, name);
  PutPWS(&pws);
  if (keep) {
    if (gbl().run_state == run_state_running) {
      host::host_screen_ending();
      while (has_flag(pws, host_ending_screen) && gbl().run_state == run_state_running) {
        basecore::wait_ms(1);
      }
    }
    dbselect::database_idle();
    if (pws.host_window != window_handle::none) {
      host::host_send_command(pws.host_window, &pws, host::WM_COMMAND, host::close_window, &pws);
    }
    next_active_pws(&pws);
    gbl().host_request = 0;
  }
  release_pws(&pws);
}

}  // namespace screen
