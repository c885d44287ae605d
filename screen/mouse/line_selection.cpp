/*
 * Paints and moves the dragged selection of a list. It works on `select_from` and `select_to` in
 * PWS and treats a list as a group of prompts whose first shown line is kept on the group's
 * leader. Extending moves only `select_to`, scrolls the leader when that line falls outside the
 * rows, then repaints through the drawing function, which reads the new end and top.
 */
#include "screen/mouse/line_selection.h"

#include <algorithm>
#include <string>

#include "common/pws.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/keyentry/paint_text.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/paint/dc_hold.h"
#include "screen/paint/screen_paint.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr task_flag drawing_selected{&PWS::flag_word_2, keyentry::draw_selected};

uint16_t leader_of(const PWS& pws, uint16_t prompt) {
  const prompt_item* const item = item_of(pws, prompt);
  return item && item->link_leader ? item->link_leader : prompt;
}

// The columns of the list: the group's members that show values, or the prompt alone.
template <typename Each>
void for_each_column(const PWS& pws, uint16_t prompt, Each each) {
  const prompt_item* const item = item_of(pws, prompt);
  if (!item) return;
  if (item->link_leader == 0) {
    each(prompt);
    return;
  }
  // Members of a group have consecutive numbers from the leader on, and the leader must name
  // itself in `link_leader`; the first item with another leader, or no item, ends the walk.
  for (uint16_t k = item->link_leader; const prompt_item* member = item_of(pws, k); ++k) {
    if (member->link_leader != item->link_leader) break;
    if (!attribute::is_scroll_prompt(member->attribute_word)) each(k);
  }
}

uint16_t first_shown(const PWS& pws, uint16_t prompt) {
  const prompt_item* const leader = item_of(pws, leader_of(pws, prompt));
  return leader && leader->top_line ? leader->top_line : 1;
}

// The lines the list holds: the most any of its columns has.
int lines_held(const PWS& pws, uint16_t prompt) {
  int most = 0;
  for_each_column(pws, prompt, [&](uint16_t k) {
    most = std::max(most, field::fld_count(field::screen_data, k));
  });
  return most;
}

}  // namespace

void draw_selection(PWS& pws, uint16_t prompt, uint16_t except, bool keep_bar) {
  const prompt_item* const item = item_of(pws, prompt);
  if (!item || item->rows <= 1) return;
  const dc_hold lock(pws);
  const uint16_t group = leader_of(pws, prompt);
  const uint16_t from = std::min(pws.select_from, pws.select_to);
  const uint16_t to = std::max(pws.select_from, pws.select_to);
  const uint16_t top = first_shown(pws, prompt);
  const bool barred = keep_bar && pws.bar_state == 1 && pws.bar_group == group;
  for (uint16_t line = top; line < top + item->rows; ++line) {
    if (line == except || (barred && line == pws.bar_line)) continue;
    // If either end is 0, `from` is 0 and each row is drawn plain.
    const bool selected = from != 0 && line >= from && line <= to;
    assign_flag(pws, drawing_selected, selected);
    for_each_column(pws, prompt,
                    [&](uint16_t k) { paint_value_row(pws, k, line, pws.style_value); });
  }
  // The flag lives in PWS, so left set it would carry over into later painting.
  clear_flag(pws, drawing_selected);
}

bool extend_selection(PWS& pws, uint16_t prompt, bool down) {
  prompt_item* const item = item_of(pws, prompt);
  if (!item || item->rows <= 1 || pws.select_to == 0) return false;
  const int held = lines_held(pws, prompt);
  const int end = pws.select_to + (down ? 1 : -1);
  // Checked before anything changes, so a refused step leaves selection and scroll as they were.
  if (end < 1 || end > held) return false;
  pws.select_to = static_cast<uint16_t>(end);
  const uint16_t group = leader_of(pws, prompt);
  prompt_item* const leader = item_of(pws, group);
  const uint16_t top = first_shown(pws, prompt);
  int new_top = top;
  if (end < top) new_top = end;
  if (end >= top + item->rows) new_top = end - item->rows + 1;
  const bool scrolled = new_top != top && leader;
  if (scrolled) {
    // The item and the screen record both hold the top line, so both are written, under the
    // leader's number.
    leader->top_line = static_cast<uint16_t>(new_top);
    field::fld_store(pws.screen_record, screen_field::top_line, group, std::to_string(new_top));
  }
  // A scrolled list shows other lines in every row, the bar's too.
  draw_selection(pws, prompt, 0, !scrolled);
  return true;
}

}  // namespace screen
