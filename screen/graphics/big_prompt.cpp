// Giving the enlarged prompt its designed size back and repainting the prompts it covered.
#include <algorithm>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/keyentry.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/paint/display.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/dc_lock_scope.h"

namespace screen {
namespace {

constexpr uint16_t shrink_big_prompt_id = 340;
constexpr uint64_t not_repainted = 0x100;  // of the attribute word
constexpr int64_t full_scale = 100;

struct box {
  int32_t left, top, right, bottom;
};

// The smallest box round both areas, with any gap between them included. Right and bottom are
// exclusive, because x + width is the first column past an area.
box covered(const display_area& a, const display_area& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x + a.width, b.x + b.width),
          std::max(a.y + a.height, b.y + b.height)};
}

// The strict comparisons leave out areas that only touch: one at x 10 with width 20 ends at 30 and
// does not overlap a box whose left is 30.
bool overlaps(const display_area& area, const box& r) {
  return area.x < r.right && r.left < area.x + area.width && area.y < r.bottom &&
         r.top < area.y + area.height;
}

// One stored size of prompt n; an empty one takes the first prompt's, scaled back to design.
int64_t designed_size(const PWS& pws, int field, int n, uint16_t first_current, int64_t scale) {
  const std::string_view text = occurrence_of(pws.screen_record, field, n);
  if (!is_empty(text)) return number_of(text);
  // Takes the window scale out again, because restore_area hands the result to place_scaled
  // together with that scale: a width of 300 at scale 150 gives 300 * 100 / 150 = 200.
  return first_current * full_scale / scale;
}

// The designed area of prompt n, scaled to the window as the items are built.
void restore_area(const PWS& pws, display_area& area, const display_area& first, int n, int x_field,
                  int y_field, int width_field, int height_field) {
  // A scale of 0 counts as 100, which also keeps the division in designed_size away from zero.
  const int64_t h = pws.h_scale == 0 ? full_scale : pws.h_scale;
  const int64_t v = pws.v_scale == 0 ? full_scale : pws.v_scale;
  const int64_t design_x = number_of(occurrence_of(pws.screen_record, x_field, n));
  const int64_t design_y = number_of(occurrence_of(pws.screen_record, y_field, n));
  const int64_t design_w = designed_size(pws, width_field, n, first.width, h);
  const int64_t design_h = designed_size(pws, height_field, n, first.height, v);
  place_scaled(area, design_x, design_y, design_w, design_h, h, v);
}

}  // namespace

void shrink_big_prompt() {
  const basecore::trace_scope trace(shrink_big_prompt_id);
  PWS* const pws = find_pws();
  if (!pws || pws->big_prompt == 0 || has_flag(*pws, big_prompt_kept)) return;
  const dc_lock_scope lock(*pws);
  const uint16_t big = pws->big_prompt;
  const uint16_t current = pws->cur_prompt;
  if (current != big) keyentry::flush_keys();
  // Going through the addresses of the two fields lets the loop null the fields themselves, so no
  // pointer to a removed object stays in the work space. This happens even when the items turn out
  // to be missing below.
  for (buf_block** object : {&pws->big_value_object, &pws->big_label_object}) {
    if (*object) basecore::object_op(basecore::remove_area, *object);
    *object = nullptr;
  }
  set_flag(*pws, shrinking_big_prompt);

  prompt_item* const item = item_of(*pws, big);
  const prompt_item* const first = item_of(*pws, 1);
  if (item && first && pws->screen_record) {
    // Must be taken before restore_area overwrites both areas, as the enlarged extent is needed
    // for the fill and for finding the covered prompts.
    const box old = covered(item->value_area, item->label_area);
    // Copies, because for big prompt 1 `item` and `first` are the same object, and restoring its
    // areas would change the sizes read through `first`.
    const display_area first_label = first->label_area, first_value = first->value_area;
    restore_area(*pws, item->value_area, first_value, big, screen_field::value_x,
                 screen_field::value_y, screen_field::value_width, screen_field::value_width + 1);
    restore_area(*pws, item->label_area, first_label, big, screen_field::label_x,
                 screen_field::label_y, screen_field::label_width, screen_field::label_width + 1);
    // Cleared before the loop so that the prompts painted there no longer find a big prompt in the
    // work space.
    pws->big_prompt = 0;
    // What the enlarged prompt covered shows the window again, then the prompts under it.
    const rectangle uncovered{old.left, old.top, old.right, old.bottom};
    const gdi_handle patch = want_brush(static_cast<int32_t>(pws->style_label[0]));
    if (pws->draw_dc != dc_handle::none) gfx::FillRect(pws->draw_dc, &uncovered, patch);
    if (pws->draw_dc == pws->window_dc && pws->back_dc != dc_handle::none) {
      gfx::FillRect(pws->back_dc, &uncovered, patch);
    }
    const int page = screen_page(0);
    for (uint16_t n = 1; n <= pws->prompt_count; ++n) {
      prompt_item* const other = item_of(*pws, n);
      if (!other || (other->attribute_word & not_repainted) != 0) continue;
      if (!on_page(*pws, n, page)) continue;
      // The big prompt gets no exception: it is painted too if its restored area still meets the
      // old box.
      if (!overlaps(other->value_area, old) && !overlaps(other->label_area, old)) continue;
      if (other->page_state == page_state_hidden) continue;
      // Hidden prompts have already been skipped and keep their state; the others have theirs
      // reset before prompt() paints them.
      other->page_state = page_state_undecided;
      pws->cur_prompt = n;
      // A prompt also counts as current when it shares a nonzero link leader with the current one,
      // so a linked group is shown alike.
      const bool was_current =
          n == current || (other->link_leader != 0 && item_of(*pws, current) &&
                           item_of(*pws, current)->link_leader == other->link_leader);
      const bool same_line = pws->clicked_line == 0 || pws->clicked_line == pws->cur_line;
      prompt(was_current && same_line ? prompt_flag::current : prompt_flag::not_current, n);
    }
  }
  // Needed for the path that skipped the block above; otherwise the next call would try to shrink
  // the same prompt again.
  pws->big_prompt = 0;
  clear_flag(*pws, shrinking_big_prompt);
  pws->link_group_hit = 0;
  // The loop moved cur_prompt to each prompt it painted, so the caller's prompt is put back last.
  pws->cur_prompt = current;
}

}  // namespace screen
