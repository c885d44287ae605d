// Stand-ins for the report programs a document screen starts after filing: each start makes a
// child task whose queue a thread of its own empties, as its screen would, keeping what it took;
// the accept key closes its window.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/pws.h"

struct report_child {
  std::string name;
  int16_t running = 0;
  std::string handover;
  PWS* child = nullptr;
  std::vector<std::string> taken;
  std::mutex lock;
  std::atomic<bool> stop{false};
  std::thread reader;
};

class report_children {
 public:
  ~report_children();

  // A report `name` started from the current task: 1, as the host's start answers.
  int begin_report(std::string_view name);
  // Each report from the `from`th as "NAME running HANDOVER: the keys and texts it took".
  std::vector<std::string> since(size_t from);

  std::vector<std::unique_ptr<report_child>> reports;
  bool asks_confirmation = true;  // the child's screen asks for a "Y" (flag word 8, 0x400000)
  bool never_starts = false;      // no screen comes up
  window_handle window{7};
};
