#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "common/export.h"
#include "platform/os/event.h"
#include "platform/os/file.h"

namespace record {

// Runs the page cache (record/page_cache.h) for as long as it lives: one thread
// appends the changed pages' keys to the journal when the engine asks, another ends a batch when
// the station has been quiet for a moment or has had its turn for long enough.
class OMBRIX_EXPORT cache_writer {
 public:
  enum class batches { end_by_themselves, ended_by_caller };

  explicit cache_writer(const std::string& journal_path, batches mode = batches::end_by_themselves);
  ~cache_writer();
  cache_writer(const cache_writer&) = delete;
  cache_writer& operator=(const cache_writer&) = delete;

  // False, after a message, when the journal could not be opened.
  bool running() const { return static_cast<bool>(journal_); }

 private:
  void write_keys();
  void end_batches();

  os::unique_handle journal_;
  std::atomic<bool> stop_writing_{false};
  os::event stop_ending_;
  std::thread writer_, ender_;
};

}  // namespace record
