#include "get/add_offer.h"

#include <cstring>
#include <thread>

#include "common/find_pws.h"
#include "common/pick_list.h"
#include "common/task_flags.h"
#include "get/name_lookup.h"
#include "platform/basecore/wait.h"
#include "screen/task/screen_start.h"
#include "screen/task/work_space.h"

namespace get {
namespace {

constexpr size_t handover_text_size = 100;
constexpr uint16_t add_screen_flags = 0x81;  // by name, modal: it has closed when `screen` returns
constexpr int64_t adding_new_record = 2;     // `lookup_code`
constexpr uint32_t choice_poll_ms = 10;

// Runs the screen modally in a child task, so that it leaves the opener's screen as it is; the
// child's thread ends with the screen. Until the worker pool hands screens to workers, this is
// the thread that the child's screen gets.
void run_in_child(PWS& opener, const char* name) {
  std::thread([&opener, name] {
    PWS* const child = screen::CreatePWS(&opener);
    if (!child) return;
    set_flag(*child, in_thread_screen);
    screen::screen(add_screen_flags, 1, 0, name);
    clear_flag(*child, in_thread_screen);
  }).join();
}

}  // namespace

dma run_add_screen(PWS& pws, const char* name) {
  GBL& global = gbl();
  global.lookup_code = adding_new_record;
  set_flag(pws, adding_record);
  clear_flag(pws, value_changed);
  pws.handover_record = 0;
  const uint16_t exit_code = pws.exit_code;
  clear_flag(pws, data_changed);
  char text1[handover_text_size], text2[handover_text_size];
  std::memcpy(text1, pws.handover_text, sizeof text1);
  std::memcpy(text2, pws.handover_text2, sizeof text2);
  pws.opener_prompt = {pws.cur_prompt, pws.cur_line};
  run_in_child(pws, name);
  set_flag(pws, data_changed);
  set_flag(pws, goto_prompt);
  std::memcpy(pws.handover_text, text1, sizeof text1);
  std::memcpy(pws.handover_text2, text2, sizeof text2);
  pws.exit_code = exit_code;
  clear_flag(pws, adding_record);
  const dma added = std::exchange(pws.handover_record, 0);
  global.lookup_result.store(0);
  global.lookup_code = 0;
  return added;
}

int64_t await_choice(pick_list_definition& list) {
  list.pick_state.fetch_or(pick_filled);
  while (!(list.pick_state & pick_chosen)) {
    if (gbl().run_state != run_state_running) {
      list.pick_value = 0;
      break;
    }
    basecore::wait_ms(choice_poll_ms);
  }
  const int64_t chosen = list.pick_value;
  list.pick_state = 0;
  return chosen;
}

}  // namespace get
