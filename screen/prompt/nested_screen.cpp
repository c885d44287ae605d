#include "screen/prompt/nested_screen.h"

#include <mutex>
#include <utility>

namespace screen {
namespace {

std::mutex calls_mutex;
std::vector<nested_screen_call> calls;

}  // namespace

void run_nested_screen(PWS& pws, int number, uint16_t flags) {
  const std::scoped_lock guard(calls_mutex);
  calls.push_back({&pws, number, flags});
}

std::vector<nested_screen_call> take_nested_screen_calls() {
  const std::scoped_lock guard(calls_mutex);
  return std::exchange(calls, {});
}

}  // namespace screen
