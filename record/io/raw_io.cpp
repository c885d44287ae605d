// Every byte that the engine reads or writes passes through here: the range checks, the guards on
// the header and the libraries, and the recovery from a lost connection.
#include "record/io/raw_io.h"

#include <cstring>

#include "platform/basecore/notices.h"
#include "record/cache/cached_io.h"
#include "record/io/mapped_reads.h"
#include "record/io/slots.h"

namespace record {
namespace {

constexpr int transfer_tries = 3;

const char* network_text() {
  return basecore::net_check() ? ", Network connection OK" : ", Network connection failed";
}

// A new connection helps with neither a bad buffer nor a full disk.
template <typename Transfer>
os::transfer with_retries(int db, int64_t position, Transfer transfer) {
  // At most three transfers and two reopenings. Each try repeats the whole transfer at the same
  // position with the handle loaded anew, since a reopening may have changed it.
  for (int tries = 1;; ++tries) {
    std::unique_lock guard(io_lock);
    const os::transfer result = transfer(slot(db).handle.load());
    slot(db).file_position = position + result.count;
    // reopen_file takes io_lock itself, so the lock is released first.
    guard.unlock();
    if (result.error == 0 || os::is_bad_buffer(result.error) || os::is_disk_full(result.error) ||
        tries == transfer_tries || !reopen_file(db)) {
      return result;
    }
  }
}

bool read_bytes(int db, int64_t position, size_t size, void* buffer) {
  if (position > max_file_position) {
    return report(msg_flags::io_fault,
                  "Attempt to read from position greater than 16 GBytes, file=", db);
  }
  if (position < 0) {
    return report(msg_flags::io_fault, "Attempt to read from negative file position, file=", db);
  }
  // A slot that is not open is replaced by the current database when that one is open.
  if (!is_open(db) && is_open(gbl().dbcur)) db = gbl().dbcur;
  if (!is_open(db)) {
    return report(msg_flags::io_fault, "Database is not open.\nFile=", db, ", ", slot(db).path);
  }
  // The cache is asked first, then the mapping, and the file only when neither has the bytes.
  if (cache_read(db, position, {static_cast<uint8_t*>(buffer), size})) return true;
  {
    const std::scoped_lock guard(io_lock);
    if (mapped_read(db, position, size, buffer)) return true;
  }

  const os::transfer result = with_retries(
      db, position, [&](os::handle file) { return os::read_at(file, position, buffer, size); });
  // A read that ends early without an error, say 600 of 1,024 bytes at the end of the file,
  // returns false with no message.
  if (result.error != 0) report_read_fault(db, "Read error\r", position, result);
  return result.count == size;
}

// Slots above temp_library_slot need the library permit even to be named. Then come the open
// state, the library rules and the position; the first check that fails reports and ends the call.
bool may_write(int db, int64_t position, bool library_permit, bool header_permit) {
  if (!is_slot(db) || (db > temp_library_slot && !library_permit)) {
    return report(msg_flags::io_fault, "Database number (handle) is invalid");
  }
  const database_slot& target = slot(db);
  if (!target.is_open() || target.lost) {
    return report(msg_flags::io_fault, "Database is not open.\nFile=", db, ", ", target.path);
  }
  if (!target.writable && target.write_refused != 0) return report_write_refused(db);
  if (!target.writable && !library_permit) {
    return report(msg_flags::io_fault, "Attempt to write to .LIB file!\nFile=", db, ", ",
                  target.path);
  }
  // The permit alone does not open a library for writing: the handle itself must also allow it.
  if (!target.writable && !os::is_writable(target.handle)) {
    return report(msg_flags::library_write_fault,
                  "Fatal attempt to write to .LIB file (read only)");
  }
  if (position > max_file_position) {
    return report(msg_flags::io_fault, "Attempt to write to position greater than 16 GBytes");
  }
  if (position < 0)
    return report(msg_flags::io_fault, "Attempt to write to negative file position");
  // Only the starting position counts: a write at file_header::bytes needs no header permit, and
  // one starting a byte earlier does.
  if (position < file_header::bytes && !header_permit) {
    return report(msg_flags::header_write_fault, "Unauhorized attempt to write to database header");
  }
  return true;
}

bool write_bytes(int db, int64_t position, std::span<const uint8_t> bytes) {
  const os::transfer result = with_retries(db, position, [&](os::handle file) {
    return os::write_at(file, position, bytes.data(), bytes.size());
  });
  if (result.count == bytes.size()) return true;

  const std::string details =
      text::join(slot(db).path, "\rFile=", db, ", File pointer=", position + result.count,
                 " Error=", result.error);
  // A write of 512 out of 1,024 bytes lands here even with an error set, and so does a write of
  // nothing without an error. The message below is for an error with nothing written.
  if (result.count > 0 || result.error == 0) {
    return report(msg_flags::io_fault, "Wrote incorrect number of bytes\r", details);
  }
  return report(
      msg_flags::io_fault,
      os::is_bad_buffer(result.error) ? "Write to bad buffer\r" : "Error writing record\r", details,
      network_text());
}

}  // namespace

failure report_write_refused(int db) {
  return report(msg_flags::io_fault, slot(db).path,
                " cannot be written: ", std::strerror(slot(db).write_refused));
}

bool take_library_permit(PWS& task) {
  // The one-time flag is cleared first, so it is spent even when the standing flag would have been
  // enough.
  return clear_flag(task, library_write_once) || has_flag(task, library_writes_allowed);
}

bool reopen_file(int db) {
  database_slot& reopened = slot(db);
  if (db == temp_library_slot || reopened.lost) return false;  // it has no name to open it by

  // No other thread may write between the new open and the verdict on its locks.
  std::unique_lock guard(io_lock);
  // The mapping was made through the old handle and goes before that handle is replaced.
  forget_mapping(db);
  const int error = os::reopen(reopened.handle, reopened.path);
  note_new_opening(db);
  reopened.file_position = 0;
  reopened.lost = os::is_lost_for_good(error);
  guard.unlock();
  if (error == 0) return true;

  report(msg_flags::internal, "reopen_file() failed for ", reopened.path, "\rwith error ",
         error_with_words(error),
         reopened.lost ? "\r\rVexil can't continue. Press [Enter] to exit now." : "");
  if (reopened.lost) gbl().run_state = run_state_db_lost;
  // A failed reopening still answers true unless the file is lost for good, so with_retries goes
  // on to its next try.
  return !reopened.lost;
}

void report_read_fault(int db, std::string_view what, int64_t position, os::transfer result) {
  const os::handle file = slot(db).handle;
  report(msg_flags::io_fault, os::is_bad_buffer(result.error) ? "Read with bad buffer\r" : what,
         slot(db).path, "\rFile=", db, ", Bytes read=", result.count, ", File handle=", file,
         "\rFile pointer=", position + result.count, ", File size=", os::length(file),
         ", Read error=", result.error, network_text());
}

// Position 1 is read as 0. After a failed read the buffer is zeroed, so no old bytes pass for
// data; an invalid slot number returns before that and leaves the buffer as it was.
void* obxin(int db, int64_t position, size_t size, void* buffer) {
  if (!is_slot(db)) return report(msg_flags::io_fault, "Database number (handle) is invalid");
  if (read_bytes(db, position == 1 ? 0 : position, size, buffer)) return buffer;
  std::memset(buffer, 0, size);
  return nullptr;
}

bool obxout(int db, int64_t position, size_t size, const void* buffer) {
  PWS* const task = find_pws();
  if (!task) return false;
  // Both one-time permits are taken before the checks, so a refused write uses them up and no
  // later write inherits them.
  const bool library_permit = take_library_permit(*task);
  const bool header_permit = clear_flag(*task, header_write_once);
  if (!may_write(db, position, library_permit, header_permit)) return false;

  const std::span bytes(static_cast<const uint8_t*>(buffer), size);
  return gbl().cache.is_on() ? cache_write(db, position, bytes, write_bytes)
                             : write_bytes(db, position, bytes);
}

bool write_header(int db, int64_t position, std::span<const uint8_t> bytes) {
  // The task's next obxout clears this flag, so it covers one write.
  if (PWS* const task = find_pws()) set_flag(*task, header_write_once);
  return obxout(db, position, bytes.size(), bytes.data());
}

undoable_writes::~undoable_writes() {
  // Newest first: if one place went from A to B and then to C, the undo writes B and then A. The
  // other order would leave B.
  for (auto each = undo_.rbegin(); each != undo_.rend(); ++each) write(each->position, each->bytes);
}

bool undoable_writes::replace(dma position, std::span<const uint8_t> before,
                              std::span<const uint8_t> after) {
  undo_.push_back({position, {before.begin(), before.end()}});  // a failed write may be partial
  return write(position, after);
}

// Chooses by position, so that undoing a header change gets its permit just as the change did.
bool undoable_writes::write(dma position, std::span<const uint8_t> bytes) const {
  return position < file_header::bytes ? write_header(db_, position, bytes)
                                       : obxout(db_, position, bytes.size(), bytes.data());
}

}  // namespace record
