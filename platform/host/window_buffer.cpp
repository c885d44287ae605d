/*
 * Keeps the pixel buffers of the task windows in one table behind one mutex. A window's entry is
 * made when it opens, changed in place when its context is renewed or its size changes, and erased
 * when it closes. The table owns the bitmaps and contexts while the task holds copies of the
 * context handles, so opening, renewing and closing bring both into step under the lock. The mutex
 * is not recursive: unplaced_size, window_bitmap and what calls them must run without it held.
 */
#include "platform/host/window_buffer.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "common/find_pws.h"

namespace host {
namespace {

// Owns the bitmap and every context listed here. The task pointer is only borrowed, so the entry
// must be gone before the task is freed.
struct window_buffer {
  PWS* task;
  gdi_handle bitmap;
  dc_handle window_dc;
  std::vector<dc_handle> renewed;  // contexts handed out since, other than `window_dc`
};

struct window_table {
  std::mutex lock;
  std::map<window_handle, window_buffer> windows;
  // One size for all windows that were not placed; a zero side means that none is set.
  extent resized{0, 0};
  std::array<rectangle, 9> host_areas{};  // of `host_windows`, where set
};

window_table& table() {
  static window_table windows;
  return windows;
}

// The window of the task, held under the table's lock; null when it has none.
window_buffer* buffer_of(window_table& all, const PWS& task) {
  const auto found = std::ranges::find_if(
      all.windows, [&](const auto& entry) { return entry.second.task == &task; });
  // The pointer leads into the map, so it holds only until the entry is erased and may be used
  // only under the lock.
  return found == all.windows.end() ? nullptr : &found->second;
}

// The contexts go first, because a bitmap that a context still holds is not deleted.
void delete_buffer(window_buffer& buffer) {
  for (const dc_handle dc : buffer.renewed) gfx::DeleteDC(dc);
  gfx::DeleteDC(buffer.window_dc);
  gfx::DeleteObject(buffer.bitmap);
}

// An all-zero rectangle, the unset state, has no area, and neither has one whose edges are
// swapped.
bool has_area(const rectangle& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

// The size of a window that the start of its screen did not place.
extent unplaced_size() {
  {
    window_table& all = table();
    const std::scoped_lock guard(all.lock);
    if (all.resized.width && all.resized.height) return all.resized;
  }
  const extent design = gbl().design_size;
  return design.width && design.height ? design : default_client_size;
}

// A placement counts by its extent alone: {100, 50, 400, 250} gives 300 x 200.
extent host_client_size(const PWS& task) {
  if (has_area(task.window_rect)) {
    return {static_cast<uint32_t>(task.window_rect.right - task.window_rect.left),
            static_cast<uint32_t>(task.window_rect.bottom - task.window_rect.top)};
  }
  return unplaced_size();
}

extent host_client_size(window_handle window) {
  const PWS* task = nullptr;
  {
    window_table& all = table();
    const std::scoped_lock guard(all.lock);
    if (const auto found = all.windows.find(window); found != all.windows.end()) {
      task = found->second.task;
    }
  }
  return task ? host_client_size(*task) : unplaced_size();
}

rectangle host_window_area(size_t index) {
  window_table& all = table();
  {
    // The lock ends with this block because unplaced_size below takes the same mutex.
    const std::scoped_lock guard(all.lock);
    if (index < all.host_areas.size() && has_area(all.host_areas[index])) {
      return all.host_areas[index];
    }
  }
  // Only window 0 falls back to a size; another window, or an index past the table, answers an
  // empty rectangle.
  if (index != 0) return {};
  const extent size = unplaced_size();
  return {0, 0, static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)};
}

void set_host_window_area(size_t index, rectangle area) {
  window_table& all = table();
  const std::scoped_lock guard(all.lock);
  // An index past the nine entries is ignored.
  if (index < all.host_areas.size()) all.host_areas[index] = area;
}

void set_resize_size(extent size) {
  window_table& all = table();
  const std::scoped_lock guard(all.lock);
  all.resized = size;
}

// A buffer of the size in the screens' light grey.
gdi_handle grey_buffer(int32_t width, int32_t height) {
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, width, height);
  const dc_handle dc = gfx::CreateCompatibleDC(dc_handle::none);
  const gdi_handle before = gfx::SelectObject(dc, bitmap);
  // The colour numbers start at 1 and the array at 0, hence the - 1.
  const gdi_handle background = gfx::CreateSolidBrush(gbl().named_colours[lt_gray - 1]);
  const rectangle whole{0, 0, width, height};
  gfx::FillRect(dc, &whole, background);
  gfx::DeleteObject(background);
  // Puts the context's first bitmap back, so that the new one is held by no context when it is
  // handed to the caller.
  gfx::SelectObject(dc, before);
  gfx::DeleteDC(dc);
  return bitmap;
}

bool resize_window_buffer(PWS& task, extent size) {
  window_table& all = table();
  const std::scoped_lock guard(all.lock);
  window_buffer* const found = buffer_of(all, task);
  if (!found) return false;
  window_buffer& buffer = *found;
  const gdi_handle bitmap =
      grey_buffer(static_cast<int32_t>(size.width), static_cast<int32_t>(size.height));
  if (bitmap == gdi_handle::none) return false;
  // Gathers all the contexts on this buffer, because one left out would still hold the old bitmap.
  std::vector<dc_handle> contexts = buffer.renewed;
  contexts.push_back(buffer.window_dc);
  for (const dc_handle dc : contexts) gfx::set_surface_bitmap(dc, bitmap);
  // Deleted only after the contexts have moved to the new bitmap, since a held bitmap would
  // refuse.
  gfx::DeleteObject(std::exchange(buffer.bitmap, bitmap));
  all.resized = size;
  // A window that its screen's start placed keeps its place and takes the new size.
  if (has_area(task.window_rect)) {
    // Left and top stay: {100, 50, 400, 250} resized to 640 x 480 becomes {100, 50, 740, 530}.
    task.window_rect.right = task.window_rect.left + static_cast<int32_t>(size.width);
    task.window_rect.bottom = task.window_rect.top + static_cast<int32_t>(size.height);
  }
  return true;
}

void open_window_buffer(PWS& task) {
  const window_handle window = task.host_window;
  // Asked before the lock is taken, because it may lock the table itself.
  const extent size = host_client_size(task);
  window_table& all = table();
  const std::scoped_lock guard(all.lock);
  if (all.windows.contains(window)) return;
  const auto width = static_cast<int32_t>(size.width), height = static_cast<int32_t>(size.height);
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, width, height);
  const dc_handle dc = gfx::create_surface_dc(bitmap);
  if (dc == dc_handle::none) {
    // Nothing owns the bitmap until the entry is made below, so it is deleted here.
    gfx::DeleteObject(bitmap);
    return;
  }
  // A new window shows its background colour, the light grey of the screens' patches, until the
  // screen paints it.
  const gdi_handle background = gfx::CreateSolidBrush(gbl().named_colours[lt_gray - 1]);
  const rectangle whole{0, 0, width, height};
  gfx::FillRect(dc, &whole, background);
  gfx::DeleteObject(background);
  all.windows.emplace(window, window_buffer{&task, bitmap, dc, {}});
  // Must be worked out before window_dc is overwritten, as it compares with the old value. A task
  // that paints into a back buffer keeps its draw_dc.
  const bool drew_on_window = task.draw_dc == dc_handle::none || task.draw_dc == task.window_dc;
  task.window_dc = dc;
  if (drew_on_window) task.draw_dc = dc;
}

void close_window_buffer(PWS& task) {
  window_table& all = table();
  const std::scoped_lock guard(all.lock);
  // Goes through the whole table and finds entries by task, so it does not depend on what
  // task.host_window holds by now.
  for (auto buffer = all.windows.begin(); buffer != all.windows.end();) {
    if (buffer->second.task != &task) {
      ++buffer;
      continue;
    }
    const window_buffer& gone = buffer->second;
    if (task.window_dc == gone.window_dc) task.window_dc = dc_handle::none;
    // Cleared only when the context belongs to this buffer; one that the task got elsewhere stays
    // in place. This has to come before the deletion, which ends the lists compared here.
    if (task.draw_dc == gone.window_dc || std::ranges::count(gone.renewed, task.draw_dc)) {
      task.draw_dc = dc_handle::none;
    }
    delete_buffer(buffer->second);
    buffer = all.windows.erase(buffer);
  }
}

// A new context on the same buffer. When painting went to the window, the new context is the
// window's context from now on; otherwise it only becomes `draw_dc`.
bool renew_window_dc(PWS& task) {
  window_table& all = table();
  const std::scoped_lock guard(all.lock);
  window_buffer* const found = buffer_of(all, task);
  if (!found) return false;
  window_buffer& buffer = *found;
  // Made before an old context is deleted, so that a failure leaves the task with the contexts it
  // had.
  const dc_handle fresh = gfx::create_surface_dc(buffer.bitmap);
  if (fresh == dc_handle::none) return false;
  if (task.draw_dc == dc_handle::none || task.draw_dc == buffer.window_dc) {
    gfx::DeleteDC(buffer.window_dc);
    buffer.window_dc = task.window_dc = task.draw_dc = fresh;
    return true;
  }
  // A context from an earlier renewal is replaced, so repeated renewals do not pile up. A draw_dc
  // that is not in the list is not the buffer's and is not deleted.
  if (const auto old = std::ranges::find(buffer.renewed, task.draw_dc);
      old != buffer.renewed.end()) {
    gfx::DeleteDC(*old);
    buffer.renewed.erase(old);
  }
  buffer.renewed.push_back(fresh);
  task.draw_dc = fresh;
  return true;
}

gfx::BOOL GetClientRect(window_handle window, rectangle* area) {
  // The size is read from the bitmap itself, so it follows a resize at once.
  const gdi_handle bitmap = window_bitmap(window);
  gfx::BITMAP shape{};
  if (!area || !gfx::GetObjectA(bitmap, sizeof shape, &shape)) return 0;
  *area = {0, 0, shape.bmWidth, shape.bmHeight};
  return 1;
}

// The handle is lent: resizing or closing the window deletes the bitmap behind it.
gdi_handle window_bitmap(window_handle window) {
  window_table& all = table();
  const std::scoped_lock guard(all.lock);
  const auto found = all.windows.find(window);
  return found == all.windows.end() ? gdi_handle::none : found->second.bitmap;
}

}  // namespace host
