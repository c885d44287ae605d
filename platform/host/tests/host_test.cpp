/*
 * Sends window commands 200 and 202 through the host and checks the task's window handle, its flag
 * word and the command log after them.
 */
#include "platform/host/host.h"
#include "tests/support/fixtures.h"

namespace {

using namespace host;
using Host = task_test;

TEST_F(Host, WindowCommandsEndTheWaitsOfTheRuntime) {
  // Taken first because ElementsAre below accepts exactly the two commands of this test.
  take_log();
  host_send_command(gbl().host_windows[frame_window], &task, WM_COMMAND, 200, nullptr);
  EXPECT_TRUE(task.flag_word_2.has(0x40000));
  const window_handle window = task.host_window;
  EXPECT_NE(window, window_handle::none);
  host_post_command(window, &task, WM_COMMAND, 202, &task);
  EXPECT_EQ(task.host_window, window_handle::none);
  EXPECT_THAT(take_log(),
              ElementsAre(logged_call{"command", &task, 200}, logged_call{"command", &task, 202}));
}

}  // namespace
