#include "screen/paint/enlarged_prompt.h"

#include <algorithm>

#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/host/window_buffer.h"
#include "platform/keyentry/paint_text.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/paint/screen_paint.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr int64_t full_scale = 100;
constexpr task_flag mouse_over_prompt{&PWS::flag_word_3, 0x400000};  // show it enlarged
constexpr uint32_t enlarged_paint = 0xB;  // label and value, hot

std::string_view field_of(const PWS& pws, int field, uint16_t prompt) {
  return occurrence_of(pws.screen_record, field, prompt);
}

int64_t number_at(const PWS& pws, int field, uint16_t prompt) {
  return number_of(field_of(pws, field, prompt));
}

int64_t scale(uint16_t percent) { return percent == 0 ? full_scale : percent; }

// An enlarged area from its four fields in design units, scaled as the items are. With
// `keep_own`, a field of 0 keeps the area's own coordinate or size.
void place(const PWS& pws, display_area& area, uint16_t prompt, int y_field, int x_field,
           int width_field, int height_field, bool keep_own) {
  const int64_t fy = number_at(pws, y_field, prompt), fx = number_at(pws, x_field, prompt);
  const int64_t fw = number_at(pws, width_field, prompt);
  const int64_t fh = number_at(pws, height_field, prompt);
  const display_area own = area;
  place_scaled(area, fx, fy, fw, fh, scale(pws.h_scale), scale(pws.v_scale));
  if (!keep_own) return;
  if (fx == 0) area.x = own.x;
  if (fy == 0) area.y = own.y;
  if (fw == 0) area.width = own.width;
  if (fh == 0) area.height = own.height;
}

// A rectangle of the object table for an enlarged area, kept until the prompt shrinks back; no
// wider than the window from its x.
void keep_rectangle(PWS& pws, buf_block*& object, const display_area& area) {
  if (object) return;
  rectangle client{};
  host::GetClientRect(pws.host_window, &client);
  int32_t width = area.width;
  if (client.right > area.x) width = std::min<int32_t>(width, client.right - area.x);
  object = basecore::object_op(basecore::make_area, nullptr, static_cast<int16_t>(area.x),
                               static_cast<int16_t>(area.y), static_cast<int16_t>(width),
                               static_cast<int16_t>(area.height));
}

}  // namespace

bool has_enlarged_value(const PWS& pws, uint16_t prompt) {
  return pws.screen_record && !is_empty(field_of(pws, enlarged_field::mask, prompt));
}

std::string value_mask(const PWS& pws, uint16_t prompt) {
  if (pws.big_prompt == prompt && has_enlarged_value(pws, prompt)) {
    return std::string(field_of(pws, enlarged_field::mask, prompt));
  }
  return std::string(field_of(pws, screen_field::mask, prompt));
}

uint16_t enlarged_typing_width(const PWS& pws, uint16_t prompt) {
  return static_cast<uint16_t>(number_at(pws, enlarged_field::typing_width, prompt) *
                               scale(pws.h_scale) / full_scale);
}

int paint_enlarged(PWS& pws, uint32_t flags) {
  const uint16_t prompt = pws.cur_prompt;
  prompt_item* const item = item_of(pws, prompt);
  if (!item || !pws.screen_record) return 1;
  const std::string label(field_of(pws, enlarged_field::label_text, prompt));
  const bool enlarged_value = has_enlarged_value(pws, prompt);
  if (is_empty(label) && !enlarged_value) return 1;
  if (pws.big_prompt != 0) {
    pws.fit_prompt = pws.fit_width = 0;
  } else {
    // The value fits when it is no wider than the width given for it (the area's when none is).
    const uint16_t room = item->area_width2 != 0 ? item->area_width2 : item->value_area.width;
    const std::string value = field::fld_text(field::screen_data, prompt, pws.cur_line);
    if (prompt != pws.big_candidate && !has_flag(pws, mouse_over_prompt) &&
        keyentry::text_width(value, &item->value_area) <= room) {
      pws.fit_width = room;
      pws.fit_prompt = prompt;
      pws.big_candidate = 0;
      return 1;
    }
  }
  pws.big_candidate = prompt;
  pws.fit_prompt = pws.fit_width = 0;
  const uint16_t group = item->link_leader ? item->link_leader : prompt;
  const prompt_item* const leader = item_of(pws, group);
  pws.list_top = leader && leader->top_line ? leader->top_line : 1;

  if (!is_empty(label)) {
    place(pws, item->label_area, prompt, enlarged_field::label_y, enlarged_field::label_x,
          enlarged_field::label_width, enlarged_field::label_height, false);
  }
  if (pws.big_prompt == 0) {
    if (enlarged_value) {
      place(pws, item->value_area, prompt, enlarged_field::value_y, enlarged_field::value_x,
            enlarged_field::value_width, enlarged_field::value_height, true);
      // The value stops where a label below it begins.
      display_area& value = item->value_area;
      const display_area& above = item->label_area;
      if (above.y > value.y && value.y + value.height > above.y) {
        value.height = static_cast<uint16_t>(above.y - value.y);
      }
    }
    {
      const flag_scope kept(pws, big_prompt_kept);
      pws.big_prompt = prompt;
      pws.big_candidate = prompt;
    }
    keep_rectangle(pws, pws.big_value_object, item->value_area);
    clear_flag(pws, goto_prompt);
  }
  keep_rectangle(pws, pws.big_label_object, item->label_area);
  const std::string mask = value_mask(pws, prompt);
  const std::string shown_label = is_empty(label) ? std::string() : label;
  paint_one_prompt(pws, prompt, (flags & enlarged_paint) | enlarged_paint, {shown_label, mask});
  return painted_enlarged;
}

}  // namespace screen
