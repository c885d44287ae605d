/*
 * Composes the stamped screen off screen, then copies it to the window in one step. The back
 * buffer is only read, so it stays without the stamp.
 */
#include "sales/void_stamp.h"

#include "platform/gfx/gfx.h"
#include "platform/host/window_buffer.h"
#include "screen/paint/dc_hold.h"
#include "screen/prompt/prompt_api.h"

namespace sales {

void draw_stamp_in_memory(PWS& task, uint16_t stamp) {
  const screen::dc_hold hold(task);
  if (task.window_dc == dc_handle::none || task.back_dc == dc_handle::none) return;
  const extent size = host::host_client_size(task);
  const dc_handle memory = gfx::CreateCompatibleDC(task.window_dc);
  const bool have_memory = memory != dc_handle::none;
  // Made compatible with the window, because a new memory context starts with a monochrome bitmap.
  const gdi_handle bitmap =
      have_memory ? gfx::CreateCompatibleBitmap(task.window_dc, static_cast<int32_t>(size.width),
                                                static_cast<int32_t>(size.height))
                  : gdi_handle::none;
  const auto width = static_cast<int32_t>(size.width), height = static_cast<int32_t>(size.height);
  if (have_memory && bitmap != gdi_handle::none) {
    const gdi_handle before = gfx::SelectObject(memory, bitmap);
    gfx::BitBlt(memory, 0, 0, width, height, task.back_dc, 0, 0, gfx::SRCCOPY);
    const dc_handle drawing = task.draw_dc;
    // The prompt is drawn with `draw_dc` pointed at the memory context, which must be put back
    // before that context is deleted.
    task.draw_dc = memory;
    screen::prompt(screen::prompt_flag::show, stamp);
    task.draw_dc = drawing;
    gfx::BitBlt(task.window_dc, 0, 0, width, height, memory, 0, 0, gfx::SRCCOPY);
    // A bitmap cannot be deleted while it is selected, so the earlier one goes back first.
    gfx::SelectObject(memory, before);
  }
  if (bitmap != gdi_handle::none) gfx::DeleteObject(bitmap);
  if (have_memory) gfx::DeleteDC(memory);
}

}  // namespace sales
