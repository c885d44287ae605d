#include "platform/host/thread_messages.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/os/thread.h"

namespace host {
namespace {

std::mutex queues_mutex;
std::condition_variable queued;
std::unordered_map<uint32_t, std::deque<thread_message>> queues;

}  // namespace

void post_thread_message(uint32_t thread, thread_message message) {
  {
    const std::scoped_lock guard(queues_mutex);
    queues[thread].push_back(std::move(message));
  }
  queued.notify_all();
}

int host_pump_messages() {
  const uint32_t self = os::thread_id();
  int ran = 0;
  for (;;) {
    thread_message message;
    {
      const std::scoped_lock guard(queues_mutex);
      const auto found = queues.find(self);
      if (found == queues.end() || found->second.empty()) return ran;
      message = std::move(found->second.front());
      found->second.pop_front();
    }
    message();
    ++ran;
  }
}

bool wait_message(uint32_t ms) {
  const uint32_t self = os::thread_id();
  std::unique_lock guard(queues_mutex);
  return queued.wait_for(guard, std::chrono::milliseconds(ms), [self] {
    const auto found = queues.find(self);
    return found != queues.end() && !found->second.empty();
  });
}

}  // namespace host
