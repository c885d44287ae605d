// Serial ports: opening a character device without becoming its controlling terminal and without
// waiting for a carrier, and its line settings in the spooler's terms over termios.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/export.h"
#include "platform/os/file.h"

namespace os {

// `DCB::Parity`
inline constexpr uint8_t NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3,
                         SPACEPARITY = 4;
// `DCB::StopBits`
inline constexpr uint8_t ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2;

struct DCB {
  uint32_t BaudRate;
  bool fParity;  // parity is checked on input
  uint8_t ByteSize;
  uint8_t Parity;
  uint8_t StopBits;
};

// Names of ports that stand for devices, such as the host's pseudo-terminals: a port opened or
// tested by such a name is that device. An empty path takes the name away. A name that is not
// given is a path itself.
OMBRIX_EXPORT void name_port(const std::string& name, const std::string& path);
OMBRIX_EXPORT std::string port_path(const std::string& name);

// Whether the path (or port name) names a character device.
OMBRIX_EXPORT bool is_character_device(const std::string& path);

// Opens a character device for reading and writing. `exclusive` also refuses other opens
// (TIOCEXCL) and takes an advisory lock, which binds every process, root's too.
OMBRIX_EXPORT open_result open_port(const std::string& path, bool exclusive);

// The line settings of `base` changed as the state asks; none when the state cannot be put in
// termios (an unknown rate or data size). 1.5 stop bits are two on the termios side (a UART
// sends 1.5 with 5 data bits).
OMBRIX_EXPORT std::optional<termios> termios_for(const termios& base, const DCB& state);
OMBRIX_EXPORT DCB comm_state_of(const termios& settings);

OMBRIX_EXPORT bool GetCommState(handle port, DCB* state);
OMBRIX_EXPORT bool SetCommState(handle port, const DCB* state);

}  // namespace os
