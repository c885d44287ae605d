// A task that another task started, as a screen is started from the one that opens it, on a
// thread of its own: it runs the steps that the test gives it, one after the other.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <thread>

#include "common/find_pws.h"

class task_thread {
 public:
  explicit task_thread(PWS& caller) : thread_([this, &caller] { serve(caller); }) {
    started_.wait();
  }
  ~task_thread() {
    post({});
    thread_.join();
  }
  task_thread(const task_thread&) = delete;
  task_thread& operator=(const task_thread&) = delete;

  PWS& task() const { return *task_; }

  // Starts the step after the ones before it; the future tells when it has ended.
  std::future<void> start(std::function<void()> step) {
    std::packaged_task<void()> packaged(std::move(step));
    std::future<void> ended = packaged.get_future();
    post(std::move(packaged));
    return ended;
  }
  void run(std::function<void()> step) { start(std::move(step)).get(); }

 private:
  void post(std::packaged_task<void()> step) {
    const std::scoped_lock guard(mutex_);
    steps_.push_back(std::move(step));
    posted_.notify_one();
  }

  void serve(PWS& caller) {
    task_ = screen::CreatePWS(&caller);
    started_.count_down();
    for (;;) {
      std::packaged_task<void()> step;
      {
        std::unique_lock guard(mutex_);
        posted_.wait(guard, [&] { return !steps_.empty(); });
        step = std::move(steps_.front());
        steps_.pop_front();
      }
      if (!step.valid()) return;
      step();
    }
  }

  PWS* task_ = nullptr;
  std::latch started_{1};
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::packaged_task<void()>> steps_;
  std::thread thread_;  // last: it starts once the rest is made
};
