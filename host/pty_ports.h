// Ports on pseudo-terminals for a run (`--pty NAME=FILE`): a port that the settings name NAME opens
// the pseudo-terminal's device, and whatever reaches it is written to FILE as hexadecimal lines of
// up to 16 bytes ("1B 70 00 19 FA").
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace host {

class pty_port {
 public:
  // Opens the pseudo-terminal and names the port; `failure` tells why it could not.
  static std::unique_ptr<pty_port> open(std::string_view name, const std::string& file,
                                        std::string& failure);
  // Takes the rest of what was sent, writes it out and gives the name back.
  ~pty_port();
  pty_port(const pty_port&) = delete;
  pty_port& operator=(const pty_port&) = delete;

  // The bytes as the file gets them.
  static std::string hex_lines(std::string_view bytes);

 private:
  struct state;
  explicit pty_port(std::unique_ptr<state> running);
  std::unique_ptr<state> state_;
};

}  // namespace host
