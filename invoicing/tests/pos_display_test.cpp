// The customer display and the cash drawer, written to a pseudo-terminal.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/gbl.h"
#include "invoicing/pos.h"
#include "invoicing/tests/invoice_fixture.h"
#include "printers/printer_state.h"

namespace {

using namespace invoicing;

// Points the task's customer display at one end of a pseudo-terminal and reads at the other end
// the bytes that `show_pos_totals` and `OpenDrawer` send. `SetUp` opens the pair and fills the
// printer state with the control bytes, the idle lines and a size of 20 by 3; `sent` then drains
// what has arrived since its last call, so each expectation covers one step. The display code
// remembers the lines it showed last, which makes the order of the calls within a test matter.
struct display_test : invoice_test {
  void SetUp() override {
    start("POS");
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(slave, &raw);
    // Raw mode keeps the terminal layer from altering or echoing bytes, so the control codes
    // arrive exactly as written.
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    // Without this, `sent` would hang in `read` once the terminal is empty instead of ending its
    // loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    state = printers::state_of(task);
    state->display_handle = slave;
    state->display_borrowed = true;
    state->display_width = 20;
    state->display_lines = 3;
    const uint8_t clear[] = {0x0C};
    std::copy(std::begin(clear), std::end(clear), state->pd1_bytes);
    state->pd1_length = 1;
    state->pd4_bytes[0] = 0x1B;
    state->pd4_bytes[1] = 0x40;
    state->pd4_length = 2;
    state->pd5_length = 0;
    std::snprintf(state->idle_line_1, sizeof state->idle_line_1, "WELCOME");
    std::snprintf(state->idle_line_2, sizeof state->idle_line_2, "Next customer");
    // Empty remembered lines differ from whatever comes first, so the first call does send.
    state->shown_line_1[0] = state->shown_line_2[0] = 0;
    take_recorded_calls();
  }
  void TearDown() override {
    // The handle is taken out of the printer state before the descriptor is closed, so the state
    // does not keep a number the system may hand out again.
    state->display_handle = os::no_handle;
    close(slave);
    close(master);
  }
  std::string sent() {
    std::string bytes;
    char buffer[512];
    ssize_t got = 0;
    // Appending by count keeps zero bytes, which the drawer kick contains.
    while ((got = read(master, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<size_t>(got));
    return bytes;
  }
  static std::string padded(std::string text) {
    // Cuts a longer text as well as padding a shorter one, so the result is exactly one display
    // line.
    text.resize(20, ' ');
    return text;
  }

  int master = -1, slave = -1;
  printers::printer_state* state = nullptr;
};

TEST_F(display_test, TheThreeModesSendTheirLinesOnce) {
  const std::string head = "\x0C\x1B\x40";
  const std::string blank(20, ' ');

  show_pos_totals(3);
  EXPECT_EQ(sent(), head + padded("WELCOME") + padded("Next customer") + blank);
  show_pos_totals(3);
  EXPECT_EQ(sent(), "") << "the same lines are not sent twice";

  block()->up_decimals = 4;
  put_slot(*block(), ds, "Soybean Seed 220", 1);
  put_slot(*block(), qs, "2", 1);
  put_slot(*block(), up, "620000", 1);
  task.cur_line = 1;
  // 0 marks the prompt's value as unchanged, 1 as changed; mode 1 sends the line only for the
  // latter.
  gbl().lookup_result.store(0);
  show_pos_totals(1);
  EXPECT_EQ(sent(), "") << "an unchanged value shows nothing";
  gbl().lookup_result.store(1);
  show_pos_totals(1);
  // 620000 is 62.0000 and is shown with three decimals. Nine blanks and eleven characters fill the
  // 20 columns.
  EXPECT_EQ(sent(), head + padded("Soybean Seed 220") + "         2 @ $62.000" + blank);

  put_slot(*block(), ta, "806", 1);
  put_slot(*block(), gt, "13206", 1);
  show_pos_totals(2);
  EXPECT_EQ(sent(), head + "     Sales Tax $8.06" + "       Total $132.06" + blank);

  // Without tax the total moves up.
  put_slot(*block(), ta, "", 1);
  show_pos_totals(2);
  // The frame keeps its three lines: the place the tax line gives up becomes a blank line at the
  // end.
  EXPECT_EQ(sent(), head + "       Total $132.06" + blank + blank);
}

TEST_F(display_test, AWideDisplayIsFortyAndNoDisplayIsSentNothing) {
  state->display_width = 60;
  state->display_lines = 2;
  show_pos_totals(3);
  const std::string bytes = sent();
  // Three control bytes and two lines of 40: the width of 60 is cut to 40, and no third line is
  // sent.
  EXPECT_EQ(bytes.size(), 3u + 40u + 40u);

  // Forgets the line just shown, so that the silence below is due to the absent handle and not to
  // unchanged lines.
  state->shown_line_1[0] = 0;
  const int kept = state->display_handle;
  state->display_handle = os::no_handle;
  show_pos_totals(3);
  state->display_handle = kept;
  EXPECT_EQ(sent(), "");
}

}  // namespace

namespace {

TEST_F(display_test, TheDrawerGetsItsKickThroughTheReceiptPrinter) {
  const std::string port = ptsname(master) ? std::string(ttyname(slave)) : std::string();
  ASSERT_FALSE(port.empty());
  // Names the terminal as the serial device of the printer RCPT. The variable belongs to the whole
  // process, so it is removed again right after the call.
  setenv("OMBRIX_SERIAL_PRINTERS", ("RCPT=" + port).c_str(), 1);
  std::snprintf(state->pos_printer, sizeof state->pos_printer, "RCPT");
  const uint8_t kick[] = {27, 112, 0, 25, 250};
  std::copy(std::begin(kick), std::end(kick), state->drawer_kick_bytes);
  state->drawer_kick_length = sizeof kick;
  OpenDrawer();
  unsetenv("OMBRIX_SERIAL_PRINTERS");
  // The length is given because the third byte is zero; without it the expected string would end
  // after two bytes.
  EXPECT_EQ(sent(), std::string("\x1B\x70\x00\x19\xFA", 5));
  EXPECT_TRUE(shown().empty());
}

}  // namespace
