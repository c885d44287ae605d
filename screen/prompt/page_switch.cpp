// Switching the page of a multi-page screen, and choosing the prompt to go to on it.
#include "screen/prompt/page_switch.h"

#include <cstdlib>
#include <utility>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/trace.h"
#include "platform/basecore/wait.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "screen/graphics/drawing.h"
#include "screen/paint/dc_hold.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t swap_page_id = 266;
constexpr int remembered_pages = 10;
// Starting value of the nearest-member search: a group member this far away or farther is not
// chosen.
constexpr int64_t too_far = 10'000;
constexpr uint64_t not_for_group_move = 0x24002;  // display only, 0x4000, hidden
constexpr uint64_t not_for_page_start = 0x34002;  // and passed over
constexpr uint32_t lists_running = 0x800;         // of `flag_word_2`

bool listed(const PWS& pws, int p, int page) {
  return pws.screen_record &&
         page_listed_in(field::fld_text(pws.screen_record, screen_field::page_number, p), page);
}

// Tries in order a member of the kept prompt's linked group, the kept prompt itself when a move to
// it is pending, the position remembered for the page, and the first prompt of the page that can
// be stopped at. The first three apply only up to page 10, the size of the remembered arrays.
// Whichever choice wins leaves `goto_prompt` set.
void choose_on_page(PWS& pws, int page, int kept) {
  const prompt_item* const k = item_of(pws, kept);
  if (page <= remembered_pages && k && k->link_leader != 0) {
    const int leader = k->link_leader;
    int64_t best = too_far;
    int chosen = 0;
    for (int j = leader + 1; item_of(pws, j + 1) && item_of(pws, j + 1)->link_leader == leader;
         ++j) {
      const prompt_item& member = *item_of(pws, j);
      if (member.page_number != page || (member.attribute_word & not_for_group_move) != 0) continue;
      const int64_t distance = std::abs(int{member.value_area.x} - int{k->value_area.x});
      // The strict comparison keeps the lower-numbered member on a tie: with the kept value at
      // column 40 and members at 30 and 50, the one at 30 stays chosen.
      if (distance < best) {
        best = distance;
        chosen = j;
      }
    }
    if (chosen != 0) {
      pws.cur_prompt = static_cast<uint16_t>(chosen);
      set_flag(pws, goto_prompt);
      return;
    }
  }
  // A prompt of page 0 does not pass this test although it shows everywhere, so the remembered
  // position goes before it.
  if (page <= remembered_pages && has_flag(pws, goto_prompt) && k &&
      (k->page_number == page || (k->page_number == page_listed && listed(pws, kept, page)))) {
    return;
  }
  if (page <= remembered_pages) {
    const uint16_t remembered = pws.page_prompts[page - 1];
    if (remembered != 0) {
      pws.cur_prompt = remembered;
      pws.cur_line = pws.page_lines[page - 1] != 0 ? pws.page_lines[page - 1] : 1;
      set_flag(pws, goto_prompt);
      return;
    }
    // Drops a pending move that did not hold for this page; otherwise the next test would return
    // before the scan. Above page 10 the flag is left alone, and a pending move ends the search
    // there.
    clear_flag(pws, goto_prompt);
  }
  if (has_flag(pws, goto_prompt)) return;
  for (int p = 1; p <= pws.prompt_count; ++p) {
    const prompt_item& candidate = *item_of(pws, p);
    const bool on = candidate.page_number == 0 || candidate.page_number == page ||
                    (candidate.page_number == page_listed && listed(pws, p, page));
    if (on && (candidate.attribute_word & not_for_page_start) == 0 &&
        candidate.page_state != page_state_hidden) {
      pws.cur_prompt = static_cast<uint16_t>(p);
      pws.cur_line = 1;
      set_flag(pws, goto_prompt);
      return;
    }
  }
  // Nothing on the page can take the cursor. Prompt 0 records that, and the next `swap_page` turns
  // it back into 1 before using it.
  pws.cur_prompt = 0;
  pws.cur_line = 1;
  pws.exit_code = 1;
}

}  // namespace

bool page_listed_in(std::string_view list, int page) {
  for (const std::string_view number : text::split(list, ',')) {
    const std::string_view digits = text::text_trim(number);
    // The digits-only test turns away items such as "3x" or "-1", whatever number they convert to,
    // while blanks around a number are trimmed first.
    if (!digits.empty() && basecore::text_to_int64(digits) == page &&
        digits.find_first_not_of("0123456789") == digits.npos) {
      return true;
    }
  }
  return false;
}

bool on_page(const PWS& pws, int p, int page) {
  const prompt_item* const candidate = item_of(pws, p);
  if (!candidate) return false;
  if (candidate->page_number == page_listed) return listed(pws, p, page);
  return candidate->page_number == 0 || candidate->page_number == page;
}

int first_listed_page(const PWS& pws, int p) {
  if (!pws.screen_record) return 0;
  const std::string list = field::fld_text(pws.screen_record, screen_field::page_number, p);
  // The whole list is converted, relying on the conversion to stop at the first comma: "3,5" gives
  // 3.
  return static_cast<int>(basecore::text_to_int64(list));
}

int swap_page(PWS& pws, int page) {
  const basecore::trace_scope trace(swap_page_id);
  if (gbl().run_state != run_state_running || has_flag(pws, screen_ending)) return 0;
  // What belongs to the page being left: its clip region, the enlarged prompt, the hovered
  // picture.
  if (pws.clip_region != gdi_handle{}) {
    // The handle is emptied as it is deleted, so no later call can delete it again. Selecting an
    // empty region then removes the clipping from the draw context.
    gfx::DeleteObject(std::exchange(pws.clip_region, gdi_handle{}));
    if (pws.draw_dc != dc_handle{}) gfx::SelectClipRgn(pws.draw_dc, gdi_handle{});
  }
  if (pws.big_prompt != 0) shrink_big_prompt();
  if (pws.hot_picture_rect) zap_bitmap();
  // With `max_page` 4, a request for 9 shows page 4; a request for 0 or less shows page 1. A
  // `max_page` of 0 sets no upper limit.
  if (page > pws.max_page && pws.max_page != 0) page = pws.max_page;
  if (page <= 0) page = 1;
  if (pws.cur_prompt == 0) pws.cur_prompt = 1;

  const prompt_item* const current = item_of(pws, pws.cur_prompt);
  // Must come before `cur_page` changes, since that is the index of the page being left. A current
  // prompt that belongs to some other page is not recorded, so an earlier remembered position
  // survives.
  if (pws.cur_page >= 1 && pws.cur_page <= remembered_pages && current &&
      (current->page_number == 0 || current->page_number == pws.cur_page)) {
    pws.page_prompts[pws.cur_page - 1] = pws.cur_prompt;
    pws.page_lines[pws.cur_page - 1] = pws.cur_line;
  }
  if (pws.overlay_block) keyentry::flush_keys();

  const dc_hold lock(pws);
  // Saved across the repaint so that the choice below starts from where the cursor stood, even if
  // painting moves it.
  const uint16_t kept = pws.cur_prompt, kept_line = pws.cur_line;
  // The bar and the hot group belong to the page left: the whole page is painted afresh, so
  // nothing of them may be painted again over the new page when the cursor moves on.
  pws.bar_state = 0;
  pws.bar_group = pws.bar_line = 0;
  pws.link_group = 0;
  pws.cur_page = static_cast<uint8_t>(page);
  scr_disply(display_flag::values | display_flag::labels);
  pws.cur_prompt = kept;
  pws.cur_line = kept_line;
  choose_on_page(pws, page, kept);
  pws.flag_word_2.clear(lists_running);
  return 1;
}

void swap_page_3(uint16_t page) {
  if (PWS* const pws = find_pws()) swap_page(*pws, page);
}

// Page 0 only asks and changes nothing. For other pages the result is 1 after a switch and 0 when
// it was refused, not a page number.
int screen_page(int page) {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  if (page == 0) return pws->cur_page;
  return swap_page(*pws, page);
}

}  // namespace screen
