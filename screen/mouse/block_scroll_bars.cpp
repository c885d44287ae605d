// Block scroll bars: a scroll bar in a linked group (the columns of a list) whose range is the
// group's line count and whose position is the current line less one, so that moving the thumb
// moves the cursor through the lines.
#include <algorithm>
#include <utility>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "platform/field/field.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t connect_scrollbar_id = 317;
constexpr uint16_t vert_scrollbar_block_id = 318;

// A member of the group that the block-bar calls leave alone.
constexpr uint64_t not_connected = attribute::mouse_only;

uint16_t group_of(const PWS& pws, uint16_t prompt) {
  const prompt_item* const item = item_of(pws, prompt);
  return item ? item->link_leader : 0;
}

bool connected_block_bar(const prompt_item& item) {
  return attribute::is_block_bar(item.attribute_word) && !(item.attribute_word & not_connected);
}

// The position after the exit code, or false for a code that does not move the thumb.
bool moved_position(uint16_t exit_code, int64_t rows, int64_t range, int64_t& position) {
  switch (exit_code) {
    case scroll_exit::line_up: position = std::max<int64_t>(position - 1, 0); return true;
    case scroll_exit::line_down: position = std::min(position + 1, range); return true;
    case scroll_exit::page_up: position = std::max<int64_t>(position - rows, 0); return true;
    case scroll_exit::page_down: position = std::min(position + rows, range); return true;
    case scroll_exit::drag: return true;
    default: return false;
  }
}

}  // namespace

void connect_scrollbar() {
  const basecore::trace_scope trace(connect_scrollbar_id);
  PWS* const found = find_pws();
  if (!found || found->cur_prompt == 0 || found->cur_line == 0) return;
  PWS& pws = *found;
  const uint16_t group = group_of(pws, pws.cur_prompt);
  if (group == 0) return;
  int64_t longest = 0;  // among the shown columns before the bar
  for (uint16_t member = group; member <= pws.prompt_count; ++member) {
    const prompt_item* const item = item_of(pws, member);
    if (!item || item->link_leader != group) break;
    if (connected_block_bar(*item)) {
      const auto range = static_cast<uint32_t>(longest);
      set_scrollbar_range(member, range);
      set_thumb_position(member, pws.cur_line - 1, range);
    } else if (!(item->attribute_word & attribute::hidden)) {
      longest = std::max<int64_t>(longest, field::fld_count(field::screen_data, member));
    }
  }
}

void vert_scrollbar_block() {
  const basecore::trace_scope trace(vert_scrollbar_block_id);
  PWS* const found = find_pws();
  if (!found || found->active_scrollbar == 0) return;
  PWS& pws = *found;
  const uint16_t bar = pws.active_scrollbar;
  const prompt_item* const item = item_of(pws, bar);
  const uint16_t group = group_of(pws, pws.cur_prompt);
  if (!item || group == 0 || item->link_leader != group || (item->attribute_word & not_connected)) {
    return;
  }
  const int64_t rows = item_of(pws, group) ? item_of(pws, group)->rows : 1;
  int64_t position = get_thumb_position(bar);
  int64_t range = get_thumb_range(bar);
  if (range == 0) {
    const uint16_t dragged = std::exchange(pws.drag_scrollbar, 0);
    connect_scrollbar();
    pws.drag_scrollbar = dragged;
    // The bar was never connected: it stands where connecting it put it.
    position = get_thumb_position(bar);
    range = get_thumb_range(bar);
  }
  if (moved_position(pws.exit_code, rows, range, position)) {
    if (position + 1 == pws.cur_line && !pws.button_held) return;
    pws.cur_line = static_cast<uint16_t>(position + 1);
  }
  set_thumb_position(bar, position, keep_stored);
  if (pws.prev_prompt == bar) {
    pws.prev_prompt = 0;
    pws.prev_line = pws.cur_line;
  }
  set_flag(pws, goto_prompt);
}

}  // namespace screen
