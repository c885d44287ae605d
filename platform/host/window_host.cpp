/*
 * Collects what the tasks paint and hands it to the installed window host. mark_window joins
 * painted areas into one rectangle for each task, and present_window takes that rectangle out and
 * passes it on. Resize requests go the other way: request_resize stores a size until the task
 * fetches it with take_resize. Both maps share one lock and are keyed by the task's address.
 */
#include "platform/host/window_host.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "common/pws.h"
#include "platform/host/window_buffer.h"

namespace host {
namespace {

// Atomic because it is read without the lock of the marks.
std::atomic<window_host*> installed{nullptr};

// What each task painted since its last presentation.
struct marks {
  std::mutex lock;
  std::unordered_map<const PWS*, rectangle> changed;
  std::unordered_map<const PWS*, extent> resized;  // not yet taken by the task
};

marks& all_marks() {
  // Never destroyed, so a thread that still runs while the process exits can use it.
  static auto* const instance = new marks;
  return *instance;
}

bool is_empty(const rectangle& r) { return r.right <= r.left || r.bottom <= r.top; }

rectangle united(const rectangle& a, const rectangle& b) {
  // Without these checks an empty rectangle would stretch the result: {0, 0, 0, 0} with {10, 10,
  // 20, 20} would give {0, 0, 20, 20}.
  if (is_empty(a)) return b;
  if (is_empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

void set_window_host(window_host* shown) {
  installed = shown;
  // Marks and sizes gathered under the previous host must not reach the new one.
  marks& all = all_marks();
  const std::scoped_lock guard(all.lock);
  all.changed.clear();
  all.resized.clear();
}

window_host* current_window_host() { return installed.load(std::memory_order_acquire); }

void mark_window(const PWS& task, const rectangle* area) {
  if (!current_window_host()) return;
  const window_handle window = task.host_window.load();
  if (window == window_handle::none) return;
  rectangle whole{};
  if (!GetClientRect(window, &whole)) return;
  rectangle painted = area ? *area : whole;
  // Clips to the client area: {-5, 10, 900, 20} in an 800 x 600 window becomes {0, 10, 800, 20}.
  painted = {std::max(painted.left, 0), std::max(painted.top, 0),
             std::min(painted.right, whole.right), std::min(painted.bottom, whole.bottom)};
  if (is_empty(painted)) return;
  marks& all = all_marks();
  const std::scoped_lock guard(all.lock);
  // The first mark creates an empty rectangle here, which united passes over.
  rectangle& changed = all.changed[&task];
  changed = united(changed, painted);
}

void present_window(const PWS& task) {
  window_host* const shown = current_window_host();
  if (!shown) return;
  rectangle changed{};
  {
    marks& all = all_marks();
    const std::scoped_lock guard(all.lock);
    const auto found = all.changed.find(&task);
    if (found == all.changed.end()) return;
    // Copied and erased under the lock, so that the host is called without it and may itself come
    // back to these functions.
    changed = found->second;
    all.changed.erase(found);
  }
  const window_handle window = task.host_window.load();
  if (window != window_handle::none && !is_empty(changed)) shown->window_changed(window, changed);
}

void forget_marks(const PWS& task) {
  marks& all = all_marks();
  const std::scoped_lock guard(all.lock);
  // A later task could be given the same address and would inherit what is left here.
  all.changed.erase(&task);
  all.resized.erase(&task);
}

void request_resize(const PWS& task, extent size) {
  if (size.width == 0 || size.height == 0) return;
  marks& all = all_marks();
  const std::scoped_lock guard(all.lock);
  // A newer size replaces one not yet taken, so the task sees only the last.
  all.resized[&task] = size;
}

std::optional<extent> take_resize(const PWS& task) {
  marks& all = all_marks();
  const std::scoped_lock guard(all.lock);
  const auto found = all.resized.find(&task);
  if (found == all.resized.end()) return std::nullopt;
  const extent size = found->second;
  all.resized.erase(found);
  return size;
}

}  // namespace host
