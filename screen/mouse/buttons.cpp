/*
 * Keeps the buttons of a work space in a fixed table of slots, where a handle is the first handle
 * plus the slot number. Each record lives on the work space's private heap and owns two further
 * blocks, its captions and its kept rectangle, so both kill_button and release_buttons remove it
 * through free_button. The function button either makes a record or repaints one, and
 * display_button wraps the repaint with the pressed look and the clip of draw_dc. The exported
 * calls find the work space themselves; release_buttons is handed it.
 */
#include "screen/mouse/buttons.h"

#include <new>
#include <utility>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/keyentry.h"
#include "record/records.h"
#include "screen/mouse/button_paint.h"
#include "screen/mouse/mouse_frames.h"

namespace screen {
namespace {

constexpr uint16_t button_id = 350;
constexpr uint16_t display_button_id = 351;
constexpr uint16_t kill_button_id = 352;

constexpr uint32_t button_fault_flags = msg_flags::io_fault;
constexpr uint32_t kill_fault_flags = 0x30;
constexpr uint16_t full_scale = 100;
constexpr uint16_t least_margin = 4;  // a margin that comes out 0
constexpr uint8_t pressed_state = 3;

constexpr task_flag clip_kept{&PWS::flag_word_2, 0x800};     // the caller keeps its clip
constexpr task_flag free_area_kept{&PWS::flag_word_4, 0x1};  // the free area stays unpainted

// The product is taken in 32 bits, and the division drops the fraction: 5 at scale 125 is 625 /
// 100 = 6. A scale of 0 counts as 100.
uint16_t scaled(uint16_t value, uint16_t scale) {
  return static_cast<uint16_t>(uint32_t{value} * (scale ? scale : full_scale) / full_scale);
}
uint16_t margin(uint16_t value) { return value ? value : least_margin; }

// Needs a handle from first_button_handle up; a smaller one wraps to a huge index, so callers test
// the lower bound first.
size_t slot_of(uint16_t handle) { return handle - first_button_handle; }

bool is_button_handle(uint16_t handle) {
  return handle >= first_button_handle && handle <= last_button_handle;
}

// The request's geometry, scaled to the window unless it is absolute.
display_area geometry_of(const PWS& pws, const button_spec& request) {
  const bool absolute = (request.flags & button_flag::absolute_geometry) != 0;
  const uint16_t h = absolute ? full_scale : pws.h_scale, v = absolute ? full_scale : pws.v_scale;
  display_area area{};
  area.x = scaled(request.x, h);
  area.width = scaled(request.width, h);
  area.e3 = margin(scaled(request.left, h));
  area.e4 = margin(scaled(request.right, h));
  area.y = scaled(request.y, v);
  area.height = scaled(request.height, v);
  area.e1 = margin(scaled(request.top, v));
  area.e2 = margin(scaled(request.bottom, v));
  return area;
}

button_record* new_record(PWS& pws) {
  if (!pws.private_heap) return nullptr;
  try {
    return new (pws.private_heap->allocate(sizeof(button_record))) button_record{};
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The record of a slot, its two object-table blocks (the kept rectangle and the captions) with
// it; the slot is empty again.
void free_button(PWS& pws, size_t slot) {
  button_record* const b = std::exchange(pws.buttons[slot], nullptr);
  if (!b) return;
  b->area.width = 0;
  if (b->rect_entry) {
    basecore::object_op(basecore::remove_area, std::exchange(b->rect_entry, nullptr));
  }
  basecore::buf_free(std::exchange(b->captions, nullptr));
  if (!pws.private_heap || !pws.private_heap->free(b)) {
    error::msg_show(msg_flags::internal, "HeapFree memory error.");
  }
}

uint16_t make_button(PWS& pws, button_spec& request) {
  size_t slot = 0;
  while (slot < pws.buttons.size() && pws.buttons[slot]) ++slot;
  if (slot == pws.buttons.size()) {
    error::msg_show(button_fault_flags, "Out of BUTTON handles");
    return 0;
  }
  button_record* const made = new_record(pws);
  if (!made) {
    error::msg_show(button_fault_flags, "Out of memory for a BUTTON");
    return 0;
  }
  button_record& b = *made;
  // The slot is filled after the allocation has succeeded, so both failure paths leave the table
  // unchanged.
  pws.buttons[slot] = made;
  b.area = geometry_of(pws, request);
  pws.buttons_width += b.area.width;
  // Just the low byte counts: 0x0110 gives 16, while 0x0100 gives 0 and so the default.
  const uint8_t font = static_cast<uint8_t>(request.font_size & 0xFF);
  b.area.font_size = font ? font : static_cast<uint8_t>(gbl().default_font_size[1]);
  for (uint64_t* look : {&request.style_value_1, &request.style_value_2}) {
    if (*look == 0) *look = default_button_look;
  }
  b.area.style_values = {request.style_value_1, request.style_value_2};
  b.level = static_cast<uint8_t>(pws.cur_level);
  b.shown_row = 1;
  b.value = request.value;
  b.flags = request.flags;
  b.state = static_cast<uint8_t>(request.state ? request.state : 1);
  b.hot_key_or_rows = request.hot_key_or_rows;
  b.captions = record::rctmp();
  // Occurrence slot + 1 matches caption_of, which derives it from the handle: slot 2 is handle
  // 1002 and occurrence 3.
  for (int state = 1; b.captions && state <= caption_states; ++state) {
    const char* const caption = request.captions[state - 1];
    field::fld_put(b.captions, state, static_cast<int>(slot) + 1, caption ? caption : "");
  }
  const auto handle = static_cast<uint16_t>(first_button_handle + slot);
  // The first paint shows the state-1 caption whatever state was asked for, but b.state already
  // picks a list button's style.
  paint_button(pws, b, handle, 1);
  return handle;
}

}  // namespace

uint16_t button(button_spec& request) {
  const basecore::trace_scope trace(button_id);
  PWS* const found = find_pws();
  if (!found) return 0;
  PWS& pws = *found;
  if (request.handle == 0) return make_button(pws, request);
  // This test must come before the lookup: get_button_xyz turns handles below 1000 into slot 0,
  // and the wrong button would be repainted.
  if (request.handle < first_button_handle) return 0;
  button_record* const b = get_button_xyz(request.handle);
  if (!b || b->area.width == 0) {
    error::msg_show(button_fault_flags, "Invalid handle sent to BUTTON");
    return 0;
  }
  if (!b->captions) b->captions = record::rctmp();
  // A repaint takes the state alone from the request; geometry, captions and flags stay as made.
  // State 0 is stored as it is, and caption_of reads it as 1.
  b->state = static_cast<uint8_t>(request.state);
  if (b->flags & button_flag::list_button) b->shown_row = static_cast<uint8_t>(pws.button_row);
  paint_button(pws, *b, request.handle, b->state);
  return b->value;
}

void display_button(uint16_t handle, uint16_t state) {
  const basecore::trace_scope trace(display_button_id);
  PWS* const found = find_pws();
  button_record* const b = found ? get_button_xyz(handle) : nullptr;
  if (!b || handle < first_button_handle) return;
  PWS& pws = *found;
  if (b->flags & button_flag::no_repaint) {
    if (b->flags & button_flag::list_button) prompt_mouse_turnon(8, handle);
    return;
  }
  button_spec request{};
  request.handle = handle;
  request.state = state;
  // draw_caption moves the caption one pixel right and down while this is set, so it is cleared as
  // soon as the repaint is done.
  pws.pressed_look = state == pressed_state ? 1 : 0;
  button(request);
  pws.pressed_look = 0;
  if (has_flag(pws, clip_kept) || pws.draw_dc == dc_handle::none) return;
  gfx::SelectClipRgn(pws.draw_dc, gdi_handle::none);
  if (has_flag(pws, free_area_kept)) {
    // free_area holds a width and a height, while the call wants right and bottom edges: 10, 20,
    // 100, 50 excludes up to 110 and 70.
    const auto& [left, top, width, height] = pws.free_area;
    gfx::ExcludeClipRect(pws.draw_dc, left, top, left + width, top + height);
  }
}

button_record* get_button_xyz(uint16_t handle) {
  PWS* const pws = find_pws();
  if (!pws || handle > last_button_handle) return nullptr;
  return pws->buttons[handle < first_button_handle ? 0 : slot_of(handle)];
}

void kill_button(uint16_t handle) {
  const basecore::trace_scope trace(kill_button_id);
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  if (handle < first_button_handle) {
    error::msg_show(kill_fault_flags, "Invalid handle sent to KILL_BUTTON");
    return;
  }
  if (!is_button_handle(handle) || !pws.buttons[slot_of(handle)]) return;
  // The record is read here, so this has to come before free_button.
  if (pws.buttons[slot_of(handle)]->rect_entry) keyentry::flush_keys();
  free_button(pws, slot_of(handle));
  // The right edge alone is zeroed, whichever button set the rectangle last.
  pws.mouse_exclude_rect[2] = 0;
}

// Empty slots need no test, as free_button returns on them.
void release_buttons(PWS& pws) {
  for (size_t slot = 0; slot < pws.buttons.size(); ++slot) free_button(pws, slot);
}

}  // namespace screen
