/*
 * Records display calls per task in a log and keeps the task state that goes with them: page
 * states, dirty prompts and the bar. The display functions pass through `log_display`, and
 * `take_display_log` hands the collected calls over and empties the log. One mutex guards the logs
 * of all tasks.
 */
#include "screen/prompt/display.h"

#include <mutex>
#include <unordered_map>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "platform/host/host.h"
#include "screen/prompt/input_step.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t redisplay_id = 278;
constexpr uint16_t hi_lo_bar_id = 282;

std::mutex log_mutex;
std::unordered_map<const PWS*, std::vector<display_call>> logs;

}  // namespace

void log_display(const PWS& pws, std::string call, uint32_t flags, const rectangle* area) {
  // Holding the painting stops only the log entry; the callers still change their state.
  if (has_flag(pws, painting_held)) return;
  const std::scoped_lock guard(log_mutex);
  // Prompt and line are read at the time of the call, so a caller must set them first.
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

void redisplay() {
  const basecore::trace_scope trace(redisplay_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  if (pws->dirty_prompts[0] & 1) log_display(*pws, "redisplay", 0);
  // Clears each mark, even when the first entry did not ask for a redisplay.
  pws->dirty_prompts.fill(0);
}

int display_prompt(uint32_t flags) {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  prompt_item* const item = item_of(*pws, pws->cur_prompt);
  if (!item) return 0;
  log_display(*pws, "display_prompt", flags);
  if (flags & display_flag::page_hidden) item->page_state = page_state_hidden;
  // With both page flags given, shown wins because it is applied last.
  if (flags & display_flag::page_shown) item->page_state = page_state_shown;
  // Comes last, so the input step finds the new page state in place.
  if (flags & display_flag::input) run_input_step(*pws, flags);
  return 1;
}

void hi_lo_bar(int on, uint32_t flags) {
  const basecore::trace_scope trace(hi_lo_bar_id);
  PWS* const pws = find_pws();
  if (!pws || pws->bar_busy) return;
  pws->bar_state = static_cast<uint16_t>(on != 0);
  // Switching off leaves `bar_line` on the line last lit.
  if (on) pws->bar_line = pws->cur_line;
  log_display(*pws, on ? "hi_lo_bar on" : "hi_lo_bar off", flags);
}

void hot_spot_onoff(PWS&, int, bool) {}

void auto_list_box(PWS& pws) { pws.flag_word_3.clear(0x4000000); }

}  // namespace screen
