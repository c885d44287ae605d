// A task with a window context and a back buffer of their own, and a font list emptied before
// and after.
#pragma once

#include "platform/gfx/gfx.h"
#include "screen/graphics/font_list.h"
#include "tests/support/fixtures.h"

struct graphics_test : task_test {
  static constexpr int side = 32;

  graphics_test() {
    forget_fonts();
    window_bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, side, side);
    task.window_dc = task.draw_dc = gfx::create_surface_dc(window_bitmap);
    task.back_dc = gfx::CreateCompatibleDC(task.window_dc);
    back_bitmap = gfx::CreateCompatibleBitmap(task.window_dc, side, side);
    gfx::SelectObject(task.back_dc, back_bitmap);
  }
  ~graphics_test() override {
    for (dc_handle* dc : {&task.window_dc, &task.back_dc, &task.printer_dc, &task.memory_dc,
                          &task.printer_mem_dc}) {
      if (*dc != dc_handle::none) gfx::DeleteDC(std::exchange(*dc, dc_handle::none));
    }
    task.draw_dc = dc_handle::none;
    gfx::DeleteObject(window_bitmap);
    gfx::DeleteObject(back_bitmap);
    forget_fonts();
  }

  // Empties the process-wide font list, as a fresh process has it.
  static void forget_fonts() {
    GBL& global = gbl();
    const std::scoped_lock guard(global.font_list_lock);
    for (font_record*& record : global.font_list) {
      if (!record) continue;
      gfx::DeleteObject(record->font);
      delete std::exchange(record, nullptr);
    }
    global.font_count = 0;
    global.font_use_clock = 0;
  }

  gdi_handle window_bitmap, back_bitmap;
};
