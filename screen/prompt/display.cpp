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
constexpr uint16_t scrndspl_id = 281;
constexpr uint16_t hi_lo_bar_id = 282;
constexpr uint16_t scr_disply_id = 283;

std::mutex log_mutex;
std::unordered_map<const PWS*, std::vector<display_call>> logs;

// The window: made by the host the first time, activated later.
void attach_window(PWS& pws) {
  const window_handle frame = gbl().host_windows[frame_window];
  if (pws.host_window == window_handle::none) {
    clear_flag(pws, window_ready);
    host::host_send_command(frame, &pws, host::WM_COMMAND, host::show_window, nullptr);
  } else {
    host::host_send_command(frame, &pws, host::WM_COMMAND, host::activate_window, nullptr);
  }
}

// Which prompts the page being shown has, and the highest page of the screen.
void decide_pages(PWS& pws) {
  for (int p = 1; p <= pws.prompt_count; ++p) {
    prompt_item& item = *pws.prompt_items[p];
    int page = item.page_number;
    if (page == page_listed && on_page(pws, p, pws.cur_page)) page = pws.cur_page;
    if (page == 0) continue;
    if (page != page_listed && page > pws.max_page) pws.max_page = static_cast<uint8_t>(page);
    if (page != pws.cur_page) {
      item.page_state = page_state_hidden;
    } else if ((item.attribute_word & attribute::hidden) == 0) {
      item.page_state = page_state_shown;
    }
  }
}

}  // namespace

void log_display(const PWS& pws, std::string call, uint32_t flags, const rectangle* area) {
  if (has_flag(pws, painting_held)) return;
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

uint16_t scr_disply(uint32_t flags) {
  const basecore::trace_scope trace(scr_disply_id);
  PWS* const pws = find_pws();
  if (!pws) return 0;
  log_display(*pws, "scr_disply", flags);
  uint16_t count = 0;
  if (gbl().run_state == run_state_running && !has_flag(*pws, screen_ending)) {
    attach_window(*pws);
    if (pws->cur_page == 0) pws->cur_page = 1;
    decide_pages(*pws);
    count = pws->prompt_count;
  }
  set_flag(*pws, display_returned);
  return count;
}

void scrndspl(uint32_t flags) {
  const basecore::trace_scope trace(scrndspl_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  log_display(*pws, "scrndspl", flags);
  if (!has_flag(*pws, keep_dirty_marks)) pws->dirty_prompts.fill(0);
  const uint16_t prompt = pws->cur_prompt, line = pws->cur_line;
  const uint16_t count = scr_disply(flags);
  set_flag(*pws, screen_shown);
  if (count != 0) pws->prompt_count = count;
  pws->cur_prompt = prompt;
  pws->cur_line = line;
}

void redisplay() {
  const basecore::trace_scope trace(redisplay_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  if (pws->dirty_prompts[0] & 1) log_display(*pws, "redisplay", 0);
  pws->dirty_prompts.fill(0);
}

int display_prompt(uint32_t flags) {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  prompt_item* const item = item_of(*pws, pws->cur_prompt);
  if (!item) return 0;
  log_display(*pws, "display_prompt", flags);
  if (flags & display_flag::page_hidden) item->page_state = page_state_hidden;
  if (flags & display_flag::page_shown) item->page_state = page_state_shown;
  if (flags & display_flag::input) run_input_step(*pws, flags);
  return 1;
}

void hi_lo_bar(int on, uint32_t flags) {
  const basecore::trace_scope trace(hi_lo_bar_id);
  PWS* const pws = find_pws();
  if (!pws || pws->bar_busy) return;
  pws->bar_state = static_cast<uint16_t>(on != 0);
  if (on) pws->bar_line = pws->cur_line;
  log_display(*pws, on ? "hi_lo_bar on" : "hi_lo_bar off", flags);
}

void DisplayPrompt(uint32_t flags, const display_area* area, const display_style&,
                   std::string_view, int, int) {
  const PWS* const pws = find_pws();
  if (!pws || !area) return;
  const rectangle box{area->x, area->y, area->x + area->width, area->y + area->height};
  log_display(*pws, "DisplayPrompt", flags, &box);
}

void hot_spot_onoff(PWS&, int, bool) {}

void auto_list_box(PWS& pws) { pws.flag_word_3.clear(0x4000000); }

}  // namespace screen
