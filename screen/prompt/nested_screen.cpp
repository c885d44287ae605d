/*
 * Logs each nested call under a mutex, then starts the screen unless starts are switched off.
 */
#include "screen/prompt/nested_screen.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "screen/task/screen_start.h"

namespace screen {
namespace {

std::mutex calls_mutex;
std::vector<nested_screen_call> calls;
std::atomic<bool> starts{true};

}  // namespace

void run_nested_screen(PWS& pws, int number, uint16_t flags) {
  {
    // The lock is released before the screen starts, so a nested run can record its own call
    // without deadlocking.
    const std::scoped_lock guard(calls_mutex);
    calls.push_back({&pws, number, flags});
  }
  if (starts) screen(flags, 1, static_cast<uint16_t>(number), "");
}

void start_nested_screens(bool on) { starts = on; }

std::vector<nested_screen_call> take_nested_screen_calls() {
  const std::scoped_lock guard(calls_mutex);
  return std::exchange(calls, {});
}

}  // namespace screen
