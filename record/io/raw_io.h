// Reading and writing single values of a database file, on top of `obxin` and `obxout`.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "record/database_files.h"
#include "record/engine.h"

namespace record {

// Uses up `library_write_once`; true when the task may write to a library.
bool take_library_permit(PWS& task);

// Opens the slot's file again after a failed transfer, and takes its locks again. False when there
// is no point in trying further.
bool reopen_file(int db);

void report_read_fault(int db, std::string_view what, int64_t position, os::transfer result);

// Refuses a write to a database that the system would not open for writing: "PATH cannot be
// written: WHY", never the message of a library.
failure report_write_refused(int db);

// Writes into the header, with the permit that takes.
bool write_header(int db, int64_t position, std::span<const uint8_t> bytes);

// The value `at` of the structure that begins at `base`.
template <typename T>
std::optional<T> read_value(int db, dma base, stored<T> at) {
  uint8_t bytes[sizeof(T)];
  if (!obxin(db, base + at.offset, sizeof bytes, bytes)) return std::nullopt;
  return load_le<T>(bytes);
}

template <typename T>
std::array<uint8_t, sizeof(T)> encoded(T value) {
  std::array<uint8_t, sizeof(T)> bytes;
  store_le(bytes.data(), value);
  return bytes;
}

template <typename T>
bool write_header_value(int db, stored<T> at, std::type_identity_t<T> value) {
  return write_header(db, at.offset, encoded(value));
}

// Writes that belong together. Unless `keep` is called, what they overwrote is put back at the end
// of the scope, as far as the file still takes writes.
class undoable_writes {
 public:
  explicit undoable_writes(int db) : db_(db) {}
  ~undoable_writes();
  undoable_writes(const undoable_writes&) = delete;
  undoable_writes& operator=(const undoable_writes&) = delete;

  // The caller vouches for `position`: one in the header is written with the header permit.
  bool replace(dma position, std::span<const uint8_t> before, std::span<const uint8_t> after);
  bool replace_word(dma position, int64_t before, int64_t after) {
    return replace(position, encoded(before), encoded(after));
  }
  bool keep() {
    undo_.clear();
    return true;
  }

 private:
  struct overwritten {
    dma position;
    std::vector<uint8_t> bytes;
  };
  bool write(dma position, std::span<const uint8_t> bytes) const;

  int db_;
  std::vector<overwritten> undo_;
};

}  // namespace record
