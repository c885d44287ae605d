// The worker pool: the hand-over of a screen, the worker threads and the shut-down of the pool.
#include "screen/task/screen_worker.h"

#include <array>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/notices.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/thread_messages.h"
#include "platform/keyentry/keyentry.h"
#include "platform/os/clock.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/prompt_loop.h"
#include "screen/task/screen_mods.h"
#include "screen/task/screen_start.h"
#include "screen/task/thread_entries.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t worker_id = 254;
constexpr uint16_t next_active_id = 644;
constexpr uint16_t waiting_step = 0xFFFF;  // -1
constexpr uint16_t woken_step = 100;
constexpr uint32_t slot_wait_ms = 100;
constexpr int pickup_waits = 99;
constexpr uint32_t full_pool_message = 0x30;

// Host windows that the pool reads.
constexpr size_t side_window = 5;    // a window beside the screens: screens then ask for their own
constexpr size_t worker_window = 8;  // the window of a screen started before the menu thread

// Bits that a worker clears in its work space before each screen.
constexpr uint32_t cleared_word_0 = 0x400060, cleared_word_1 = 0x8000, cleared_word_2 = 0x4425000,
                   cleared_word_3 = 0x20000000, cleared_word_7 = 0x200400, cleared_word_8 = 0x81000,
                   cleared_word_9 = 0x200;
constexpr uint32_t fonts_wanted = 0x100;      // of `flag_word_3`
constexpr uint32_t popup_style_bit = 0x8;     // of `popup_style`, and of `flag_word_4`
constexpr uint32_t caller_waits_bit = 0x400;  // of `flag_word_7`: the caller waits after a start
constexpr uint32_t screen_shared_bit = 0x2000000;  // of `flag_word_7`
constexpr task_flag parent_placed{&PWS::flag_word_8, 0x8};
constexpr task_flag placed_by_parent{&PWS::flag_word_8, 0x2};
constexpr task_flag painting_region{&PWS::flag_word_8, 0x80000};
constexpr uint32_t start_stamp_lead = 250;
constexpr size_t face_length = 31;

struct slot_block {
  std::atomic<bool> pending{false};        // handed over, not yet taken
  std::atomic<bool> parent_copied{false};  // the worker's child of the caller is made
  PWS* parent = nullptr;
  screen_handover handover;
};

// Never destroyed: a worker may still be ending when the process exits.
std::array<slot_block, max_workers>& slots = *new std::array<slot_block, max_workers>;
// Joined when a slot is made again, and at the end of the run.
std::array<std::thread, max_workers>& threads = *new std::array<std::thread, max_workers>;

bool shutting_down() { return gbl().run_state == run_state_shutdown; }

// Waits in 1 ms steps until `ready`; false when the run ends first.
template <typename Ready>
bool wait_for(Ready ready) {
  while (!ready()) {
    if (shutting_down()) return false;
    basecore::wait_ms(1);
  }
  return true;
}

// Under `host_task_lock`: an idle slot claimed, else the lowest free one made; -1 when there is
// none.
int claim_slot(bool& made) {
  GBL& global = gbl();
  for (size_t s = 0; s < max_workers; ++s) {
    int16_t idle = 1;
    if (global.worker_slot_event[s] &&
        global.worker_idle_flags[s].compare_exchange_strong(idle, 0)) {
      --global.idle_workers;
      made = false;
      return static_cast<int>(s);
    }
  }
  for (size_t s = 0; s < max_workers; ++s) {
    if (global.worker_slot_event[s]) continue;
    if (threads[s].joinable()) threads[s].join();  // a worker that ended on a fault
    global.worker_slot_event[s] = std::make_unique<os::event>();
    global.worker_slot_event[s]->signal();
    ++global.worker_count;
    made = true;
    return static_cast<int>(s);
  }
  return -1;
}

// The worker is idle again: its flag first, then the count.
void become_idle(int slot) {
  gbl().worker_idle_flags[slot] = 1;
  ++gbl().idle_workers;
}

// A hand-over that is not run (the run is ending): the record goes, the caller's use with it.
void drop_handover(slot_block& block) {
  basecore::buf_free(std::exchange(block.handover.record, nullptr));
  if (block.parent) release_pws(block.parent);
  block.parent = nullptr;
  block.parent_copied = true;
  block.pending = false;
}

// Steps 4 to 8 of a worker: the new work space takes over the screen. False when the run ended
// while it waited for its window.
bool take_over(PWS& w, slot_block& block) {
  GBL& global = gbl();
  PWS* const parent = w.pws_parent;
  window_handle window = window_handle::none;
  if (!global.run_flags.has(menu_running)) {
    if (!wait_for([&] { return global.host_windows[worker_window] != window_handle::none; })) {
      return false;
    }
    window = global.host_windows[worker_window].load();
  }
  if (w.draw_dc == dc_handle{}) {
    if (!wait_for([&] { return global.default_dc != dc_handle{}; })) return false;
    w.window_dc = w.draw_dc = global.default_dc;
  }
  screen_handover& handover = block.handover;
  w.screen_record = std::exchange(handover.record, nullptr);
  if (w.screen_record) w.screen_record->owner = &w;
  std::snprintf(w.screen_name, sizeof w.screen_name, "%s", handover.name.c_str());
  w.start_flags = handover.start_flags;
  if (parent && (w.start_flags & started_as::popup)) {
    w.window_rect = parent->window_rect;
    w.window_style = parent->window_style;
    w.report_running = 1;
  }
  if (parent) {
    // A screen started to share the links its caller followed takes the caller's block.
    if (clear_flag(*parent, share_links)) {
      w.lib_slots[lib_slot::shared_block] = parent->lib_slots[lib_slot::shared_block];
    }
    w.modal_child = parent->child_open != 0 ? 1 : 0;
  }
  w.popup_mode = 0;
  w.prev_prompt = 0;
  // The window last: a caller that watches the work space (a filing driving its report) finds
  // the screen's name and record in place once it sees the window.
  if (window != window_handle::none) w.host_window = window;
  return true;
}

// Step 8: the per-screen set-up of the work space.
void set_up(PWS& w, uint16_t popup_style) {
  GBL& global = gbl();
  PWS* const parent = w.pws_parent;
  w.saved_context = global.context_record.load();
  if (parent && clear_flag(*parent, parent_placed)) {
    set_flag(w, placed_by_parent);
  } else {
    clear_flag(w, placed_by_parent);
  }
  w.data_record = record::rctmp();
  w.painted_window = w.host_window;
  w.flag_word_0.clear(cleared_word_0);
  w.flag_word_1.clear(cleared_word_1);
  w.flag_word_2.clear(cleared_word_2);
  w.flag_word_3.clear(cleared_word_3);
  w.flag_word_7.clear(cleared_word_7);
  w.flag_word_8.clear(cleared_word_8);
  w.flag_word_9.clear(cleared_word_9);
  if (popup_style & popup_style_bit) w.flag_word_4.set(popup_style_bit);
  if (w.font_names[0][0] == '\0') {
    const std::string face = text::text_upper(global.default_face[0]).substr(0, face_length);
    std::snprintf(w.font_names[0], sizeof w.font_names[0], "%s", face.c_str());
  }
  w.flag_word_3.set(fonts_wanted);
  w.task_event = std::make_unique<os::event>();
  if (global.host_windows[side_window] != window_handle::none) w.host_window = window_handle::none;
  if (global.default_db == 0) global.default_db = global.home_db;
  if (w.dataset == 0) w.dataset = global.default_db;
  dbselect::select_database(w.dataset);
  w.start_stamp = os::ticks_ms() + start_stamp_lead;
  w.screen_ready = 1;
  w.screen_depth = 0;
}

// Step 10: the end of a screen.
void end_screen(PWS& w, int slot) {
  GBL& global = gbl();
  set_flag(w, screen_ending);
  if (w.dc_lock_owner != 0) {
    w.dc_lock_owner = 0;
    w.dc_lock.unlock();  // the loop has ended: nothing of this task paints any more
  }
  host::host_screen_ending();
  wait_for([&] { return !has_flag(w, host_ending_screen); });
  keyentry::flush_keys();
  wait_for([&] { return !has_flag(w, painting_region); });
  if (w.draw_dc != dc_handle{}) gfx::SelectClipRgn(w.draw_dc, gdi_handle::none);
  if (w.clip_region != gdi_handle::none) gfx::DeleteObject(std::exchange(w.clip_region, {}));
  dbselect::database_idle();
  if (const window_handle window = w.host_window; window != window_handle::none) {
    host::host_post_command(window, &w, host::WM_COMMAND, host::close_window, &w);
    wait_for([&] { return w.host_window != window; });
  }
  // A modal caller waits for this whether or not the screen had a window.
  if (PWS* const parent = w.pws_parent; parent && w.modal_child) {
    w.modal_child = 0;
    parent->child_open = 0;
  }
  global.host_request = 0;
  w.flag_word_7.clear(screen_shared_bit);
  become_idle(slot);
  next_active_pws(&w);
  basecore::screen_list_update(1, w);
  release_pws(&w);
  CleanupPWS();
}

// Steps 3 to 10 for the screen handed to the slot.
void run_one(int slot) {
  slot_block& block = slots[slot];
  PWS* const parent = std::exchange(block.parent, nullptr);
  PWS* const w = CreatePWS(parent);
  if (parent) release_pws(parent);  // the caller's use, kept until the child was made
  block.parent_copied = true;       // the caller may change its blocks again
  if (!w) {
    drop_handover(block);
    become_idle(slot);
    return;
  }
  use_pws(w);
  const uint16_t popup_style = block.handover.popup_style;
  const bool taken = take_over(*w, block);
  block.pending = false;  // from here on `screen` may start the next screen
  if (!taken) {
    basecore::buf_free(std::exchange(block.handover.record, nullptr));
  } else {
    set_up(*w, popup_style);
    if (w->screen_name[0] != '\0') load_screen_mods(std::string(w->screen_name));
    if (gbl().run_state == run_state_running) {
      host::host_screen_starting(slot);
      use_pws(w);
      try {
        scrnexec();
      } catch (...) {
        error::fault_filter(std::current_exception());
      }
      release_pws(w);
    }
  }
  end_screen(*w, slot);
}

// Step 11, and the end of a worker that failed: the slot is given back.
void give_up_slot(int slot) {
  GBL& global = gbl();
  host::host_task_lock(1);
  int16_t idle = 1;
  if (global.worker_idle_flags[slot].compare_exchange_strong(idle, 0)) --global.idle_workers;
  if (slots[slot].pending) drop_handover(slots[slot]);
  global.worker_slot_event[slot].reset();
  basecore::release_trace_slot();
  --global.worker_count;
  host::host_task_lock(0);
}

}  // namespace

bool hand_over(PWS& caller, screen_handover handover, const std::function<void()>& release_start) {
  GBL& global = gbl();
  unlock_DC(&caller);
  const bool modal = (handover.flags & start_flag::modal) != 0;
  caller.child_open = modal ? 1 : 0;
  use_pws(&caller);  // kept until the worker has made its child of the caller

  host::host_task_lock(1);
  bool made = false;
  const int slot = shutting_down() ? -1 : claim_slot(made);
  if (slot >= 0) {
    slot_block& block = slots[slot];
    block.parent = &caller;
    block.handover = std::move(handover);
    block.parent_copied = false;
    block.pending = true;
    if (made) {
      threads[slot] = std::thread(screen_worker, slot);
    } else {
      global.worker_slot_event[slot]->signal();
    }
  }
  host::host_task_lock(0);

  if (slot < 0) {
    release_pws(&caller);
    caller.child_open = 0;
    basecore::buf_free(std::exchange(handover.record, nullptr));
    if (!shutting_down())
      error::msg_show(full_pool_message, "Maximum number of screens already open");
    release_start();
    return false;
  }
  // The child copies the caller's library blocks: that wait is short, and does not count.
  wait_for([&] { return slots[slot].parent_copied.load(); });
  for (int waits = 0; waits < pickup_waits && slots[slot].pending && !shutting_down(); ++waits) {
    basecore::wait_ms(1);
  }
  release_start();
  clear_flag(caller, popup_handover);
  if (modal) {
    while (caller.child_open != 0 && !shutting_down()) {
      basecore::wait_input(slot_wait_ms);
      host::host_pump_messages();
    }
  }
  wait_for([&] { return !caller.flag_word_7.has(caller_waits_bit); });
  return true;
}

void screen_worker(int worker_slot) {
  GBL& global = gbl();
  os::event* const wake = global.worker_slot_event[worker_slot].get();
  try {
    basecore::trace_scope trace(worker_id);
    for (;;) {
      trace.step(waiting_step);
      while (!wake->wait(slot_wait_ms)) {
        while (host::host_pump_messages() > 0) basecore::wait_ms(1);
      }
      trace.step(woken_step);
      if (shutting_down()) break;
      if (!slots[worker_slot].pending) continue;
      if (global.run_state != run_state_running) {
        drop_handover(slots[worker_slot]);
        become_idle(worker_slot);
        continue;
      }
      run_one(worker_slot);
      if (shutting_down()) break;
    }
  } catch (...) {
    error::fault_filter(std::current_exception());
  }
  give_up_slot(worker_slot);
}

bool workers_idle() {
  GBL& global = gbl();
  host::host_task_lock(1);
  bool idle = global.idle_workers == global.worker_count;
  for (const slot_block& block : slots) idle &= !block.pending;
  host::host_task_lock(0);
  return idle;
}

bool end_workers(uint32_t timeout_ms) {
  GBL& global = gbl();
  global.run_state = run_state_shutdown;
  host::host_task_lock(1);
  for (size_t s = 0; s < max_workers; ++s) {
    if (global.worker_slot_event[s] && global.worker_idle_flags[s]) {
      global.worker_slot_event[s]->signal();
    }
  }
  host::host_task_lock(0);
  const uint32_t start = os::ticks_ms();
  while (global.worker_count > 0 && os::ms_since(start) < static_cast<int32_t>(timeout_ms)) {
    basecore::wait_ms(1);
  }
  const bool ended = global.worker_count == 0;
  host::host_task_lock(1);
  for (size_t s = 0; s < max_workers; ++s) {
    if (!global.worker_slot_event[s] && threads[s].joinable()) threads[s].join();
  }
  host::host_task_lock(0);
  return ended;
}

void next_active_pws(PWS* pws) {
  const basecore::trace_scope trace(next_active_id);
  if (!pws) return;
  GBL& global = gbl();
  const auto has_window = [](const PWS* p) { return p->host_window != window_handle::none; };
  PWS* chosen = nullptr;
  {
    const std::scoped_lock guard(gbl().pws_list_lock);
    for (PWS* child = pws->pws_child; child && !chosen; child = child->pws_child) {
      if (has_window(child)) chosen = child;
    }
    PWS* const parent = pws->pws_parent;
    if (!chosen && parent) {
      for (PWS* later = pws->pws_next; later && !chosen; later = later->pws_next) {
        if (later->pws_parent == parent && has_window(later)) chosen = later;
      }
      for (PWS* up = parent; up && !chosen; up = up->pws_parent) {
        if (has_window(up)) chosen = up;
      }
    }
    if (!chosen) chosen = global.default_pws;
    if (chosen && chosen->screen_name[0] == '\0') chosen = global.default_pws;
  }
  if (!chosen) return;
  clear_flag(*chosen, display_returned);
  host::host_send_command(chosen->host_window, chosen, host::WM_COMMAND, host::activate_window,
                          chosen);
}

}  // namespace screen
