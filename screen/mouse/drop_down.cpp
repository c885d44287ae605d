/*
 * Finds the drop-down arrow in a side margin of a prompt's value area, and tests the mouse against
 * that rectangle. Painting does not use the rectangle: DisplayPrompt draws the arrow while
 * painting_arrow is set. auto_list_box opens the choice list and uses lbx_prompt, shared through
 * the work space, to hold back a second opening while the first is still noted there.
 */
#include "screen/mouse/drop_down.h"

#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "platform/dbselect/choice_list.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/paint/area_geometry.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/paint_flags.h"

namespace screen {
namespace {

constexpr uint16_t paint_lbx_button_id = 328;
constexpr uint16_t touching_lbx_button_id = 329;
constexpr uint16_t auto_list_box_id = 330;

constexpr uint16_t least_arrow_margin = 10;
constexpr uint16_t right_arrow_inset = 3;
constexpr uint32_t auto_list_mark = 0x4000000;  // of `flag_word_3`: the loop's mark
constexpr uint32_t list_ended_again = 0x1;      // of `flag_word_2`
constexpr uint16_t exit_list_again = 53;
constexpr uint32_t pressed_flags = 0x8, normal_flags = 0x800;

bool grouped(const prompt_item& a, const prompt_item* b) {
  return b && a.link_leader != 0 && b->link_leader == a.link_leader;
}

}  // namespace

bool arrow_rectangle(PWS& pws, uint16_t prompt, uint16_t row, rectangle& out) {
  const prompt_item* const item = prompt_target(pws, prompt);
  if (!item) return false;
  const display_area& area = item->value_area;
  int32_t x = 0, width = 0;
  // The wider margin holds the arrow, the right one on a tie.
  if (area.e4 >= least_arrow_margin && area.e4 >= area.e3) {
    const prompt_item* const next = item_of(pws, prompt + 1);
    x = area.x + area.width - area.e4;
    // With x 100, width 80 and e4 16 the arrow starts at 164 and is 13 wide; before a grouped
    // prompt whose e3 is 2 it is 16 - 2 + 1 = 15 wide.
    width = grouped(*item, next) ? area.e4 - next->value_area.e3 + 1 : area.e4 - right_arrow_inset;
  } else if (area.e3 >= least_arrow_margin) {
    const prompt_item* const before = prompt > 1 ? item_of(pws, prompt - 1) : nullptr;
    // k moves the left edge and shortens the width by as much, so the right edge stays at area.x +
    // e3.
    const int32_t k = grouped(*item, before) ? before->value_area.e4 - 1 : 1;
    x = area.x + k;
    width = area.e3 - k;
  } else {
    return false;  // no margin holds an arrow: nothing to touch
  }
  int32_t y = 0, height = 0;
  if (item->rows <= 1) {
    // One pixel more than the margins leave, above and below: y 50, height 20 and margins of 3
    // give 52 to 68 rather than 53 to 67.
    y = area.y + area.e1 - 1;
    height = area.height - area.e2 - area.e1 + 2;
  } else {
    // get_display_xywd is given no prompt number, so cur_prompt names the prompt during the call
    // and is restored right after.
    const uint16_t current = pws.cur_prompt;
    pws.cur_prompt = prompt;
    display_area cell{};
    get_display_xywd(0, 0, &area, whole_cells, row, &cell);
    pws.cur_prompt = current;
    y = static_cast<int16_t>(cell.y);
    height = cell.height;
  }
  out = {x, y, x + width, y + height};
  return true;
}

int touching_lbx_button(uint16_t prompt, uint16_t row) {
  const basecore::trace_scope trace(touching_lbx_button_id);
  PWS* const pws = find_pws();
  rectangle arrow{};
  if (!pws || !arrow_rectangle(*pws, prompt, row, arrow)) return 0;
  const int32_t x = pws->mouse_x, y = pws->mouse_y;
  return x >= arrow.left && x <= arrow.right && y >= arrow.top && y <= arrow.bottom ? 1 : 0;
}

void paint_lbx_button(int pressed, uint16_t prompt, uint16_t row) {
  const basecore::trace_scope trace(paint_lbx_button_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  if (const prompt_item* const item = prompt_target(*pws, prompt)) {
    set_flag(*pws, painting_arrow);
    DisplayPrompt(pressed ? pressed_flags : normal_flags, &item->value_area, &pws->style_value_hot,
                  "", prompt, row);
    clear_flag(*pws, painting_arrow);
  }
  // Recorded even when prompt_target finds nothing to paint.
  assign_flag(*pws, arrow_drawn_pressed, pressed != 0);
}

void auto_list_box() {
  const basecore::trace_scope trace(auto_list_box_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  const prompt_item* const item = prompt_target(*pws, pws->cur_prompt);
  const bool automatic =
      item && (item->attribute_word & attribute::auto_list_box) == attribute::auto_list_box;
  // An lbx_prompt still set from an earlier opening blocks a new one: this call then falls through
  // and clears it, so the next call may open the list again.
  if (automatic && pws->lbx_prompt == 0 &&
      (is_rows_type(*pws, pws->cur_prompt) || !mouse_left_down())) {
    pws->lbx_prompt = pws->cur_prompt;
    pws->lbx_line = pws->cur_line;
    dbselect::list_show();
    if (pws->exit_code == exit_list_again) pws->flag_word_2.set(list_ended_again);
    return;
  }
  pws->flag_word_3.clear(auto_list_mark);
  pws->lbx_prompt = 0;
}

}  // namespace screen
