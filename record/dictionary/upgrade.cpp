/*
 * Rebuilds the indexes of a database of the old version and then marks it as current. The
 * dictionary's own two indexes are defined first, because the walk over the files runs on the
 * second of them. For each file found there, the indexes are defined from its definition record,
 * which is then written back with the new roots. One key lock covers the whole run, so stations
 * upgrade one after another.
 */
#include "record/dictionary/upgrade.h"

#include <algorithm>

#include "platform/field/field.h"
#include "platform/index/index.h"
#include "record/indexes.h"
#include "record/io/raw_io.h"
#include "record/lock/key_lock.h"
#include "record/records.h"

namespace record {
namespace {

bool redefine_file(int db, int file, dma address) {
  const unique_buf defined(rcredl(db, address));
  if (!defined) return false;
  const std::string name = field::fld_text(defined.get(), definition::name_field, 1);
  // The dictionary's own indexes have just been defined by `redefine_all_files`, which is walking
  // one of them, so none are defined here.
  const int count = file == dictionary_file ? 0 : indexes::index_count(defined.get());
  bool built = true;
  for (int number = 1; built && number <= count; ++number) {
    built = indexes::index_define(db, file, defined.get(), number, name);
  }
  return rcwrt(db, defined.get()) != 0 && built;  // the roots made so far are kept in any case
}

bool redefine_all_files(PWS& task, int db) {
  if (!indexes::index_define(db, dictionary_file, nullptr, 1, "DD") ||
      !indexes::index_define(db, dictionary_file, nullptr, 2, "DD")) {
    return false;
  }
  const index_handle by_number = slot(db).dictionary_indexes[1];
  index_key key{};
  definition::by_number_kind.store(key.data(), definition::file_kind);
  for (dma address = ixbest(db, by_number, key);
       address != 0 && definition::by_number_kind.load(key.data()) == definition::file_kind;
       address = ixstep(db, by_number, key, 1)) {
    if (!redefine_file(db, definition::by_number_number.load(key.data()), address)) return false;
  }
  // The walk also ends when a step fails, with the same address of 0 as at the last file; the
  // task's fault flag tells the two apart.
  return !task.index_fault;
}

bool upgrade(PWS& task, int db) {
  const key_lock one_station_at_a_time(db, lock_key::file_indexes(dictionary_file));
  header_image header;
  if (!one_station_at_a_time || !obxin(db, 0, header.size(), header.data())) return false;
  // The version is read again under the lock: another station may have finished the upgrade while
  // this one waited, and then only the header is left to load.
  if (header_text(header, file_header::version) != file_header::old_version) return obxdad(db);

  // The version changes last: an upgrade that is cut short is made again by the next open.
  std::array<uint8_t, file_header::text_bytes> version{};
  std::ranges::copy(file_header::current_version, version.begin());
  return redefine_all_files(task, db) && write_header(db, file_header::version, version);
}

}  // namespace

bool upgrade_definitions(PWS& task, int db) {
  // The three flags hold for the whole upgrade, including the header write at its end, which a
  // library would otherwise refuse.
  const flag_scope not_reading(task, engine_working, false);
  const flag_scope rebuilding(task, rebuilding_dictionary);
  const flag_scope libraries_too(task, library_writes_allowed);
  if (os::is_writable(slot(db).handle) && upgrade(task, db)) return true;
  return report(msg_flags::internal, slot(db).path, " is of version ", file_header::old_version,
                " and could not be upgraded");
}

}  // namespace record
