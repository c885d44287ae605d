#include "screen/mouse/hit_test.h"

#include <cstdint>

#include "common/button_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/host/host.h"
#include "platform/keyentry/keyentry.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/area_geometry.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t hit_test_done = 3;  // `hit_test_mark` after a hit test on a painted screen
constexpr uint32_t row_scale = 100;    // rows are measured in hundredths of a pixel first
// A covered prompt among the first four, when the walk ran through, goes to the buttons without
// asking for the arrow first.
constexpr uint16_t first_prompts_without_arrow = 4;
constexpr task_flag report_covered{&PWS::flag_word_5, 0x800};
constexpr task_flag cursor_alone_5{&PWS::flag_word_5, 0x1000};
constexpr task_flag cursor_alone_9{&PWS::flag_word_9, 0x1000};
constexpr task_flag no_ibeam{&PWS::flag_word_9, 0x10};
constexpr uint64_t no_ibeam_attribute = 0x4000;

// What the hit test found so far.
struct hit {
  uint16_t target = 0, line = 0, zone = hit_zone::none;
};

uint32_t result_of(uint16_t target, uint16_t line) { return uint32_t{line} << 16 | target; }

// Inclusive on every edge.
bool inside(const display_area& area, int x, int y) {
  return area.x <= x && x <= area.x + area.width && area.y <= y && y <= area.y + area.height;
}

// Strictly inside the margins (e1 top, e2 bottom, e3 left, e4 right).
bool inside_margins(const display_area& area, int x, int y) {
  return area.y + area.e1 < y && y < area.y + area.height - area.e2 && area.x + area.e3 < x &&
         x < area.x + area.width - area.e4;
}

// The row of a value area under `y`, 1 for the first; at most `rows` (0 only when the row
// rectangles put the mouse above the first row).
uint16_t row_under(const display_area& area, uint16_t rows, int y) {
  const uint16_t divisor = rows ? rows : 1;
  int32_t height = (int32_t{area.height} - area.e2 - area.e1) * int32_t{row_scale} / divisor;
  if (height < 1) height = 1;
  height /= row_scale;
  if (height == 0) height = 1;
  const int32_t from_top = y - area.y - area.e1 + 1;
  uint16_t row = static_cast<uint16_t>((from_top < 0 ? 0 : from_top) / height + 1);
  if (row > rows) row = rows;
  display_area box{};
  get_display_xywd(0, 0, &area, rows, row, &box);
  if (y < box.y) {
    --row;
  } else if (y > box.y + box.height) {
    ++row;
  }
  if (row > rows) row = rows;  // a row of 0 made smaller wraps to a large value
  return row;
}

// The line of a prompt at `row`: a scroll bar's thumb position plus 1; a list's row counted from
// the top line of its group.
uint16_t line_at(const PWS& pws, uint16_t prompt, const prompt_item& item, uint16_t row) {
  if (attribute::is_scroll_prompt(item.attribute_word))
    return static_cast<uint16_t>(get_thumb_position(prompt) + 1);
  uint16_t top = item.top_line;
  if (item.link_leader) {
    const prompt_item* const leader = item_of(pws, item.link_leader);
    if (leader && leader->top_line) top = leader->top_line;
  }
  return top ? static_cast<uint16_t>(row + top - 1) : row;
}

bool of_current_level(const PWS& pws, uint16_t prompt) {
  const prompt_item* const item = item_of(pws, prompt);
  return item && item->prompt_style_byte == pws.cur_level;
}

bool cursor_left_alone(const PWS& pws) {
  return has_flag(pws, cursor_alone_5) || has_flag(pws, cursor_alone_9);
}

// Asks the host for the cursor when the windows show another one.
void request_cursor(PWS& pws, keyentry::cursor_shape shape) {
  const cursor_handle handle = keyentry::load_cursor(shape);
  (shape == keyentry::cursor_shape::ibeam ? gbl().ibeam_cursor : gbl().arrow_cursor) = handle;
  if (gbl().shown_cursor == handle) return;
  host::host_post_command(pws.host_window, &pws, host::WM_COMMAND, host::show_cursor,
                          host::cursor_argument(handle));
}

// The zone of prompt `p` under the mouse, with its row; nothing when neither area is hit.
struct prompt_hit {
  bool found = false;
  uint16_t row = 0, zone = hit_zone::none;
};

prompt_hit prompt_under(const prompt_item& item, int x, int y) {
  if (inside(item.value_area, x, y)) {
    return {true, row_under(item.value_area, item.rows, y),
            inside_margins(item.value_area, x, y) ? hit_zone::value_inside : hit_zone::value_band};
  }
  if (inside(item.label_area, x, y)) {
    return {true, 1,
            inside_margins(item.label_area, x, y) ? hit_zone::label_inside : hit_zone::label_band};
  }
  return {};
}

bool walked_over(const prompt_item& item) {
  return item.page_state == page_state_hidden || (item.attribute_word & attribute::hidden) ||
         (item.value_area.width == 0 && item.label_area.width == 0);
}

// Whether a hit on `found` lies where the big prompt covers it: then the big prompt owns the mouse.
bool under_big_prompt(const PWS& pws, const hit& found, int x, int y) {
  const uint16_t big = pws.big_prompt;
  if (big == 0 || found.target == big || found.target == 0 ||
      found.target >= first_button_target || !of_current_level(pws, big))
    return false;
  const prompt_item* const hit_item = item_of(pws, found.target);
  const prompt_item* const big_item = item_of(pws, big);
  if (!hit_item || !big_item) return false;
  const bool values =
      found.zone == hit_zone::value_band || found.zone == hit_zone::value_inside;
  const display_area& a = values ? hit_item->value_area : hit_item->label_area;
  const display_area& b = values ? big_item->value_area : big_item->label_area;
  const bool overlap = a.x < b.x + b.width && a.y < b.y + b.height &&
                       (a.x >= b.x || a.x + a.width > b.x) && (a.y >= b.y || a.y + a.height > b.y);
  return overlap && (inside(big_item->label_area, x, y) || inside(big_item->value_area, x, y));
}

// The button under the mouse, 40 down to 1; its line is a list button's row negated, 0 outside
// its rows, else the button's value.
bool button_under(const PWS& pws, int x, int y, hit& found) {
  for (int slot = max_buttons - 1; slot >= 0; --slot) {
    const button_record* const button = pws.buttons[slot];
    if (!button || button->area.width == 0 || !inside(button->area, x, y)) continue;
    found.target = static_cast<uint16_t>(first_button_target + slot);
    found.zone = hit_zone::none;
    if (button->flags & button_flag::list_button) {
      const display_area& area = button->area;
      const int rel = y - area.y - area.e1;
      const int rows = button->hot_key_or_rows ? button->hot_key_or_rows : 1;
      int height = (int{area.height} - area.e2 - area.e1) / rows;
      if (height < 1) height = 1;
      const int row = rel / height + 1;
      found.line = rel < 0 || row > rows ? 0 : static_cast<uint16_t>(-row);
    } else {
      found.line = button->value;
    }
    return true;
  }
  return false;
}

}  // namespace

uint32_t is_hot_spot(uint16_t* zone) {
  PWS* const found_pws = find_pws();
  if (!found_pws) return 0;
  PWS& pws = *found_pws;
  if (pws.screen_painted == 0) {
    if (zone) *zone = hit_zone::none;
    return 0;
  }
  gbl().hit_test_mark = hit_test_done;
  pws.list_owner = 0;
  const int x = static_cast<uint16_t>(pws.mouse_x), y = static_cast<uint16_t>(pws.mouse_y);
  const auto write_zone = [&](uint16_t value) {
    if (zone) *zone = value;
  };

  hit found;
  uint16_t free_target = 0, free_line = 0;
  bool second_pass = false;
  enum class next_step { big_prompt, arrow, buttons } step = next_step::arrow;

  const std::array<int32_t, 4>& free = pws.free_area;
  if (free[2] != 0 && free[0] <= x && x <= free[0] + free[2] && free[1] <= y &&
      y <= free[1] + free[3]) {
    free_target = static_cast<uint16_t>(first_free_area_target + (x - free[0]));
    free_line = static_cast<uint16_t>(y - free[1]);
  } else {
    bool walk_ended = false;
    for (uint16_t p = pws.prompt_count; p >= 1 && !walk_ended; --p) {
      const prompt_item* const item = item_of(pws, p);
      if (!item || walked_over(*item)) continue;
      const prompt_hit under = prompt_under(*item, x, y);
      if (!under.found) continue;
      const uint16_t line = line_at(pws, p, *item, under.row);
      const bool display_only = item->attribute_word & attribute::display_only;
      if (found.target == 0 && pws.list_owner == 0 && (display_only || pws.lbx_prompt != 0)) {
        found = {p, line, under.zone};
        if (display_only || item->prompt_style_byte != pws.cur_level) pws.list_owner = p;
      }
      if (!display_only && (found.target == 0 || pws.lbx_prompt == 0)) {
        found = {p, line, under.zone};
      }
      if (pws.big_prompt != 0 && of_current_level(pws, pws.big_prompt) && p != pws.big_prompt)
        continue;
      write_zone(found.zone);
      if (found.target == pws.list_owner) continue;
      walk_ended = true;
    }
    if (walk_ended) {
      step = next_step::big_prompt;
    } else if (found.target != 0 && found.target != pws.list_owner) {
      write_zone(found.zone);
      step = next_step::big_prompt;
    } else if (found.target != 0 && found.target <= first_prompts_without_arrow) {
      step = next_step::buttons;
    }
  }

  for (;;) {
    if (step == next_step::big_prompt) {
      if (under_big_prompt(pws, found, x, y)) {
        pws.list_owner = found.target;
        step = next_step::arrow;
      } else {
        if (!cursor_left_alone(pws)) {
          const prompt_item* const item =
              found.target < first_button_target ? item_of(pws, found.target) : nullptr;
          const bool ibeam = found.zone == hit_zone::value_inside && item &&
                             !(item->attribute_word & no_ibeam_attribute) && !pws.buttons[0] &&
                             !has_flag(pws, no_ibeam);
          request_cursor(pws, ibeam ? keyentry::cursor_shape::ibeam : keyentry::cursor_shape::arrow);
        }
        if (pws.buttons[0] && !second_pass && found.target != pws.prompt_count) {
          second_pass = true;
          step = next_step::buttons;
        } else {
          return result_of(found.target, found.line);
        }
      }
    }
    if (step == next_step::arrow) {
      if (!cursor_left_alone(pws)) request_cursor(pws, keyentry::cursor_shape::arrow);
      step = next_step::buttons;
    }
    // The buttons.
    if (button_under(pws, x, y, found)) {
      write_zone(hit_zone::none);
      step = next_step::big_prompt;
      continue;
    }
    if (!cursor_left_alone(pws)) {
      const cursor_handle arrow = keyentry::load_cursor(keyentry::cursor_shape::arrow);
      pws.task_cursors = {arrow, arrow};
      keyentry::set_cursor(keyentry::cursor_shape::arrow);
    }
    if (free_target != 0) return result_of(free_target, free_line);
    if (has_flag(pws, report_covered)) {
      write_zone(found.zone | hit_zone::covered);
      return result_of(found.target, found.line);
    }
    return second_pass ? result_of(found.target, found.line) : 0;
  }
}

}  // namespace screen
