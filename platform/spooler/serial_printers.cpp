/*
 * Turns an environment setting into printers that pass raw bytes to serial ports. The setting is
 * parsed afresh for listing, describing and submitting, so no list is kept between calls and a
 * printer may vanish between being opened and being used. A submitted job is looked up by name,
 * checked for being raw, and then written to its port in one go.
 */
#include "platform/spooler/serial_printers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/os/file.h"
#include "platform/os/serial.h"

namespace spooler {
namespace {

constexpr char variable[] = "OMBRIX_SERIAL_PRINTERS";

// The printers named now: the setting is read at each question, so a test or a script may set it.
std::map<std::string, std::string, std::less<>> named_printers() {
  std::map<std::string, std::string, std::less<>> printers;
  const char* value = std::getenv(variable);
  std::string_view rest = value ? value : "";
  while (!rest.empty()) {
    // Without a further semicolon `find` gives the largest value, which `min` cuts to the length
    // of the rest, so the last item needs no semicolon after it. The same cap below keeps
    // `remove_prefix` within the text.
    const size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view item = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const size_t equals = item.find('=');
    // Items without an equals sign, a name or a port are passed over. The first equals sign
    // divides, so "A=x=y" names the port "x=y".
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == item.size()) continue;
    // `emplace` leaves an existing entry alone, so the first of two items with the same name
    // counts.
    printers.emplace(std::string(item.substr(0, equals)), std::string(item.substr(equals + 1)));
  }
  return printers;
}

class serial_backend : public backend {
 public:
  std::vector<std::string> printer_names() override {
    std::vector<std::string> names;
    for (const auto& [name, port] : named_printers()) names.push_back(name);
    return names;
  }
  std::optional<printer_description> describe(std::string_view name) override {
    if (!named_printers().contains(name)) return std::nullopt;
    printer_description printer;
    printer.name = std::string(name);
    printer.raw = true;
    return printer;
  }
  std::string default_printer() override { return {}; }
  bool submit(const job& work, std::string& reason) override {
    const auto printers = named_printers();
    const auto found = printers.find(work.printer);
    if (found == printers.end()) {
      reason = "the printer is not named in " + std::string(variable);
      return false;
    }
    // Pages are refused before the port is opened, so such a job does not touch the device.
    if (!work.pdf_path.empty()) {
      reason = "the printer " + work.printer + " takes raw bytes only, not pages";
      return false;
    }
    const os::open_result port = os::open_port(found->second, false);
    if (port.file == os::no_handle) {
      reason = "the port " + found->second + " cannot be opened: " + std::strerror(port.error);
      return false;
    }
    const os::transfer sent = os::write(port.file, work.raw_bytes.data(), work.raw_bytes.size());
    // Closed before the result is judged, so a short write releases the port as well.
    os::close(port.file);
    if (sent.error != 0 || sent.count != work.raw_bytes.size()) {
      reason = "the port " + found->second + " took only part of the job";
      return false;
    }
    return true;
  }
};

}  // namespace

std::shared_ptr<backend> serial_printers() {
  static const auto printers = std::make_shared<serial_backend>();
  return printers;
}

}  // namespace spooler
