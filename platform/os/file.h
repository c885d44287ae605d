// Files with 64-bit positions. Errors are `errno` values; 0 is success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "common/export.h"

namespace os {

using handle = int;
inline constexpr handle no_handle = -1;

enum class creation { must_exist, if_missing, must_be_new };
enum class sharing { unchecked, shared, exclusive };

struct open_options {
  bool write = false;
  bool append = false;
  creation create = creation::must_exist;  // `must_be_new` also never follows a link
  sharing share = sharing::unchecked;      // `exclusive` refuses, and is refused by, the checked
  bool delete_on_close = false;
};

struct open_result {
  handle file;
  int error;
};

struct transfer {
  size_t count;  // short without an error only at the end of the file
  int error;
};

enum class seek_origin { start, current, end };

OMBRIX_EXPORT open_result open(const std::string& path, const open_options& options);
OMBRIX_EXPORT bool close(handle file);
OMBRIX_EXPORT bool is_writable(handle file);

// A second handle on the same open file, which programs started from here inherit.
OMBRIX_EXPORT handle duplicate(handle file);

// Puts a fresh open of `path` behind `file`, with the same access, and takes the byte-range locks
// of `file` again. When the path cannot be opened `file` stays as it was; ENOLCK says that another
// process took one of the ranges in between.
OMBRIX_EXPORT int reopen(handle file, const std::string& path);

OMBRIX_EXPORT transfer read_at(handle file, int64_t position, void* buffer, size_t size);
OMBRIX_EXPORT transfer write_at(handle file, int64_t position, const void* buffer, size_t size);
OMBRIX_EXPORT transfer read(handle file, void* buffer, size_t size);
OMBRIX_EXPORT transfer write(handle file, const void* buffer, size_t size);

// These two give -1 on failure.
OMBRIX_EXPORT int64_t seek(handle file, int64_t distance, seek_origin origin);
OMBRIX_EXPORT int64_t length(handle file);

OMBRIX_EXPORT bool set_length(handle file, int64_t length);
// Waits until what was written to the file is on the disk.
OMBRIX_EXPORT bool sync_data(handle file);

// Lengthens the file and reserves the disk space, so that a full disk shows now and not in the
// middle of a later write. A failure leaves the length as it was.
OMBRIX_EXPORT bool grow(handle file, int64_t new_length);

OMBRIX_EXPORT bool remove(const std::string& path);

// What an error means.
OMBRIX_EXPORT bool is_not_found(int error);
OMBRIX_EXPORT bool is_write_refused(int error);
OMBRIX_EXPORT bool is_bad_buffer(int error);
OMBRIX_EXPORT bool is_disk_full(int error);
OMBRIX_EXPORT bool is_lost_for_good(int error);  // the path, its server or the locks are gone

// Closes a handle at the end of a scope.
class unique_handle {
 public:
  explicit unique_handle(handle file) : file_(file) {}
  ~unique_handle() {
    if (file_ != no_handle) close(file_);
  }
  unique_handle(const unique_handle&) = delete;
  unique_handle& operator=(const unique_handle&) = delete;

  handle get() const { return file_; }
  handle release() { return std::exchange(file_, no_handle); }
  explicit operator bool() const { return file_ != no_handle; }

 private:
  handle file_;
};

}  // namespace os
