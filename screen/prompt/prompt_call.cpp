// `prompt`: the one call through which handlers repaint, hide, show and change a prompt.
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "screen/paint/dc_hold.h"
#include "screen/paint/display.h"
#include "screen/prompt/attribute_bits.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t prompt_id = 1360;

// Display flags of the repaints.
constexpr uint32_t scrndspl_values = 0x2;
constexpr uint32_t scrndspl_defaults = 0x4;
constexpr uint32_t scrndspl_not_current = 0x4000;
constexpr uint32_t group_line_display = 0x404A;
constexpr uint32_t show_display = 0x103;
constexpr uint32_t display_as_current = 0x8;
constexpr uint32_t display_values = 0x1, display_labels = 0x2, display_both = 0x3;
constexpr uint32_t display_values_only = 0x8000;
constexpr uint32_t display_made_current = 0x4040;

constexpr uint32_t one_prompt_flags = prompt_flag::current | prompt_flag::not_current |
                                      prompt_flag::with_labels_only | prompt_flag::with_values_only;
constexpr uint32_t attribute_flags =
    prompt_flag::set_display_only | prompt_flag::clear_display_only | prompt_flag::set_passed_over |
    prompt_flag::clear_passed_over | prompt_flag::set_switched_off |
    prompt_flag::clear_switched_off;

enum class row { whole, values_group, one_prompt, hide, show, attributes, other };

// The row of the table that acts: the first that the flags name.
row row_of(uint32_t flags) {
  using namespace prompt_flag;
  // The order of the tests decides what a mix of flags does. With whole and hide together the row
  // is whole: no prompt is hidden, and hide only adds the defaults bit in repaint_whole.
  if (flags & whole) return row::whole;
  // An area flag takes values_group out of this row: values_group with with_values_only fails here
  // and is caught by the one_prompt test below, so prompt n is repainted instead of the screen's
  // values.
  if ((flags & values_group) && !(flags & (with_labels_only | with_values_only))) {
    return row::values_group;
  }
  if (flags & one_prompt_flags) return row::one_prompt;
  if (flags & hide) return row::hide;
  if (flags & show) return row::show;
  if (flags & attribute_flags) return row::attributes;
  return row::other;
}

// with_values_only alone gives 1, with_labels_only alone 2, and both or neither 3, so a call that
// names no area paints both.
uint32_t area_bits(uint32_t flags) {
  uint32_t d = 0;
  if (flags & prompt_flag::with_values_only) d |= display_values;
  if (flags & prompt_flag::with_labels_only) d |= display_labels;
  return d != 0 ? d : display_both;
}

// The result is 0 for a number without an item as well as for an item whose link_leader is 0, so
// test for 0 before treating two equal leaders as one group.
uint16_t group_leader(const PWS& pws, uint16_t p) {
  const prompt_item* const item = item_of(pws, p);
  return item ? item->link_leader : 0;
}

void repaint_whole(PWS& pws, uint32_t flags) {
  uint32_t m = area_bits(flags);
  if (flags & prompt_flag::not_current) m |= scrndspl_not_current;
  // clear_flag stands first in the condition so that the one-time request is used up by this
  // repaint even when hide would add the defaults bit anyway.
  if (clear_flag(pws, whole_with_defaults_once) || (flags & prompt_flag::hide)) {
    m |= scrndspl_defaults;
  }
  scrndspl(m);
}

void repaint_values_and_group(PWS& pws) {
  scrndspl(scrndspl_values);
  if (group_leader(pws, pws.cur_prompt) != 0 && !has_flag(pws, no_group_repaint)) {
    pws.paint_word = 0;
    display_prompt(group_line_display);
  }
}

// display_prompt takes no prompt number, so prompt n is painted by moving cur_prompt and cur_line
// to it. Both are put back at the end together with bar_group and bar_line; a return added in
// between would leave the cursor on the wrong prompt.
void repaint_one(PWS& pws, uint32_t flags, uint16_t n) {
  if (pws.cur_prompt == 0) return;
  const uint16_t bar_group = pws.bar_group, bar_line = pws.bar_line;
  const uint16_t current = pws.cur_prompt, line = pws.cur_line;
  const uint16_t group = group_leader(pws, n);

  uint32_t d = 0;
  // With bar_line, n is painted as current only if the bar's group is also the group of the
  // current prompt and of n. With bar_group 3 and both leaders 3 the bit is set; if n has leader 5
  // it is not.
  if ((flags & prompt_flag::current) ||
      ((flags & prompt_flag::bar_line) && bar_group != 0 &&
       bar_group == group_leader(pws, current) && bar_group == group)) {
    d = display_as_current;
  }
  // For example, current with with_values_only gives 0x8 | 0x1 = 0x9.
  if (flags != prompt_flag::values_group) d |= area_bits(flags);
  if (flags & prompt_flag::values_group) d |= display_values_only;
  if (flags & prompt_flag::make_current) {
    d |= display_made_current;
    pws.cur_prompt = n;
  } else if (n != pws.cur_prompt) {
    if (pws.cur_line != 0) pws.cur_line = 1;
    pws.cur_prompt = n;
  }
  if ((flags & prompt_flag::group_first) && group != 0) {
    const uint16_t line_now = pws.cur_line;
    for (int member = 1; member <= pws.prompt_count; ++member) {
      if (member == n || group_leader(pws, member) != group) continue;
      pws.cur_prompt = static_cast<uint16_t>(member);
      pws.cur_line = 0;
      display_prompt(d);
    }
    pws.cur_prompt = n;
    pws.cur_line = line_now;
  }
  // The bar counts only if it stands in n's group. Clearing bar_group here keeps the second
  // hi_lo_bar call below from running for a bar elsewhere; the saved value comes back at the end.
  if (group == 0 || pws.bar_group != group) pws.bar_group = 0;
  display_prompt(d);
  if ((flags & prompt_flag::group_first) && group != 0) hi_lo_bar(1, 0);
  if (pws.bar_group != 0 && (flags & prompt_flag::bar_line)) {
    const flag_scope around(pws, bar_off_by_prompt);
    hi_lo_bar(0, 0);
  }
  pws.bar_group = bar_group;
  pws.bar_line = bar_line;
  pws.cur_line = line;
  pws.cur_prompt = current;
}

// A prompt already hidden returns early, so it is not wiped twice. With paint false only the item
// changes, and a later paint finds it hidden.
void hide(PWS& pws, uint16_t n, bool paint) {
  prompt_item* const item = item_of(pws, n);
  if (!item || item->page_state == page_state_hidden) return;
  item->page_state = page_state_hidden;
  item->attribute_word |= attribute::hidden;
  if (paint) VanishPrompt(n);
}

void show(PWS& pws, uint16_t n, bool paint) {
  prompt_item* const item = item_of(pws, n);
  if (!item) return;
  // Read before the paint and written back after it, so what painting does to page_state does not
  // last. An undecided prompt stays undecided and only loses its hidden bit.
  const bool decided = item->page_state != page_state_undecided;
  if (paint) {
    // The bar is dealt with before the prompt is painted. Unlike in repaint_one, bar_group stays 0
    // afterwards.
    if (pws.bar_state != 0) {
      hi_lo_bar(0, 0);
      pws.bar_group = 0;
    }
    const uint16_t current = pws.cur_prompt, line = pws.cur_line;
    pws.cur_prompt = n;
    pws.cur_line = 1;
    display_prompt(show_display);
    pws.cur_prompt = current;
    pws.cur_line = line;
  }
  item->page_state = decided ? page_state_shown : page_state_undecided;
  item->attribute_word &= ~attribute::hidden;
}

void change_attributes(PWS& pws, uint32_t flags, uint16_t n) {
  if (!item_of(pws, n)) return;
  // All changes are gathered into two masks so that the attribute word is changed in one call. A
  // prompt number of 0 has no item and returned above.
  uint64_t set = 0, clear = 0;
  if (flags & prompt_flag::set_display_only) set |= attribute::display_only;
  if (flags & prompt_flag::set_passed_over) set |= attribute::passed_over;
  if (flags & prompt_flag::set_switched_off) set |= attribute::switched_off;
  if (flags & prompt_flag::clear_display_only) clear |= attribute::display_only;
  if (flags & prompt_flag::clear_passed_over) clear |= attribute::passed_over;
  if (flags & prompt_flag::clear_switched_off) clear |= attribute::switched_off;
  change_attribute_word(pws, n, set, clear);
}

}  // namespace

uint32_t prompt(uint32_t flags, uint16_t n) {
  const basecore::trace_scope trace(prompt_id);
  PWS* const found = find_pws();
  if (!found) return prompt_result;
  PWS& pws = *found;
  // An n of 0 passes this test, since whole and values_group need no prompt number; the rows that
  // change a prompt deal with 0 themselves.
  if (pws.prompt_count == 0 || n > pws.prompt_count) return prompt_result;
  const dc_hold lock(pws);
  const flag_scope in_call(pws, in_prompt_call);

  const row acting = row_of(flags);
  const bool has_dc = pws.draw_dc != dc_handle::none;
  // Without a drawing context the whole repaint stands in for whichever row was asked for. A hide
  // then goes on to hide with paint false, which marks the item but does not call VanishPrompt.
  if (acting == row::whole || !has_dc) {
    repaint_whole(pws, flags);
    // Without a window yet (start entries run before it exists) what the call changes in the
    // prompt is kept, so that the first paint shows it.
    if (has_dc || (acting != row::hide && acting != row::show && acting != row::attributes)) {
      return prompt_result;
    }
  }
  switch (acting) {
    case row::whole: break;
    case row::values_group: repaint_values_and_group(pws); break;
    case row::one_prompt: repaint_one(pws, flags, n); break;
    case row::hide:
      if (n != 0) hide(pws, n, has_dc);
      break;
    case row::show:
      if (n != 0) show(pws, n, has_dc);
      break;
    case row::attributes: change_attributes(pws, flags, n); break;
    case row::other: redisplay(); break;
  }
  return prompt_result;
}

void show_prompt(uint16_t n) { prompt(prompt_flag::show, n); }
void hide_prompt(uint16_t n) { prompt(prompt_flag::hide, n); }

}  // namespace screen
