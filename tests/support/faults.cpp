#include "tests/support/faults.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <utility>

#include "common/export.h"
#include "record/database_files.h"

namespace {

using fault_rule = std::function<int(const system_call&)>;
thread_local fault_rule* current_rule = nullptr;

// The rule is off while it runs, so that it can use files itself.
bool fails(const system_call& call) {
  fault_rule* const rule = std::exchange(current_rule, nullptr);
  const int error = rule ? (*rule)(call) : 0;
  current_rule = rule;
  if (error != 0) errno = error;
  return error != 0;
}

}  // namespace

// A read from a mapping makes no system call that a rule could see, so reads go through `pread`
// while a rule lives.
fault_scope::fault_scope(fault_rule rule) {
  current_rule = new fault_rule(std::move(rule));
  record::use_mappings(false);
}
fault_scope::~fault_scope() {
  delete std::exchange(current_rule, nullptr);
  record::use_mappings(true);
}

extern "C" {

OMBRIX_EXPORT int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = flags & O_CREAT ? va_arg(arguments, mode_t) : 0;
  va_end(arguments);
  const bool reads = (flags & O_ACCMODE) == O_RDONLY;
  if (fails({reads ? system_call::open_to_read : system_call::open_to_write, 0, 0, path}))
    return -1;
  return syscall(SYS_openat, AT_FDCWD, path, flags, mode);
}

OMBRIX_EXPORT ssize_t pread(int file, void* buffer, size_t size, off_t position) {
  if (fails({system_call::read, position, static_cast<int64_t>(size)})) return -1;
  return syscall(SYS_pread64, file, buffer, size, position);
}

OMBRIX_EXPORT ssize_t pwrite(int file, const void* buffer, size_t size, off_t position) {
  if (fails({system_call::write, position, static_cast<int64_t>(size)})) return -1;
  return syscall(SYS_pwrite64, file, buffer, size, position);
}

OMBRIX_EXPORT int posix_fallocate(int file, off_t position, off_t size) {
  if (fails({system_call::allocate, position, size})) return errno;
  return ftruncate(file, position + size) == 0 ? 0 : errno;  // sparse: tests need no real space
}
}
