// The scale of a workstation, read over its serial port.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/scale.h"
#include "platform/os/serial.h"
#include "platform/string/text.h"

namespace acctutil {
namespace {

// `station_setting` keeps one character less than the size it is given, so a port name has at most
// 299.
constexpr size_t port_setting_size = 300;
// Ends the reading of a port that sends characters without any line end.
constexpr size_t longest_line = 80;
constexpr size_t unit_limit = 9;

bool is_weight_char(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// One line from the port, or what came before the wait ran out.
std::string read_line(os::handle port) {
  using clock = std::chrono::steady_clock;
  // One deadline covers the whole line. Each poll gets only the time that is left, so a scale that
  // sends a character now and then cannot stretch the wait by another 1500 ms each time.
  const auto until = clock::now() + std::chrono::milliseconds(scale_wait_ms);
  std::string line;
  while (line.size() < longest_line) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now()).count();
    if (left <= 0) break;
    pollfd wanted{port, POLLIN, 0};
    if (::poll(&wanted, 1, static_cast<int>(left)) <= 0) break;
    char c = 0;
    if (::read(port, &c, 1) != 1) break;
    if (c == '\n' || c == '\r') {
      // A line end after nothing but blanks starts the line afresh, so a line feed left over from
      // a CR LF pair is not taken for an empty reading.
      if (!text::text_trim(line).empty()) break;
      line.clear();
      continue;
    }
    line += c;
  }
  return line;
}

}  // namespace

// Takes the first run of digits and points as the weight. In "  12.50 LB" the run goes from index
// 2 up to 7, giving "12.50"; the trimmed rest "LB" gives the unit "L". A rest that does not start
// with a letter from A to Z leaves the unit empty.
bool parse_scale_line(std::string_view line, std::string* weight, std::string* unit) {
  weight->clear();
  unit->clear();
  size_t at = 0;
  while (at < line.size() && !is_weight_char(line[at])) ++at;
  size_t end = at;
  while (end < line.size() && is_weight_char(line[end])) ++end;
  const std::string_view number = line.substr(at, end - at);
  // A run of points alone is no weight, and both results stay empty.
  if (number.find_first_of("0123456789") == std::string_view::npos) return false;
  *weight = std::string(number);
  const std::string_view rest = text::text_trim(line.substr(end));
  if (!rest.empty() && rest[0] >= 'a' && rest[0] <= 'z') {
    *unit = std::string(1, static_cast<char>(rest[0] - 'a' + 'A'));
  } else if (!rest.empty() && rest[0] >= 'A' && rest[0] <= 'Z') {
    *unit = std::string(1, rest[0]);
  }
  if (unit->size() > unit_limit) unit->resize(unit_limit);
  return true;
}

bool read_scale(std::string* weight, std::string* unit) {
  // Emptied first, so that each early return below leaves no old weight behind.
  weight->clear();
  unit->clear();
  const std::string name(text::text_trim(station_setting("SCALE PORT", port_setting_size)));
  if (name.empty()) return false;
  const std::string path = os::port_path(name);
  if (!os::is_character_device(path)) return false;
  const os::open_result opened = os::open_port(path, false);
  if (opened.file == os::no_handle) return false;
  // Raw mode hands over each byte as it comes instead of holding it until a line is complete. A
  // port whose settings cannot be read is used as it stands.
  termios line{};
  if (::tcgetattr(opened.file, &line) == 0) {
    ::cfmakeraw(&line);
    ::tcsetattr(opened.file, TCSANOW, &line);
  }
  // The port is closed before the text is parsed, so no result of the parse can leave it open. A
  // wait that ran out with nothing received gives an empty line, hence false.
  const std::string read = read_line(opened.file);
  os::close(opened.file);
  return parse_scale_line(read, weight, unit);
}

}  // namespace acctutil
