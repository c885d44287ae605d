#include "platform/os/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/open_files.h"

namespace os {
namespace {

constexpr mode_t new_file_mode = 0666;  // narrowed by the umask

int open_flags(const open_options& options) {
  int flags = O_CLOEXEC | O_NOCTTY | (options.write ? O_RDWR : O_RDONLY);
  if (options.append) flags |= O_APPEND;
  if (options.create == creation::if_missing) flags |= O_CREAT;
  if (options.create == creation::must_be_new) flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
  return flags;
}

// Calls `some(done)` until `size` bytes have moved, the file ends or an error occurs.
template <typename Transfer>
transfer transfer_all(size_t size, Transfer some) {
  size_t done = 0;
  while (done < size) {
    const ssize_t count = some(done);
    if (count == 0) break;
    if (count > 0) {
      done += count;
    } else if (errno != EINTR) {
      return {done, errno};
    }
  }
  return {done, 0};
}

}  // namespace

open_result open(const std::string& path, const open_options& options) {
  const handle file = ::open(path.c_str(), open_flags(options), new_file_mode);
  if (file == no_handle) return {no_handle, errno};
  // A directory opens for reading, but it is no file: it is refused as a write to it would be.
  struct stat shape {};
  if (::fstat(file, &shape) == 0 && S_ISDIR(shape.st_mode)) {
    ::close(file);
    return {no_handle, EISDIR};
  }

  if (options.share != sharing::unchecked) {
    const int mode = options.share == sharing::exclusive ? LOCK_EX : LOCK_SH;
    if (::flock(file, mode | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(file);
      return {no_handle, EBUSY};
    }
  }

  auto state = std::make_shared<open_file_state>();
  state->writable = options.write;
  if (options.delete_on_close) state->delete_on_close = path;
  const std::scoped_lock guard(open_files().mutex);
  open_files().states[file] = std::move(state);
  return {file, 0};
}

bool close(handle file) {
  const std::scoped_lock guard(open_files().mutex);
  const auto entry = open_files().states.extract(file);
  if (!entry) return false;
  const auto& state = entry.mapped();
  if (state.use_count() == 1 && !state->delete_on_close.empty()) remove(state->delete_on_close);
  return ::close(file) == 0;
}

bool is_writable(handle file) {
  const std::scoped_lock guard(open_files().mutex);
  const open_file_state* state = open_files().find(file);
  return state && state->writable;
}

handle duplicate(handle file) {
  const std::scoped_lock guard(open_files().mutex);
  if (!open_files().find(file)) return no_handle;
  const handle copy = ::dup(file);
  if (copy != no_handle) open_files().states[copy] = open_files().states[file];
  return copy;
}

int reopen(handle file, const std::string& path) {
  const std::scoped_lock guard(open_files().mutex);
  const open_file_state* state = open_files().find(file);
  if (!state) return EBADF;
  const handle fresh = ::open(path.c_str(), open_flags({.write = state->writable}));
  if (fresh == no_handle) return errno;
  const int error = ::dup3(fresh, file, O_CLOEXEC) == -1 ? errno : 0;
  ::close(fresh);
  if (error != 0) return error;
  return retake_ranges(file, *state) ? 0 : ENOLCK;
}

transfer read_at(handle file, int64_t position, void* buffer, size_t size) {
  return transfer_all(size, [&](size_t done) {
    return ::pread(file, static_cast<char*>(buffer) + done, size - done, position + done);
  });
}

transfer write_at(handle file, int64_t position, const void* buffer, size_t size) {
  return transfer_all(size, [&](size_t done) {
    return ::pwrite(file, static_cast<const char*>(buffer) + done, size - done, position + done);
  });
}

transfer read(handle file, void* buffer, size_t size) {
  return transfer_all(size, [&](size_t done) {
    return ::read(file, static_cast<char*>(buffer) + done, size - done);
  });
}

transfer write(handle file, const void* buffer, size_t size) {
  return transfer_all(size, [&](size_t done) {
    return ::write(file, static_cast<const char*>(buffer) + done, size - done);
  });
}

int64_t seek(handle file, int64_t distance, seek_origin origin) {
  const int whence = origin == seek_origin::start     ? SEEK_SET
                     : origin == seek_origin::current ? SEEK_CUR
                                                      : SEEK_END;
  return ::lseek(file, distance, whence);
}

int64_t length(handle file) {
  struct stat status;
  return ::fstat(file, &status) == 0 ? status.st_size : -1;
}

bool set_length(handle file, int64_t length) { return ::ftruncate(file, length) == 0; }

bool sync_data(handle file) { return ::fdatasync(file) == 0; }

bool grow(handle file, int64_t new_length) {
  const int64_t old_length = length(file);
  if (old_length < 0) return false;
  if (new_length <= old_length) return true;
  int error;
  do {
    error = ::posix_fallocate(file, old_length, new_length - old_length);
  } while (error == EINTR);
  if (error != 0) set_length(file, old_length);
  return error == 0;
}

bool remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool is_not_found(int error) { return error == ENOENT || error == ENOTDIR; }

bool is_write_refused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool is_bad_buffer(int error) { return error == EFAULT; }

bool is_disk_full(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

bool is_lost_for_good(int error) {
  return is_not_found(error) || error == ESTALE || error == ENOTCONN || error == EHOSTDOWN ||
         error == EHOSTUNREACH || error == ENOLCK;
}

}  // namespace os
