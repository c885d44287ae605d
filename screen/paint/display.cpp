#include "screen/paint/display.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/window_host.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "screen/paint/dc_hold.h"
#include "screen/paint/enlarged_prompt.h"
#include "screen/paint/paint_flags.h"
#include "screen/paint/screen_paint.h"
#include "screen/prompt/input_step.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr uint16_t redisplay_id = 278;
constexpr uint16_t hi_lo_bar_id = 282;

std::mutex log_mutex;
std::unordered_map<const PWS*, std::vector<display_call>> logs;

}  // namespace

void log_display(const PWS& pws, std::string call, uint32_t flags, const rectangle* area) {
  if (has_flag(pws, painting_held)) return;
  // Every display call paints into the window; what it painted is shown when the pass ends or
  // the task waits for input.
  host::mark_window(pws, nullptr);
  const std::scoped_lock guard(log_mutex);
  logs[&pws].push_back(
      {std::move(call), flags, pws.cur_prompt, pws.cur_line, area ? *area : pws.paint_rect});
}

std::vector<display_call> take_display_log(const PWS& pws) {
  const std::scoped_lock guard(log_mutex);
  const auto found = logs.find(&pws);
  if (found == logs.end()) return {};
  std::vector<display_call> calls = std::move(found->second);
  logs.erase(found);
  return calls;
}

namespace {

constexpr uint16_t display_prompt_id = 321;
constexpr uint16_t prompt_step_id = 322;
constexpr uint32_t highlight = 0x8, line_hot = 0x800, hot_any = 0x818;
constexpr uint32_t plain_group = 0x3;       // label and value, no highlight
constexpr uint32_t member_values = 0x80A;   // the other columns of the entered group
constexpr uint32_t redisplay_flags = 0x8002;
constexpr uint32_t leader_values = 0x40;
constexpr uint16_t first_unpainted = 1000;  // prompt numbers from here on are never painted
constexpr uint32_t enlarged_entry = 0x44B;  // the enlarged form, label and value, hot
constexpr uint32_t bar_on_current_line = 0x1A00;
constexpr uint16_t hover_move_event = 525, release_event = 504, held_event = 507;
constexpr uint64_t no_bar_group = 0x40000000;  // of a group's first prompt: its lists carry no bar
constexpr task_flag mouse_over_prompt{&PWS::flag_word_3, 0x400000};  // show it enlarged

bool member_painted(const PWS& pws, uint16_t k, uint16_t group) {
  const prompt_item* const item = item_of(pws, k);
  return item && item->link_leader == group && !attribute::is_scroll_prompt(item->attribute_word);
}

// Paints every member of a linked group (its first prompt upward while they share it) but `skip`.
void paint_group(PWS& pws, uint16_t group, uint16_t skip, uint32_t flags) {
  const uint16_t prompt = pws.cur_prompt, line = pws.cur_line;
  for (uint16_t k = group; item_of(pws, k) && item_of(pws, k)->link_leader == group; ++k) {
    if (k == skip || !member_painted(pws, k, group)) continue;
    pws.cur_prompt = k;
    paint_one_prompt(pws, k, flags & ~leader_values);
    pws.cur_line = line;
  }
  pws.cur_prompt = prompt;
  pws.cur_line = line;
}

// A date prompt keeps its values as eight digits: a value written in the bracket forms is read
// as a date and stored as such before it is painted.
void settle_dates(uint16_t prompt) {
  const int count = field::fld_count(field::screen_data, prompt);
  for (int n = 1; n <= count; ++n) {
    const std::string value = field::fld_text(field::screen_data, prompt, n);
    if (value.find('[') == std::string::npos) continue;
    field::fld_store(field::screen_data, prompt, n, text::date_to_digits8(text::text_to_date2(value)));
  }
}

// Brings the list's window of rows to `cur_line`: the new first line goes into the group's first
// prompt and, as decimal text, into its screen field. True when the list scrolled.
bool scroll_to_line(PWS& pws, const prompt_item& item, uint16_t prompt) {
  const uint16_t group = item.link_leader ? item.link_leader : prompt;
  prompt_item* const leader = item_of(pws, group);
  const uint16_t top = leader && leader->top_line ? leader->top_line : 1;
  pws.list_top = top;
  const uint16_t line = pws.cur_line;
  if (line == 0 || (line >= top && line <= top + item.rows - 1)) return false;
  const int wanted = line < top ? line : line - item.rows + 1;
  const auto new_top = static_cast<uint16_t>(std::max(1, wanted));
  pws.list_top = new_top;
  if (leader) leader->top_line = new_top;
  field::fld_store(pws.screen_record, screen_field::top_line, group, std::to_string(new_top));
  return true;
}

// Whether the cursor's arrival at `prompt` draws the bar across its list: the interactive step
// at a line of a linked group other than the bar's. A line painted hot for a caller (`hilite`,
// `prompt`) leaves the bar where it is.
bool bar_follows(const PWS& pws, const prompt_item& item, uint32_t flags) {
  if (!(flags & display_flag::input) || !(flags & hot_any) || item.link_leader == 0) return false;
  if (has_flag(pws, shrinking_big_prompt) || has_flag(pws, hover_mode) ||
      has_flag(pws, painting) || (pws.button_held && pws.drag_started)) {
    return false;
  }
  const prompt_item* const leader = item_of(pws, item.link_leader);
  if (leader && (leader->attribute_word & no_bar_group)) return false;
  return pws.bar_state != 1 || pws.bar_group != item.link_leader || pws.bar_line != pws.cur_line;
}

// Shows the prompt enlarged when it has an enlarged value and the cursor arrives at it (or the
// mouse is over it). True when it was, so that the step goes on at the enlarged value.
bool enlarge_on_entry(PWS& pws, uint16_t prompt, uint32_t flags) {
  if (pws.enlarging || !((flags & display_flag::input) || has_flag(pws, mouse_over_prompt)) ||
      prompt == pws.big_prompt || !has_enlarged_value(pws, prompt)) {
    pws.big_candidate = 0;
    return false;
  }
  if (pws.big_prompt != 0) shrink_big_prompt();
  pws.active_thumb_pos = pws.active_thumb_pos == 0 ? ~uint32_t{0} : 0;
  clear_flag(pws, flush_keys_on_move);  // what is typed next belongs to the enlarged value
  pws.enlarging = 1;
  const uint16_t target = pws.mouse_target;
  const int answer = display_prompt(enlarged_entry);
  pws.mouse_target = target;
  pws.enlarging = 0;
  return answer == painted_enlarged;
}

// The work for the current prompt: its label and value painted as the flags ask, the list
// scrolled to `cur_line`, the enlarged form and the bar on arrival, then the input step when the
// flags ask for it.
int prompt_step(PWS& pws, uint32_t flags) {
  const basecore::trace_scope trace(prompt_step_id);
  const uint16_t prompt = pws.cur_prompt;
  if (prompt == 0 || prompt >= first_unpainted) return 0;
  prompt_item* const item = item_of(pws, prompt);
  if (!item) return 0;
  dc_hold lock(pws);
  // An enlarged prompt goes back to its size when another one is painted, unless it is kept.
  if (!(flags & enlarged_form) && pws.big_prompt != 0 && pws.big_prompt != prompt &&
      !has_flag(pws, big_prompt_stays) && !has_flag(pws, mouse_over_prompt) &&
      pws.mouse_event != hover_move_event) {
    shrink_big_prompt();
  }
  if (flags & display_flag::page_hidden) {
    // Painted as hidden: where it stood the window shows.
    erase_prompt(pws, prompt);
    return 1;
  }
  if (item->attribute_word & attribute::date_prompt_bit) settle_dates(prompt);
  if (flags & enlarged_form) return paint_enlarged(pws, flags);
  const bool interactive = (flags & display_flag::input) != 0;
  // The bar leaves the list that the cursor leaves.
  if (interactive && pws.bar_state == 1 && pws.bar_group != 0 && (flags & hot_any) &&
      item->link_leader != pws.bar_group && !has_flag(pws, hover_mode)) {
    hi_lo_bar(0, flags);
  }
  if (item->rows <= 1) {
    pws.list_top = 1;
    if (pws.cur_line > 1) pws.cur_line = 1;
  } else if (scroll_to_line(pws, *item, prompt)) {
    const uint16_t group = item->link_leader ? item->link_leader : prompt;
    if (item->link_leader) paint_group(pws, group, prompt, flags & ~(hot_any | display_flag::labels));
  }
  if (pws.cur_line == 0 && interactive) pws.cur_line = 1;
  clear_prompt_dirty(pws, prompt);
  // Each column of a list shows its own values.
  uint32_t paint = flags & ~(display_flag::input | display_flag::page_hidden |
                             display_flag::page_shown | leader_values);
  // The enlarged prompt keeps its enlarged value and label.
  const bool enlarged = pws.big_prompt == prompt && has_enlarged_value(pws, prompt);
  const std::string mask = enlarged ? value_mask(pws, prompt) : std::string();
  if (enlarged) paint &= ~display_flag::labels;
  const uint16_t painted = paint_one_prompt(pws, prompt, paint, {{}, mask});
  if (enlarge_on_entry(pws, prompt, flags) && !interactive) return 1;
  if (bar_follows(pws, *item, flags)) hi_lo_bar(1, flags | bar_on_current_line);
  if (!interactive) return painted;
  lock.release();
  return run_input_step(pws, flags);
}

// A column of the enlarged prompt's list is repainted only beside the enlarged value: clipped to
// the part left or right of it, from its label down. False when it lies wholly under it.
bool clip_beside_big_prompt(PWS& pws, uint16_t n) {
  const prompt_item* const big = item_of(pws, pws.big_prompt);
  const prompt_item* const member = item_of(pws, n);
  if (!big || !member || n == pws.big_prompt || big->link_leader == 0 ||
      big->link_leader != member->link_leader) {
    return true;
  }
  const int32_t bx = big->value_area.x, bright = bx + big->value_area.width;
  const display_area& a = member->value_area;
  int32_t left = a.x, right = bx;
  if (a.x >= bx) {
    if (a.x + a.width <= bright) return false;
    left = bright;
    right = a.x + a.width;
  }
  const gdi_handle region = gfx::CreateRectRgn(left, member->label_area.y, right, a.y + a.height);
  gfx::SelectClipRgn(pws.draw_dc, region);
  if (pws.back_dc != dc_handle::none) gfx::SelectClipRgn(pws.back_dc, region);
  gfx::DeleteObject(region);
  return true;
}

void release_clip(PWS& pws) {
  gfx::SelectClipRgn(pws.draw_dc, gdi_handle::none);
  if (pws.back_dc != dc_handle::none) gfx::SelectClipRgn(pws.back_dc, gdi_handle::none);
}

// A column of the lit line's list that was painted again gets the bar back on that line, so that
// a value a handler changed on the line being worked at does not put out the bar in its column.
void relight_bar_row(PWS& pws, uint16_t k) {
  if (pws.bar_state != 1 || pws.bar_group == 0 || pws.bar_busy) return;
  const prompt_item* const member = item_of(pws, k);
  if (!member || attribute::is_scroll_prompt(member->attribute_word)) return;
  if (k != pws.bar_group && member->link_leader != pws.bar_group) return;
  paint_value_row(pws, k, pws.bar_line, bar_style(pws));
}

}  // namespace

void redisplay() {
  const basecore::trace_scope trace(redisplay_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  if (!(pws->dirty_prompts[0] & 1)) return;
  if (has_flag(*pws, full_paint_running)) return;
  log_display(*pws, "redisplay", 0);
  const dc_hold lock(*pws);
  // The enlarged prompt stays so while the cursor (or the mouse) works at it; otherwise it goes
  // back to its size first.
  std::optional<flag_scope> big_kept;
  if (pws->big_prompt != 0) {
    const uint16_t event = pws->mouse_event;
    if (pws->big_prompt == pws->cur_prompt || event == release_event ||
        event == held_event || event == hover_move_event) {
      big_kept.emplace(*pws, big_prompt_stays);
    } else {
      keyentry::flush_keys();
      shrink_big_prompt();
    }
  }
  const auto marks = pws->dirty_prompts;
  pws->dirty_prompts.fill(0);
  const uint16_t prompt = pws->cur_prompt, line = pws->cur_line;
  for (size_t k = 1; k < marks.size() * 8; ++k) {
    if (!(marks[k / 8] & (1u << (k % 8)))) continue;
    if (!item_of(*pws, static_cast<int>(k))) break;
    pws->cur_prompt = static_cast<uint16_t>(k);
    pws->cur_line = k == prompt ? line : 1;
    if (big_kept && !clip_beside_big_prompt(*pws, static_cast<uint16_t>(k))) continue;
    const int answer = display_prompt(redisplay_flags);
    release_clip(*pws);
    if (answer == 0) break;
    // The current prompt among them is painted hot again by its own input step.
    relight_bar_row(*pws, static_cast<uint16_t>(k));
  }
  pws->cur_prompt = prompt;
  pws->cur_line = line;
  host::present_window(*pws);
}

int display_prompt(uint32_t flags) {
  const basecore::trace_scope trace(display_prompt_id);
  PWS* const pws = find_pws();
  if (!pws || pws->cur_prompt == 0) return 0;
  prompt_item* const item = item_of(*pws, pws->cur_prompt);
  if (!item) return 0;
  log_display(*pws, "display_prompt", flags);
  if (flags & display_flag::page_hidden) item->page_state = page_state_hidden;
  if (flags & display_flag::page_shown) item->page_state = page_state_shown;
  const dc_hold lock(*pws);
  // The other columns of a linked list follow the cursor: the group it left is painted plain,
  // the group it entered with the current line hot.
  const uint16_t group = item->link_leader;
  if (!pws->bar_busy) {
    if (group != 0 && group == pws->link_group) {
      pws->link_group_hit = 1;
    } else if (pws->link_group != 0 && (flags & highlight)) {
      pws->link_group_hit = 0;
      const uint16_t line = pws->cur_line;
      pws->cur_line = pws->entered_line;
      const prompt_item* const big = item_of(*pws, pws->big_prompt);
      if (big && big->link_leader == pws->link_group) shrink_big_prompt();
      paint_group(*pws, pws->link_group, 0, plain_group);
      pws->cur_line = line;
      pws->link_group = 0;
    }
    if (group != 0 && pws->link_group == 0 && (flags & (highlight | line_hot))) {
      pws->link_group = group;
      paint_group(*pws, group, pws->cur_prompt, (flags & 0x4040) | member_values);
      flags |= highlight | line_hot;
    }
  }
  if ((flags & display_flag::input) && pws->cur_line == 0) pws->cur_line = 1;
  return prompt_step(*pws, flags);
}

namespace {

// The bar runs across every column of its group that shows its line.
void paint_bar(PWS& pws, bool on) {
  pws.bar_state = on ? 1 : 0;
  const dc_hold lock(pws);
  ++pws.bar_busy;
  const uint16_t group = pws.bar_group;
  const display_style bar = bar_style(pws);
  const display_style& style = on ? bar : pws.style_value;
  for (uint16_t k = group; k != 0 && item_of(pws, k); ++k) {
    const prompt_item* const member = item_of(pws, k);
    if (k != group && member->link_leader != group) break;
    if (!attribute::is_scroll_prompt(member->attribute_word)) {
      paint_value_row(pws, k, pws.bar_line, style);
    }
    if (member->link_leader == 0) break;
  }
  --pws.bar_busy;
}

}  // namespace

void hi_lo_bar(int on, uint32_t flags) {
  const basecore::trace_scope trace(hi_lo_bar_id);
  PWS* const pws = find_pws();
  if (!pws || pws->bar_busy) return;
  log_display(*pws, on ? "hi_lo_bar on" : "hi_lo_bar off", flags);
  const prompt_item* const item = item_of(*pws, pws->cur_prompt);
  if (on) {
    const uint16_t group = item ? (item->link_leader ? item->link_leader : pws->cur_prompt) : 0;
    if (pws->bar_state == 1 && pws->bar_group == group && pws->bar_line == pws->cur_line) return;
    if (pws->bar_state == 1) paint_bar(*pws, false);
    pws->bar_group = group;
    pws->bar_line = pws->cur_line;
  } else if (pws->bar_state == 0) {
    return;
  }
  paint_bar(*pws, on != 0);
  if (!on) pws->bar_group = pws->bar_line = 0;
}

void hot_spot_onoff(PWS&, int, bool) {}

}  // namespace screen
