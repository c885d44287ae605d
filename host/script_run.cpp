#include "host/script_run.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <utility>
#include <variant>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "host/png_output.h"
#include "host/screen_run.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/host/window_buffer.h"
#include "platform/host/window_host.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/mouse_input.h"
#include "platform/os/clock.h"
#include "platform/os/thread.h"
#include "platform/string/text.h"
#include "screen/paint/area_geometry.h"
#include "screen/paint/display.h"
#include "screen/paint/resize_repaint.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/company.h"

namespace host {
namespace {

using keyentry::input_event;
using keyentry::input_kind;

using field::screen_data;
using keyentry::gesture;
using keyentry::gesture_kind;

// The mouse steps' clock: the gestures of one step follow each other closely, and the steps lie
// far enough apart that two clicks of two steps are never one double click, and a press held
// over a step is held (507) by the next.
constexpr uint32_t gesture_gap_ms = 50;
constexpr uint32_t step_gap_ms = 1000;

struct point {
  int x, y;
};

// Where `click LABEL [LINE]` clicks: the centre of the prompt's value area, or of the row that
// shows the line; or else why not.
std::variant<point, std::string> point_of_label(const PWS& task, const script_step& step) {
  uint16_t prompt = 0;
  const std::string wanted = text::text_upper(step.text);
  for (uint16_t p = 1; p <= task.prompt_count && prompt == 0; ++p) {
    if (text::text_upper(field::fld_text(task.screen_record, screen::screen_field::label_code,
                                         p)) == wanted)
      prompt = p;
  }
  const prompt_item* const item = prompt ? screen::item_of(task, prompt) : nullptr;
  if (!item) return text::join("no prompt has the label ", step.text);
  const display_area& area = item->value_area;
  if (area.width == 0 || area.height == 0) return text::join(step.text, " has no value area");
  if (step.number == 0) return point{area.x + area.width / 2, area.y + area.height / 2};
  const prompt_item* const leader =
      item->link_leader ? screen::item_of(task, item->link_leader) : nullptr;
  const int top = std::max<int>(leader ? leader->top_line : item->top_line, 1);
  const int rows = std::max<int>(item->rows, 1), row = step.number - top + 1;
  if (row < 1 || row > rows) {
    return text::join("line ", step.number, " of ", step.text, " is not shown (lines ", top,
                      " to ", top + rows - 1, ")");
  }
  display_area box{};
  screen::get_display_xywd(0, 0, &area, static_cast<uint16_t>(rows), static_cast<uint16_t>(row),
                           &box);
  return point{box.x + box.width / 2, box.y + box.height / 2};
}

constexpr std::string_view mouse_words[] = {"click", "press",   "move",    "drag",
                                            "release", "rclick", "dblclick"};

constexpr uint32_t window_wait_ms = 50;  // a screen waiting for its user looks for its end as often

std::atomic<bool> user_input{false};

// The wait for the user ends with the screen, and with a run that is stopped or timed out.
bool screen_ends(const PWS& task) {
  return has_flag(task, screen_ending) || has_flag(task, close_screen) ||
         gbl().run_state != run_state_running || gbl().stop_screens != 0;
}

// The user's new size of the task's window, on the task's own thread.
void take_window_size(PWS& task) {
  const std::optional<extent> size = take_resize(task);
  if (!size || !resize_window_buffer(task, bounded_window_size(*size))) return;
  task.window_resized = 1;
  screen::resize_repaint(0);
}

}  // namespace

void set_window_input(bool on) { user_input = on; }
bool window_input() { return user_input; }

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

std::optional<screen_run> refuse_run(const key_script& script,
                                     const std::filesystem::path& company) {
  if (!script.error.empty()) return screen_run{run_status::cannot_run, script.error + "\n", {}};
  if (!screen::open_company(company)) {
    return screen_run{run_status::cannot_run, screen::no_company_reason(company) + "\n", {}};
  }
  return std::nullopt;
}

script_run::script_run(const key_script& script, std::string_view screen)
    : steps_(script.steps), file_(script.file), screen_(text::text_upper(screen)), menu_run_(screen.empty()) {
  for (const script_step& step : steps_) {
    if (step.word == step_word::answer) error::script_answer(step.text, step.answer);
    if (step.word == step_word::expect) expects_.push_back(step);
    if (step.word == step_word::allow) allowed_.push_back(step);
    if (step.word == step_word::pick) queue_pick(step);
  }
  touch();
}

// A `pick` step goes to the pick lists, which take the picks in order wherever they stand.
void script_run::queue_pick(const script_step& step) {
  switch (step.pick) {
    case pick_kind::row: dbselect::script_pick({dbselect::pick_kind::row, step.number}); break;
    case pick_kind::text: dbselect::script_pick({dbselect::pick_kind::text, 0, step.text}); break;
    case pick_kind::none: dbselect::script_pick({dbselect::pick_kind::none}); break;
    case pick_kind::close_after:
      dbselect::script_pick({dbselect::pick_kind::close_after, step.number});
      break;
    case pick_kind::mark:
      dbselect::script_pick({dbselect::pick_kind::mark, step.number, step.text, step.answer});
      break;
    case pick_kind::unmark:
      dbselect::script_pick({dbselect::pick_kind::unmark, step.number});
      break;
    case pick_kind::done: dbselect::script_pick({dbselect::pick_kind::done}); break;
  }
}

// A pick list as it ends: its rows and the choice, and a failure when the script had no pick.
void script_run::listed(const dbselect::shown_list& list) {
  const std::scoped_lock guard(mutex_);
  touch();
  std::string printed = dbselect::printed_list(list);
  if (!printed.empty() && printed.back() == '\n') printed.pop_back();
  for (const std::string_view each : text::split(printed, '\n')) line(std::string(each));
  if (list.unexpected) failure("a pick list had no pick in the script");
}

std::optional<input_event> script_run::next() {
  const std::scoped_lock guard(mutex_);
  // A stopped run (a time-out, the end of the program) gives no more input, also between two
  // keys of one step.
  if (run_stopped()) {
    if (key_at_ > 0) stopped_in_keys_ = steps_[at_].line;
    pending_.clear();
    key_at_ = 0;
    return std::nullopt;
  }
  while (pending_.empty()) {
    if (at_ == steps_.size()) {
      touch();
      if (!ended_ && !window_input()) ran_out_ = true;
      return std::nullopt;
    }
    const script_step& step = steps_[at_];
    // A host step is for the host: the screen asking has had its keys.
    if (menu_run_ && is_host_step(step.word)) return std::nullopt;
    if (!menu_run_) {
      if (auto stop = next_single(step)) return stop;
      if (at_ == steps_.size()) return std::nullopt;
    }
    if (step.word == step_word::end) {
      ended_ = true;
      at_ = steps_.size();
      return std::nullopt;
    }
    // Taking a step is what happens in a run; the keys of one step are one step, however many.
    if (key_at_ == 0) touch();
    const step_given given = queue_inputs(step, pending_, key_at_);
    if (given == step_given::failed) return std::nullopt;
    if (given == step_given::whole) ++at_;
  }
  input_event event = pending_.front();
  pending_.pop_front();
  return event;
}

// What one step gives. A key step gives one key a call, so that a stop between two of its keys is
// seen: `key_at` counts the keys given, and is back at 0 when the step is whole.
script_run::step_given script_run::queue_inputs(const script_step& step,
                                                std::deque<input_event>& pending, size_t& key_at) {
  switch (step.word) {
    case step_word::type: pending.push_back({input_kind::text, 0, 0, step.text}); break;
    case step_word::clear: pending.push_back({input_kind::clear}); break;
    case step_word::caret: pending.push_back({input_kind::caret, step.number}); break;
    case step_word::key:
      if (key_at < step.keys.size()) pending.push_back({input_kind::key, step.keys[key_at]});
      if (++key_at < step.keys.size()) return step_given::partly;
      key_at = 0;
      break;
    case step_word::exitcode:
      pending.push_back({input_kind::exit_code, step.number, step.code});
      break;
    case step_word::png: write_png_step(step); break;
    case step_word::mouse:
      if (!mouse_step(step)) return step_given::failed;
      pending.push_back({input_kind::queued});
      break;
    case step_word::resize: resize_step(step); break;
    case step_word::together:
      if (!together_step(step)) return step_given::failed;
      break;
    default: break;
  }
  return step_given::whole;
}

// A screen started beside others takes only its own steps, and nothing once they are done.
std::optional<input_event> script_run::next_of(PWS& task) {
  {
    const std::scoped_lock guard(mutex_);
    if (lane* const own = lane_of(&task)) {
      touch();
      return next_in(*own);
    }
  }
  return next();
}

std::optional<input_event> script_run::next_in(lane& own) {
  while (own.pending.empty()) {
    if (own.at == own.steps.size()) return std::nullopt;
    current_lane_ = &own;
    const step_given given = queue_inputs(own.steps[own.at], own.pending, own.key_at);
    current_lane_ = nullptr;
    if (given == step_given::failed) return std::nullopt;
    if (given == step_given::whole) ++own.at;
  }
  input_event event = own.pending.front();
  own.pending.pop_front();
  return event;
}

script_run::lane* script_run::lane_of(const PWS* task) {
  constexpr int longest_chain = 100;
  for (int up = 0; task && up < longest_chain; ++up, task = task->pws_parent) {
    for (lane& each : lanes_) {
      if (each.task == task) return &each;
    }
  }
  return nullptr;
}

bool script_run::take_beside() {
  const std::scoped_lock guard(mutex_);
  size_t next_host = at_;
  while (next_host < steps_.size() && !is_host_step(steps_[next_host].word)) ++next_host;
  const bool more = next_host < steps_.size() && steps_[next_host].word == step_word::screen;
  if (!beside_ && !more) return false;
  beside_ = more;
  lane& made = lanes_.emplace_back();
  made.steps.assign(steps_.begin() + at_, steps_.begin() + next_host);
  for (const script_step& step : made.steps) {
    if (step.word == step_word::expect) made.expects.push_back(step);
  }
  // Its expects are no longer the run's.
  std::vector<script_step> left(expects_.begin(), expects_.begin() + next_expect_);
  for (size_t i = next_expect_; i < expects_.size(); ++i) {
    if (std::ranges::none_of(
            made.expects, [&](const script_step& own) { return own.line == expects_[i].line; })) {
      left.push_back(expects_[i]);
    }
  }
  expects_ = std::move(left);
  at_ = next_host;
  return true;
}

bool script_run::screen_follows() {
  const std::scoped_lock guard(mutex_);
  return beside_;
}

void script_run::expect_start(const PWS* caller) {
  const std::scoped_lock guard(mutex_);
  if (!lanes_.empty()) lanes_.back().caller = caller;
}

bool script_run::screen_started(const PWS& task) {
  const std::scoped_lock guard(mutex_);
  for (lane& each : lanes_) {
    if (each.task || !each.caller || task.pws_parent != each.caller) continue;
    each.task = &task;
    return true;
  }
  return false;
}

bool script_run::started_beside() {
  const std::scoped_lock guard(mutex_);
  return !lanes_.empty() && lanes_.back().task;
}

void script_run::forget_start() {
  const std::scoped_lock guard(mutex_);
  if (!lanes_.empty()) lanes_.back().caller = nullptr;
}

namespace {

std::optional<input_event> queued_only(PWS& task) {
  for (;;) {
    if (keyentry::wait_queued(task, window_wait_ms)) return keyentry::take_queued_input(task);
    if (screen_ends(task)) return std::nullopt;
  }
}

}  // namespace

void script_run::queue_only(const PWS* task, bool on) {
  const std::scoped_lock guard(queue_only_mutex_);
  std::erase(queue_only_, task);
  if (on) queue_only_.push_back(task);
}

std::optional<input_event> script_run::next_for(PWS& task) {
  bool driven = false;
  {
    const std::scoped_lock guard(queue_only_mutex_);
    driven = std::ranges::find(queue_only_, &task) != queue_only_.end();
  }
  if (driven) return queued_only(task);
  if (std::optional<input_event> scripted = next_of(task)) return scripted;
  if (!window_input()) return std::nullopt;
  for (;;) {
    take_window_size(task);
    if (keyentry::wait_queued(task, window_wait_ms)) {
      touch();
      return keyentry::take_queued_input(task);
    }
    if (screen_ends(task)) return std::nullopt;
  }
}

bool script_run::ended() {
  const std::scoped_lock guard(mutex_);
  return ended_;
}

// The window of the screen that asks for input, as it stands: the prompts repaint themselves as
// they change, and the value being typed is drawn after every key.
void script_run::write_png_step(const script_step& step) {
  const PWS* const task = find_pws();
  const std::string failed = task ? write_window_png(*task, step.text) : "no screen runs";
  if (failed.empty()) {
    line("png " + step.text);
  } else {
    failure(text::join("line ", step.line, ": png ", step.text, ": ", failed));
  }
}

// Waits for the file that lets runs on several stations go on at once; a run whose file does not
// come within the bound fails.
bool script_run::together_step(const script_step& step) {
  constexpr int32_t bound_ms = 120'000;
  constexpr uint32_t poll_ms = 5;
  const uint32_t began = os::ticks_ms();
  std::error_code ignored;
  while (!std::filesystem::exists(step.text, ignored)) {
    if (os::ms_since(began) > bound_ms) {
      fail_screen(step, text::join("together: ", step.text, " did not come"));
      return false;
    }
    os::sleep_ms(poll_ms);
  }
  line("together " + step.text);
  return true;
}

// The window of the screen that asks for input gets the new size, and the screen repaints itself
// on its own thread, as a window message would have it do.
void script_run::resize_step(const script_step& step) {
  PWS* const task = find_pws();
  if (!task || !resize_window_buffer(*task, {step.number, step.code})) {
    const bool has_window = task && has_window_buffer(*task);
    failure(text::join("line ", step.line, ": resize: ",
                       has_window ? text::join("a buffer of ", step.number, " x ", step.code,
                                               " pixels cannot be had")
                                  : "the screen has no window"));
    return;
  }
  task->window_resized = 1;
  screen::resize_repaint(0);
  line(text::join("resize ", step.number, " ", step.code, " font_zoom ", task->font_zoom));
}

// A mouse step: its gestures go to the task asking for input, and the transcript names it. A label
// that names no prompt, or a point outside the window, fails the run and ends the screen's steps.
bool script_run::mouse_step(const script_step& step) {
  PWS* const task = find_pws();
  if (!task) {
    fail_screen(step, "no screen runs");
    return false;
  }
  const std::string_view word = mouse_words[static_cast<size_t>(step.mouse)];
  point at{step.number, step.code};
  std::string named;
  if (!step.text.empty()) {
    const auto found = point_of_label(*task, step);
    if (const std::string* const reason = std::get_if<std::string>(&found)) {
      fail_screen(step, text::join(word, ": ", *reason));
      return false;
    }
    at = std::get<point>(found);
    named = step.number ? text::join(" ", step.text, " ", step.number, " at") :
                          text::join(" ", step.text, " at");
  }
  const extent window = host_client_size(*task);
  if (at.x < 0 || at.y < 0 || uint32_t(at.x) >= window.width || uint32_t(at.y) >= window.height) {
    fail_screen(step, text::join(word, ": ", at.x, " ", at.y, " lies outside the window (",
                                 window.width, " x ", window.height, ")"));
    return false;
  }
  const auto x = static_cast<int16_t>(at.x), y = static_cast<int16_t>(at.y);
  uint32_t time = mouse_ms_;
  const auto give = [&](gesture_kind kind, int16_t gx, int16_t gy) {
    keyentry::queue_gesture(*task, gesture{kind, gx, gy, time});
    time += gesture_gap_ms;
  };
  const keyentry::input_state now = keyentry::window_input(*task);
  switch (step.mouse) {
    case mouse_kind::click:
      give(gesture_kind::left_down, x, y);
      give(gesture_kind::left_up, x, y);
      break;
    case mouse_kind::dblclick:
      for (int twice = 0; twice < 2; ++twice) {
        give(gesture_kind::left_down, x, y);
        give(gesture_kind::left_up, x, y);
      }
      break;
    case mouse_kind::press:
      give(gesture_kind::left_down, x, y);
      time += keyentry::held_after_ms;
      give(gesture_kind::tick, x, y);
      break;
    case mouse_kind::drag:
      if (!now.left_down) give(gesture_kind::left_down, now.x, now.y);
      give(gesture_kind::move, x, y);
      break;
    case mouse_kind::move: give(gesture_kind::move, x, y); break;
    case mouse_kind::release:
      if (now.x != x || now.y != y) give(gesture_kind::move, x, y);
      give(gesture_kind::left_up, x, y);
      break;
    case mouse_kind::rclick:
      give(gesture_kind::right_down, x, y);
      give(gesture_kind::right_up, x, y);
      break;
  }
  mouse_ms_ += step_gap_ms;
  line(text::join(word, named, " ", x, " ", y));
  return true;
}

// A failure of this screen's script: the run fails, and the screen gets no more steps.
void script_run::fail_screen(const script_step& step, const std::string& reason) {
  failure(text::join(file_, ":", step.line, ": ", reason));
  if (current_lane_) {
    current_lane_->at = current_lane_->steps.size();
    current_lane_->pending.clear();
    return;
  }
  if (!menu_run_) {
    end_here();
    return;
  }
  ++at_;
  while (at_ < steps_.size() && !is_host_step(steps_[at_].word)) ++at_;
  key_at_ = 0;
  pending_.clear();
}

// The host steps of a single-screen run: the one `screen` step of its screen, no other.
std::optional<input_event> script_run::next_single(const script_step& step) {
  if (step.word == step_word::menu || step.word == step_word::wait ||
      step.word == step_word::task) {
    out_of_step(step.line, "this step needs the main menu (--menu)");
    at_ = steps_.size();
  } else if (step.word == step_word::screen) {
    if (text::text_upper(step.text) != screen_ || started_) {
      out_of_step(step.line, text::join("the script starts screen ", step.text, " while ", screen_,
                                        " is running"));
      at_ = steps_.size();
    }
    started_ = true;
  }
  return std::nullopt;
}

std::optional<script_step> script_run::next_host_step() {
  const std::scoped_lock guard(mutex_);
  touch();
  // Keys of a step still to give are left over as well, at that step's line.
  const bool in_keys = key_at_ > 0;
  bool left_over = !pending_.empty() || in_keys;
  int left_at = in_keys ? steps_[at_].line : (left_over && at_ > 0 ? steps_[at_ - 1].line : 0);
  if (in_keys) ++at_;
  key_at_ = 0;
  pending_.clear();
  while (at_ < steps_.size() && !is_host_step(steps_[at_].word)) {
    const step_word word = steps_[at_].word;
    if (!is_hearing_step(word) && !left_over) {
      left_over = true;
      left_at = steps_[at_].line;
    }
    ++at_;
  }
  if (left_over) out_of_step(left_at, "the screens ended before this step");
  if (at_ == steps_.size()) return std::nullopt;
  const script_step step = steps_[at_++];
  if (step.word == step_word::end) {
    ended_ = true;
    at_ = steps_.size();
    return std::nullopt;
  }
  return step;
}

void script_run::shown(const error::message& message) {
  const std::scoped_lock guard(mutex_);
  touch();
  const std::string flags = hex(message.flags), text = text::shown_value(message.text);
  switch (message.kind) {
    case error::message_kind::box:
      line(text::join("box ", flags, " ", message.row, ",", message.column, " ", text));
      break;
    case error::message_kind::question:
    case error::message_kind::input:
      line(text::join("question ", flags, " ", text, " -> ", text::shown_value(message.answer)));
      break;
    default: line(text::join("message ", flags, " ", text)); break;
  }
  // A screen started beside others awaits its own messages.
  const PWS* const showing = gbl().threads.find(os::thread_id());
  lane* const own = showing ? lane_of(showing) : nullptr;
  const std::vector<script_step>& expects = own ? own->expects : expects_;
  size_t& next_expect = own ? own->next_expect : next_expect_;
  const bool awaited = next_expect < expects.size() &&
                       expects[next_expect].flags == message.flags &&
                       message.text.starts_with(expects[next_expect].text);
  const bool allowed = std::ranges::any_of(allowed_, [&](const script_step& step) {
    return step.flags == message.flags && message.text.starts_with(step.text);
  });
  if (awaited) {
    ++next_expect;
  } else if (message.unexpected) {
    failure(text::join("question ", flags, " \"", text, "\" has no answer in the script"));
  } else if (!allowed && message.kind != error::message_kind::question &&
             message.kind != error::message_kind::input) {
    failure(text::join("message ", flags, " \"", text, "\" was not expected"));
  }
}

void script_run::hear() {
  error::observe_messages([this](const error::message& message) { shown(message); });
  dbselect::observe_lists([this](const dbselect::shown_list& list) { listed(list); });
  keyentry::set_input_source([this](PWS& task) { return next_for(task); });
  observe_png_failures([this](const std::string& what) { failure_later(what); });
}

void script_run::stop_hearing() {
  keyentry::set_input_source({});
  observe_png_failures({});
  error::observe_messages({});
  dbselect::observe_lists({});
  dbselect::clear_picks();
  dbselect::take_pick_lists();
}

void script_run::failure_later(const std::string& what) {
  const std::scoped_lock guard(later_mutex_);
  later_failures_.push_back(what);
}

void script_run::finish(bool screen_ran) {
  const std::scoped_lock guard(mutex_);
  {
    const std::scoped_lock later(later_mutex_);
    for (const std::string& what : std::exchange(later_failures_, {})) failure(what);
  }
  if (ran_out_) {
    out_of_step(steps_.empty() ? 0 : steps_.back().line,
                "the script ran out while the screen waited for input");
  }
  // A step whose keys the screen took in part has been taken: its other keys go unused.
  const size_t untaken = at_ + (key_at_ > 0 ? 1 : 0);
  for (size_t i = untaken; i < steps_.size() && !ended_ && !timed_out_ && screen_ran; ++i) {
    if (!is_hearing_step(steps_[i].word)) {
      out_of_step(steps_[i].line, "the screen ended before this step");
      break;
    }
  }
  const auto never_came = [&](const std::vector<script_step>& expects, size_t next) {
    for (size_t i = next; i < expects.size(); ++i) {
      failure(text::join("line ", expects[i].line, ": expected message ", hex(expects[i].flags),
                         " \"", text::shown_value(expects[i].text), "\" never came"));
    }
  };
  never_came(expects_, next_expect_);
  for (const lane& each : lanes_) {
    const auto left =
        std::find_if(each.steps.begin() + each.at, each.steps.end(), [](const auto& step) {
          return !is_hearing_step(step.word);
        });
    if (left != each.steps.end()) {
      out_of_step(left->line, "the screen ended before this step");
    } else if (!each.pending.empty()) {  // the inputs of the step last taken
      out_of_step(each.steps[each.at - 1].line, "the screen ended before this step");
    }
    never_came(each.expects, each.next_expect);
  }
  for (const std::string& question : error::untaken_answers()) {
    failure(text::join("the answer to \"", text::shown_value(question), "\" was never asked for"));
  }
}

void script_run::timed_out(int seconds) {
  const std::scoped_lock guard(mutex_);
  // The steps not taken are not told one by one: the time-out says why.
  timed_out_ = true;
  const int in_keys = stopped_in_keys_ > 0 ? stopped_in_keys_ : key_at_ > 0 ? steps_[at_].line : 0;
  if (in_keys > 0) {
    out_of_step(in_keys, text::join("its keys were still being taken after ", seconds, " seconds"));
  } else {
    out_of_step(0, text::join("nothing happened for ", seconds, " seconds"));
  }
}

bool script_run::run_stopped() {
  const GBL& global = gbl();
  return global.stop_screens != 0 || global.run_state != run_state_running;
}

void script_run::line(std::string text) {
  output_ += text;
  output_ += '\n';
}

void script_run::end_here() {
  ended_ = true;
  at_ = steps_.size();
  key_at_ = 0;
  pending_.clear();
}

void script_run::failure(const std::string& what) {
  line("FAILED: " + what);
  ++failures_;
}

void script_run::out_of_step(int at, const std::string& what) {
  failure(at > 0 ? text::join("line ", at, ": ", what) : what);
  out_of_step_ = true;
}

uint32_t script_run::idle_ms() const {
  return static_cast<uint32_t>(os::ms_since(last_activity_.load()));
}

void script_run::touch() { last_activity_ = os::ticks_ms(); }

int script_run::status() const {
  if (out_of_step_) return run_status::out_of_step;
  return failures_ != 0 ? run_status::failed : run_status::ran;
}

// The values of the screen that ran, its cursor and its hidden prompts.
void report_end(script_run& run, const PWS& pws) {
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
      if (!value.empty()) {
        run.line(text::join("  ", p, " ", code.empty() ? "-" : code, " ", line, " = ",
                            text::shown_value(value)));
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

}  // namespace host
