/*
 * Works out the rectangle and style of a popup's window and leaves them in the caller's work
 * space. The designed size comes from prompt 2 of the record, is scaled by the caller's
 * percentages, and is then centred in the caller's client area or in the host's client window.
 * `window_rect` serves both as input and as result, so the area must be read before the rectangle
 * is stored.
 */
#include "screen/task/popup_placement.h"

#include <algorithm>

#include "common/gbl.h"
#include "common/pws.h"
#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "platform/host/window_buffer.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr int size_prompt = 2;  // its areas give a popup its size
constexpr uint32_t popup_style_mask = 0xFF30FFFF;
constexpr uint32_t popup_placed_flag = 0x8;  // of `flag_word_8`
constexpr size_t client_window = 0, side_window = 5;

// The cast keeps the low 16 bits, so the result lies between 0 and 65535.
int number_at(buf_block* record, int field) {
  return static_cast<uint16_t>(
      basecore::text_to_int64(field::fld_text(record, field, size_prompt)));
}

}  // namespace

extent popup_design_size(buf_block* record) {
  namespace f = screen_field;
  const int label_x = number_at(record, f::label_x), label_y = number_at(record, f::label_y);
  const int value_x = number_at(record, f::value_x), value_y = number_at(record, f::value_y);
  const int label_w = number_at(record, f::label_width);
  const int label_h = number_at(record, f::label_width + 1);
  const int value_w = number_at(record, f::value_width);
  const int value_h = number_at(record, f::value_width + 1);
  // The span runs from the smaller start to the larger end. With a label at x 10, width 50, and a
  // value at x 70, width 100, it is max(60, 170) - min(10, 70) = 160.
  return {static_cast<uint32_t>(std::max(label_w + label_x, value_w + value_x) -
                                std::min(label_x, value_x)),
          static_cast<uint32_t>(std::max(label_h + label_y, value_h + value_y) -
                                std::min(label_y, value_y))};
}

void place_popup(PWS& caller, buf_block* record) {
  const extent designed = popup_design_size(record);
  // A scale of 0 counts as 100 percent, and the 100 stays in the caller.
  if (caller.h_scale == 0) caller.h_scale = 100;
  if (caller.v_scale == 0) caller.v_scale = 100;
  const uint32_t width = designed.width * caller.h_scale / 100;
  const uint32_t height = designed.height * caller.v_scale / 100;

  const rectangle side = host::host_window_area(side_window);
  const int side_width = side.right - side.left;
  const bool has_parent = caller.pws_parent.load() != nullptr;
  rectangle area;
  if (has_parent && caller.host_window != window_handle::none) {
    const extent client = host::host_client_size(caller);
    area = {caller.window_rect.left, caller.window_rect.top,
            caller.window_rect.left + static_cast<int32_t>(client.width),
            caller.window_rect.top + static_cast<int32_t>(client.height)};
  } else {
    area = host::host_window_area(client_window);
    // Room for the side window is taken off here, and without a parent the shift below moves the
    // popup past it. With a client window from 0 to 1000, a side width of 200 and a popup 300
    // wide, left is 400 - 150 + 200 = 450.
    area.right -= side_width;
  }
  const int32_t area_width = area.right - area.left, area_height = area.bottom - area.top;
  int32_t left = area_width / 2 + area.left - static_cast<int32_t>(width / 2);
  const int32_t top = area_height / 2 + area.top - static_cast<int32_t>(height / 2);
  if (!has_parent) left += side_width;
  caller.window_rect = {left, top, left + static_cast<int32_t>(width),
                        top + static_cast<int32_t>(height)};
  // The mask drops bits 16 to 19, 22 and 23 of the default style.
  caller.window_style = gbl().default_window_style & popup_style_mask;
  caller.popup_placed = 1;
  caller.flag_word_8.set(popup_placed_flag);
}

}  // namespace screen
