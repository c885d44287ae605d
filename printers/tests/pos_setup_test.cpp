/*
 * Checks how a station's stored preferences and settings become the printer state, and how serial
 * line settings become termios flags. Most tests store a preference text with `prefs`, run
 * `pos_setup` and then read `state()` or the messages shown. The tests that open a port use a
 * pseudo-terminal; before running the set-up again they close the display handle and reset it,
 * since the fixture closes whatever handle is left there. Byte parsing and the termios conversion
 * are tested directly, without a station.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/acctutil/acctutil.h"
#include "platform/cardgate/cardgate.h"
#include "platform/os/serial.h"
#include "platform/string/compare.h"
#include "printer_fixture.h"
#include "printers/pos_setup.h"

using namespace printers;

namespace {

// A pseudo-terminal standing in for the display's serial port.
struct pty {
  // The other end can be opened only after grantpt and unlockpt have succeeded. If a step fails
  // the name stays empty, which the tests check first. O_NOCTTY keeps the terminal from becoming
  // the test process's controlling one.
  pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) name = ptsname(master);
  }
  ~pty() {
    if (master >= 0) close(master);
  }
  int master = -1;
  std::string name;
};

class PosSetup : public printer_test {
 protected:
  // A test that closes the handle itself must set it to `os::no_handle`, or it would be closed a
  // second time here.
  ~PosSetup() override {
    if (state().display_handle != os::no_handle) os::close(state().display_handle);
  }
  // Commas part the tokens and 0xFE parts the values within one. A comma inside a value is written
  // as 0xFD, so "Welcome\xFDhere" reads "Welcome,here".
  void prefs(std::string text) {
    ASSERT_TRUE(
        acctutil::put_station_setting(text::join("POS PREFS ", gbl().workstation_name), text));
  }
  // The length is passed along because the lists may hold zero bytes, at which a plain C string
  // would end.
  std::string bytes(const uint8_t* data, uint16_t length) {
    return std::string(reinterpret_cast<const char*>(data), length);
  }
};

TEST(TextToChar, TakesNumbersHexAndSingleCharacters) {
  // A lone digit is read as a number, so "7" gives 7 and not the character's code 0x37. An empty
  // expectation marks text that is no byte, such as "256" or a bare "0x".
  const std::pair<std::string, std::optional<uint8_t>> cases[] = {
      {"27", 27}, {"0", 0}, {"255", 255}, {"0x1B", 0x1B}, {"0XfF", 0xFF},
      {"A", 'A'}, {"7", 7}, {"256", {}},  {"0x", {}},     {"0x100", {}},
      {"ab", {}}, {"", {}}, {"-1", {}},   {"12a", {}}};
  for (const auto& [item, byte] : cases) EXPECT_EQ(text::text_to_char(item), byte) << item;
}

TEST_F(PosSetup, TokensFillTheBlock) {
  // The literals are split after each \xFE because a hex escape takes in every hex digit that
  // follows: "\xFE112" would be one escape, too large for a char.
  prefs(
      "PP=Receipts,OD=27\xFE"
      "112\xFE"
      "0\xFE"
      "25\xFE"
      "250,PD1=0x0C,PD6=2,PD7=20,"
      "PDI=Welcome\xFDhere\xFE"
      "Next please,WL=~,IS=S,PP=ignored");
  write_whole_file(path_of("SETTINGS.TXT"),
                   "BARCODE PREFIX=#B\nCC USER ID=u1\nCC MERCHANT ID=m1\n[ANN]\n"
                   "BARCODE SUFFIX=!\n");
  ASSERT_TRUE(acctutil::put_station_setting("CASH REGISTER ID", "reg-7long"));
  pos_setup(&task);
  const printer_state& s = state();
  EXPECT_EQ(std::string(s.pos_printer), "Receipts") << "the first occurrence counts";
  // The five decimal values 27, 112, 0, 25 and 250 become 1B 70 00 19 FA. The explicit length
  // keeps the zero in the middle from ending the expected string.
  EXPECT_EQ(bytes(s.drawer_kick_bytes, s.drawer_kick_length), std::string("\x1bp\0\x19\xfa", 5));
  EXPECT_EQ(s.drawer_kick_bytes[5], 0);
  EXPECT_EQ(bytes(s.pd1_bytes, s.pd1_length), "\x0c");
  EXPECT_EQ(s.display_lines, 2);
  EXPECT_EQ(s.display_width, 20);
  EXPECT_EQ(std::string(s.idle_line_1), "Welcome,here");
  EXPECT_EQ(std::string(s.idle_line_2), "Next please");
  EXPECT_EQ(std::string(s.scan_lead_char), "~") << "WL= wins over the prefix";
  EXPECT_EQ(std::string(s.barcode_prefix), "#B");
  EXPECT_EQ(std::string(s.barcode_suffix), "!");
  EXPECT_EQ(s.receipt_invoices, 1);
  // There is no "PD=" token, so the display's sizes and idle lines are set but no port is opened.
  EXPECT_EQ(s.display_handle, os::no_handle);
  EXPECT_EQ(std::string(s.register_id), "REG-7LONG");
  EXPECT_EQ(std::string(s.card_user_id), "u1");
  EXPECT_TRUE(cardgate::card_ready());
}

TEST_F(PosSetup, WithoutPreferencesTheDefaultsHold) {
  pos_setup(&task);
  EXPECT_EQ(std::string(state().pos_printer), "pos");
  EXPECT_EQ(std::string(state().scan_lead_char), "^");
  EXPECT_EQ(state().receipt_invoices, 0);
  EXPECT_EQ(state().drawer_kick_length, 0);
  EXPECT_FALSE(cardgate::card_ready());
}

TEST_F(PosSetup, ByteListsNeverOverflow) {
  prefs(
      "PD4=1\xFE"
      "2\xFE"
      "3\xFE"
      "4\xFE"
      "5\xFE"
      "6\xFE"
      "7,PD5=1\xFE"
      "two\xFE"
      "3");
  pos_setup(&task);
  // Seven values are given and the first five are kept, with a zero after them.
  EXPECT_EQ(bytes(state().pd4_bytes, state().pd4_length), "\x01\x02\x03\x04\x05");
  EXPECT_EQ(state().pd4_bytes[5], 0);
  // One bad value voids the whole list: the 1 before "two" is not kept either.
  EXPECT_EQ(state().pd5_length, 0);
  EXPECT_THAT(shown(), ElementsAre(HasSubstr("PD4= holds more than 5 bytes"),
                                   HasSubstr("PD5= holds \"two\", which is no byte")));
}

TEST_F(PosSetup, APortThatIsNoDeviceIsReportedOnce) {
  prefs(text::join("PD=", path_of("nothing"), ",PDS=9600"));
  pos_setup(&task);
  pos_setup(&task);
  EXPECT_EQ(state().display_handle, os::no_handle);
  EXPECT_THAT(shown(), ElementsAre(text::join("4 The customer display ", path_of("nothing"),
                                              " cannot be opened: it is not a character device")));
}

TEST(SerialLines, StatesBecomeTermios) {
  struct line {
    os::DCB state;
    tcflag_t set, clear;
    tcflag_t input_set, input_clear;
  };
  // The base flags below start with parity, odd parity and two stop bits switched on, so each case
  // also shows that leftovers are cleared.
  const line cases[] = {
      {{9600, false, 8, os::NOPARITY, os::ONESTOPBIT}, CS8 | CLOCAL, PARENB | CSTOPB, 0, INPCK},
      {{9600, true, 7, os::EVENPARITY, os::TWOSTOPBITS},
       CS7 | PARENB | CSTOPB,
       PARODD | CMSPAR,
       INPCK,
       0},
      {{4800, true, 8, os::ODDPARITY, os::ONESTOPBIT},
       CS8 | PARENB | PARODD,
       CMSPAR | CSTOPB,
       INPCK,
       0},
      {{4800, true, 8, os::MARKPARITY, os::ONESTOPBIT},
       CS8 | PARENB | PARODD | CMSPAR,
       CSTOPB,
       INPCK,
       0},
      {{4800, true, 8, os::SPACEPARITY, os::ONESTOPBIT}, CS8 | PARENB | CMSPAR, PARODD, INPCK, 0},
      {{1200, false, 5, os::NOPARITY, os::ONE5STOPBITS}, CS5 | CSTOPB, PARENB, 0, INPCK},
  };
  termios base{};
  base.c_cflag = CS6 | PARENB | PARODD | CSTOPB;
  base.c_iflag = INPCK;
  for (const line& c : cases) {
    const auto built = os::termios_for(base, c.state);
    ASSERT_TRUE(built);
    // CSIZE is a field of two bits, not a set of flags. Without it in the mask a line left at CS8
    // would pass for CS7, whose bit CS8 contains.
    EXPECT_EQ(built->c_cflag & (c.set | CSIZE), c.set) << c.state.ByteSize;
    EXPECT_EQ(built->c_cflag & c.clear, 0u) << c.state.ByteSize;
    EXPECT_EQ(built->c_iflag & (c.input_set | c.input_clear), c.input_set);
    // Termios has a single flag for more than one stop bit, so 1.5 is told from 2 by the size:
    // with five data bits CSTOPB must read back as ONE5STOPBITS.
    const os::DCB back = os::comm_state_of(*built);
    EXPECT_EQ(back.BaudRate, c.state.BaudRate);
    EXPECT_EQ(back.Parity, c.state.Parity);
    EXPECT_EQ(back.StopBits, c.state.StopBits);
  }
  EXPECT_FALSE(os::termios_for(base, {9601, false, 8, 0, 0})) << "no such rate";
  EXPECT_FALSE(os::termios_for(base, {9600, false, 9, 0, 0})) << "no such size";
}

TEST_F(PosSetup, ThePortIsOpenedAndSet) {
  pty port;
  ASSERT_FALSE(port.name.empty());
  prefs(text::join("PD=", port.name,
                   ",PDS=19200\xFE"
                   "E\xFE"
                   "7\xFE"
                   "2"));
  pos_setup(&task);
  ASSERT_NE(state().display_handle, os::no_handle);
  termios now{};
  ASSERT_EQ(tcgetattr(state().display_handle, &now), 0);
  EXPECT_EQ(cfgetospeed(&now), B19200);
  EXPECT_TRUE(now.c_cflag & CLOCAL);
  EXPECT_TRUE(now.c_iflag & INPCK);
  // A second open of the port is refused while the display has it.
  EXPECT_EQ(os::open_port(port.name, true).file, os::no_handle);

  // Without "PDS=" the line stays as it is.
  os::close(state().display_handle);
  state().display_handle = os::no_handle;
  prefs(text::join("PD=", port.name));
  pos_setup(&task);
  ASSERT_NE(state().display_handle, os::no_handle);
  ASSERT_EQ(tcgetattr(state().display_handle, &now), 0);
  // The rate is still that of the first set-up: `port` holds the master end open, so the terminal
  // keeps its settings while the display's end is closed and opened again.
  EXPECT_EQ(cfgetospeed(&now), B19200);
}

TEST_F(PosSetup, ParityNKeepsTheParityByte) {
  pty port;
  ASSERT_FALSE(port.name.empty());
  prefs(text::join("PD=", port.name,
                   ",PDS=9600\xFE"
                   "O\xFE"
                   "8\xFE"
                   "1"));
  pos_setup(&task);
  os::DCB line{};
  ASSERT_TRUE(os::GetCommState(state().display_handle, &line));
  // Odd parity turns the checking on. The second set-up runs on the same terminal, so its "N" has
  // to switch off what this one left behind.
  EXPECT_TRUE(line.fParity);
  os::close(state().display_handle);
  state().display_handle = os::no_handle;
  prefs(text::join("PD=", port.name,
                   ",PDS=9600\xFE"
                   "N\xFE"
                   "8\xFE"
                   "1.5"));
  pos_setup(&task);
  ASSERT_TRUE(os::GetCommState(state().display_handle, &line));
  EXPECT_FALSE(line.fParity);
}

TEST_F(PosSetup, CardSettingsAreWipedWithTheTask) {
  write_whole_file(path_of("SETTINGS.TXT"), "CC PASSWORD=secret\n");
  pos_setup(&task);
  EXPECT_EQ(std::string(state().card_password), "secret");
  release_printer_driver();
  // `state()` looks the state up by task at each call, so this reads it as it is after the
  // release.
  EXPECT_EQ(std::string(state().card_password), "");
}

}  // namespace
