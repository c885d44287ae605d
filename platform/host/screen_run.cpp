/*
 * Runs one screen from a key script and returns a status, the printed output and the transcript.
 * The script object is both the input source and the listener for messages and pick lists, so the
 * screen pulls its inputs from it and reports back to it while running in the calling thread. A
 * watchdog thread asks the screen to stop when neither inputs, messages nor lists have come for
 * the timeout. Afterwards the hooks are removed first, then the end values are printed, the unused
 * rest of the script is checked, and the work space is cleared.
 */
#include "platform/host/screen_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/host/company.h"
#include "platform/keyentry/get_key.h"
#include "platform/os/clock.h"
#include "platform/string/text.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/screen_start.h"

namespace host {
namespace {

using keyentry::input_event;
using keyentry::input_kind;

constexpr int screen_data = 0;  // the record selector of the screen's data record
// How often the watchdog looks; ending a run may also wait about this long for its last sleep.
constexpr uint32_t watch_step_ms = 50;

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

dbselect::scripted_pick pick_of(const script_step& step) {
  switch (static_cast<pick_word>(step.code)) {
    case pick_word::row: return {dbselect::pick_kind::row, step.number};
    case pick_word::text: return {dbselect::pick_kind::text, 0, step.text};
    case pick_word::none: return {dbselect::pick_kind::none};
    case pick_word::close_after: return {dbselect::pick_kind::close_after, step.number};
  }
  // Reached only when the code is none of the listed words.
  return {dbselect::pick_kind::none};
}

// What the script says, fed to the screen one input at a time, and what the run shows.
class script_run {
 public:
  script_run(const key_script& script, std::string_view screen)
      : steps_(script.steps), screen_(text::text_upper(screen)) {
    // Answers and picks are handed over before the screen starts, and expectations are set aside,
    // so where they stand among the keys does not matter; only their own order is kept.
    for (const script_step& step : steps_) {
      if (step.word == step_word::answer) error::script_answer(step.text, step.answer);
      if (step.word == step_word::pick) dbselect::script_pick(pick_of(step));
      if (step.word == step_word::expect) expects_.push_back(step);
    }
    // Starts the idle clock now; from its initial 0 the watchdog could find the run idle at once.
    touch();
  }

  // The next input for the screen; nothing when the script has none now.
  std::optional<input_event> next() {
    const std::scoped_lock guard(mutex_);
    // Asking for input counts as activity, even when the script has none to give.
    touch();
    // Steps are read until one yields an input. A key step with three codes queues three events,
    // which this call and the next two hand out; steps that queue nothing are passed over.
    while (pending_.empty()) {
      if (at_ == steps_.size()) {
        // A script that stops without an end step has run out; after an end step, further calls
        // quietly give nothing.
        if (!ended_) ran_out_ = true;
        return std::nullopt;
      }
      const script_step& step = steps_[at_];
      switch (step.word) {
        case step_word::screen:
          // The screen step must name the running screen, in any letter case, and may come only
          // once.
          if (text::text_upper(step.text) != screen_ || started_) {
            out_of_step(step.line, text::join("the script starts screen ", step.text, " while ",
                                              screen_, " is running"));
            // Moving to the end keeps the skipped steps from being listed as unreached by
            // `finish`.
            at_ = steps_.size();
            return std::nullopt;
          }
          started_ = true;
          break;
        case step_word::type: pending_.push_back({input_kind::text, 0, 0, step.text}); break;
        case step_word::clear: pending_.push_back({input_kind::clear}); break;
        case step_word::caret: pending_.push_back({input_kind::caret, step.number}); break;
        case step_word::key:
          for (const uint16_t code : step.keys) pending_.push_back({input_kind::key, code});
          break;
        case step_word::exitcode:
          pending_.push_back({input_kind::exit_code, step.number, step.code});
          break;
        case step_word::end:
          ended_ = true;
          at_ = steps_.size();
          return std::nullopt;
        case step_word::answer:
        case step_word::pick:
        case step_word::expect: break;
      }
      ++at_;
    }
    input_event event = pending_.front();
    pending_.pop_front();
    return event;
  }

  void shown(const error::message& message) {
    const std::scoped_lock guard(mutex_);
    touch();
    const std::string flags = hex(message.flags), text = shown_value(message.text);
    switch (message.kind) {
      case error::message_kind::box:
        line(text::join("box ", flags, " ", message.row, ",", message.column, " ", text));
        break;
      case error::message_kind::question:
      case error::message_kind::input:
        line(text::join("question ", flags, " ", text, " -> ", shown_value(message.answer)));
        break;
      default: line(text::join("message ", flags, " ", text)); break;
    }
    // Only the next expectation in script order is compared: the flags must be equal, and its text
    // need only begin the message. An expected "Record" is met by "Record saved".
    const bool awaited = next_expect_ < expects_.size() &&
                         expects_[next_expect_].flags == message.flags &&
                         message.text.starts_with(expects_[next_expect_].text);
    if (awaited) {
      ++next_expect_;
    } else if (message.unexpected) {
      // A question that got its answer from the script needs no expectation, while any other
      // message without one is a failure.
      failure(text::join("question ", flags, " \"", text, "\" has no answer in the script"));
    } else if (message.kind != error::message_kind::question &&
               message.kind != error::message_kind::input) {
      failure(text::join("message ", flags, " \"", text, "\" was not expected"));
    }
  }

  void listed(const dbselect::shown_list& list) {
    const std::scoped_lock guard(mutex_);
    touch();
    std::string printed = dbselect::printed_list(list);
    // Drops the last character, so that a closing newline does not give an empty last line; the
    // printed text must not be empty.
    printed.pop_back();
    for (const std::string_view each : text::split(printed, '\n')) line(std::string(each));
    if (list.unexpected) failure("a pick list had no pick in the script");
  }

  // After the screen: what the script still held, or never saw.
  void finish(bool screen_ran) {
    const std::scoped_lock guard(mutex_);
    if (ran_out_)
      out_of_step(steps_.empty() ? 0 : steps_.back().line,
                  "the script ran out while the screen waited for input");
    // Only the first unreached input step is reported, as the rest follow from it. Answers, picks
    // and expectations are passed over because the constructor took them, and a screen that never
    // started is not blamed for unread steps.
    for (size_t i = at_; i < steps_.size() && !ended_ && screen_ran; ++i) {
      if (steps_[i].word != step_word::answer && steps_[i].word != step_word::expect &&
          steps_[i].word != step_word::pick) {
        out_of_step(steps_[i].line, "the screen ended before this step");
        break;
      }
    }
    // Expectations are met in order, so everything from this index on is still open.
    for (size_t i = next_expect_; i < expects_.size(); ++i) {
      failure(text::join("line ", expects_[i].line, ": expected message ", hex(expects_[i].flags),
                         " \"", shown_value(expects_[i].text), "\" never came"));
    }
    for (const std::string& question : error::untaken_answers()) {
      failure(text::join("the answer to \"", shown_value(question), "\" was never asked for"));
    }
  }

  void timed_out(int seconds) {
    const std::scoped_lock guard(mutex_);
    out_of_step(0, text::join("nothing happened for ", seconds, " seconds"));
  }

  // Takes no lock: the caller holds the mutex, which is not recursive. The same holds for
  // `failure` and `out_of_step`, which end up here.
  void line(std::string text) {
    output_ += text;
    output_ += '\n';
  }
  void failure(const std::string& what) {
    line("FAILED: " + what);
    ++failures_;
  }
  void out_of_step(int at, const std::string& what) {
    // A position of 0 means that no script line is to blame, and the prefix is left out.
    failure(at > 0 ? text::join("line ", at, ": ", what) : what);
    out_of_step_ = true;
  }

  // Read by the watchdog without the mutex, which is why the time of last activity is atomic.
  uint32_t idle_ms() const { return os::ms_since(last_activity_.load()); }
  std::mutex& mutex() { return mutex_; }
  std::string& output() { return output_; }
  int failures() const { return failures_; }
  int status() const {
    // Tested first because being out of step also counts as a failure, which would otherwise hide
    // it.
    if (out_of_step_) return run_status::out_of_step;
    return failures_ != 0 ? run_status::failed : run_status::ran;
  }

 private:
  void touch() { last_activity_ = os::ticks_ms(); }

  std::vector<script_step> steps_;
  std::string screen_;
  std::vector<script_step> expects_;
  std::mutex mutex_;
  std::deque<input_event> pending_;
  size_t at_ = 0, next_expect_ = 0;
  bool started_ = false, ended_ = false, ran_out_ = false, out_of_step_ = false;
  int failures_ = 0;
  std::string output_;
  std::atomic<uint32_t> last_activity_{0};
};

// The values of the screen that ran, its cursor and its hidden prompts.
void report_end(script_run& run, const PWS& pws) {
  // The larger of the two counts, up to the limit: 12 labels and 15 masks give 15 prompts.
  const int record_prompts =
      std::min(std::max(field::fld_count(pws.screen_record, screen::screen_field::label_text),
                        field::fld_count(pws.screen_record, screen::screen_field::mask)),
               screen::max_record_prompts);
  const std::scoped_lock guard(run.mutex());
  run.line(text::join("end ", pws.screen_name));
  for (int p = 1; p <= record_prompts; ++p) {
    const std::string code =
        field::fld_text(pws.screen_record, screen::screen_field::label_code, p);
    for (int line = 1, count = field::fld_count(screen_data, p); line <= count; ++line) {
      const std::string value = field::fld_text(screen_data, p, line);
      // Empty lines are left out, but the others keep their own line numbers.
      if (!value.empty()) {
        run.line(text::join("  ", p, " ", code.empty() ? "-" : code, " ", line, " = ",
                            shown_value(value)));
      }
    }
  }
  run.line(text::join("  cursor ", pws.cur_prompt, " ", pws.cur_line));
  std::string hidden;
  for (int p = 1; p <= record_prompts; ++p) {
    const prompt_item* const item = screen::item_of(pws, p);
    if (item && ((item->attribute_word & attribute::hidden) != 0 ||
                 item->page_state == page_state_hidden)) {
      hidden += text::join(" ", p);
    }
  }
  if (!hidden.empty()) run.line("  hidden" + hidden);
}

}  // namespace

screen_run run_screen(const std::filesystem::path& company, std::string_view screen,
                      const key_script& script, int timeout_seconds) {
  screen_run result;
  // Both refusals come before any hook is set or thread started, so they have nothing to undo.
  if (!script.error.empty()) {
    result.status = run_status::cannot_run;
    result.output = script.error + "\n";
    return result;
  }
  if (!open_company(company)) {
    result.status = run_status::cannot_run;
    result.output = text::join(company.string(), " holds no company\n");
    return result;
  }
  PWS& pws = *find_pws();
  script_run run(script, screen);
  // These hooks hold `run` by reference and must be removed before it goes out of scope.
  error::observe_messages([&](const error::message& message) { run.shown(message); });
  dbselect::observe_lists([&](const dbselect::shown_list& list) { run.listed(list); });
  keyentry::set_input_source([&](PWS&) { return run.next(); });

  std::atomic<bool> done{false}, timed_out{false};
  std::thread watchdog([&] {
    while (!done) {
      os::sleep_ms(watch_step_ms);
      // A timeout of 30 seconds is 30000 ms without activity. The watchdog only raises the stop
      // flag; the join below still waits for the screen to return.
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
  // Record and name are emptied so that what is found after the call comes from this run and not
  // an earlier one.
  basecore::buf_free(std::exchange(pws.screen_record, nullptr));
  pws.screen_name[0] = '\0';
  screen::screen(screen::start_flag::by_name, 1, 0, screen);
  clear_flag(pws, in_thread_screen);
  // The screen counts as started when it left a record and its name matches the one asked for,
  // apart from case and outer blanks.
  const bool started =
      pws.screen_record != nullptr && text::text_upper(text::text_trim(pws.screen_name)) ==
                                          text::text_upper(text::text_trim(screen));
  done = true;
  // Joined before the stop flag is reset; a watchdog still running could raise it again and stop
  // the next run.
  watchdog.join();
  keyentry::set_input_source({});
  error::observe_messages({});
  dbselect::observe_lists({});
  gbl().stop_screens = 0;

  if (!started) {
    const std::scoped_lock guard(run.mutex());
    run.failure(text::join("screen ", screen, " could not start"));
  } else {
    // Takes the mutex itself, so it is called without it, and before the screen record it reads is
    // freed.
    report_end(run, pws);
  }
  if (timed_out) run.timed_out(timeout_seconds);
  // Must come before the script is cleared, since it asks for the answers that were not taken.
  run.finish(started);
  error::clear_script();
  dbselect::clear_picks();
  dbselect::take_pick_lists();
  // Exchanging with null leaves no pointer to the freed buffer in the work space.
  basecore::buf_free(std::exchange(pws.screen_record, nullptr));
  basecore::buf_free(std::exchange(pws.data_record, nullptr));
  pws.screen_name[0] = '\0';
  pws.prompt_count = 0;
  clear_flag(pws, close_screen);
  clear_flag(pws, stop_lists);

  // Read after `finish`, which may still add failures.
  result.status = run.status();
  result.output = std::move(run.output());
  result.output +=
      text::join("run: ", started ? 1 : 0, " screens, 0 workers, ", run.failures(), " failures\n");
  result.transcript = error::take_transcript();
  return result;
}

}  // namespace host
