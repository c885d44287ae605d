/*
 * Formats notice calls as text and passes them to at most one observer, on the thread that gives
 * the notice. A mutex guards the observer, and an atomic flag mirrors whether one is set, so that
 * asking takes no lock.
 */
#include "platform/basecore/notices.h"

#include <atomic>
#include <mutex>

#include "common/pws.h"
#include "platform/string/text.h"

namespace basecore {
namespace {

std::mutex observer_mutex;
std::function<void(const std::string&)> current_observer;
std::atomic<bool> observed{false};

template <typename... Pieces>
void notify(const Pieces&... pieces) {
  // Held during the callback as well, so an observer must not give notices or call
  // observe_notices: the mutex is not recursive.
  const std::scoped_lock guard(observer_mutex);
  if (current_observer) current_observer(text::join(pieces...));
}

}  // namespace

int rt_misc_2(int code) {
  notify("rt_misc_2(", code, ")");
  return 0;
}

void rt_misc_12(int x, int y, int width, int height) {
  notify("rt_misc_12(", x, ", ", y, ", ", width, ", ", height, ")");
}

void rt_misc_41() { notify("rt_misc_41()"); }

void rt_misc_45(int a, int b) { notify("rt_misc_45(", a, ", ", b, ")"); }

void screen_list_update(int mode, std::string_view screen_name) {
  notify("screen_list_update(", mode, ", ", screen_name, ")");
}

void screen_list_update(int mode, const PWS& task) { screen_list_update(mode, task.screen_name); }

bool net_check() { return true; }

void give_notice(std::string_view text) { notify(text); }

bool notices_observed() { return observed; }

// Once this returns, the former observer is neither running nor called again, so what it captured
// may go.
void observe_notices(std::function<void(const std::string&)> observer) {
  const std::scoped_lock guard(observer_mutex);
  current_observer = std::move(observer);
  observed = static_cast<bool>(current_observer);
}

}  // namespace basecore
