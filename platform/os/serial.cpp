/*
 * Opens character devices by port name or path, and translates line settings between `DCB` and
 * termios. `SetCommState` reads the port's present settings, has `termios_for` change a copy and
 * writes that back; `GetCommState` goes the other way through `comm_state_of`. Both directions
 * search the same tables of rates and data sizes. An opened port is entered in the shared table of
 * open files, under that table's mutex.
 */
#include "platform/os/serial.h"

#include "platform/os/open_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace os {
namespace {

// A rate missing here makes `termios_for` give none, and leaves `BaudRate` at 0 in
// `comm_state_of`.
constexpr std::array<std::pair<uint32_t, speed_t>, 18> rates = {{
    {50, B50},
    {75, B75},
    {110, B110},
    {134, B134},
    {150, B150},
    {200, B200},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {1800, B1800},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
}};

constexpr std::array<std::pair<uint8_t, tcflag_t>, 4> sizes = {
    {{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}}};

}  // namespace

namespace {

std::mutex port_names_lock;
// Callers hold `port_names_lock`. The map is never destroyed, so a lookup while the process exits
// still finds it.
std::map<std::string, std::string>& port_names() {
  static auto* const names = new std::map<std::string, std::string>();  // to the process's end
  return *names;
}

}  // namespace

void name_port(const std::string& name, const std::string& path) {
  const std::scoped_lock guard(port_names_lock);
  if (path.empty()) {
    port_names().erase(name);
  } else {
    port_names()[name] = path;
  }
}

// Returns a copy made under the lock, which stays valid when another thread renames the port.
std::string port_path(const std::string& name) {
  const std::scoped_lock guard(port_names_lock);
  const auto found = port_names().find(name);
  return found == port_names().end() ? name : found->second;
}

bool is_character_device(const std::string& name) {
  const std::string path = port_path(name);
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

open_result open_port(const std::string& name, bool exclusive) {
  const std::string path = port_path(name);
  // CLOCAL can only be set once the port is open, so O_NONBLOCK has to keep the open itself from
  // waiting for a carrier.
  const int port = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (port < 0) return {no_handle, errno};
  if (exclusive) {
    // TIOCEXCL applies to terminals only and lets privileged processes through; the flock also
    // covers other devices, and fails at once when another open holds it.
    if ((isatty(port) && ::ioctl(port, TIOCEXCL) != 0) || ::flock(port, LOCK_EX | LOCK_NB) != 0) {
      // Saved first, since `close` may change errno.
      const int error = errno;
      ::close(port);
      return {no_handle, error};
    }
  }
  termios settings{};
  // A device that is no terminal fails here and is opened without line settings.
  if (tcgetattr(port, &settings) == 0) {
    settings.c_cflag |= CLOCAL | CREAD;  // no hang-up and no wait without a carrier
    tcsetattr(port, TCSANOW, &settings);
  }
  auto state = std::make_shared<open_file_state>();
  state->writable = true;
  const std::scoped_lock guard(open_files().mutex);
  open_files().states[port] = std::move(state);  // so that `close` and the others know it
  return {port, 0};
}

std::optional<termios> termios_for(const termios& base, const DCB& state) {
  termios settings = base;
  speed_t speed = 0;
  bool known = false;
  for (const auto& [rate, code] : rates) {
    if (rate == state.BaudRate) speed = code, known = true;
  }
  tcflag_t size = 0;
  // A flag of its own is needed because CS5 is 0 on Linux: a `size` of 0 cannot tell 5 data bits
  // from a size not found.
  bool sized = false;
  for (const auto& [bits, flag] : sizes) {
    if (bits == state.ByteSize) size = flag, sized = true;
  }
  if (!known || !sized) return std::nullopt;
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  // CSIZE is a field of two bits and must be cleared first: on Linux, CS7 put over a leftover CS6
  // would read as CS8.
  settings.c_cflag = (settings.c_cflag & ~CSIZE) | size | CLOCAL | CREAD;
  if (state.fParity) {
    settings.c_iflag |= INPCK;
  } else {
    settings.c_iflag &= ~INPCK;
  }
  // With these cleared, NOPARITY and unknown values both end up without a parity bit.
  settings.c_cflag &= ~(PARENB | PARODD | CMSPAR);
  switch (state.Parity) {
    case ODDPARITY: settings.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: settings.c_cflag |= PARENB; break;
    // CMSPAR makes the parity bit constant: 1 with PARODD, 0 without.
    case MARKPARITY: settings.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SPACEPARITY: settings.c_cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (state.StopBits == ONESTOPBIT) {
    settings.c_cflag &= ~CSTOPB;
  } else {
    settings.c_cflag |= CSTOPB;
  }
  return settings;
}

DCB comm_state_of(const termios& settings) {
  DCB state{};
  const speed_t speed = cfgetospeed(&settings);
  for (const auto& [rate, code] : rates) {
    if (code == speed) state.BaudRate = rate;
  }
  for (const auto& [bits, flag] : sizes) {
    if ((settings.c_cflag & CSIZE) == flag) state.ByteSize = bits;
  }
  state.fParity = settings.c_iflag & INPCK;
  const tcflag_t parity = settings.c_cflag & (PARENB | PARODD | CMSPAR);
  // Mark parity also has PARODD set, so it must be tested before odd parity.
  state.Parity = !(parity & PARENB)                     ? NOPARITY
                 : parity == (PARENB | CMSPAR | PARODD) ? MARKPARITY
                 : parity == (PARENB | CMSPAR)          ? SPACEPARITY
                 : parity & PARODD                      ? ODDPARITY
                                                        : EVENPARITY;
  // Needs `ByteSize` from the loop above. Two stop bits set with 5 data bits therefore read back
  // as ONE5STOPBITS.
  state.StopBits =
      settings.c_cflag & CSTOPB ? (state.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS) : ONESTOPBIT;
  return state;
}

bool GetCommState(handle port, DCB* state) {
  termios settings{};
  if (!state || tcgetattr(port, &settings) != 0) return false;
  *state = comm_state_of(settings);
  return true;
}

bool SetCommState(handle port, const DCB* state) {
  termios settings{};
  if (!state || tcgetattr(port, &settings) != 0) return false;
  // When the state cannot be translated, the port keeps its settings untouched.
  const auto changed = termios_for(settings, *state);
  return changed && tcsetattr(port, TCSANOW, &*changed) == 0;
}

}  // namespace os
