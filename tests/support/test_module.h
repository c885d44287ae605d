// The handlers of libtestmodule.so, which the tests reach through the dispatcher, and what they
// tell the tests of each call.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/export.h"

inline constexpr int16_t test_module_number = 90;
inline constexpr char test_module_name[] = "testmodule";

// The table that libtestmodule.so exports under `test_calls`, for `module_table`.
struct test_call_table {
  uint32_t version;
};
inline constexpr uint32_t test_calls_version = 0x7E57;

// Function numbers of its handlers.
namespace test_handler {
inline constexpr int16_t record = 1;    // only records the call
inline constexpr int16_t repeat = 2;    // sets `repeat_handler` when its `entry_arg` is not empty
inline constexpr int16_t leave = 3;     // sets `leave_list`
inline constexpr int16_t stop = 4;      // sets `stop_lists`
inline constexpr int16_t set_exit = 5;  // `exit_code` = its argument
inline constexpr int16_t nest = 6;      // runs a one-entry list of `record` with its argument
inline constexpr int16_t wait = 7;      // waits until the test lets it go on
inline constexpr int16_t fail = 8;      // throws
inline constexpr int16_t change_data = 9;  // sets `data_changed`
inline constexpr int16_t close = 10;        // sets `close_screen`
inline constexpr int16_t move_to = 11;      // `cur_prompt` = its argument, with `goto_prompt`
inline constexpr int16_t ask = 12;          // asks its text with flags 0x400
inline constexpr int16_t page_mode = 13;    // lets 23 and 24 turn pages
inline constexpr int16_t restart = 14;      // the screen named in its text follows this one
// Through the prompt API. The label codes are the text argument; missing ones give prompt 1, as
// they do in the modules' start-up.
inline constexpr int16_t stop_after = 15;      // `stop_funcs`
inline constexpr int16_t map_labels = 16;      // writes the numbers of the codes (a,b,...) into
                                               // line 1 of the prompt of its argument
inline constexpr int16_t vanish_label = 17;    // hides the prompt (argument 1) or shows it (2)
inline constexpr int16_t protect_label = 18;   // makes the prompt display only
inline constexpr int16_t check_required = 19;  // `ck_required`
inline constexpr int16_t wait_run_end = 20;    // waits until `run_state` is no longer 0
inline constexpr int16_t print_report = 21;    // starts the screen named in its text as a
                                               // report not waited for, as printing does, gives
                                               // it Esc and waits until it has taken the key
inline constexpr int16_t say = 22;             // shows its text with flags 0x44
}  // namespace test_handler

// Where the screen stood when a handler ran: what the prompt loop's tests follow.
struct step_seen {
  int16_t function;
  uint16_t event, prompt, line, exit_code;
  bool data_changed;

  bool operator==(const step_seen&) const = default;
};

struct test_call {
  int16_t module, function, call_arg;
  std::string entry_arg;
  uint32_t thread;
  bool dc_lock_held;
  int16_t busy_depth;  // of `call_busy` during the call

  bool operator==(const test_call&) const = default;
};

struct test_module_state {
  std::mutex mutex;
  std::vector<test_call> calls;
  std::vector<step_seen> steps;
  std::atomic<bool> waiting{false};  // the `wait` handler has begun waiting
  std::atomic<bool> go_on{false};    // lets it end

  std::vector<test_call> take_calls() {
    const std::scoped_lock guard(mutex);
    return std::exchange(calls, {});
  }
  std::vector<step_seen> take_steps() {
    const std::scoped_lock guard(mutex);
    return std::exchange(steps, {});
  }
};

extern "C" OMBRIX_EXPORT test_module_state* testmodule_state();

// The state of the module as the dispatcher loads it: the same library, loaded the same way.
test_module_state& test_module();

// Names the module under its number, once in the process.
void register_test_module();
