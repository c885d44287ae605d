#include "sales/print_drive.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/basecore/wait.h"
#include "platform/error/messages.h"
#include "platform/keyentry/key_queue.h"
#include "platform/os/clock.h"
#include "platform/run/run.h"
#include "platform/string/text.h"
#include "screen/task/work_space.h"

namespace sales {
namespace {

std::atomic<report_starter> chosen_starter{nullptr};

constexpr task_flag asks_confirmation{&PWS::flag_word_8, 0x400000};

bool run_ending() { return gbl().run_state != run_state_running; }

bool window_up(const PWS& child) { return child.host_window.load() != window_handle::none; }

// The child of `task` whose screen is `screen` and up, held; null while there is none.
PWS* held_child(PWS& task, std::string_view screen) {
  PWS* const child = task.pws_child.load();
  if (!child || !window_up(*child) || !screen::use_pws(child)) return nullptr;
  if (text::text_upper(child->screen_name) == text::text_upper(screen)) return child;
  screen::release_pws(child);
  return nullptr;
}

// Gives the child back and makes the task's own work space current again.
struct child_hold {
  PWS& task;
  PWS* child;
  ~child_hold() {
    screen::release_pws(child);
    screen::PutPWS(&task);
  }
};

// The task itself counted in while the drive watches its child: the clean-up keeps a work space
// whose parent is in use and names it as its child, so the child read here is never freed under
// the read.
struct task_hold {
  PWS& task;
  bool held = screen::use_pws(&task);
  ~task_hold() {
    if (held) screen::release_pws(&task);
  }
};

}  // namespace

drive_outcome print_screen_drive(PWS& task, std::string_view screen,
                                 std::span<const drive_key> keys) {
  const task_hold watching{task};
  const uint32_t started = os::ticks_ms();
  PWS* child = nullptr;
  while (!(child = held_child(task, screen))) {
    if (run_ending()) return drive_outcome::stopped;
    if (os::ms_since(started) >= static_cast<int32_t>(report_start_limit_ms)) {
      return drive_outcome::not_started;
    }
    basecore::wait_ms(1);
  }
  const child_hold hold{task, child};
  screen::PutPWS(child);
  for (const drive_key& key : keys) {
    if (key.code != 0) {
      keyentry::press_key(*child, key.code);
    } else {
      keyentry::type_text(*child, key.text);
    }
  }
  basecore::wait_ms(confirm_pause_ms);
  if (has_flag(*child, asks_confirmation)) keyentry::type_text(*child, "Y");
  keyentry::press_key(*child, accept_key);
  // No limit: a report prints as long as it needs; its window closes, its task ends or the run
  // does.
  while (window_up(*child) && !has_flag(*child, screen_ending)) {
    if (run_ending()) return drive_outcome::stopped;
    basecore::wait_ms(1);
  }
  basecore::wait_ms(close_pause_ms);
  return drive_outcome::closed;
}

void set_report_starter(report_starter starter) { chosen_starter = starter; }

int start_report(std::string_view name) {
  const report_starter chosen = chosen_starter.load();
  return chosen ? chosen(name) : run::run_report(name);
}

void run_driven_report(PWS& task, std::string_view name, std::span<const drive_key> keys) {
  std::snprintf(task.entry_arg, sizeof task.entry_arg, "%.*s", static_cast<int>(name.size()),
                name.data());
  task.report_running = 1;
  task.pws_child = nullptr;  // only the child this start makes is driven
  const int ran = start_report(name);
  screen::PutPWS(&task);
  if (ran != 1) return;
  if (print_screen_drive(task, name, keys) == drive_outcome::not_started) {
    error::msg_show(msg_flags::refusal, text::join("Report ", name, " did not start"));
  }
}

}  // namespace sales
