// Failure injection for tests: calls armed to fail, and device capabilities armed to read 0.
#include <atomic>
#include <string>
#include <vector>

#include "platform/gfx/objects.h"

namespace gfx {
namespace {

struct armed_fault {
  std::string call;  // empty for a device capability
  int index;         // the capability
  dc_handle dc;      // none: any context
  int left;
};

// One list for the whole process. `armed` mirrors whether it holds anything, so that calls can
// skip the mutex when no fault is set; it is changed only under `lock`.
struct fault_list {
  std::mutex lock;
  std::vector<armed_fault> faults;
  std::atomic<bool> armed{false};
};

fault_list& faults() {
  static fault_list list;
  return list;
}

void arm(armed_fault fault) {
  // `take` removes an entry when its count reaches exactly 0, which a count starting at 0 or below
  // would not do as it is lowered.
  if (fault.left <= 0) return;
  fault_list& list = faults();
  const std::scoped_lock guard(list.lock);
  list.faults.push_back(std::move(fault));
  list.armed = true;
}

// Uses up one failure of the first entry that matches, in the order they were armed.
bool take(std::string_view call, int index, dc_handle dc) {
  fault_list& list = faults();
  if (!list.armed) return false;
  const std::scoped_lock guard(list.lock);
  for (auto fault = list.faults.begin(); fault != list.faults.end(); ++fault) {
    if (fault->call != call || fault->index != index) continue;
    if (fault->dc != dc_handle::none && fault->dc != dc) continue;
    // Erasing invalidates the iterator, which is fine only because the function returns before the
    // loop goes on.
    if (--fault->left == 0) list.faults.erase(fault);
    list.armed = !list.faults.empty();
    return true;
  }
  return false;
}

}  // namespace

void fail_next(std::string_view call, int count, dc_handle dc) {
  // The index 0 must agree with the one `fault_here` passes.
  arm({std::string(call), 0, dc, count});
}

void zero_next_caps(dc_handle dc, int index, int count) { arm({"", index, dc, count}); }

void clear_faults() {
  fault_list& list = faults();
  const std::scoped_lock guard(list.lock);
  list.faults.clear();
  list.armed = false;
}

bool fault_here(std::string_view call, dc_handle dc) { return take(call, 0, dc); }

bool caps_zeroed(dc_handle dc, int index) { return take("", index, dc); }

}  // namespace gfx
