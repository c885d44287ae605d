/*
 * Reads a whole file into memory in blocks of 64 KB. Each failure on the way returns nothing and
 * leaves its sentence in `reason`, and a guard object closes the descriptor on every return path.
 */
#include "host/named_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/string/text.h"

namespace host {
namespace {

// Closes the descriptor when the read is over, however it ends.
struct open_descriptor {
  int fd;
  ~open_descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::string> read_named_file(const std::string& path, std::string& reason) {
  const auto refuse = [&](std::string_view why) {
    reason = text::join(path, " cannot be read: ", why);
    return std::nullopt;
  };
  const open_descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return refuse(std::strerror(errno));
  struct stat shape {};
  if (::fstat(file.fd, &shape) != 0) return refuse(std::strerror(errno));
  if (S_ISDIR(shape.st_mode)) return refuse(std::strerror(EISDIR));
  std::string bytes;
  char block[65536];
  for (;;) {
    const ssize_t count = ::read(file.fd, block, sizeof block);
    // A signal that arrives before any byte was read is no failure, so the read is tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return refuse(std::strerror(errno));
    if (count == 0) return bytes;
    // Tested before the append, so `bytes` stays within the limit; exactly 67108864 bytes still
    // pass.
    if (bytes.size() + static_cast<size_t>(count) > largest_named_file) {
      return refuse(text::join("it is larger than ", largest_named_file >> 20, " MB"));
    }
    bytes.append(block, static_cast<size_t>(count));
  }
}

}  // namespace host
