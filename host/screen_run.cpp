#include "host/screen_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/prepay_search.h"
#include "host/script_run.h"
#include "host/stamp_clock.h"
#include "host/station_setup.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/wait.h"
#include "platform/field/field.h"
#include "platform/host/host.h"
#include "platform/keyentry/get_key.h"
#include "platform/os/clock.h"
#include "platform/string/text.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/company.h"
#include "screen/task/screen_start.h"
#include "screen/task/screen_worker.h"

namespace host {
namespace {

using keyentry::input_event;
using keyentry::input_kind;

constexpr uint32_t watch_step_ms = 50;

// The screens that the one screen of the run starts on the workers of the pool (a report screen
// printing from a handler): each told of as it starts, with its `end` block as it ends.
struct started_screens {
  std::mutex mutex;
  std::set<const PWS*> open;
  int started = 0;
  int workers = 0;
};

void hear_started_screens(script_run& run, started_screens& book) {
  host::observe_screens({
      [&run, &book](PWS& task, int slot) {
        const PWS* const parent = task.pws_parent;
        const std::string parent_name =
            parent && parent->screen_name[0] != '\0' ? parent->screen_name : "-";
        {
          const std::scoped_lock guard(book.mutex);
          book.open.insert(&task);
          ++book.started;
          book.workers = std::max<int>(book.workers, gbl().worker_count);
        }
        // One that its starter does not wait for is driven through its key queue.
        if (task.modal_child == 0) run.queue_only(&task, true);
        const std::scoped_lock guard(run.mutex());
        run.touch();
        run.line(text::join("start ", task.screen_name, " worker ", slot, " parent ", parent_name));
      },
      [&run, &book](PWS& task) {
        {
          const std::scoped_lock guard(book.mutex);
          if (book.open.erase(&task) == 0) return;
        }
        run.queue_only(&task, false);
        report_end(run, task);
      },
  });
}

}  // namespace

screen_run run_screen(const std::filesystem::path& company, std::string_view screen,
                      const key_script& script, int timeout_seconds) {
  if (std::optional<screen_run> refused = refuse_run(script, company)) return *refused;
  screen_run result;
  const stamp_clock clock;
  PWS& pws = *find_pws();
  // A screen that this one starts runs on a worker, which needs the host's windows.
  set_up_station_windows();
  script_run run(script, screen);
  started_screens book;
  hear_started_screens(run, book);
  run.hear();

  std::atomic<bool> done{false}, timed_out{false};
  std::thread watchdog([&] {
    while (!done) {
      os::sleep_ms(watch_step_ms);
      if (run.idle_ms() > static_cast<uint32_t>(timeout_seconds) * 1000u) {
        timed_out = true;
        gbl().stop_screens = 1;
        return;
      }
    }
  });

  {
    const std::scoped_lock guard(run.mutex());
    run.line(text::join("start ", text::text_upper(screen), " worker - parent -"));
  }
  set_flag(pws, in_thread_screen);
  clear_flag(pws, screen_ending);
  basecore::buf_free(std::exchange(pws.screen_record, nullptr));
  pws.screen_name[0] = '\0';
  screen::screen(screen::start_flag::by_name, 1, 0, screen);
  clear_flag(pws, in_thread_screen);
  // What the screen started ends before the run does; a time-out stops it as it stops the screen.
  while (!screen::workers_idle() && !timed_out) basecore::wait_ms(1);
  // A search that the screen left running in the background tells what it found before the run
  // ends, so that its message is heard every time.
  get::wait_for_prepay_searches();
  const bool started =
      pws.screen_record != nullptr && text::text_upper(text::text_trim(pws.screen_name)) ==
                                          text::text_upper(text::text_trim(screen));
  done = true;
  watchdog.join();
  host::observe_screens({});
  script_run::stop_hearing();
  gbl().stop_screens = 0;

  if (!started) {
    const std::scoped_lock guard(run.mutex());
    run.failure(text::join("screen ", screen, " could not start"));
  } else {
    report_end(run, pws);
  }
  if (timed_out) run.timed_out(timeout_seconds);
  run.finish(started);
  error::clear_script();
  basecore::buf_free(std::exchange(pws.screen_record, nullptr));
  basecore::buf_free(std::exchange(pws.data_record, nullptr));
  pws.screen_name[0] = '\0';
  pws.prompt_count = 0;
  clear_flag(pws, close_screen);
  clear_flag(pws, stop_lists);

  result.status = run.status();
  result.output = std::move(run.output());
  result.output += text::join("run: ", (started ? 1 : 0) + book.started, " screens, ", book.workers,
                              " workers, ", run.failures(), " failures\n");
  result.transcript = error::take_transcript();
  return result;
}

}  // namespace host
