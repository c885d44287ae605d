/*
 * Opens and closes a task's window with the host's commands and checks the pixel buffer behind it
 * through its contexts, GetClientRect and window_bitmap. The design size, the resize size and the
 * injected drawing faults are shared by the whole program, so a test that changes them puts them
 * back before it ends. The other tests count on that when they expect 800 x 600.
 */
#include <unistd.h>

#include <cstdio>

#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "tests/support/fixtures.h"

namespace {

using namespace host;
using WindowBuffer = task_test;

constexpr COLORREF white = gfx::RGB(255, 255, 255), red = gfx::RGB(255, 0, 0);

void open_window(PWS& task) {
  host_send_command(gbl().host_windows[frame_window], &task, WM_COMMAND, show_window, nullptr);
}

// The command needs its host:: prefix here, since the plain name would find this helper first.
void close_window(PWS& task) {
  host_send_command(gbl().host_windows[frame_window], &task, WM_COMMAND, host::close_window, &task);
}

void paint_red(dc_handle dc, const rectangle& area) {
  const gdi_handle brush = gfx::CreateSolidBrush(red);
  gfx::FillRect(dc, &area, brush);
  gfx::DeleteObject(brush);
}

TEST_F(WindowBuffer, TheWindowIsABufferOfTheClientSize) {
  open_window(task);
  ASSERT_NE(task.window_dc, dc_handle::none);
  EXPECT_EQ(task.draw_dc, task.window_dc);
  rectangle area{};
  EXPECT_TRUE(GetClientRect(task.host_window, &area));
  EXPECT_EQ(area.right, 800);
  EXPECT_EQ(area.bottom, 600);
  EXPECT_EQ(gfx::GetDeviceCaps(task.window_dc, gfx::BITSPIXEL), 32);
  EXPECT_EQ(gfx::GetDeviceCaps(task.window_dc, gfx::LOGPIXELSY), 96);
  // The right and bottom edges are exclusive, so 799, 599 is the last pixel of an 800 x 600
  // buffer, and its colour shows that the fill reached the corner.
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 799, 599), gfx::RGB(192, 192, 192))
      << "the light grey of the screens until the screen paints";
  paint_red(task.draw_dc, {10, 10, 20, 20});
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 15, 15), red);
  // Kept because closing resets task.host_window, while the last check needs the old handle.
  const window_handle window = task.host_window;
  close_window(task);
  EXPECT_EQ(task.window_dc, dc_handle::none);
  EXPECT_EQ(task.draw_dc, dc_handle::none);
  EXPECT_FALSE(GetClientRect(window, &area));
}

TEST_F(WindowBuffer, TheSizeComesFromThePlacementTheResizeOrTheDesign) {
  struct size_case {
    const char* name;
    rectangle placed;
    extent resized, design;
    extent expected;
  };
  // Each of the first four rows drops the source that won in the row before, so the next one must
  // show. In the first, the placement wins with 400 - 100 by 250 - 50, which is 300 x 200,
  // although a resize and a design size are set.
  const size_case cases[] = {
      {"placed", {100, 50, 400, 250}, {640, 480}, {1024, 768}, {300, 200}},
      {"resized", {}, {640, 480}, {1024, 768}, {640, 480}},
      {"designed", {}, {}, {1024, 768}, {1024, 768}},
      {"nothing given", {}, {}, {}, {800, 600}},
      {"placed wider than the largest window", {0, 0, 20000, 300}, {}, {}, {8192, 300}},
      {"designed wider than the largest window", {}, {}, {9000, 100}, {8192, 100}},
  };
  const extent kept = gbl().design_size;
  for (const size_case& c : cases) {
    task.window_rect = c.placed;
    set_resize_size(c.resized);
    gbl().design_size = c.design;
    open_window(task);
    rectangle area{};
    EXPECT_TRUE(GetClientRect(task.host_window, &area)) << c.name;
    EXPECT_EQ(area.right, static_cast<int32_t>(c.expected.width)) << c.name;
    EXPECT_EQ(area.bottom, static_cast<int32_t>(c.expected.height)) << c.name;
    // The window must be closed before the next row: open_window_buffer leaves a window that has a
    // buffer alone, so the old size would stay.
    close_window(task);
  }
  task.window_rect = {};
  set_resize_size({0, 0});
  gbl().design_size = kept;
}

TEST_F(WindowBuffer, RenewingTheContextKeepsTheSameBuffer) {
  open_window(task);
  const dc_handle first = task.window_dc;
  paint_red(first, {0, 0, 5, 5});
  // Here draw_dc equals window_dc, so one new context must replace both and the old one is
  // deleted.
  host_renew_dc(&task);
  EXPECT_NE(task.draw_dc, first);
  EXPECT_EQ(task.window_dc, task.draw_dc) << "painting went to the window";
  EXPECT_EQ(gfx::GetPixel(task.draw_dc, 2, 2), red);
  EXPECT_EQ(gfx::GetPixel(first, 2, 2), gfx::CLR_INVALID) << "the old context is gone";

  // Now the task paints into a context of its own, so renewing may only change draw_dc and must
  // leave window_dc as it is.
  const dc_handle back = gfx::CreateCompatibleDC(task.window_dc);
  task.draw_dc = back;
  host_renew_dc(&task);
  EXPECT_NE(task.draw_dc, back);
  EXPECT_NE(task.draw_dc, task.window_dc);
  EXPECT_EQ(gfx::GetPixel(task.draw_dc, 2, 2), red);
  // The buffer deletes only contexts that it made itself, so this one is still the test's to
  // delete.
  gfx::DeleteDC(back);
  close_window(task);
  EXPECT_THAT(take_log(), Contains(logged_call{"renew_dc", &task, 0}));
}

TEST_F(WindowBuffer, ReleasingTheTaskDeletesItsBuffer) {
  open_window(task);
  const window_handle window = task.host_window;
  const gdi_handle bitmap = window_bitmap(window);
  // A bitmap cannot be deleted while a context holds it, which is why the code under test deletes
  // the contexts first.
  EXPECT_FALSE(gfx::DeleteObject(bitmap)) << "held by the window's context";
  host_release_pws(&task, 0);
  EXPECT_EQ(window_bitmap(window), gdi_handle::none);
  EXPECT_FALSE(gfx::DeleteObject(bitmap)) << "already deleted";
  task.host_window = window_handle::none;
}

// A window's buffer is bounded, and one that cannot be had is a message and no buffer: the
// program goes on without it, never aborts.
TEST_F(WindowBuffer, ABufferThatCannotBeHadIsAMessageAndNoWindow) {
  EXPECT_TRUE(is_window_size({largest_window_side, largest_window_side}));
  EXPECT_FALSE(is_window_size({largest_window_side + 1, 1}));
  EXPECT_FALSE(is_window_size({1, 0}));
  // The message expected below quotes this name.
  std::snprintf(task.screen_name, sizeof task.screen_name, "KEYDEMO");
  gfx::fail_next("CreateCompatibleBitmap", 1);
  open_window(task);
  EXPECT_FALSE(has_window_buffer(task));
  EXPECT_EQ(task.window_dc, dc_handle::none);
  EXPECT_THAT(shown(),
              ElementsAre("4 The window of KEYDEMO cannot have its buffer of 800 x 600 pixels"));
  close_window(task);

  // The one injected failure is used up and the failed opening entered nothing in the table, so
  // the same task can open a window with a buffer now.
  open_window(task);
  ASSERT_TRUE(has_window_buffer(task));
  const gdi_handle before = window_bitmap(task.host_window);
  EXPECT_FALSE(resize_window_buffer(task, {largest_window_side + 1, 600}));
  // This size is within the bounds, so only the injected failure can make the call answer false.
  gfx::fail_next("CreateCompatibleBitmap", 1);
  EXPECT_FALSE(resize_window_buffer(task, {1024, 768}));
  EXPECT_EQ(window_bitmap(task.host_window), before) << "the window keeps its buffer";
  rectangle area{};
  EXPECT_TRUE(GetClientRect(task.host_window, &area));
  EXPECT_EQ(area.right, 800);
  close_window(task);
  gfx::clear_faults();
  task.screen_name[0] = '\0';
}

}  // namespace
