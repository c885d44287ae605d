// What a key script says, fed to the screens one input at a time, and what the run shows: the
// output and the failures that the single-screen run and the main-menu run share.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_script.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/keyentry/get_key.h"

struct PWS;

namespace host {

class script_run {
 public:
  // `screen` is the one screen that a single-screen run may start; empty for a main-menu run, in
  // which the host steps (`is_host_step`) are taken with `next_host_step` and the key steps after
  // each go to the screens it starts.
  script_run(const key_script& script, std::string_view screen);

  // A screen that a running screen started on a worker and does not wait for (a report that a
  // handler prints through), in a single-screen run or in a main-menu run where it takes no steps
  // of its own, takes only the keys queued for it, never the script's steps (`next_for`), from its
  // start (`on`) to its end.
  void queue_only(const PWS* task, bool on);

  // Makes the run hear what the screens show (messages, pick lists, failed pictures) and answer
  // their asks for input, until `stop_hearing`, which also forgets the picks left over.
  void hear();
  static void stop_hearing();

  // The next input for the screen asking; nothing when the script has none for it now.
  std::optional<keyentry::input_event> next();
  // The same, and once the script has none for it, what the user does in the task's window,
  // when the station has one (`set_window_input`); nothing when the screen or the run ends first.
  std::optional<keyentry::input_event> next_for(PWS& task);
  // Whether the script ended with an `end` step.
  bool ended();

  // Main-menu run: the next host step, once the screens of the one before have ended; the key
  // steps that they left are reported (out of step). Nothing when the script is done.
  std::optional<script_step> next_host_step();

  // Main-menu run, for the `screen` step just taken. `screen` steps that follow one another with
  // only key steps between start their screens side by side: each screen takes the key steps after
  // its own step, and its expects are matched against its own messages. True when this one does;
  // `screen_follows` then tells whether the next host step is one more of them.
  bool take_beside();
  bool screen_follows();
  // The screen of the last `take_beside` is being started by `caller`: the first screen that
  // `caller` starts from now on takes its steps (`screen_started`, as each screen starts).
  void expect_start(const PWS* caller);
  // True when `task` took the steps.
  bool screen_started(const PWS& task);
  bool started_beside();  // that screen has taken its steps
  void forget_start();    // it did not start

  void shown(const error::message& message);
  void listed(const dbselect::shown_list& list);
  // After the run: what the script still held, or never saw.
  void finish(bool screen_ran);
  void timed_out(int seconds);

  // Under `mutex`.
  void line(std::string text);
  // The run ends here, as at an `end` step: the steps left are not taken.
  void end_here();
  void failure(const std::string& what);
  // A failure told from wherever, whoever holds `mutex`: the run ends with it, listed by `finish`.
  void failure_later(const std::string& what);
  void out_of_step(int at, const std::string& what);

  uint32_t idle_ms() const;
  void touch();
  static void queue_pick(const script_step& step);
  std::mutex& mutex() { return mutex_; }
  std::string& output() { return output_; }
  int failures() const { return failures_; }
  int status() const;

 private:
  std::optional<keyentry::input_event> next_single(const script_step& step);
  bool mouse_step(const script_step& step);
  void fail_screen(const script_step& step, const std::string& reason);
  enum class step_given { failed, partly, whole };
  step_given queue_inputs(const script_step& step, std::deque<keyentry::input_event>& pending,
                          size_t& key_at);

  // The steps of a screen started beside others, and the task that takes them.
  struct lane {
    const PWS* caller = nullptr;  // whose next start the steps wait for
    const PWS* task = nullptr;    // the screen, once it has started
    std::vector<script_step> steps, expects;
    size_t at = 0, next_expect = 0;
    size_t key_at = 0;  // the next key of the `key` step at `at`
    std::deque<keyentry::input_event> pending;
  };
  std::optional<keyentry::input_event> next_of(PWS& task);
  std::optional<keyentry::input_event> next_in(lane& own);
  lane* lane_of(const PWS* task);  // of the task or of one of its callers
  void write_png_step(const script_step& step);
  void resize_step(const script_step& step);
  bool together_step(const script_step& step);
  // Whether the run is being stopped: a time-out, or the end of the program.
  static bool run_stopped();

  std::vector<script_step> steps_;
  std::string file_;
  std::string screen_;
  bool menu_run_;
  std::vector<script_step> expects_;
  std::vector<script_step> allowed_;  // the `allow` steps, for every screen of the run
  std::mutex mutex_;
  std::mutex later_mutex_;
  std::vector<std::string> later_failures_;
  std::deque<keyentry::input_event> pending_;
  size_t at_ = 0, next_expect_ = 0;
  size_t key_at_ = 0;        // the next key of the `key` step at `at_`; 0 at a step's start
  int stopped_in_keys_ = 0;  // the line of the `key` step that a stop cut short
  bool started_ = false, ended_ = false, ran_out_ = false, out_of_step_ = false;
  bool timed_out_ = false;
  int failures_ = 0;
  std::string output_;
  std::atomic<uint32_t> last_activity_{0};
  uint32_t mouse_ms_ = 0;  // the clock of the mouse steps' gestures
  std::deque<lane> lanes_;
  lane* current_lane_ = nullptr;  // the lane whose step is being taken
  bool beside_ = false;           // the next host step is a screen beside the last
  std::mutex queue_only_mutex_;
  std::vector<const PWS*> queue_only_;
};

// A station with a display: the screens take the user's input in their windows once the script
// has none for them, a script that runs out is no failure, and a main-menu run without an `end`
// step goes on until shut-down.
void set_window_input(bool on);
bool window_input();

// The `end` block of a screen that ran on the calling thread: its values, cursor and hidden
// prompts.
void report_end(script_run& run, const PWS& pws);

std::string hex(uint32_t value);

struct screen_run;

// Opens the company for a run of the script. Gives the result of a run that cannot start (status
// 2) when the script has a bad line or the directory holds no company; nothing when the run may go
// on.
std::optional<screen_run> refuse_run(const key_script& script,
                                     const std::filesystem::path& company);

}  // namespace host
