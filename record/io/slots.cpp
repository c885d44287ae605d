/*
 * Fills a database slot once its file is open, empties it when the file is closed, and answers
 * queries about slots. Filling gives the opening a fresh number and stores the handle last;
 * emptying drops the locks, pages, indexes and intents kept for the slot before the handle is
 * taken out and closed. Upper-case paths also go into one record shared by the slots, created on
 * first use.
 */
#include "record/io/slots.h"

#include <array>
#include <atomic>
#include <cstring>

#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/os/directory.h"
#include "platform/userprefs/userprefs.h"
#include "record/cache/cached_io.h"
#include "record/database_files.h"
#include "record/engine.h"
#include "record/io/mapped_reads.h"
#include "record/lock/lock_table.h"
#include "record/lock/registry.h"
#include "record/store/buffers.h"
#include "record/store/intents.h"

namespace record {
namespace {

constexpr int path_field = 1;  // of the open-database record
constexpr int note_field = 3;

// Each byte is weighted by its place, so order counts: "AB" gives 65 * 1 + 66 * 2 = 197, "BA"
// gives 196. Large sums wrap at 32 bits.
uint32_t hash_of(std::string_view name) {
  uint32_t hash = 0;
  for (size_t i = 0; i < name.size(); ++i) hash += static_cast<uint8_t>(name[i]) * (i + 1);
  return hash;
}

buf_block* open_database_record() {
  buf_block*& record = gbl().open_database_record;
  if (!record && (record = empty_buffer(0, 0, false).release())) basecore::buf_disown(record);
  return record;
}

// Counted up before use, so the first opening gets 1 and 0 means a slot that was never opened.
std::atomic<uint64_t> openings{0};
std::array<std::atomic<uint64_t>, slot_count> opening_numbers{};

}  // namespace

uint64_t opening_of(int db) { return opening_numbers[db].load(std::memory_order_acquire); }

void note_new_opening(int db) { opening_numbers[db].store(++openings, std::memory_order_release); }

bool is_library_name(std::string_view path) {
  return text::text_upper(os::file_part(path)).find(".LIB") != std::string::npos;
}

std::string error_with_words(int error) {
  return text::join(error, " (", std::strerror(error), ")");
}

std::string open_failure_text(std::string_view path, int error) {
  return text::join("CreateFile() failed for ", path, "\rwith error ", error_with_words(error));
}

void fill_slot(int db, os::handle file, const std::string& path, int write_refused) {
  const std::string upper_path = text::text_upper(path);
  database_slot& filled = slot(db);
  filled.path = path;
  filled.name_hash = hash_of(upper_path);
  filled.file_position = 0;
  filled.high_water_seen = 0;
  filled.open_mark = db;
  // A library is not marked writable even when the system would allow it, nor is a slot above
  // `temp_library_slot`.
  filled.writable = db <= temp_library_slot && !is_library_name(path) && os::is_writable(file);
  filled.write_refused = filled.writable ? 0 : write_refused;
  filled.lost = false;
  note_new_opening(db);
  filled.handle = file;
  field::fld_put(open_database_record(), path_field, db, upper_path);
}

void note_libraries() {
  GBL& global = gbl();
  // With one library open both ends name it: system 0 and second 5 give 5 and 5. With none, both
  // are 0.
  const auto first = static_cast<uint16_t>(global.system_library != 0 ? global.system_library
                                                                      : global.second_library);
  global.first_syslib_db = first;
  global.last_syslib_db =
      static_cast<uint16_t>(global.second_library != 0 ? global.second_library : first);
}

bool empty_slot(int db) {
  const std::scoped_lock guard(registry_lock);  // the keep-alive thread may be writing to it
  // Must come while the slot still has its handle, by which the pending unlocks are matched.
  forget_locks_of(db);
  drop_pages_of(db);
  indexes::close_file_tables(db);
  field::fld_put(open_database_record(), note_field, db, "");
  userprefs::user_close(db);
  if (db == gbl().system_library) gbl().system_library = 0;
  if (db == gbl().second_library) gbl().second_library = 0;
  note_libraries();

  close_intents(db);
  database_slot& emptied = slot(db);
  emptied.open_mark = 0;
  for (index_handle& handle : emptied.dictionary_indexes) {
    basecore::buf_free(std::exchange(handle, nullptr));
  }
  const std::scoped_lock reading(io_lock);
  forget_mapping(db);
  // The slot gives up its handle first, so it never offers one that is already closed.
  return os::close(emptied.handle.exchange(os::no_handle));
}

bool obxclose(int db) {
  if (!is_slot(db)) {
    return report(msg_flags::runtime_fault, "Invalid OMBRIX file handle in OBXCLOSE");
  }
  return is_open(db) && empty_slot(db);
}

// 0 is also the answer for a slot that is not open, so it does not prove that writes are allowed.
int write_refusal(int db) {
  db = or_current(db);
  return is_slot(db) && is_open(db) ? slot(db).write_refused : 0;
}

os::handle get_hdl_number(int db) {
  db = or_current(db);
  return is_slot(db) ? slot(db).handle.load() : os::no_handle;
}

}  // namespace record
