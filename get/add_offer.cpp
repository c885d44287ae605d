/*
 * Opens a maintenance screen on a thread of its own to add a record, and waits until it closes.
 * run_marked_add_screen wraps run_add_screen, which wraps run_in_child, and the new record comes
 * back through the opener's `handover_record`.
 */
#include "get/add_offer.h"

#include <cstring>
#include <thread>
#include <utility>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "screen/task/screen_start.h"
#include "screen/task/work_space.h"

namespace get {
namespace {

constexpr size_t handover_text_size = 100;
constexpr uint16_t add_screen_flags = 0x81;  // by name, modal: it has closed when `screen` returns
constexpr int16_t adding_new_record = 2;

}  // namespace

// Until the worker pool hands screens to workers, this is the thread that the child's screen
// gets; it ends with the screen.
void run_in_child(PWS& opener, const char* name) {
  // The thread holds `opener` by reference and `name` by pointer; the join keeps both valid while
  // it runs. Without a child task no screen runs, and run_add_screen then returns 0.
  std::thread([&opener, name] {
    PWS* const child = screen::CreatePWS(&opener);
    if (!child) return;
    set_flag(*child, in_thread_screen);
    screen::screen(add_screen_flags, 1, 0, name);
    clear_flag(*child, in_thread_screen);
  }).join();
}

dma run_add_screen(PWS& opener, const char* name) {
  GBL& global = gbl();
  global.lookup_code = adding_new_record;
  opener.handover_record = 0;
  const uint16_t exit_code = opener.exit_code;
  char text1[handover_text_size], text2[handover_text_size];
  static_assert(sizeof text1 == sizeof opener.handover_text);
  static_assert(sizeof text2 == sizeof opener.handover_text2);
  // Saved here and put back after the screen, so that what it leaves in these texts does not reach
  // the opener.
  std::memcpy(text1, opener.handover_text, sizeof text1);
  std::memcpy(text2, opener.handover_text2, sizeof text2);
  opener.opener_prompt = {opener.cur_prompt, opener.cur_line};
  run_in_child(opener, name);
  set_flag(opener, goto_prompt);
  std::memcpy(opener.handover_text, text1, sizeof text1);
  std::memcpy(opener.handover_text2, text2, sizeof text2);
  opener.exit_code = exit_code;
  const dma added = std::exchange(opener.handover_record, 0);
  global.lookup_result.store(0);
  global.lookup_code = 0;
  return added;
}

dma run_marked_add_screen(PWS& opener, const char* name) {
  set_flag(opener, adding_record);
  clear_flag(opener, value_changed);
  clear_flag(opener, data_changed);
  const dma added = run_add_screen(opener, name);
  // Set even when no record was added. `value_changed` is not restored.
  set_flag(opener, data_changed);
  clear_flag(opener, adding_record);
  return added;
}

}  // namespace get
