#include "platform/keyentry/get_key.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/host/window_host.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/mouse_input.h"
#include "platform/keyentry/paint_text.h"
#include "platform/keyentry/task_block.h"
#include "platform/keyentry/typing_rules.h"

namespace keyentry {
namespace {

constexpr uint16_t empty_answers_to_close = 2;
constexpr uint16_t empty_answers_to_stop = 3;
constexpr uint16_t double_click_kind = 3;  // `click_kind` of a double click

struct station_input {
  std::mutex mutex;
  std::shared_ptr<const input_source> source;
};

// The edit of the task's input line that `get_key` runs on this thread, and how to draw it.
struct live_edit {
  const PWS* task;
  const std::function<void()>* redraw;
};
thread_local live_edit editing_here{};

// Marks the edit as live for its thread while `get_key` waits in it.
class live_edit_scope {
 public:
  live_edit_scope(const PWS& task, const std::function<void()>& redraw)
      : kept_(std::exchange(editing_here, {&task, &redraw})) {}
  ~live_edit_scope() { editing_here = kept_; }
  live_edit_scope(const live_edit_scope&) = delete;
  live_edit_scope& operator=(const live_edit_scope&) = delete;

 private:
  live_edit kept_;
};

station_input& station() {
  static auto* const instance = new station_input;
  return *instance;
}

std::optional<input_event> from_station(PWS& task) {
  // What the task painted is shown before it waits for the user.
  host::present_window(task);
  std::shared_ptr<const input_source> source;
  {
    const std::scoped_lock guard(station().mutex);
    source = station().source;
  }
  if (!source || !*source) return {};
  return (*source)(task);
}

std::optional<input_event> next_input(PWS& task, task_block* block) {
  if (block) {
    if (auto queued = take_queued_input(task)) return queued;
  }
  return from_station(task);
}

// Where the mouse event left the mouse, in the task's own words.
void take_mouse(PWS& task, const input_event& input) {
  task.mouse_x = input.x;
  task.mouse_y = input.y;
  if (input.number != mouse_event::click) return;
  task.press_x = input.x;
  task.press_y = input.y;
  task.double_click = input.double_click ? 1 : 0;
  if (input.double_click) task.click_kind = double_click_kind;
}

// The text under edit, with its caret: 1 is before the first byte.
struct edit {
  std::string text;
  size_t room;  // the most bytes the text may hold
  size_t caret;
  typing_rule rule;  // what the mask lets typing put in

  void place_caret(size_t column) {
    caret = column == 0 ? text.size() + 1 : std::clamp<size_t>(column, 1, text.size() + 1);
  }

  void type(std::string_view typed) {
    for (const char byte : typed) {
      if (text.size() >= room) return;
      if (!takes(rule, text, caret - 1, byte)) continue;  // dropped, the text kept
      text.insert(caret - 1, 1, byte);
      ++caret;
    }
  }

  void backspace() {
    if (caret <= 1 || !editable(rule)) return;
    text.erase(caret - 2, 1);
    --caret;
  }
};

struct ending {
  uint16_t key, exit;
};

// Applies one input; gives the ending when the input ends the edit.
std::optional<ending> apply(edit& editing, const input_event& input) {
  switch (input.kind) {
    case input_kind::text: editing.type(input.text); return {};
    case input_kind::clear:
      if (!editable(editing.rule)) return {};
      editing.text.clear();
      editing.caret = 1;
      return {};
    case input_kind::caret: editing.place_caret(std::max<size_t>(input.number, 1)); return {};
    case input_kind::exit_code: return ending{input.code, input.number};
    case input_kind::mouse:
      return ending{input.number, input.code ? input.code : click_exit_of(input.number)};
    case input_kind::queued: return {};
    case input_kind::key: break;
  }
  const uint16_t code = input.number;
  const uint16_t exit = key_exit(code);
  if (exit != exit_code::none) return ending{code, exit};
  if (code == key_code::backspace) {
    editing.backspace();
  } else {
    const char byte = static_cast<char>(code);
    editing.type({&byte, 1});
  }
  return {};
}

// The Esc that answers when there is no input, and what it tells the screen.
ending no_input(PWS& task, task_block* block) {
  const uint16_t answers = block ? ++block->empty_answers : empty_answers_to_stop;
  if (answers >= empty_answers_to_close) set_flag(task, close_screen);
  if (answers >= empty_answers_to_stop) set_flag(task, stop_function_list);
  return {key_code::esc, exit_code::esc};
}

}  // namespace

void set_input_source(input_source source) {
  auto shared = std::make_shared<const input_source>(std::move(source));
  const std::scoped_lock guard(station().mutex);
  station().source = std::move(shared);
}

uint16_t get_key(field_request& request) {
  PWS* const task = find_pws();
  if (!task) return request.exit = exit_code::esc;
  if (&request == &task->paint_block) {
    if (request.draw_flags & draw_flag::draw) paint_request(*task, request);
    return request.exit;
  }
  task_block* const block = block_of(*task);

  const bool has_text = request.text && request.capacity > 0;
  edit editing{
      has_text ? std::string(request.text, strnlen(request.text, request.capacity - 1)) : "",
      has_text ? request.capacity - 1 : 0, 0,
      typing_rule_for(request.mask, request.draw_flags)};
  const std::string before = editing.text;
  editing.place_caret(request.caret);

  // The value's line is redrawn at once after every key, with the caret where typing goes on,
  // when the request says where it lies.
  const bool shown = &request == &task->input_block && request.area && request.style &&
                     (request.draw_flags & draw_flag::draw);
  const std::function<void()> redraw = [&] {
    if (!shown) return;
    field_request line = request;
    std::string text = editing.text;
    line.text = text.data();
    line.capacity = text.size() + 1;
    paint_line(*task, line, editing.caret);
    host::present_window(*task);
  };
  redraw();
  const live_edit_scope live(*task, redraw);
  std::optional<ending> end;
  bool had_input = false;
  uint16_t mouse = 0;
  while (!end) {
    const std::optional<input_event> input = next_input(*task, block);
    if (!input) break;
    had_input = true;
    if (input->kind == input_kind::mouse) {
      take_mouse(*task, *input);
      mouse = input->number;
    }
    end = apply(editing, *input);
    if (!end && input->kind != input_kind::queued) redraw();
  }
  if (block && had_input) block->empty_answers = 0;
  if (!end) end = no_input(*task, block);

  if (has_text) std::memcpy(request.text, editing.text.c_str(), editing.text.size() + 1);
  request.caret = static_cast<uint16_t>(editing.caret);
  request.key = end->key;
  request.exit = end->exit;
  if (&request == &task->input_block) {
    task->last_key = end->key;
    task->exit_code = end->exit;
    task->mouse_event = mouse;
    task->typing_column = request.caret;
    if (editing.text != before) set_flag(*task, data_changed);
  }
  return end->exit;
}

void redraw_edited_line(PWS& task) {
  if (editing_here.task == &task && editing_here.redraw) (*editing_here.redraw)();
}

uint16_t poll_key() {
  PWS* const task = find_pws();
  task_block* const block = task ? block_of(*task) : nullptr;
  queued_key queued{};
  if (!block || !take_queued(*block, queued)) return 0;
  return queued.code;
}

}  // namespace keyentry
