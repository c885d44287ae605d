/*
 * Decides, when a database is opened, whether this station's cache setting fits that of the
 * stations already using the file. It takes a shared lock on the byte for its own setting, looks
 * for holders of the other byte, and then compares journal paths through the name kept in the
 * intents file.
 */
#include "record/cache/agreement.h"

#include <filesystem>

#include "platform/os/range_lock.h"
#include "record/cache/journal.h"
#include "record/engine.h"
#include "record/locks.h"
#include "record/store/intents.h"

namespace record {
namespace {

// Just behind the range of the database lock, which must not cover them.
constexpr uint64_t with_cache_byte = lock_range_base + lock_key::database + database_lock_length;
constexpr uint64_t without_cache_byte = with_cache_byte + 1;

// Empty means that the cache is off. The path is read back from the open descriptor, so different
// spellings of one path compare equal. "?" keeps an unreadable path from passing for no cache.
std::string own_journal() {
  if (!gbl().cache.is_on()) return {};
  std::error_code error;
  const auto path =
      std::filesystem::read_symlink(text::join("/proc/self/fd/", journal_file()), error);
  return error ? std::string("?") : path.string();
}

std::string intents_path(int db) { return slot(db).path + ".intents"; }

std::string noted_journal(int db) {
  const os::unique_handle file(os::open(intents_path(db), {}).file);
  char name[stored_intent::journal_name_bytes + 1] = {};
  if (file) os::read_at(file.get(), stored_intent::journal_name, name, sizeof name - 1);
  return name;
}

void note_journal(int db, const std::string& journal) {
  const os::unique_handle file(
      os::open(intents_path(db), {.write = true, .create = os::creation::if_missing}).file);
  char name[stored_intent::journal_name_bytes] = {};
  // One byte less than the field, so the stored name always ends in a zero.
  journal.copy(name, sizeof name - 1);
  if (file) os::write_at(file.get(), stored_intent::journal_name, name, sizeof name);
}

}  // namespace

bool agree_on_journal(int db) {
  if (db == temp_library_slot) return true;
  const os::handle file = slot(db).handle;
  const std::string journal = own_journal();
  const uint64_t own = journal.empty() ? without_cache_byte : with_cache_byte;
  const uint64_t other = journal.empty() ? with_cache_byte : without_cache_byte;
  // The own byte is locked before the other is looked at. Were it the other way round, two
  // stations with different settings could both look, find nothing and go on.
  if (os::lock_range(file, own, 1, false) != os::lock_result::taken) return true;

  const auto refuse = [&](const std::string& setting) {
    // The slot stays open after a refusal, so a lock left behind would keep turning away stations
    // with the other setting.
    os::unlock_range(file, own, 1);
    return report(msg_flags::internal, "The stations at work on ", slot(db).path, " ", setting);
  };
  const std::string theirs =
      os::range_is_held(file, other, 1) || !journal.empty() ? noted_journal(db) : std::string();
  if (os::range_is_held(file, other, 1)) {
    if (!journal.empty()) return refuse("use no cache journal: set no OMBRIX_CACHE_JOURNAL");
    return refuse(theirs.empty() ? "use a cache journal: set OMBRIX_CACHE_JOURNAL to theirs"
                                 : text::join("use the cache journal ", theirs,
                                              ": set OMBRIX_CACHE_JOURNAL to it"));
  }
  if (journal.empty()) return true;
  // With no other holder this is the first open with the cache, so a name left from earlier use is
  // overwritten, not compared.
  if (!os::range_is_held(file, own, 1)) {
    if (slot(db).writable) note_journal(db, journal);
  } else if (!theirs.empty() && theirs != journal) {
    return refuse(text::join("use the cache journal ", theirs, ": set OMBRIX_CACHE_JOURNAL to it"));
  }
  return true;
}

}  // namespace record
