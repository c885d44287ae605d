/*
 * Walks the prompts of the current task in order and has those touched by a given rectangle drawn
 * again. Two helpers decide what is left out and what counts as touched. `display_prompt` takes
 * its prompt from `cur_prompt`, so the loop moves the task's cursor for each call and must put it
 * back at the end.
 */
#include "screen/paint/under_message.h"

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "platform/basecore/trace.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t paint_under_msg_id = 325;
constexpr uint32_t plain = 0x3, with_highlight = 0xB;
constexpr uint16_t no_input_exit = 6;  // the input step ended for want of input

// With inclusive edges, an area at y 10 with height 5 still meets a rectangle whose top is 15, but
// not one whose top is 16.
bool meets(const display_area& a, int32_t top, int32_t bottom, int32_t left, int32_t right) {
  return bottom >= a.y && top <= a.y + a.height && right >= a.x && left <= a.x + a.width;
}

// A prompt is left out for its row only when both areas are at y 0; one placed area is enough to
// paint it.
bool skipped(const prompt_item& item) {
  return item.page_state == page_state_hidden ||
         (item.attribute_word & (attribute::hidden | 0x100)) != 0 ||
         attribute::is_scroll_prompt(item.attribute_word) ||
         (item.value_area.y == 0 && item.label_area.y == 0);
}

}  // namespace

void paint_under_msg(int32_t top, int32_t bottom, int32_t left, int32_t right) {
  const basecore::trace_scope trace(paint_under_msg_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  const field_request kept = pws->paint_block;
  const uint16_t current = pws->cur_prompt, line = pws->cur_line;
  const prompt_item* const current_item = item_of(*pws, current);
  // Group 0 means no group, so unlinked prompts do not count as columns of one another.
  const uint16_t group = current_item ? current_item->link_leader : 0;
  for (uint16_t p = 1; p <= pws->prompt_count; ++p) {
    const prompt_item* const item = item_of(*pws, p);
    if (!item) break;
    if (skipped(*item)) continue;
    if (!meets(item->value_area, top, bottom, left, right) &&
        !meets(item->label_area, top, bottom, left, right)) {
      continue;
    }
    pws->cur_prompt = p;
    const bool in_group = group != 0 && item->link_leader == group;
    if (current != 0 && (p == current || p == pws->msg_keep_prompt || in_group)) {
      // A list shows its hot row on the current line; a single value needs no line.
      pws->cur_line = (pws->exit_code == no_input_exit && p == current) || in_group ? line : 0;
      if (item->rows > 1 && pws->cur_line == 0) pws->cur_line = line;
      display_prompt(with_highlight);
    } else {
      pws->cur_line = 1;
      display_prompt(plain);
    }
  }
  pws->paint_block = kept;
  pws->cur_prompt = current;
  pws->cur_line = line;
}

}  // namespace screen
