#include "platform/host/thread_messages.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/os/thread.h"

namespace host {
namespace {

// The queues of every thread. The screen workers live until the process ends and pump their
// queue to the last, so the queues are made once and never destroyed: a destructor run at exit
// would free them under a worker that still reads them.
struct message_queues {
  std::mutex mutex;
  std::condition_variable queued;
  std::unordered_map<uint32_t, std::deque<thread_message>> by_thread;
};

message_queues& shared() {
  static message_queues* const queues = new message_queues;
  return *queues;
}

}  // namespace

void post_thread_message(uint32_t thread, thread_message message) {
  message_queues& queues = shared();
  {
    const std::scoped_lock guard(queues.mutex);
    queues.by_thread[thread].push_back(std::move(message));
  }
  queues.queued.notify_all();
}

int host_pump_messages() {
  const uint32_t self = os::thread_id();
  message_queues& queues = shared();
  int ran = 0;
  for (;;) {
    thread_message message;
    {
      const std::scoped_lock guard(queues.mutex);
      const auto found = queues.by_thread.find(self);
      if (found == queues.by_thread.end() || found->second.empty()) return ran;
      message = std::move(found->second.front());
      found->second.pop_front();
    }
    message();
    ++ran;
  }
}

bool wait_message(uint32_t ms) {
  const uint32_t self = os::thread_id();
  message_queues& queues = shared();
  std::unique_lock guard(queues.mutex);
  return queues.queued.wait_for(guard, std::chrono::milliseconds(ms), [self, &queues] {
    const auto found = queues.by_thread.find(self);
    return found != queues.by_thread.end() && !found->second.empty();
  });
}

}  // namespace host
