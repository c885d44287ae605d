/*
 * Kills the process at a named step, on a chosen pass through it. One shared request, filled from
 * the environment on first use or replaced through `stop_at`, holds the step and the passes left.
 */
#include "record/stop_points.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/basecore/int64.h"

namespace record {
namespace {

struct stop_request {
  std::mutex guard;
  std::string step;
  int passes_left = 0;
  std::atomic<bool> armed = false;

  stop_request() {
    const char* const asked = std::getenv("OMBRIX_STOP_AT");
    if (!asked) return;
    const std::string_view text = asked;
    // "flush:3" asks for the third pass of "flush"; without a colon it is the first.
    const size_t colon = text.find(':');
    set(text.substr(0, colon),
        colon == text.npos ? 1 : static_cast<int>(basecore::text_to_int64(text.substr(colon + 1))));
  }

  void set(std::string_view asked, int pass) {
    const std::scoped_lock lock(guard);
    step = asked;
    passes_left = pass;
    armed = pass > 0 && !step.empty();
  }
};

stop_request& request() {
  static stop_request the_request;
  return the_request;
}

}  // namespace

void stop_at(std::string_view step, int pass) { request().set(step, pass); }

void stop_point(std::string_view step) {
  stop_request& asked = request();
  if (!asked.armed) return;
  const std::scoped_lock lock(asked.guard);
  // Passes of other steps are not counted. SIGKILL cannot be caught, so no destructor or exit
  // handler runs.
  if (asked.step == step && --asked.passes_left == 0) ::kill(::getpid(), SIGKILL);
}

}  // namespace record
