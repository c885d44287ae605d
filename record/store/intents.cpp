#include "record/store/intents.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/os/mapping.h"
#include "platform/os/range_lock.h"
#include "record/engine.h"
#include "record/io/mapped_reads.h"
#include "record/lock/key_lock.h"
#include "record/records.h"
#include "record/stop_points.h"
#include "record/store/bracket.h"
#include "record/store/mend.h"
#include "record/store/write_counts.h"

namespace record {
namespace {

namespace layout = stored_intent;

constexpr int64_t file_bytes = layout::slot_bytes * layout::slot_count;

// What this process has of the intents file of each open database.
struct intent_log {
  os::handle file = os::no_handle;
  int64_t slot = -1;  // the position of its own slot
  int depth = 0;      // of the writes under way, one inside the other
  std::array<intent, layout::most_nested> under_way{};
  const uint8_t* view = nullptr;  // all the slots, mapped, where the file lies on this machine
  // For an open that does not write: the file as the other opens keep it, opened to be read for
  // their counts of record writes, and mapped where it is long enough to hold them.
  os::handle counts_file = os::no_handle;
  const uint8_t* counts_view = nullptr;

  // Writes the intent at `depth` as it now is.
  bool store(int at_depth) const;
};

std::array<intent_log, slot_count> logs;

intent decode(const uint8_t* bytes) {
  return {static_cast<intent_kind>(layout::kind.load(bytes)),
          layout::file.load(bytes),
          layout::other_file.load(bytes),
          layout::ml_dma.load(bytes),
          layout::changing_index.load(bytes),
          layout::changing_file.load(bytes)};
}

std::array<uint8_t, layout::bytes> encode(const intent& value) {
  std::array<uint8_t, layout::bytes> bytes{};
  layout::kind.store(bytes.data(), static_cast<uint8_t>(value.kind));
  layout::file.store(bytes.data(), value.file);
  layout::other_file.store(bytes.data(), value.other_file);
  layout::ml_dma.store(bytes.data(), value.ml_dma);
  layout::changing_index.store(bytes.data(), value.changing_index);
  layout::changing_file.store(bytes.data(), value.changing_file);
  return bytes;
}

bool write_intent(os::handle file, int64_t position, const intent& value) {
  const auto bytes = encode(value);
  return os::write_at(file, position, bytes.data(), bytes.size()).count == bytes.size();
}

std::vector<uint8_t> read_slots(os::handle file) {
  std::vector<uint8_t> bytes(std::clamp<int64_t>(os::length(file), 0, file_bytes));
  bytes.resize(os::read_at(file, 0, bytes.data(), bytes.size()).count);
  bytes.resize(bytes.size() - bytes.size() % layout::slot_bytes);
  return bytes;
}

// The slots as they stand: from the mapping, which costs no system call, or read into `copy`.
std::span<const uint8_t> read_slots(const intent_log& log, std::vector<uint8_t>& copy) {
  if (log.view && mappings_in_use()) return {log.view, static_cast<size_t>(file_bytes)};
  copy = read_slots(log.file);
  return copy;
}

// Calls `visit` with the position and the contents of every intent of the slot at `slot`.
template <typename Visit>
void for_each_intent(std::span<const uint8_t> bytes, int64_t slot, Visit visit) {
  for (int depth = 0; depth < layout::most_nested; ++depth) {
    const int64_t position = slot + layout::first + depth * layout::bytes;
    if (bytes[position + layout::kind.offset] == 0) continue;
    const intent found = decode(&bytes[position]);
    if (found.kind != intent_kind::none) visit(position, found);
  }
}

// Reads one intent again from the file. An intent seen through the mapping while its writer was
// writing it may be a mixture of two; one that is to be mended must be whole.
bool is_stored(const intent_log& log, int64_t position, const intent& seen) {
  std::array<uint8_t, layout::bytes> bytes{};
  if (os::read_at(log.file, position, bytes.data(), bytes.size()).count != bytes.size()) {
    return false;
  }
  return bytes == encode(seen);
}

// Maps the file's slots, which it first lengthens to hold all of them, so that no read of the
// mapping can fault. Without the mapping the slots are read from the file.
const uint8_t* map_slots(os::handle file) {
  if (!may_map(file) || !os::reserve_at_least(file, layout::file_length)) return nullptr;
  return os::map_shared(file, layout::file_length);
}

bool names(const intent& value, int file) {
  return file != 0 && (value.file == file || value.other_file == file);
}

// How long a slot whose owner has ended may still be held: the system gives the locks of a killed
// process back a moment after the process is gone, and so after its end has been seen.
constexpr std::chrono::milliseconds ending_owner_patience{2'000};
constexpr std::chrono::milliseconds ending_owner_pause{2};

// Whether the process that the slot names as its owner has ended on this machine. An owner on
// another machine may seem to have ended; it is waited for no longer than a dying one.
bool owner_has_ended(const intent_log& log, int64_t slot) {
  std::array<uint8_t, sizeof(uint32_t)> bytes{};
  if (os::read_at(log.file, slot + layout::owner.offset, bytes.data(), bytes.size()).count !=
      bytes.size()) {
    return false;
  }
  const auto owner = static_cast<pid_t>(layout::owner.load(bytes.data()));
  return owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH;
}

// Takes the slot of another open, which is free once its owner has ended. At the opening, a slot
// still held by an owner that has ended is waited for: passed over, the writes and the group its
// owner left would stay in the file, and be read, until a later write of this station came upon
// them. The look of every write does not wait; it comes back with the next write.
bool take_slot(const intent_log& log, int64_t slot, bool opening) {
  const auto deadline = std::chrono::steady_clock::now() +
                        (opening ? ending_owner_patience : decltype(ending_owner_patience){});
  for (;;) {
    const os::lock_result result = os::lock_range(log.file, slot, layout::slot_bytes);
    if (result == os::lock_result::taken) return true;
    if (result != os::lock_result::held_elsewhere || !owner_has_ended(log, slot) ||
        std::chrono::steady_clock::now() >= deadline) {
      return false;  // its owner lives
    }
    std::this_thread::sleep_for(ending_owner_pause);
  }
}

// The mending is itself a write with an intent, so that a mending cut short is mended in turn.
void mend_as_own_write(int db, const intent& found) {
  const intent_scope own(db, found.kind, found.file, found.other_file, found.ml_dma);
  if (own) mend_write(db, found);
}

// Under the write locks of its files, which are taken in ascending order.
void mend_with_locks(int db, const intent& found) {
  const int lower = std::min(found.file, found.other_file);
  const int higher = std::max(found.file, found.other_file);
  std::optional<write_lock> first, second;
  if (!first.emplace(db, lower)) return;
  if (higher != lower && !second.emplace(db, higher)) return;
  mend_as_own_write(db, found);
}

// The slots of opens that have ended, and the own slot, which may hold what its last owner left.
// A slot is read only once it is held: before, its owner may still have been at work.
void mend_all_dead_writes(int db, const intent_log& log) {
  std::vector<uint8_t> copy;
  const size_t slots = read_slots(log, copy).size();
  for (int64_t slot = 0; slot + layout::slot_bytes <= slots; slot += layout::slot_bytes) {
    const bool own = slot == log.slot;
    if (!own && !take_slot(log, slot, true)) continue;  // its owner lives
    const std::span<const uint8_t> bytes = read_slots(log, copy);
    if (bytes.size() < slot + layout::slot_bytes) continue;
    for_each_intent(bytes, slot, [&](int64_t position, const intent& found) {
      mend_with_locks(db, found);
      write_intent(log.file, position, {});
    });
    if (!own) os::unlock_range(log.file, slot, layout::slot_bytes);
  }
}

bool has_bracket_mark(std::span<const uint8_t> bytes, int64_t slot) {
  return bytes.size() >= slot + layout::slot_bytes &&
         layout::bracket.load(&bytes[slot]) == layout::bracket_mark;
}

// The torn write of a dead open, before its group of writes is undone.
void mend_slot_writes(int db, const intent_log& log, int64_t slot) {
  std::vector<uint8_t> copy;
  const std::span<const uint8_t> bytes = read_slots(log, copy);
  if (bytes.size() < slot + layout::slot_bytes) return;
  for_each_intent(bytes, slot, [&](int64_t position, const intent& found) {
    mend_with_locks(db, found);
    write_intent(log.file, position, {});
  });
}

// Bytes 4 to 15 of a slot: the mark and the group's number, or nothing.
bool write_bracket_mark(const intent_log& log, int64_t slot, uint64_t number) {
  std::array<uint8_t, layout::first> head{};
  if (number != 0) {
    layout::bracket.store(head.data(), layout::bracket_mark);
    layout::bracket_number.store(head.data(), number);
  }
  const size_t size = layout::first - layout::bracket.offset;
  return os::write_at(log.file, slot + layout::bracket.offset, &head[layout::bracket.offset], size)
             .count == size;
}

void undo_dead_brackets(int db, const intent_log& log, bool own) {
  std::vector<uint8_t> copy;
  const std::span<const uint8_t> seen = read_slots(log, copy);
  std::vector<int64_t> marked;
  for (int64_t slot = 0; slot + layout::slot_bytes <= seen.size(); slot += layout::slot_bytes) {
    if (has_bracket_mark(seen, slot) && (own || slot != log.slot)) marked.push_back(slot);
  }
  for (const int64_t slot : marked) {
    const bool is_own = slot == log.slot;
    if (!is_own && !take_slot(log, slot, own)) continue;  // its owner lives
    std::vector<uint8_t> again;
    if (has_bracket_mark(read_slots(log, again), slot)) {
      mend_slot_writes(db, log, slot);
      if (undo_dead_bracket(db, static_cast<int>(slot / layout::slot_bytes))) {
        write_bracket_mark(log, slot, 0);
      }
    }
    if (!is_own) os::unlock_range(log.file, slot, layout::slot_bytes);
  }
}

}  // namespace

intents_file intents_of(int db) {
  const intent_log& log = logs[db];
  if (log.file == os::no_handle) return {log.counts_file, log.counts_view, -1};
  return {log.file, log.view, own_intent_slot(db)};
}

int own_intent_slot(int db) {
  const intent_log& log = logs[db];
  return log.file == os::no_handle ? -1 : static_cast<int>(log.slot / layout::slot_bytes);
}

bool mark_bracket(int db, uint64_t number) {
  const intent_log& log = logs[db];
  return log.file != os::no_handle && write_bracket_mark(log, log.slot, number);
}

void undo_dead_brackets(int db) {
  if (!is_slot(db)) return;
  const intent_log& log = logs[db];
  if (log.file != os::no_handle) undo_dead_brackets(db, log, false);
}

// A file that nobody writes beside this open has no intents file, and its reads are made under
// the file's key.
void open_counts_only(intent_log& log, const std::string& path) {
  const os::open_result opened = os::open(path, {});
  if (opened.file == os::no_handle) return;
  log.counts_file = opened.file;
  if (may_map(opened.file) && os::length(opened.file) >= layout::file_length) {
    log.counts_view = os::map_shared(opened.file, layout::file_length);
  }
}

void open_intents(int db) {
  intent_log& log = logs[db];
  if (db == temp_library_slot || log.file != os::no_handle || log.counts_file != os::no_handle) {
    return;
  }
  const std::string path = slot(db).path + ".intents";
  if (!slot(db).writable) return open_counts_only(log, path);
  const os::open_result opened =
      os::open(path, {.write = true, .create = os::creation::if_missing});
  os::unique_handle file(opened.file);
  int64_t own = 0;
  while (file && own < file_bytes &&
         os::lock_range(file.get(), own, layout::slot_bytes) != os::lock_result::taken) {
    own += layout::slot_bytes;
  }
  if (!file || own == file_bytes) {
    report(msg_flags::io_fault, "Can't keep the intents of writes in ", path,
           "\rA write cut short by a crash will not be mended");
    return;
  }
  log = {file.release(), own, 0};
  log.view = map_slots(log.file);
  start_write_count(db);  // before the mending, which writes records too
  mend_all_dead_writes(db, log);
  undo_dead_brackets(db, log, true);

  std::array<uint8_t, layout::slot_bytes> fresh{};
  layout::owner.store(fresh.data(), static_cast<uint32_t>(::getpid()));
  os::write_at(log.file, own, fresh.data(), fresh.size());
}

void close_intents(int db) {
  if (!is_slot(db)) return;
  intent_log& log = logs[db];
  if (log.view) os::unmap(log.view, layout::file_length);
  if (log.file != os::no_handle) os::close(log.file);
  if (log.counts_view) os::unmap(log.counts_view, layout::file_length);
  if (log.counts_file != os::no_handle) os::close(log.counts_file);
  log = {};
}

void mend_dead_writes(int db, int file, int other_file) {
  const intent_log& log = logs[db];
  if (log.file == os::no_handle) return;
  std::vector<uint8_t> copy;
  const std::span<const uint8_t> bytes = read_slots(log, copy);
  for (int64_t slot = 0; slot + layout::slot_bytes <= bytes.size(); slot += layout::slot_bytes) {
    if (slot == log.slot) continue;
    for_each_intent(bytes, slot, [&](int64_t position, const intent& found) {
      if (!names(found, file) && !names(found, other_file)) return;
      if (!is_stored(log, position, found)) return;
      // Its writer held this file's lock: it is dead. A second file of its write is taken without
      // waiting, as the locks the caller holds may not come before it; else this is left for later.
      std::optional<key_lock> extra;
      for (const int its_file : {found.file, found.other_file}) {
        if (its_file == file || its_file == other_file || extra) continue;
        if (!extra.emplace(db, lock_key::file_indexes(its_file), hold_kind::brief, waiting::no)) {
          return;
        }
      }
      mend_as_own_write(db, found);
      write_intent(log.file, position, {});
    });
  }
}

bool intent_log::store(int at_depth) const {
  if (write_intent(file, slot + layout::first + at_depth * layout::bytes, under_way[at_depth])) {
    return true;
  }
  return report(msg_flags::io_fault,
                "Can't write the intent of a write, file=", this - logs.data());
}

tree_change_note::tree_change_note(int db, int file, int index_number) : db_(db) {
  intent_log& log = logs[db];
  if (log.file == os::no_handle || log.depth == 0) return;
  depth_ = log.depth - 1;
  log.under_way[depth_].changing_file = file;
  log.under_way[depth_].changing_index = index_number;
  log.store(depth_);
}

tree_change_note::~tree_change_note() {
  if (depth_ < 0) return;
  intent_log& log = logs[db_];
  log.under_way[depth_].changing_file = log.under_way[depth_].changing_index = 0;
  log.store(depth_);
}

std::vector<unfinished_write> unfinished_writes(int db) {
  std::vector<unfinished_write> found;
  if (!is_open(db)) return found;
  const os::unique_handle file(os::open(slot(db).path + ".intents", {}).file);
  if (!file) return found;
  const std::vector<uint8_t> bytes = read_slots(file.get());
  for (int64_t slot = 0; slot + layout::slot_bytes <= bytes.size(); slot += layout::slot_bytes) {
    // A read-only open takes shared locks, which an owner's lock keeps out all the same.
    if (os::lock_range(file.get(), slot, layout::slot_bytes, false) != os::lock_result::taken) {
      continue;
    }
    for_each_intent(bytes, slot, [&](int64_t, const intent& left) {
      found.push_back({left.file, left.ml_dma});
    });
    os::unlock_range(file.get(), slot, layout::slot_bytes);
  }
  return found;
}

intent_scope::intent_scope(int db, intent_kind kind, int file, int other_file, dma ml_dma)
    : db_(db) {
  intent_log& log = logs[db];
  if (log.file == os::no_handle || log.depth == layout::most_nested) return;
  depth_ = log.depth++;
  log.under_way[depth_] = {kind, file, other_file, ml_dma};
  written_ = log.store(depth_);
  stop_point("intent written");
}

intent_scope::~intent_scope() {
  if (depth_ < 0) return;
  intent_log& log = logs[db_];
  log.under_way[depth_] = {};
  log.store(depth_);
  --log.depth;
}

bool intent_scope::set_entry(dma ml_dma) {
  if (depth_ < 0) return true;
  logs[db_].under_way[depth_].ml_dma = ml_dma;
  return logs[db_].store(depth_);
}

}  // namespace record
