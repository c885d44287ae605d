/*
 * Paints a button in three steps: it picks a style and keeps or drops the object-table rectangle,
 * has DisplayPrompt draw the area, then sends the caption through get_key in its caption mode. On
 * the way it borrows fields of the work space and of the button's own area, and puts them back
 * before it returns. What stays changed is mouse_exclude_rect, the hot key and the rectangle
 * entry.
 */
#include "screen/mouse/button_paint.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/gbl.h"
#include "common/pws.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/paint_text.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/dc_hold.h"
#include "screen/paint/paint_flags.h"

namespace screen {
namespace {

// Display flags of a button's area.
constexpr uint32_t button_area = 0x20;
constexpr uint32_t with_hot_key = 0x2000;
constexpr uint32_t flag_4 = 0x4;
constexpr uint8_t pressed_state = 3, down_state = 2;
constexpr uint64_t one_pixel_more = 0x1;  // of a style value: the rectangle entry is 1 larger

// Returns a reference, so a list button in the plain style sees the frame colour that paint_button
// has just swapped into pws.style_value.
const display_style& style_of(PWS& pws, const button_record& b) {
  if (!(b.flags & button_flag::list_button)) return gbl().style_flag_label;
  if (b.state == pressed_state) return gbl().style_line_hot;
  if (b.state == down_state) return pws.style_value_hot;
  return pws.style_value;
}

std::string caption_of(const button_record& b, uint16_t handle, uint8_t state) {
  if (!b.captions) return {};
  const int occurrence = handle - first_button_handle + 1;
  // Out-of-range states are clamped: 0 reads state 1 and 7 reads state 3. With text in state 1
  // alone, state 3 reads 3, 2, then 1.
  for (int s = std::clamp<int>(state, 1, caption_states); s >= 1; --s) {
    std::string caption = field::fld_text(b.captions, s, occurrence);
    if (!caption.empty() || s == 1) return caption.substr(0, longest_caption);
  }
  return {};
}

void keep_rectangle(button_record& b) {
  if (!(b.flags & button_flag::keep_rectangle)) {
    if (b.rect_entry)
      basecore::object_op(basecore::remove_area, std::exchange(b.rect_entry, nullptr));
    return;
  }
  // An existing entry is left as it is, so the rectangle keeps the geometry of the paint that made
  // it.
  if (b.rect_entry) return;
  const display_area& a = b.area;
  const int extra = ((a.style_values[0] | a.style_values[1]) & one_pixel_more) ? 1 : 0;
  b.rect_entry = basecore::object_op(
      basecore::make_area, nullptr, static_cast<int16_t>(a.x), static_cast<int16_t>(a.y),
      static_cast<int16_t>(a.width + extra), static_cast<int16_t>(a.height + extra));
}

// The caption through the field engine's paint mode, centred on the area, on the area's patch.
void draw_caption(PWS& pws, display_area& area, const display_style& style, std::string& caption,
                  uint16_t handle, uint16_t hot_key) {
  const display_area kept = area;
  const int32_t width = area.width;
  // With width 100, text 40 and e3 4 the shift is 30 - 4 - 1 = 25. Text wider than the area counts
  // as the area's width, which gives -5 here.
  const int32_t shift =
      (width - std::min(width, keyentry::text_width(caption, &area))) / 2 - area.e3 - 1;
  area.x = static_cast<uint16_t>(area.x + shift);
  area.width = static_cast<uint16_t>(area.width + shift);
  if (pws.pressed_look) {
    area.offset_x = static_cast<uint16_t>(area.offset_x + 1);
    area.offset_y = static_cast<uint16_t>(area.offset_y + 1);
  }
  // The request block is shared through the work space, so a request already in it is saved and
  // put back after the call.
  const field_request kept_request = pws.paint_block;
  field_request& request = pws.paint_block;
  request = field_request{};
  request.text = caption.data();
  request.capacity = caption.size() + 1;
  request.area = &area;
  request.style = style.data();
  request.rows = 1;
  request.line = 1;
  request.draw_flags = draw_flag::draw;
  request.prompt = handle;
  request.key = hot_key;
  request.request_code = keyentry::button_caption;
  {
    const flag_scope transparent(pws, picture_in_area);
    keyentry::get_key(request);
  }
  pws.paint_block = kept_request;
  area = kept;
}

}  // namespace

void paint_button(PWS& pws, button_record& b, uint16_t handle, uint8_t caption_state) {
  const dc_hold lock(pws);
  const display_style kept_value = pws.style_value;
  if (b.flags & button_flag::list_button) {
    pws.style_value[style_field::frame] = pws.style_value[style_field::frame_a];
  }
  const display_style& style = style_of(pws, b);
  keep_rectangle(b);

  uint32_t flags = button_area;
  const bool hot_key = !(b.flags & button_flag::list_button) && b.hot_key_or_rows != 0;
  if (hot_key) {
    flags |= with_hot_key;
    pws.button_hot_key = b.hot_key_or_rows;
  }
  if (b.flags & button_flag::display_flag_4) flags |= flag_4;
  // Both the area and the caption are painted with no anchor prompt; the old one returns at the
  // end.
  const uint16_t anchor = std::exchange(pws.anchor_prompt, 0);
  // A null region removes the clip, so neither device context cuts off part of the button.
  for (const dc_handle dc : {pws.window_dc, pws.back_dc}) {
    if (dc != dc_handle::none) gfx::SelectClipRgn(dc, gdi_handle::none);
  }
  DisplayPrompt(flags, &b.area, &style, "", handle, 0);
  const display_area& a = b.area;
  pws.mouse_exclude_rect = {a.x, a.y, a.x + a.width, a.y + a.height};

  std::string caption = caption_of(b, handle, caption_state);
  // For a list button hot_key_or_rows is a row count, so no hot key is passed.
  if (!caption.empty())
    draw_caption(pws, b.area, style, caption, handle, hot_key ? b.hot_key_or_rows : 0);
  pws.anchor_prompt = anchor;
  pws.style_value = kept_value;
}

}  // namespace screen
