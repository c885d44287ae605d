// The status line of batch work: the last text a task showed there, and who hears each one.
#include <mutex>
#include <string>

#include "platform/batchwork/batchwork.h"

namespace batchwork {
namespace {

// A task runs on a thread of its own, so the last text of a thread is the task's.
thread_local std::string shown_last;

std::mutex observer_lock;
status_observer& observer() {
  static status_observer* const instance = new status_observer;
  return *instance;
}

}  // namespace

void show_status(std::string_view text) {
  shown_last.assign(text);
  const std::scoped_lock guard(observer_lock);
  if (observer()) observer()(text);
}

std::string last_status() { return shown_last; }

void observe_status(status_observer hear) {
  const std::scoped_lock guard(observer_lock);
  observer() = std::move(hear);
}

}  // namespace batchwork
