#include "record/store/bracket.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/little_endian.h"
#include "record/library.h"
#include "record/lock/key_lock.h"
#include "record/records.h"
#include "record/stop_points.h"
#include "record/store/buffers.h"
#include "record/store/entries.h"
#include "record/store/intents.h"

namespace record {
namespace {

namespace gf = group_file;

constexpr std::string_view magic = "OBXGROUP";
static_assert(magic.size() == gf::magic_bytes);
constexpr std::chrono::milliseconds retry_pause{5};

std::atomic<bool> syncs{true};
thread_local bool undoing = false;  // putting images back, which keeps no images of its own

class undoing_scope {
 public:
  undoing_scope() : was_(std::exchange(undoing, true)) {}
  ~undoing_scope() { undoing = was_; }
  undoing_scope(const undoing_scope&) = delete;
  undoing_scope& operator=(const undoing_scope&) = delete;

 private:
  bool was_;
};

struct kept_image {
  dma ml_dma = 0;
  int file = 0;
  bool existed = false;
  std::vector<uint8_t> bytes;
};

// What a group has of one database it writes to.
struct joined_database {
  int db = 0;
  os::handle images = os::no_handle;
  int64_t length = 0;
  std::unordered_set<dma> known;
  std::vector<kept_image> kept;  // in the order of their first change
};

struct group {
  int depth = 0;
  bool failed = false;
  std::vector<joined_database> databases;
};

// A group belongs to a task on one thread: a task whose work space another thread serves too (the
// seed orders' filing thread) has a group on each, and neither thread sees the other's, so that
// the screen's dispatcher never takes a group that the other thread still writes in.
struct group_owner {
  const PWS* task;
  std::thread::id thread;
  bool operator==(const group_owner&) const = default;
};
struct group_owner_hash {
  size_t operator()(const group_owner& owner) const {
    return std::hash<const PWS*>()(owner.task) ^ (std::hash<std::thread::id>()(owner.thread) << 1);
  }
};
group_owner owner_of(const PWS& task) { return {&task, std::this_thread::get_id()}; }

std::mutex groups_lock;
std::unordered_map<group_owner, group, group_owner_hash> groups;  // each used on its thread only
// The group that holds the own slot of each database (no task: none): the turn keeps every other
// line out, but the screens of one line share their locks, and a task's filing thread shares its
// task's, while one slot has room for one group's images.
std::array<group_owner, slot_count> slot_users{};
std::atomic<uint64_t> group_numbers{1};

group* group_of(const PWS& task) {
  const std::scoped_lock guard(groups_lock);
  const auto found = groups.find(owner_of(task));
  return found == groups.end() ? nullptr : &found->second;
}

group* open_group() {
  PWS* const task = find_pws();
  group* const open = task ? group_of(*task) : nullptr;
  return open && open->depth > 0 ? open : nullptr;
}

uint64_t hash_of(std::span<const uint8_t> bytes) {
  uint64_t hash = 14'695'981'039'346'656'037ULL;
  for (const uint8_t byte : bytes) hash = (hash ^ byte) * 1'099'511'628'211ULL;
  return hash == 0 ? 1 : hash;  // 0 stands for a deleted record
}

std::string images_path(int db, int slot_number) {
  return text::join(slot(db).path, ".intents.", slot_number);
}

bool write_all(os::handle file, int64_t position, const void* bytes, size_t size) {
  return os::write_at(file, position, bytes, size).count == size;
}

bool sync(os::handle file) { return !syncs || os::sync_data(file); }

void release_turn(int db) { rcdunlok_quietly(db, lock_key::posting_turn); }

// The turn of a group, tried for as long as a group waits for a lock. A group that finds the turn
// taken queues for it, and while one is queued nobody else tries the turn: so a station that files
// group after group gives the turn to the one waiting instead of taking it back at once each time.
bool take_turn(int db, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::optional<key_lock> queued;
  for (;;) {
    if (!queued) {
      queued.emplace(db, lock_key::turn_queue, hold_kind::counted, waiting::no);
      if (queued->result() == lock_refused) return false;
      if (!*queued) queued.reset();  // another group is next: it goes first
    }
    if (queued) {
      key_lock turn(db, lock_key::posting_turn, hold_kind::counted, waiting::no);
      if (turn) return turn.keep(), true;  // the queue is left as this scope ends
      if (turn.result() == lock_refused) return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(retry_pause);
  }
}

// Empties the images, clears the mark and gives the turn back: the group is over on this database.
void leave(joined_database& joined) {
  {
    const std::scoped_lock guard(groups_lock);
    slot_users[joined.db] = {};
  }
  os::set_length(joined.images, 0);
  sync(joined.images);
  os::close(joined.images);
  os::remove(images_path(joined.db, own_intent_slot(joined.db)));
  mark_bracket(joined.db, 0);
  release_turn(joined.db);
}

// The group's part of a database, which it takes the first time it writes there. Null when the
// group cannot keep images there: where there are no intents, a database nobody else writes or
// one that cannot be written, the writes go unguarded; else the group is given up.
joined_database* join(group& open, int db) {
  for (joined_database& joined : open.databases) {
    if (joined.db == db) return &joined;
  }
  const int own_slot = own_intent_slot(db);
  if (own_slot < 0) return nullptr;
  if (!take_turn(db, group_lock_patience)) {
    open.failed = true;
    report(msg_flags::structure_fault,
           "Another station's filing kept this one waiting too long; nothing was filed");
    return nullptr;
  }
  PWS* const task = find_pws();
  const group_owner me = task ? owner_of(*task) : group_owner{};
  {
    // The turn keeps out every task but the screens of this one's line, which share its locks.
    const std::scoped_lock guard(groups_lock);
    if (slot_users[db].task && slot_users[db] != me) {
      open.failed = true;
      release_turn(db);
      report(msg_flags::structure_fault,
             "Another screen of this station is filing in this database; nothing was filed");
      return nullptr;
    }
    slot_users[db] = me;
  }
  const auto release_slot = [&] {
    const std::scoped_lock guard(groups_lock);
    slot_users[db] = {};
  };
  undo_dead_brackets(db);  // what a filing that died left, now that nobody else is filing

  const std::string path = images_path(db, own_slot);
  const os::open_result opened =
      os::open(path, {.write = true, .create = os::creation::if_missing});
  std::array<uint8_t, gf::head_bytes> head{};
  std::ranges::copy(magic, head.begin());
  const uint64_t number = group_numbers++;
  store_le(&head[gf::number_offset], number);
  const std::string_view station = gbl().workstation_name;
  std::ranges::copy(station.substr(0, gf::station_bytes - 1), &head[gf::station_offset]);
  const bool ready = opened.file != os::no_handle && os::set_length(opened.file, 0) &&
                     write_all(opened.file, 0, head.data(), head.size()) && sync(opened.file) &&
                     mark_bracket(db, number);
  if (!ready) {
    if (opened.file != os::no_handle) os::close(opened.file);
    release_turn(db);
    release_slot();
    open.failed = true;
    report(msg_flags::io_fault, "Can't keep the images of a filing in ", path,
           "; nothing was filed");
    return nullptr;
  }
  open.databases.push_back({db, opened.file, gf::head_bytes, {}, {}});
  return &open.databases.back();
}

bool append_entry(joined_database& joined, gf::kind kind, dma ml_dma, int file, uint64_t hash,
                  std::span<const uint8_t> image) {
  std::vector<uint8_t> entry(gf::entry_bytes + image.size());
  entry[gf::kind_offset] = kind;
  store_le(&entry[gf::file_offset], static_cast<uint16_t>(file));
  store_le(&entry[gf::size_offset], static_cast<uint32_t>(image.size()));
  store_le(&entry[gf::ml_dma_offset], ml_dma);
  store_le(&entry[gf::hash_offset], hash);
  std::ranges::copy(image, entry.begin() + gf::entry_bytes);
  if (!write_all(joined.images, joined.length, entry.data(), entry.size()) ||
      !sync(joined.images)) {
    return false;
  }
  joined.length += static_cast<int64_t>(entry.size());
  return true;
}

// Puts the images of one database back, newest first.
bool put_back_all(const joined_database& joined) {
  const undoing_scope guard;
  bool all = true;
  for (auto kept = joined.kept.rbegin(); kept != joined.kept.rend(); ++kept) {
    const std::span<const uint8_t> image =
        kept->existed ? std::span<const uint8_t>(kept->bytes) : std::span<const uint8_t>();
    all &= put_back_image(joined.db, kept->ml_dma, kept->file, image);
  }
  return all;
}

void give_up(group& open) {
  for (auto joined = open.databases.rbegin(); joined != open.databases.rend(); ++joined) {
    if (!put_back_all(*joined)) {
      report(msg_flags::structure_fault,
             "A filing could not be undone; it will be undone when the database is next opened");
      // The images and the mark stay, for whoever opens the database next.
      os::close(joined->images);
      release_turn(joined->db);
      const std::scoped_lock guard(groups_lock);
      slot_users[joined->db] = {};
      continue;
    }
    leave(*joined);
  }
  open.databases.clear();
}

// A record as the file has it now: its bytes, or nothing when it is not there.
std::optional<std::vector<uint8_t>> stored_bytes(int db, dma ml_dma) {
  const auto entry = read_entry(db, ml_dma);
  if (!entry || mle::next.load(entry->data()) == mle::freed) return std::nullopt;
  const dma rcd_dma = mle::data.load(entry->data());
  if (rcd_dma <= 0) return std::nullopt;
  std::optional<unique_buf> loaded = load_record(db, rcd_dma);
  if (!loaded || !*loaded || ml_dma_of(loaded->get()) != ml_dma) return std::nullopt;
  const std::span<const uint8_t> bytes = bytes_of(loaded->get());
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

struct dead_change {
  kept_image image;
  std::unordered_set<uint64_t> writes;  // the hashes of what the group wrote there
};

// The changes of a dead group in the order of their first change; empty when its file is short.
std::vector<dead_change> read_changes(const std::string& bytes) {
  std::vector<dead_change> changes;
  std::unordered_map<dma, size_t> at;
  const auto* const data = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t position = gf::head_bytes; position + gf::entry_bytes <= bytes.size();) {
    const uint8_t* const entry = data + position;
    const auto size = load_le<uint32_t>(entry + gf::size_offset);
    if (position + gf::entry_bytes + size > bytes.size()) break;  // cut short: not yet acted on
    const auto ml_dma = load_le<dma>(entry + gf::ml_dma_offset);
    const auto hash = load_le<uint64_t>(entry + gf::hash_offset);
    const auto [found, first] = at.try_emplace(ml_dma, changes.size());
    if (first) {
      kept_image image{ml_dma,
                       load_le<uint16_t>(entry + gf::file_offset),
                       entry[gf::kind_offset] == gf::stored_image,
                       {entry + gf::entry_bytes, entry + gf::entry_bytes + size}};
      changes.push_back({std::move(image), {}});
    }
    changes[found->second].writes.insert(hash);
    position += gf::entry_bytes + size;
  }
  return changes;
}

std::string read_file(const std::string& path) {
  const os::unique_handle file(os::open(path, {}).file);
  if (!file) return {};
  std::string bytes(std::max<int64_t>(os::length(file.get()), 0), '\0');
  bytes.resize(os::read_at(file.get(), 0, bytes.data(), bytes.size()).count);
  return bytes;
}

}  // namespace

bool in_group(const PWS& task) {
  const group* const open = group_of(task);
  return !undoing && open && open->depth > 0 && !open->failed;
}

bool keep_image(int db, dma ml_dma, int file, const buf_block* stored, const buf_block* after) {
  group* const open = undoing ? nullptr : open_group();
  if (!open) return true;
  if (open->failed) return false;
  joined_database* const joined = join(*open, db);
  if (!joined) return !open->failed;

  const bool first = joined->known.insert(ml_dma).second;
  const gf::kind kind = !first ? gf::later_write : stored ? gf::stored_image : gf::new_record;
  const std::span<const uint8_t> image =
      kind == gf::stored_image ? bytes_of(stored) : std::span<const uint8_t>();
  if (!append_entry(*joined, kind, ml_dma, file, after ? hash_of(bytes_of(after)) : 0, image)) {
    joined->known.erase(ml_dma);
    open->failed = true;
    return report(msg_flags::io_fault, "Can't keep the image of a record of a filing, record ",
                  ml_dma);
  }
  if (first)
    joined->kept.push_back({ml_dma, file, stored != nullptr, {image.begin(), image.end()}});
  stop_point(first ? "image kept" : "later write kept");
  return true;
}

bool group_allows_writes() {
  const group* const open = undoing ? nullptr : open_group();
  return !open || !open->failed;
}

void group_failed() {
  if (group* const open = undoing ? nullptr : open_group()) open->failed = true;
}

void look_for_dead_groups(int db) {
  if (!undoing && is_open(db)) undo_dead_brackets(db);
}

bool undo_dead_bracket(int db, int slot_number) {
  const undoing_scope guard;
  const std::string path = images_path(db, slot_number);
  const std::string bytes = read_file(path);
  if (bytes.size() < gf::head_bytes || bytes.compare(0, magic.size(), magic) != 0) {
    os::remove(path);
    return true;  // it died before it changed anything
  }
  if (!take_turn(db, std::chrono::milliseconds(0))) return false;
  const std::string station =
      bytes.substr(gf::station_offset, gf::station_bytes).c_str();  // up to its NUL

  bool undone = true;
  const std::vector<dead_change> changes = read_changes(bytes);
  for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
    const kept_image& image = change->image;
    const auto now = stored_bytes(db, image.ml_dma);
    const bool as_before = image.existed ? now && *now == image.bytes : !now;
    if (as_before) continue;
    if (!change->writes.contains(now ? hash_of(*now) : 0)) {
      report(msg_flags::notice, "Record ", image.ml_dma, " was changed after the filing of ",
             station, " was interrupted; it is kept as it is");
      continue;
    }
    const std::span<const uint8_t> back =
        image.existed ? std::span<const uint8_t>(image.bytes) : std::span<const uint8_t>();
    undone &= put_back_image(db, image.ml_dma, image.file, back);
  }
  if (undone) {
    os::remove(path);
    report(msg_flags::notice, "Interrupted filing of ", station, " rolled back");
  }
  release_turn(db);
  return undone;
}

void set_group_syncs(bool on) { syncs = on; }

int delayed_write_depth() {
  PWS* const task = find_pws();
  const group* const open = task ? group_of(*task) : nullptr;
  return open ? open->depth : 0;
}

void close_delayed_writes(int depth) {
  PWS* const task = find_pws();
  group* const open = task ? group_of(*task) : nullptr;
  if (!open || open->depth <= depth) return;
  report(msg_flags::structure_fault, "A filing was left unfinished and has been undone");
  open->failed = true;
  open->depth = depth + 1;
  end_delayed_write();
}

void recover_interrupted_writes(int db) { look_for_dead_groups(db); }

void start_delayed_write() {
  PWS* const task = find_pws();
  if (!task) return;
  group* open = nullptr;
  {
    const std::scoped_lock guard(groups_lock);
    open = &groups[owner_of(*task)];
  }
  if (open->depth++ > 0) return;
  open->failed = false;
  const int db = dbselect::current_database();
  if (is_open(db) && slot(db).writable) join(*open, db);
}

bool end_delayed_write() {
  PWS* const task = find_pws();
  group* const open = task ? group_of(*task) : nullptr;
  if (!open || open->depth == 0) return true;  // an end without a start
  if (--open->depth > 0) return !open->failed;

  const bool done = !open->failed;
  if (done) {
    for (joined_database& joined : open->databases) {
      sync(slot(joined.db).handle);
      stop_point("group synced");
      leave(joined);
    }
    open->databases.clear();
  } else {
    give_up(*open);
  }
  const std::scoped_lock guard(groups_lock);
  groups.erase(owner_of(*task));
  return done;
}

void abort_delayed_write() {
  group* const open = open_group();
  if (!open) return;
  give_up(*open);
  open->failed = true;  // the later writes of the group are refused until its end
}

}  // namespace record
