// Painting one line of a prompt highlighted or plainly.
#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "screen/paint/dc_hold.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t hilite_id = 1364;
constexpr uint32_t highlighted = 0x404A;
constexpr uint32_t plain = 0x484A;

void paint_line(uint16_t n, uint16_t line, uint32_t flags, bool clear_bar_line) {
  const basecore::trace_scope trace(hilite_id);
  PWS* const pws = find_pws();
  if (!pws || !item_of(*pws, n)) return;
  // Lets go of the lock at the end only when it took it here: a caller that holds it keeps it.
  const dc_hold lock(*pws);
  const uint16_t prompt = pws->cur_prompt, current_line = pws->cur_line;
  pws->cur_prompt = n;
  pws->cur_line = line;
  if (clear_bar_line) pws->bar_line = 0;
  display_prompt(flags);
  pws->cur_prompt = prompt;
  pws->cur_line = current_line;
}

}  // namespace

void hilite(uint16_t n, uint16_t line) { paint_line(n, line, highlighted, true); }
void lolite(uint16_t n, uint16_t line) { paint_line(n, line, plain, false); }

}  // namespace screen
