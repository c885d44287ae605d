#include "host/menu_run.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "common/find_pws.h"
#include "get/prepay_search.h"
#include "host/script_run.h"
#include "host/stamp_clock.h"
#include "host/station_setup.h"
#include "platform/basecore/wait.h"
#include "platform/host/host.h"
#include "platform/host/thread_messages.h"
#include "platform/host/window_buffer.h"
#include "platform/host/window_host.h"
#include "platform/menu/menu.h"
#include "platform/os/clock.h"
#include "platform/string/text.h"
#include "screen/task/company.h"
#include "screen/task/screen_start.h"
#include "screen/task/screen_worker.h"

namespace host {
namespace {

constexpr uint32_t watch_step_ms = 50;
constexpr uint32_t frame_style = 0x00CF0000;  // a frame with a caption, sizing border and buttons

bool ending() { return gbl().run_state == run_state_shutdown; }

template <typename Ready>
void wait_until(Ready ready) {
  while (!ready() && !ending()) basecore::wait_ms(1);
}

// The screens of the run: what has started and not yet ended, and the slots used.
struct screen_book {
  std::mutex mutex;
  std::map<const PWS*, std::string> open;
  int started = 0;
  int workers = 0;
};

// One host step, on the menu thread.
void carry_out(script_run& run, const script_step& step) {
  if (step.word == step_word::screen) {
    screen::screen(screen::start_flag::by_name, 1, 0, step.text);
  } else if (step.word == step_word::task) {
    menu::menu_task(step.text);
  } else if (step.word == step_word::menu && !menu::menu_choose(step.text)) {
    const std::scoped_lock guard(run.mutex());
    run.failure(text::join("line ", step.line, ": the main menu has no entry \"",
                           text::shown_value(step.text), "\""));
  }
}

// GO or LOGIN at a Task prompt asked the host to restart: the headless host tells of it and ends
// the run there, as at an `end` step.
constexpr uint32_t restart_request = 0x4000 | 0x8000;  // of `flag_word_0`

bool restart_asked(script_run& run, PWS& task, std::atomic<bool>& asked) {
  if ((task.flag_word_0.bits() & restart_request) != restart_request || asked.exchange(true)) {
    return asked;
  }
  const std::scoped_lock guard(run.mutex());
  run.line(text::join("restart requested by ", task.screen_name));
  run.end_here();
  return true;
}

// The script's host steps, each posted to the menu thread once the screens before have ended, but
// for a `screen` step that follows one started beside it, which goes once that one has started;
// last `run_end`.
void drive(script_run& run, uint32_t menu_thread, const std::atomic<bool>& menu_returned,
           std::atomic<bool>& restart, std::atomic<const PWS*>& menu_task) {
  GBL& global = gbl();
  wait_until([&] { return global.run_flags.has(menu_running) || menu_returned; });
  if (!global.run_flags.has(menu_running)) return;
  global.run_flags.set(menu_ready);
  if (window_host* const shown = current_window_host()) {
    shown->menu_started(menu_thread, menu::menu_entries());
  }
  bool beside = false;  // the next step starts a screen beside the last one
  for (;;) {
    if (!beside) wait_until(screen::workers_idle);
    if (ending()) return;
    if (restart) break;
    const std::optional<script_step> step = run.next_host_step();
    if (!step && window_input() && !run.ended()) {
      // The user goes on working until the program is closed.
      wait_until([] { return false; });
      return;
    }
    if (!step) break;
    if (step->word == step_word::wait) continue;
    const bool side_by_side = step->word == step_word::screen && run.take_beside();
    std::atomic<bool> done{false}, started{false};
    post_thread_message(menu_thread, [&, step = *step] {
      PWS* const menu = find_pws();
      menu_task = menu;
      const PWS* const last_started = menu ? menu->pws_child.load() : nullptr;
      if (side_by_side) run.expect_start(menu);
      carry_out(run, step);
      started = menu && menu->pws_child.load() != last_started;
      if (menu) restart_asked(run, *menu, restart);
      done = true;
    });
    wait_until([&] { return done.load(); });
    if (side_by_side && started) {
      wait_until([&] { return run.started_beside(); });
    } else if (side_by_side) {
      run.forget_start();
    }
    beside = side_by_side && run.screen_follows();
  }
  wait_until(screen::workers_idle);
  global.run_flags.set(run_end);
}

void set_up_host() {
  GBL& global = gbl();
  const extent area = global.design_size;
  set_up_station_windows();
  global.screen_area = area;
  global.default_window_style = frame_style;
  global.default_pws = find_pws();
  screen::ini_G_screen();
}

}  // namespace

screen_run run_menu(const std::filesystem::path& company, std::string_view menu,
                    const key_script& script, int timeout_seconds) {
  if (std::optional<screen_run> refused = refuse_run(script, company)) return *refused;
  screen_run result;
  const stamp_clock clock;
  set_up_host();
  script_run run(script, "");
  screen_book book;
  run.hear();
  std::atomic<bool> restart{false};
  std::atomic<const PWS*> menu_task{nullptr};  // the menu's own task, once a step has run
  observe_screens({
      [&](PWS& task, int slot) {
        const PWS* const parent = task.pws_parent;
        const std::string parent_name =
            parent && parent->screen_name[0] != '\0' ? parent->screen_name : "-";
        {
          const std::scoped_lock guard(book.mutex);
          book.open[&task] = task.screen_name;
          ++book.started;
          book.workers = std::max<int>(book.workers, gbl().worker_count);
        }
        {
          const std::scoped_lock guard(run.mutex());
          run.touch();
          run.line(
              text::join("start ", task.screen_name, " worker ", slot, " parent ", parent_name));
        }
        run.screen_started(task);  // after its line: a screen started beside it comes later
        // A screen that another screen starts without waiting for it (a report its filing
        // drives) takes its keys from its key queue, as in a single screen's run: the script's
        // steps stay with the screens the menu started.
        if (task.modal_child == 0 && task.pws_parent.load() != menu_task.load()) {
          run.queue_only(&task, true);
        }
      },
      [&](PWS& task) {
        {
          const std::scoped_lock guard(book.mutex);
          if (book.open.erase(&task) == 0) return;
        }
        run.queue_only(&task, false);
        report_end(run, task);
        restart_asked(run, task, restart);
      },
  });

  std::atomic<bool> menu_returned{false}, done{false}, timed_out{false};
  std::thread watchdog([&] {
    while (!done) {
      os::sleep_ms(watch_step_ms);
      if (run.idle_ms() <= static_cast<uint32_t>(timeout_seconds) * 1000u) continue;
      timed_out = true;
      {
        const std::scoped_lock screens(book.mutex);
        const std::scoped_lock guard(run.mutex());
        for (const auto& [task, name] : book.open) run.line(text::join("open ", name));
      }
      gbl().run_state = run_state_shutdown;
      return;
    }
  });
  std::thread driver(drive, std::ref(run), os::thread_id(), std::cref(menu_returned),
                     std::ref(restart), std::ref(menu_task));

  const std::string menu_name = text::text_upper(text::text_trim(menu));
  {
    const std::scoped_lock guard(run.mutex());
    run.line(text::join("start ", menu_name, " worker - parent -"));
  }
  screen::screen(screen::start_flag::by_name, 1, 0, menu_name);
  menu_returned = true;
  driver.join();
  const bool menu_ran = gbl().run_flags.has(menu_running);
  const bool workers_ended = screen::end_workers(workers_end_ms);
  get::wait_for_prepay_searches();  // as a single screen's run does
  done = true;
  watchdog.join();
  observe_screens({});
  script_run::stop_hearing();

  {
    const std::scoped_lock guard(run.mutex());
    if (!menu_ran) run.failure(text::join("the main menu ", menu_name, " could not start"));
    if (!workers_ended) run.failure("the workers did not end within 5 seconds");
  }
  if (timed_out) run.timed_out(timeout_seconds);
  run.finish(menu_ran);
  error::clear_script();

  result.status = run.status();
  result.output = std::move(run.output());
  result.output += text::join("run: ", book.started, " screens, ", book.workers, " workers, ",
                              run.failures(), " failures\n");
  result.transcript = error::take_transcript();
  return result;
}

}  // namespace host
