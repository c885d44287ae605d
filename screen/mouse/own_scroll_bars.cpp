// The screen's own scroll bars, in the two prompt slots reserved after the record's prompts: the
// horizontal one in the next to last, the vertical one in the last.
#include <utility>

#include "common/find_pws.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t make_scrollbar_id = 353;

constexpr uint64_t removed_bar = attribute::hidden | attribute::display_only;
// A block scroll bar; the horizontal one also carries the horizontal bit, so that its thumb and
// zones run along its length.
constexpr uint64_t own_bar = attribute::scroll_prompt | attribute::no_stop;
constexpr uint16_t across_margin = 2;
constexpr uint16_t thumb_extra = 4;  // the thumb is this much longer than the bar is thick
// The frame bits of the bar, and the look of the thumb.
constexpr uint64_t horizontal_bar_frame = 0x8000028;
constexpr uint64_t vertical_bar_frame = 0x8108108;
constexpr uint64_t own_thumb_look = 0x4C000000 | attribute::high(0x8000);

void remove_bar(prompt_item& item) {
  item.attribute_word = removed_bar;
  item.page_state = page_state_hidden;
  for (buf_block*& entry : item.item_objects) {
    if (entry) basecore::object_op(basecore::release_entry, std::exchange(entry, nullptr));
  }
}

void place_bar(prompt_item& item, bool horizontal, uint16_t x, uint16_t y, uint16_t length,
               uint16_t thickness, uint8_t page) {
  item.page_state = page_state_undecided;
  item.attribute_word = own_bar | (horizontal ? attribute::scroll_horizontal : 0);
  item.page_number = page;
  display_area& bar = item.label_area;
  bar.x = x;
  bar.y = y;
  bar.width = horizontal ? length : thickness;
  bar.height = horizontal ? thickness : length;
  const uint16_t arrows = thickness;
  bar.e1 = bar.e2 = horizontal ? across_margin : arrows;
  bar.e3 = bar.e4 = horizontal ? arrows : across_margin;
  const uint64_t frame = horizontal ? horizontal_bar_frame : vertical_bar_frame;
  bar.style_values = {frame, frame};

  display_area& thumb = item.value_area;
  thumb.x = horizontal ? static_cast<uint16_t>(x + thickness) : x;
  thumb.y = horizontal ? y : static_cast<uint16_t>(y + thickness);
  thumb.width = horizontal ? static_cast<uint16_t>(thickness + thumb_extra) : thickness;
  thumb.height = horizontal ? thickness : static_cast<uint16_t>(thickness + thumb_extra);
  thumb.e1 = thumb.e2 = thumb.e3 = thumb.e4 = static_cast<uint16_t>(thickness / 2 + 1);
  thumb.style_values = {own_thumb_look, own_thumb_look};
}

}  // namespace

uint16_t make_scrollbar(int on, int horizontal, uint16_t x, uint16_t y, uint16_t length,
                        uint16_t thickness) {
  const basecore::trace_scope trace(make_scrollbar_id);
  PWS* const found = find_pws();
  if (!found) return 0;
  PWS& pws = *found;
  const uint16_t slot = reserved_bar_slot(pws, horizontal != 0);
  prompt_item* const item = item_of(pws, slot);
  if (!item) return 0;
  item->attribute_word = 0;
  if (!on) {
    remove_bar(*item);
    return 0;
  }
  place_bar(*item, horizontal != 0, x, y, length, thickness, pws.cur_page);
  {
    const flag_scope big_prompt_kept(pws, big_prompt_stays);  // painting the bar shrinks nothing
    screen::prompt(prompt_flag::with_labels_only | prompt_flag::with_values_only, slot);
  }
  return slot;
}

}  // namespace screen
