#include "host/screen_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "host/script_run.h"
#include "host/stamp_clock.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/keyentry/get_key.h"
#include "platform/os/clock.h"
#include "platform/string/text.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/company.h"
#include "screen/task/screen_start.h"

namespace host {
namespace {

using keyentry::input_event;
using keyentry::input_kind;

constexpr uint32_t watch_step_ms = 50;

}  // namespace

screen_run run_screen(const std::filesystem::path& company, std::string_view screen,
                      const key_script& script, int timeout_seconds) {
  if (std::optional<screen_run> refused = refuse_run(script, company)) return *refused;
  screen_run result;
  const stamp_clock clock;
  PWS& pws = *find_pws();
  script_run run(script, screen);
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
  const bool started =
      pws.screen_record != nullptr && text::text_upper(text::text_trim(pws.screen_name)) ==
                                          text::text_upper(text::text_trim(screen));
  done = true;
  watchdog.join();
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
  result.output +=
      text::join("run: ", started ? 1 : 0, " screens, 0 workers, ", run.failures(), " failures\n");
  result.transcript = error::take_transcript();
  return result;
}

}  // namespace host
