#include "screen/paint/resize_repaint.h"

#include "common/find_pws.h"
#include "common/shared_block.h"
#include "platform/basecore/trace.h"
#include "platform/basecore/wait.h"
#include "platform/gfx/gfx.h"
#include "platform/host/window_buffer.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/keyentry.h"
#include "platform/printout/preview.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/font_zoom.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t resize_repaint_id = 376;
constexpr int painted_waits = 100;
constexpr int16_t never_painted = static_cast<int16_t>(0xFFFF);
constexpr uint16_t full = 100;
constexpr int preview_page = 2;

constexpr task_flag resize_running{&PWS::flag_word_8, 0x400};
constexpr task_flag resize_rebuild{&PWS::flag_word_2, 0x80000000};
constexpr task_flag device_repaint{&PWS::flag_word_2, 0x400000};
constexpr task_flag unscaled_screen{&PWS::flag_word_6, 0x200000};
constexpr task_flag resize_key_mark{&PWS::flag_word_11, 0x8};
constexpr task_flag after_resize_line{&PWS::flag_word_1, 0x1000000};
constexpr uint32_t step_nine_word5 = 0xC000000;
constexpr task_flag step_nine_word10{&PWS::flag_word_10, 0x1000};
constexpr uint32_t prompt_whole = 0x1;
constexpr uint32_t prompt_current = 0x4;

dc_lock_result take_lock(PWS& pws) {
  dc_lock_result result;
  while ((result = lock_DC(&pws)) == dc_lock_result::busy) basecore::wait_ms(1);
  return result;
}

// The back buffer again, at the window's new client size; the old bitmap is deleted once it is
// no longer selected.
void replace_back_buffer(PWS& pws) {
  rectangle client{};
  host::GetClientRect(pws.host_window, &client);
  if (pws.back_dc == dc_handle::none) pws.back_dc = gfx::CreateCompatibleDC(pws.window_dc);
  if (pws.back_old_bitmap != gdi_handle::none) gfx::SelectObject(pws.back_dc, pws.back_old_bitmap);
  if (pws.back_bitmap != gdi_handle::none) gfx::DeleteObject(pws.back_bitmap);
  pws.back_bitmap = gfx::CreateCompatibleBitmap(pws.window_dc, client.right, client.bottom);
  pws.back_old_bitmap = gfx::SelectObject(pws.back_dc, pws.back_bitmap);
  gfx::SetBkMode(pws.back_dc, gfx::TRANSPARENT);
  // As a new back buffer does, it starts as what the window shows.
  gfx::BitBlt(pws.back_dc, 0, 0, client.right, client.bottom, pws.window_dc, 0, 0, gfx::SRCCOPY);
}

void rebuild(PWS& pws) {
  GBL& global = gbl();
  pws.window_resized = 0;
  global.resize_busy = 1;
  keyentry::flush_keys();
  set_flag(pws, resize_rebuild);
  clear_flag(pws, screen_shown);
  pws.font_scale_h = pws.font_scale_v = full;
  keyentry::input_mode(0);
  shrink_big_prompt();
  if (pws.draw_dc == dc_handle::none) pws.draw_dc = pws.window_dc;
  if (pws.memory_dc == dc_handle::none) pws.memory_dc = gfx::CreateCompatibleDC(pws.window_dc);
  set_flag(pws, rebuild_items);
  if (has_flag(pws, unscaled_screen)) {
    // The items are built as designed: without the window the build does not scale them.
    pws.h_scale = pws.v_scale = full;
    const window_handle window = pws.host_window.exchange(window_handle::none);
    nullscreenarrays(pws.screen_record);
    pws.host_window = window;
  } else {
    nullscreenarrays(pws.screen_record);
  }
  replace_back_buffer(pws);
  clear_flag(pws, full_paint_ended);
  const bool device_fonts = clear_flag(pws, device_font_prompts);
  fit_font_zoom(pws, true);
  if (device_fonts) set_flag(pws, device_font_prompts);
  global.resize_busy = 0;
}

// A print preview on its second page is drawn again, and told by key 481.
void refresh_preview(PWS& pws) {
  auto* const shared = static_cast<shared_block*>(pws.lib_slots[lib_slot::shared_block]);
  if (!shared) return;
  GBL& global = gbl();
  bool preview = false;
  {
    const std::scoped_lock guard(global.pws_use_lock);
    ++shared->use_count;
    preview = shared->preview_words[0] && shared->preview_words[1] && shared->preview_words[2];
  }
  if (preview && screen_page(0) == preview_page) {
    printout::preview_refresh(1);
    keyentry::press_key(pws, key_preview_resized);
  }
  const std::scoped_lock guard(global.pws_use_lock);
  --shared->use_count;
}

}  // namespace

void resize_repaint(uint32_t flags) {
  const basecore::trace_scope trace(resize_repaint_id);
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  dc_lock_result lock = dc_lock_result::bypassed;
  const auto finish = [&] {
    pws.flag_word_5.clear(step_nine_word5);
    clear_flag(pws, resize_running);
    clear_flag(pws, step_nine_word10);
    if (lock == dc_lock_result::taken) unlock_DC(&pws);
  };
  if (pws.repaint_busy || has_flag(pws, stop_function_list) || has_flag(pws, full_paint_running)) {
    return finish();
  }
  set_flag(pws, resize_running);
  int waits = 0;
  while (pws.screen_painted == 0 && waits++ < painted_waits) basecore::wait_ms(1);
  if (pws.screen_painted == 0 || pws.screen_painted == never_painted) return finish();

  lock = take_lock(pws);
  pws.repaint_busy = 1;
  if (pws.window_resized || pws.draw_dc == pws.window_dc) {
    const uint32_t word2 = pws.flag_word_2.bits(), word3 = pws.flag_word_3.bits();
    if (pws.window_resized) rebuild(pws);
    pws.flag_word_2.store(word2);
    pws.flag_word_3.store(word3);
    const bool device = has_flag(pws, device_repaint);
    if (device) {
      pws.cur_prompt = pws.device_prompts[0];
      pws.style_value[1] = pws.style_value[2] = named_colour(lt_gray);
    }
    clear_flag(pws, painting);
    set_flag(pws, pass_running);
    const uint16_t current = pws.cur_prompt;
    if (lock == dc_lock_result::taken) unlock_DC(&pws);
    lock = dc_lock_result::bypassed;
    prompt(flags | prompt_whole, 0);
    if (device) {
      pws.style_value[1] = pws.style_value[2] = named_colour(white);
      pws.style_value_hot[3] = named_colour(black);
    }
    pws.text_top_offset = 0;
    if (current) prompt(prompt_current, current);
    // The line being typed is drawn again as the typing stands, with its caret.
    keyentry::redraw_edited_line(pws);
    clear_flag(pws, pass_running);
    clear_flag(pws, after_resize_line);
    keyentry::input_mode(0);
  }
  pws.repaint_busy = 0;
  refresh_preview(pws);
  {
    const flag_scope mark(pws, resize_key_mark);
    keyentry::press_key(pws, key_resized);
  }
  finish();
}

}  // namespace screen
