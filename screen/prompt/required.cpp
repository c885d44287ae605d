// Required prompts left empty, and the page a prompt is on.
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr uint16_t ck_required_id = 1365;
using field::screen_data;
constexpr uint32_t marked = 11;  // `display_prompt`: painted as wanting data
constexpr uint32_t box_flags = 0x400;

// A prompt without an item is never reported, and one without the `required` attribute is passed
// over whatever it holds.
bool wants_data(const PWS& pws, int p) {
  const prompt_item* const item = item_of(pws, p);
  return item && (item->attribute_word & attribute::required) &&
         field::fld_text(screen_data, p, 0).empty();
}

}  // namespace

// Answers 0 when there is no work space or no item for n. A prompt with listed pages answers the
// page now shown if it is on it, so that asking does not cause a needless switch.
uint16_t ck_whichpage(uint16_t n) {
  PWS* const pws = find_pws();
  const prompt_item* const item = pws ? item_of(*pws, n) : nullptr;
  if (!item) return 0;
  if (item->page_number != page_listed) return item->page_number;
  const int shown = screen_page(0);
  if (on_page(*pws, n, shown)) return static_cast<uint16_t>(shown);
  return static_cast<uint16_t>(first_listed_page(*pws, n));
}

uint16_t ck_required() {
  const basecore::trace_scope trace(ck_required_id);
  PWS* const found = find_pws();
  if (!found || !found->has_required) return 0;
  PWS& pws = *found;
  const uint16_t current = pws.cur_prompt;
  uint16_t first = 0;
  // The count starts at 2, so prompt 1 is never tested. `display_prompt` gets no prompt number, so
  // `cur_prompt` is moved to p, after p's page is brought up.
  for (int p = 2; p <= pws.prompt_count; ++p) {
    if (!wants_data(pws, p)) continue;
    screen_page(ck_whichpage(static_cast<uint16_t>(p)));
    pws.cur_prompt = static_cast<uint16_t>(p);
    display_prompt(marked);
    if (first == 0) first = static_cast<uint16_t>(p);
  }
  pws.cur_prompt = current;
  if (first == 0) return 0;
  // The loop ends on the page of the last empty prompt. With prompts 3 and 7 empty, this goes back
  // to the page of 3, and 3 is the return value.
  screen_page(ck_whichpage(first));
  set_flag(pws, goto_prompt);
  clear_flag(pws, flush_keys_on_move);
  pws.cur_prompt = first;
  pws.cur_line = 1;
  display_prompt(marked);
  error::msg_box(box_flags, "Highlighted field(s) require data", 0, 0);
  return first;
}

}  // namespace screen
