// The per-task work space. Every library finds the one of the calling thread with `find_pws`.
//
// A work space belongs to one thread at a time. The words that the clean-up or the host touch from
// other threads are atomic.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "common/button_record.h"
#include "common/database.h"
#include "common/display_types.h"
#include "common/field_request.h"
#include "common/flag_word.h"
#include "common/index_key.h"
#include "common/lib_slots.h"
#include "common/spin_lock.h"
#include "platform/os/event.h"
#include "platform/os/heap.h"

struct buf_block;
struct display_area;
struct pick_list_definition;
struct picture_record;
struct prompt_item;

inline constexpr int max_prompt_items = 512;  // 510 of the screen record and two scroll bars

enum class pws_state : uint8_t {
  building,    // being created; it has no private heap yet
  live,        // may be used, and freed once nobody does
  destroying,  // the clean-up has claimed it; no new use is granted
};

inline constexpr size_t max_pens = 20;
inline constexpr size_t max_cached_pictures = 30;
inline constexpr size_t max_brushes = 60;

// How the printer library wants fonts sized on its pages.
struct print_pitch_settings {
  uint32_t mode;  // see `pitch_mode`
  uint16_t lines_per_inch, chars_per_inch;
  uint16_t h_percent, v_percent;
};

// What a font is made for: the key of the process-wide font list.
struct font_key {
  char face[40];  // upper case
  uint16_t size;  // the size asked for
  uint16_t width, height;
  uint16_t escapement;    // tenths of a degree
  uint16_t weight_class;  // 0 to 9; see `want_font`
  uint32_t style;
};

struct prompt_place {
  int32_t prompt, line;
};

struct PWS {
  char screen_name[80];  // empty when the work space runs no screen

  // The links change under `pws_list_lock`.
  PWS* pws_next;
  std::atomic<PWS*> pws_parent;  // the task that started this one
  std::atomic<PWS*> pws_child;   // the last work space started from this one
  std::atomic<pws_state> state;
  bool is_root;

  uint16_t start_flags;
  std::atomic<int16_t> use_count;  // never freed while above 0; see `use_pws`
  int16_t grace_count;             // clean-up passes that an unused work space still survives
  std::array<prompt_item*, max_prompt_items + 1> prompt_items;  // by prompt number
  field_request* field_block;
  field_request paint_block, input_block;  // drawing a text, and letting the user edit one
  uint16_t typing_column;                  // where typing goes in the current text; 1 is first
  int16_t screen_ready;
  uint16_t dataset;  // the task's current database; 0 while it has none
  uint16_t prompt_count;
  uint16_t bar_group, bar_line, bar_busy, bar_state;  // the highlight bar
  uint16_t resume_line, resume_prompt;
  uint16_t h_scale, v_scale;  // percent; 0 is taken as 100
  uint8_t resume_marker, resume_page;
  char font_names[64][32];  // upper case; see `add_font`

  // Built with the prompt items.
  uint8_t label_font_default, value_font_default;  // indexes into `font_names`
  uint16_t has_required;                           // some prompt is required
  std::array<uint16_t, 10> page_prompts, page_lines;  // pages 1 to 10
  uint16_t popup_mode;  // the screen runs as a popup: no scroll bars of its own
  display_area* prompt1_label_area;
  display_area* prompt1_value_area;

  char entry_arg[100];  // text argument of the function-list entry being run
  int16_t call_module, call_function, call_arg;
  gdi_handle back_bitmap, back_old_bitmap;
  uint16_t cur_prompt, cur_line;  // both count from 1
  uint16_t last_key;
  uint16_t exit_code;
  char input_text[2050];
  char old_input[520];
  uint16_t cur_level;
  std::array<uint8_t, 65> dirty_prompts;  // prompts 1 to 512, one bit each; see `mark_prompt_dirty`
  uint8_t cur_page, max_page;
  buf_block* overlay_block;
  uint8_t entry_marker;
  uint16_t mouse_event;
  dc_handle window_dc, draw_dc, back_dc, printer_dc;
  std::atomic<PWS*> related_pws;  // set by the host
  uint8_t overlay_top, overlay_redraw;
  uint8_t auto_mode;    // nonzero while a module drives the screen itself
  void* scratch_block;  // on the private heap
  uint16_t prev_prompt;
  uint16_t click_kind;
  prompt_place opener_prompt;
  dma handover_record;
  std::atomic<int16_t> call_busy;
  std::array<void*, lib_slot::count> lib_slots;
  uint16_t tooltip_prompt, tooltip_line;
  std::atomic<buf_block*> read_buffer;  // reused by reads under `reuse_read_buffer`
  std::atomic<window_handle> host_window;
  std::unique_ptr<os::event> task_event;
  rectangle window_rect;
  std::atomic<int16_t> child_open;
  uint32_t window_style;
  int32_t window_pct_x, window_pct_y;
  std::unique_ptr<os::heap> private_heap;  // prompt items, library blocks, module work blocks
  int16_t modal_child;
  int16_t popup_placed;
  pick_list_definition* pick_list;
  uint32_t start_stamp;
  dc_handle memory_dc, printer_mem_dc;
  uint16_t saved_prompt, saved_line;
  int16_t report_running;
  spin_lock mouse_busy;
  flag_word flag_word_0, flag_word_1, flag_word_2, flag_word_3, flag_word_4, flag_word_5,
      flag_word_6, flag_word_7, flag_word_8, flag_word_9, flag_word_10, flag_word_11, flag_word_12;
  uint32_t no_record_thread;
  dma screen_record_addr;
  dma saved_context;
  buf_block* screen_record;
  buf_block* data_record;  // record selector 0
  gdi_handle clip_region;
  window_handle painted_window;
  std::array<buf_block*, 5> overlay_stack;
  int16_t screen_depth;
  uint16_t date_prompt;     // the document-date prompt, stored by the modules for other libraries
  char status_text[100];    // shown by the document modules in their "#M" prompt
  uint16_t doc_reset_word;  // cleared by the document modules at every reset and load
  char handover_text[100], handover_text2[100];
  int16_t handover_flag;
  display_style style_label, style_label_hot, style_value, style_value_hot;
  spin_lock dc_lock;  // see `lock_DC`
  std::atomic<uint32_t> dc_lock_owner;
  rectangle paint_rect;
  uint16_t outline_width;
  COLORREF outline_colour;

  // The prompt loop and navigation.
  uint16_t prev_line;                   // the line that goes with `prev_prompt`
  uint16_t entered_prompt, entered_line;  // the position before the step
  uint16_t shown_prompt, shown_line;    // where the last interactive step was
  uint16_t former_prompt, former_line;  // the position before the cursor last changed prompt
  uint16_t mouse_target;                // see the mouse targets of the hit test
  uint16_t big_prompt;                  // the prompt shown enlarged; 0 for none
  uint16_t link_group_hit;
  uint16_t link_group;  // the linked group last painted as the current one; 0 for none
  uint16_t list_top;    // the first shown line of the list being painted or worked
  uint16_t msg_keep_prompt;  // repainted like the current prompt after a message
  uint8_t single_step;  // 1: run one prompt step; 2: the start-up and one step
  // The idle and key-380 entries of a list are tried until a run finds none.
  uint8_t idle_prompt, key_prompt, key_screen;
  // While the lists of a step run: the event that the loop made of an exit code, which the lists
  // keep until a handler changes the exit code. 0 when there is none.
  uint16_t translated_exit, translated_event;
  char restart_name[100];  // the screen that a handler asked to follow this one (`restart_screen`)

  index_key wild_key;  // the element that the wildcard search found last
  uint16_t wild_key_length;
  bool index_fault;  // the last index search or step gave 0 because it failed

  // Function lists and handler calls.
  // The screen's list and the current prompt's, five parallel lists each, items ended by 0xFF.
  char scr_modules[500], scr_functions[800], scr_numargs[1200], scr_textargs[1000], scr_whens[1400];
  char pmt_modules[40], pmt_functions[50], pmt_numargs[60], pmt_textargs[100], pmt_whens[160];
  uint16_t list_event;   // the event the running list is matched against
  uint16_t list_kind;    // the selector that the prompt and screen runners pass on
  uint16_t stop_list;    // nonzero: the running list ends after this entry
  uint8_t list_left;     // a handler left its list with `leave_list`
  uint8_t refuse_guard;  // set while the override password is asked for
  uint8_t idle_screen;   // the screen list may still have idle entries
  // `call_busy` belongs to one thread at a time, which may claim it again for a nested list.
  std::atomic<uint32_t> call_busy_owner;
  int16_t call_busy_depth;       // changes under the handler-call lock only

  // The prompt API.
  uint16_t vanish_guard;  // the overlay has been kept out of the window's clip once
  uint16_t paint_word;    // a repaint is owed; `prompt` and `force_paint_invalid` settle it
  uint16_t erasing;       // nonzero while `VanishPrompt` repaints an area into the back buffer

  // Colours, pens, brushes and fonts.
  // Pens and brushes, kept per work space and flushed whole when full.
  uint16_t pen_count;
  std::array<COLORREF, max_pens> pen_colours;
  std::array<uint8_t, max_pens> pen_widths;
  std::array<gdi_handle, max_pens> pen_handles;
  std::array<gdi_handle, 2> current_pen;  // the last selected, and the object it replaced
  uint16_t brush_count;
  std::array<int32_t, max_brushes> brush_colours;
  std::array<gdi_handle, max_brushes> brush_handles;
  std::unique_ptr<uint32_t[]> pattern_dib;  // the last checker pattern: header, then pixels
  std::array<gdi_handle, 2> current_brush;
  // The current font: its slot of the process-wide font list, and what was asked of it.
  uint16_t cur_font_slot, reported_font_slot, saved_font_slot;
  // Which record the two slots held when they were chosen, and what it was made for: a slot that
  // another task's eviction emptied or filled again is found by its key.
  uint32_t cur_font_serial, saved_font_serial;
  font_key cur_font_key, saved_font_key;
  uint16_t font_size_arg;  // the size argument of the last request
  uint16_t font_height;    // pixel height of the chosen font
  uint16_t metric_key, text_top_offset;
  COLORREF cur_text_colour, forced_text_colour;
  uint16_t font_escapement;  // tenths of a degree
  uint16_t font_zoom;        // percent
  uint16_t font_scale_h, font_scale_v;  // percent
  int16_t char_extra;
  uint16_t size_offset;  // taken from the size when `font_zoom` is 0
  // The font selected into each context, so that a context is not selected again.
  gdi_handle screen_font_handle, printer_font_handle, memory_font_handle, printer_mem_font_handle;
  struct {
    uint16_t size, style;
    COLORREF colour;
  } saved_font;  // see `save_font`
  struct {
    gdi_handle pen, brush, font;
    COLORREF colour;
    uint16_t font_slot, metric_key;
  } saved_pen;  // see `save_current_pen`
  print_pitch_settings print_pitch;  // written by the printer library
  std::array<uint16_t, 2> device_prompts;  // prompts whose fonts follow the printer
  std::array<uint16_t, 2> date_sample_width;  // the zoom's sample at 100 %, plain and measuring
  uint16_t colour_apply_busy, palette_loading;
  // Printers: the printer chosen for the task, as the print engine needs it.
  gdi_handle print_dc_font, memory_dc_font;  // selected into `printer_dc`, `printer_mem_dc`
  int16_t margin_top, margin_left, margin_right, margin_bottom;  // hundredths of an inch
  uint16_t print_copies;  // copies the print engine makes itself
  void* print_block;      // the print engine's block of the task; null none
  uint8_t redraw_flag;
  // Keyboard control of the printer set-up screen: a focus repaint, and how the next entry at
  // the focused prompt goes on (2: the value was typed through the key prompt).
  uint8_t focus_paint;
  uint16_t prompt_entry_mode;
  // Look-ups.
  uint32_t input_flags;  // 0x4: the list key keeps the typed text
  // Set and cleared by the runtime: a user without the right to work for a customer on hold may
  // answer the authorization question instead of typing the supervisor password.
  uint32_t hold_override;
  // Pictures.
  std::array<picture_record*, max_cached_pictures> picture_cache;  // see `resolve_picture`
  uint16_t picture_count;
  buf_block* extra_picture_block;
  buf_block* hot_picture_rect;  // the area of the picture under the mouse; see `zap_bitmap`
  uint16_t hot_picture_prompt;
  // The big prompt: the objects of its enlarged areas, and the line a click chose in it.
  buf_block* big_value_object;
  buf_block* big_label_object;
  uint16_t clicked_line;
  // The inventory directory: the token of the service's request, and the event that tells the
  // service that the list it asked for is ready (made on first use).
  int32_t directory_token;
  std::unique_ptr<os::event> dir_request_event;

  // Painting the screen and its areas.
  std::atomic<int16_t> screen_painted;  // 0 while a full paint runs, 1 when it ended or gave up
  int16_t display_off;                  // while nonzero `scrndspl` paints nothing
  uint8_t button_held;     // a mouse button went down on the prompt that was current
  uint8_t caret_labels;    // some label code holds "^"
  uint8_t hot_area_flag;   // 1 while a hot area is painted
  int16_t scroll_button_mode;  // 1 while the end buttons of a scroll bar are painted
  int16_t pressed_look;        // a pressed bevel was drawn
  uint16_t button_hot_key;     // hot key or rows of the button painted last
  uint16_t anchor_prompt;
  int16_t label_text_width;    // of the label being drawn: its area's width less 4
  const char* label_text;
  // Scroll bars: the one the mouse works, the one being dragged, where the last thumb stood.
  uint16_t active_scrollbar, drag_scrollbar;
  uint16_t thumb_prompt, thumb_x, thumb_y;
  uint8_t scroll_stop;
  int16_t thumb_moved, scroll_repeat;
  // A press on a scroll bar's arrow or track that the button did not stay down on: the bar and
  // the zone it pressed, acted on once when the release comes on the same bar.
  uint16_t click_bar, click_bar_zone;
  uint32_t active_thumb_pos, active_thumb_range;
  // Resizing the window.
  int16_t repaint_busy;                 // while `resize_repaint` runs
  std::atomic<int16_t> window_resized;  // set by the host when the window changed size

  // The mouse: where it is and what it works on. The input library keeps the positions; the rest
  // belongs to the mouse handling of the task's own thread.
  int16_t mouse_x, mouse_y;  // in the task window's pixels
  int16_t press_x, press_y;  // where the left button went down
  uint16_t hot_prompt;       // prompt or button (1000-1039) whose mouse-over frame shows; 0 none
  uint16_t pressed_prompt;   // under the mouse when it was pressed
  uint16_t mouse_prompt, mouse_line;      // the last ordinary prompt the mouse was over
  uint16_t context_prompt, context_line;  // under the mouse at the last right click
  int16_t button_row;                     // row of a multi-row button under the mouse
  uint16_t lbx_prompt, lbx_line;          // the drop-down list whose arrow is pressed or list open
  uint16_t lbx_closed_prompt, lbx_closed_line;  // the list that a click closed
  uint16_t list_owner;  // a covered prompt that the hit test passed over; 0 none
  uint16_t anchor_line, anchor_extend;  // a mouse line selection began at `anchor_prompt`
  int16_t drag_started;
  uint16_t press_line;  // the line under the mouse when the press began
  uint8_t selecting;    // lines are selected with the button held
  int16_t hover_x;      // mouse x at the last hover repaint of the current prompt; 0 forces one
  int16_t caret_x;      // the input library's caret position word
  uint16_t select_to;   // last line of the selected range
  uint8_t cycle_mark;
  uint8_t picture_hover_off;  // set by outside code: no hot pictures
  std::array<int32_t, 4> mouse_exclude_rect;  // left, top, right, bottom; right 0: none
  std::array<int32_t, 4> free_area;           // left, top, width, height
  uint8_t yes_default;  // in button mode: 1 makes button 1000 the default, 0 button 1001
  uint8_t popup_depth, popup_escape;

  // Buttons made at run time, by slot: handle 1000 + slot; null for a free slot.
  std::array<button_record*, max_buttons> buttons;
  uint32_t buttons_width;  // each new button adds its width

  // The mouse frames.
  int16_t frame_mode;            // 1 when the last mouse-over frame was drawn hot, else 0
  uint16_t frame_return_prompt;  // set by outside code: its frame is drawn again after another's

  // The enlarged prompt: a prompt whose value does not fit is shown over its neighbours.
  uint16_t big_candidate;          // the prompt last tried for enlargement; 0 none
  uint16_t fit_prompt, fit_width;  // the last prompt whose value fitted, and the width it had
  uint8_t enlarging;               // set while the enlarged form is painted on entry

  // Scroll bars and buttons: the thumb drag under way, and the input library's repeat word.
  uint16_t grab_prompt;    // the scroll bar whose thumb the drag took
  uint16_t grab_origin;    // the thumb's coordinate when the drag began
  int16_t grab_offset;     // from the thumb's leading edge to the mouse; never below 0
  uint32_t grab_position;  // the position when the drag began, seen from the top or left
  uint16_t snapped_prompt;  // the scroll bar whose thumb the snap-back last put back
  int16_t click_repeat;     // repeat state of a held click (kept by the input library)

  // The hit test and the mouse input: whether the last click that `get_key` took was the second
  // of a double click (then `click_kind` is 3, and the mouse handling keeps it).
  uint8_t double_click;
  std::array<cursor_handle, 2> task_cursors;  // set to the arrow when the mouse is over nothing
  // The input step's clicks: a second copy of the last click, the start of the selected range,
  // and whether the step waits in the input library.
  uint16_t click_copy_prompt, click_copy_line;
  uint16_t select_from;
  uint8_t in_input;  // set while the input step waits for the field engine
  // A held click on a scroll-bar arrow: armed when it scrolled, waited for once in the next step.
  uint8_t repeat_armed, repeat_waited;

  // Hot links: the drill-down link under the mouse and its underline.
  char link_kind[20];        // kind of the underlined link, upper case
  char link_text[100];       // its data; empty when the mouse is over no prompt
  char link_rest[100];       // what follows item 4 of a followed record link; "" for none
  int16_t underline_x, underline_y, underline_width;  // the underline drawn; x 0: none
  uint16_t underline_prompt, underline_line;          // whose link is underlined
  char underline_text[60];   // shown text of the underlined link
  uint16_t text_offset_x;    // the input library's horizontal text offset
  int16_t caret_y;           // the input library's caret position word beside `caret_x`
  uint8_t input_state;       // the input library's state byte, held while a link is followed
  std::array<COLORREF, 6> value_colours;  // the task's value colours for hover mode
  uint64_t cur_attribute;    // attribute word of the current prompt as the input step uses it
  // The prompt and line of the last press, which a module's click handler acts on (kept beside
  // `click_kind` by the mouse handling).
  uint16_t click_prompt, click_line;

  // While the task runs a child screen: the prompt and line it was at when the child started,
  // which a child that edits one line of its caller reads through `pws_parent`. A child opened
  // from a click keeps the clicked prompt and line (`click_prompt`, `click_line`).
  uint16_t saved_cur_prompt, saved_cur_line;
};

inline constexpr uint32_t list_key_keeps_text = 0x4;  // `input_flags`

// Marks a prompt for repainting: bit n stands for prompt n, bit 0 for "some prompt is marked".
inline void mark_prompt_dirty(PWS& pws, size_t prompt) {
  if (prompt / 8 < pws.dirty_prompts.size()) pws.dirty_prompts[prompt / 8] |= 1 << prompt % 8;
  pws.dirty_prompts[0] |= 1;
}

// Clears one prompt's mark; the "some prompt is marked" bit stays until the marks are taken.
inline void clear_prompt_dirty(PWS& pws, size_t prompt) {
  if (prompt != 0 && prompt / 8 < pws.dirty_prompts.size()) {
    pws.dirty_prompts[prompt / 8] &= static_cast<uint8_t>(~(1u << prompt % 8));
  }
}
