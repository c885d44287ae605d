// What every document module's library answers the same way: its version, asked by tag through
// the dispatcher, and the log of the calls that stand for handlers not built yet, which the tests
// read back.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sales {

// Answers `version_info` for the module of this tag: the tag's export, the variant "NONE" and the
// answered bit of the global block.
void answer_version(std::string_view tag);

// The calls a module records, in order, shared by its tasks.
class call_log {
 public:
  // Only the latest calls are kept: nothing but a test takes them, and a station runs for days.
  static constexpr size_t kept_calls = 64;
  void record(std::string_view name) {
    const std::lock_guard hold(lock_);
    if (calls_.size() == kept_calls) calls_.erase(calls_.begin());
    calls_.emplace_back(name);
  }
  std::vector<std::string> take() {
    const std::lock_guard hold(lock_);
    std::vector<std::string> taken;
    taken.swap(calls_);
    return taken;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> calls_;
};

}  // namespace sales
