// Growing a database file and checking its length.
#include "record/database_files.h"
#include "record/engine.h"
#include "record/io/raw_io.h"
#include "record/io/slots.h"

namespace record {
namespace {

constexpr int64_t min_request = 100'000;
constexpr int64_t min_halved_request = 20'000;
constexpr int64_t growth_unit = 1024;
constexpr int size_check_tries = 101;

void report_not_expanded(int db) {
  const char* what = db == temp_library_slot        ? "temporary index file "
                     : db == 1 || slot(db).writable ? "database "
                                                    : "library ";
  report(msg_flags::io_fault, "Error expanding ", what, db, ", ", dbselect::database_name(db));
}

void report_cannot_open(int db, int error) {
  report(msg_flags::notice,
         "PathnamesMMD: ", reinterpret_cast<uintptr_t>(gbl().open_database_record));
  report(msg_flags::notice, "Client_ID: ", gbl().station.client_number);
  report(msg_flags::notice, "Database No.: ", db);
  report(msg_flags::notice, "File Name: ", slot(db).path);
  report(msg_flags::internal, open_failure_text(slot(db).path, error));
}

}  // namespace

int64_t obxexpand(int db, int64_t bytes) {
  PWS* const task = find_pws();
  if (!task) return 0;
  // The one-time permit is spent here, before the checks, so a refused call cannot leave it behind
  // for a later write.
  const bool library_permit = take_library_permit(*task);
  if (!is_slot(db)) return report(msg_flags::runtime_fault, "Invalid OMBRIX file handle");
  if (!is_open(db)) return report(msg_flags::io_fault, "Database file (", db, ") not open");
  const os::handle file = slot(db).handle;
  if (!slot(db).writable && slot(db).write_refused != 0) return report_write_refused(db);
  if (!(slot(db).writable || (library_permit && os::is_writable(file)))) {
    return report(msg_flags::library_write_fault, "Attempt to expand system library!\nFile=", db,
                  ", ", dbselect::database_name(db));
  }
  const int64_t old_length = os::length(file);
  if (old_length <= 0) {
    return report(msg_flags::io_fault, "Database file handle for (", db, ") is invalid");
  }
  // Too small a request is reported and leaves the file as it is; the lower limit in the loop
  // applies only to a request cut down for want of room.
  if (bytes < min_request) {
    report_not_expanded(db);
    return old_length;
  }

  bool short_of_room = false;
  // Each refusal halves the request, and each size is cut to whole units of 1024. With 100,000
  // bytes asked, the tries are 99,328, 49,152 and 24,576; the next half, 12,288, is under the
  // limit and ends the loop.
  for (bytes = std::min(bytes, max_file_position); bytes >= min_halved_request; bytes /= 2) {
    bytes -= bytes % growth_unit;
    const int64_t wanted = old_length + bytes;
    // An odd old length makes the sum odd too, and one more byte keeps the file's length even.
    if (os::grow(file, wanted + wanted % 2)) break;
    short_of_room = true;
  }
  {
    const std::scoped_lock guard(io_lock);
    slot(db).file_position = 0;
  }
  // Set by the first refusal, so the warning comes even when a smaller size then succeeded.
  if (short_of_room) {
    report(msg_flags::io_fault, "Almost out of room on server drive!\n!!!MAKE MORE SPACE!!!");
    set_flag(*task, drive_nearly_full);
  }
  // The length is measured again: when no size could be had the caller gets the old length back,
  // and a negative answer is raised to 0.
  return std::max<int64_t>(os::length(file), 0);
}

// The length is taken through a new handle, which makes a file server tell the current one. The
// tries ride out another station that has grown the file but not yet written the header.
bool same_size(int db) {
  db = or_current(db);
  if (!is_open(db)) return false;
  for (int tries = 0; tries < size_check_tries; ++tries) {
    // Both numbers are taken afresh on each try. A mismatch waits 1 ms, so a lasting one costs at
    // least 101 ms, whereas a failure to open ends the check at once.
    const auto allocated = read_value(db, 0, file_header::allocated_size);
    const os::open_result opened = os::open(slot(db).path, {});
    const os::unique_handle file(opened.file);
    if (!file) {
      report_cannot_open(db, opened.error);
      return false;
    }
    if (allocated == os::length(file.get())) return true;
    basecore::delay_ms(1);
  }
  return false;
}

}  // namespace record
