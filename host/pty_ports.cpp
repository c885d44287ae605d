#include "host/pty_ports.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/os/serial.h"

namespace host {
namespace {

constexpr size_t bytes_per_line = 16;
constexpr int poll_milliseconds = 20;

}  // namespace

struct pty_port::state {
  std::string name;
  std::ofstream out;
  int master = -1, slave = -1;
  std::atomic<bool> stop{false};
  std::thread reader;
  std::string pending;  // bytes of an unfinished line

  void take(const char* bytes, size_t count) {
    pending.append(bytes, count);
    const size_t whole = pending.size() - pending.size() % bytes_per_line;
    if (whole == 0) return;
    out << hex_lines(std::string_view(pending).substr(0, whole));
    out.flush();
    pending.erase(0, whole);
  }

  void drain() {
    char buffer[512];
    while (true) {
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      take(buffer, static_cast<size_t>(got));
    }
  }

  void run() {
    while (!stop.load()) {
      pollfd ready{master, POLLIN, 0};
      if (::poll(&ready, 1, poll_milliseconds) > 0 && (ready.revents & POLLIN)) drain();
    }
  }
};

std::unique_ptr<pty_port> pty_port::open(std::string_view name, const std::string& file,
                                         std::string& failure) {
  auto running = std::make_unique<state>();
  running->name = std::string(name);
  if (::openpty(&running->master, &running->slave, nullptr, nullptr, nullptr) != 0) {
    failure = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return nullptr;
  }
  termios raw{};
  ::tcgetattr(running->slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(running->slave, TCSANOW, &raw);
  ::fcntl(running->master, F_SETFL, ::fcntl(running->master, F_GETFL) | O_NONBLOCK);
  running->out.open(file, std::ios::binary | std::ios::trunc);
  if (!running->out) {
    ::close(running->master);
    ::close(running->slave);
    failure = file + " cannot be written";
    return nullptr;
  }
  const char* device = ::ttyname(running->slave);
  os::name_port(running->name, device ? device : "");
  state* const shared = running.get();
  running->reader = std::thread([shared] { shared->run(); });
  return std::unique_ptr<pty_port>(new pty_port(std::move(running)));
}

pty_port::pty_port(std::unique_ptr<state> running) : state_(std::move(running)) {}

pty_port::~pty_port() {
  state_->stop = true;
  state_->reader.join();
  state_->drain();
  if (!state_->pending.empty()) state_->out << hex_lines(state_->pending);
  state_->out.flush();
  os::name_port(state_->name, "");
  ::close(state_->slave);
  ::close(state_->master);
}

std::string pty_port::hex_lines(std::string_view bytes) {
  std::string lines;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[i]));
    lines += hex;
    lines += (i + 1) % bytes_per_line == 0 || i + 1 == bytes.size() ? '\n' : ' ';
  }
  return lines;
}

}  // namespace host
