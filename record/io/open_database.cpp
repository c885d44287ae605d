// Finding a database file, opening it into a slot and reading its header.
#include "platform/index/index.h"
#include "platform/os/clock.h"
#include "platform/os/directory.h"
#include "record/cache/agreement.h"
#include "record/database_files.h"
#include "record/dictionary/upgrade.h"
#include "record/engine.h"
#include "record/io/raw_io.h"
#include "record/io/slots.h"
#include "record/store/intents.h"

namespace record {
namespace {

reentrant_spin_lock open_lock;  // two tasks must not choose the same free slot

// The share directory, once a system library is set and the option is on, overrides even a
// directory given by the caller. Otherwise `SUB\X.DB` stays in `SUB`, and a bare `X.DB` goes to
// the data directory.
std::string full_path(std::string_view given) {
  const station_settings& station = gbl().station;
  const std::string path = text::text_replace(given, "\\", "/");
  std::string_view directory = os::directory_part(path);
  if (gbl().system_library != 0 && gbl().install_options.has(use_share_directory)) {
    directory = station.share_directory;
  }
  if (directory.empty()) directory = station.data_directory;
  return os::join_path(directory, os::file_part(path));
}

// A refused write open is tried again for reading, so a caller that asked to write may get a
// read-only handle and no error.
os::open_result open_with_fallback(const std::string& path, bool write) {
  const os::open_result opened = os::open(path, {.write = write});
  return write && os::is_write_refused(opened.error) ? os::open(path, {}) : opened;
}

// Opens the file and leaves the path it was found under in `path`. Only a file that is missing is
// looked for in the second directory: after any other failure that would be a different copy.
os::open_result find_and_open(std::string& path, bool write) {
  path = os::existing_spelling(path);
  const os::open_result first = open_with_fallback(path, write);
  const std::string& second_directory = gbl().station.second_directory;
  if (!os::is_not_found(first.error) || second_directory.empty()) return first;
  path = os::existing_spelling(os::join_path(second_directory, os::file_part(path)));
  return open_with_fallback(path, write);
}

// The named libraries go to their own slots while these are free; a further copy takes an ordinary
// slot. The result 0 means that none is left, so ordinary numbering starts at 1.
int free_slot_for(std::string_view asked_path) {
  if (!is_open(system_library_slot) && asked_path.ends_with(system_library_name)) {
    return system_library_slot;
  }
  if (!is_open(second_library_slot) && asked_path.ends_with(second_library_name)) {
    return second_library_slot;
  }
  for (int db = 1; db <= last_ordinary_slot; ++db) {
    if (!is_open(db)) return db;
  }
  return 0;
}

bool read_sound_header(int db, header_image& header) {
  const auto refuse = [&](std::string_view reason) {
    return report(msg_flags::internal, slot(db).path, " is not a usable database: ", reason);
  };
  if (!obxin(db, 0, header.size(), header.data())) return refuse("its header is incomplete");
  const std::string_view version = header_text(header, file_header::version);
  if (version != file_header::current_version && version != file_header::old_version) {
    return refuse("its version is unknown");
  }
  const dma mark = file_header::high_water.load(header.data());
  // A mark equal to the header's size passes, as create_database writes it; anything lower would
  // lie inside the header.
  if (mark < file_header::bytes || mark > max_file_position) {
    return refuse("its high-water mark is damaged");
  }
  return true;
}

bool load_dictionary_indexes(int db, const header_image& header) {
  for (int number : {1, 2}) {
    index_handle& handle = slot(db).dictionary_indexes[number - 1];
    // Whatever handle the slot holds is freed before its place is taken. The global arrays change
    // only after both indexes have loaded.
    basecore::buf_free(handle);
    handle = indexes::make_handle(
        dictionary_descriptor_at(&header[file_header::dictionary_index(number)], number));
    if (!handle) return false;
    basecore::buf_disown(handle);
  }
  gbl().screen_name_index[db] = slot(db).dictionary_indexes[0];
  gbl().screen_number_index[db] = slot(db).dictionary_indexes[1];
  return true;
}

// A library becomes current when it is first opened, until database 1 takes over from it.
void make_current_if_due(int db) {
  GBL& global = gbl();
  if (db == system_library_slot && global.system_library == 0) {
    global.system_library = db;
    note_libraries();
  } else if (db == second_library_slot && global.second_library == 0) {
    global.second_library = db;
    note_libraries();
  } else if (db != 1 || global.dbcur < system_library_slot) {
    // Other databases leave the current one alone, and so does database 1 while the current number
    // is below system_library_slot: it takes over only from that slot or a higher one.
    return;
  }
  global.dbcur = db;
  dbselect::select_database(db);
}

}  // namespace

int obxopen(std::string_view given, access wanted) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const std::scoped_lock guard(open_lock);
  GBL& global = gbl();

  const std::string asked_path = full_path(given);
  const std::string name = text::text_upper(os::file_part(asked_path));
  const bool is_system = name.find(system_library_name) != name.npos;
  const bool is_second = name.find(second_library_name) != name.npos;
  if (is_system && !is_open(system_library_slot)) global.system_library_path = asked_path;
  if (is_second && !is_open(second_library_slot)) global.second_library_path = asked_path;

  const bool is_library = is_library_name(asked_path);
  std::string path = asked_path;
  // Even when read_write is asked for, a library gets a read-only open unless the station is in
  // maintenance.
  const os::open_result opened = find_and_open(
      path, wanted == access::read_write && (!is_library || global.station.maintenance));
  os::unique_handle file(opened.file);
  if (!file) {
    if (is_library && !is_system && !is_second) return 0;  // such libraries are optional
    return report(msg_flags::internal, open_failure_text(path, opened.error));
  }

  const int db = free_slot_for(asked_path);
  if (db == 0) return report(msg_flags::internal, "Too many databases are open to open ", path);
  // The handle belongs to `file` until the slot takes it over here; from then on a failure has to
  // empty the slot instead.
  fill_slot(db, file.release(), path);
  if (!obxdad(db) || !agree_on_journal(db)) {
    empty_slot(db);
    return 0;
  }
  open_intents(db);
  set_flag(*task, database_opened);
  return db;
}

// Runs on a slot that is already filled and can still refuse the file: a false result makes
// obxopen empty the slot.
bool obxdad(int db) {
  PWS* const task = find_pws();
  header_image header;
  if (!task || !is_open(db) || !read_sound_header(db, header)) return false;
  slot(db).high_water_seen = file_header::high_water.load(header.data());
  if (!load_dictionary_indexes(db, header)) return false;

  // A stamp of 0 means not yet stamped. The low 16 bits of the clock are kept, so 70,000 ms gives
  // 4,464. The one-time permit is for a library, whose slot may not be writable although its
  // handle is.
  if (file_header::open_stamp.load(header.data()) == 0 && os::is_writable(slot(db).handle)) {
    set_flag(*task, library_write_once);
    write_header_value(db, file_header::open_stamp, static_cast<uint16_t>(os::ticks_ms()));
  }
  if (header_text(header, file_header::version) == file_header::old_version &&
      !upgrade_definitions(*task, db)) {
    return false;
  }
  if (db == second_library_slot) {
    gbl().second_library_release =
        header_text(header, file_header::release).substr(0, file_header::text_bytes - 1);
  }
  // Last, so that a database which failed an earlier step does not become the current one.
  make_current_if_due(db);
  return true;
}

}  // namespace record
